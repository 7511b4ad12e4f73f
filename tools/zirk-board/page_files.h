#pragma once
#include <map>
#include <string>
#include <string_view>

namespace zirk::board {

// The page's files, read once at start and served from memory: only the files of the
// page's own build (its folder's top level and a page/ folder under it, by the kinds of
// file a page has), so that no other file of the machine can be reached by any path.
class PageFiles {
public:
    struct File {
        std::string Type;   // the Content-Type
        std::string Bytes;
    };

    // False with one line when the folder cannot be read.
    bool Load(const std::string& folder, std::string& problem);
    // The file a request path names ("/" is zirk.html), or null.
    const File* Find(std::string_view path) const;
    size_t Count() const { return files_.size(); }

private:
    std::map<std::string, File, std::less<>> files_;
};

}  // namespace zirk::board
