/*
 * Parses one JSON text by recursive descent into a tree of Json values, read back by chained
 * lookups. Parse calls Value, which calls itself for the contents of objects and arrays; at_ marks
 * the next unread character, and ok_ turning false ends the loops on every level. Check Parse's
 * result first, as a failed parse can leave a partial tree.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zirk::test {

// Just enough JSON for the simulator's state line: objects, arrays, plain strings,
// integers and null. Parse failures leave Ok false.
struct Json {
    enum class Type { Null, Number, String, Array, Object } Kind = Type::Null;
    int64_t Number = 0;
    std::string Text;
    std::vector<Json> Items;
    std::map<std::string, Json> Members;

    // A missing name gives a shared null value, so a chain such as state["a"]["b"].Number reads 0
    // when either is absent. Has tells absence from a real null or 0.
    const Json& operator[](const std::string& name) const {
        static const Json missing;
        const auto found = Members.find(name);
        return found == Members.end() ? missing : found->second;
    }
    const Json& operator[](size_t index) const {
        static const Json missing;
        return index < Items.size() ? Items[index] : missing;
    }
    bool Has(const std::string& name) const { return Members.count(name) != 0; }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    // Text left over after the value is a failure: 1.5 stops after the 1 and leaves .5 unread. at_
    // isn't rewound, so a parser serves for one call.
    bool Parse(Json& value) {
        ok_ = true;
        value = Value();
        return ok_ && at_ == text_.size();
    }

private:
    Json Value() {
        Json value;
        if (at_ >= text_.size()) return Fail();
        const char c = text_[at_];
        if (c == '{') {
            value.Kind = Json::Type::Object;
            ++at_;
            // At the end of the text Peek gives '\0', which no Expect here accepts, so an unclosed
            // object fails instead of looping on.
            while (ok_ && Peek() != '}') {
                if (!value.Members.empty() && !Expect(',')) break;
                const std::string name = String();
                if (!Expect(':')) break;
                value.Members[name] = Value();
            }
            Expect('}');
        } else if (c == '[') {
            value.Kind = Json::Type::Array;
            ++at_;
            while (ok_ && Peek() != ']') {
                if (!value.Items.empty() && !Expect(',')) break;
                value.Items.push_back(Value());
            }
            Expect(']');
        } else if (c == '"') {
            value.Kind = Json::Type::String;
            value.Text = String();
        } else if (text_.compare(at_, 4, "null") == 0) {
            at_ += 4;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.Kind = Json::Type::Number;
            const bool negative = c == '-';
            if (negative) ++at_;
            if (Peek() < '0' || Peek() > '9') return Fail();
            while (Peek() >= '0' && Peek() <= '9') value.Number = value.Number * 10 + (text_[at_++] - '0');
            if (negative) value.Number = -value.Number;
        } else {
            return Fail();
        }
        return value;
    }
    std::string String() {
        // There are no escapes: a backslash is kept as it stands and a quote after it ends the
        // string.
        std::string out;
        if (!Expect('"')) return out;
        while (at_ < text_.size() && text_[at_] != '"') out += text_[at_++];
        Expect('"');
        return out;
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool Expect(char c) {
        if (Peek() != c) {
            ok_ = false;
            return false;
        }
        ++at_;
        return true;
    }
    Json Fail() {
        ok_ = false;
        return Json{};
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& text_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace zirk::test
