/*
 * Sends the three requests of a board's interface and turns its JSON answers into keys, tickets
 * and submissions. Join, TakeTicket and Submit each build a path and body, let Post do the
 * blocking HTTP exchange, and check the answer's fields before copying them out. A reply with
 * Status 0 means that no usable answer came, whether the board was out of reach or its answer
 * lacked what was asked; callers rely on this to tell a game worth sending again from one the
 * board refused.
 */
#include "platform/board/board_client.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "platform/board/curl_library.h"

namespace zirk::board {
namespace {

// A board verifies a record before it answers: up to 10 s of play, and its queue.
constexpr long SubmitTimeoutSeconds = 60;
// These are long because libcurl reads its numeric options as long; an int could be misread there.
constexpr long RequestTimeoutSeconds = 15;
constexpr long ConnectTimeoutSeconds = 5;
// More than any answer of the board's; a longer one is cut off, not kept whole.
constexpr size_t ReplyLimit = 1u << 20;

// libcurl calls this for each piece of the body as it arrives. Returning fewer bytes than were
// given makes it abort the transfer, so an answer past ReplyLimit ends in an error from
// EasyPerform, with Status still 0.
size_t KeepBody(char* bytes, size_t size, size_t count, void* context) {
    std::string& body = *static_cast<std::string*>(context);
    const size_t length = size * count;
    if (body.size() + length > ReplyLimit) return 0;
    body.append(bytes, length);
    return length;
}

// The board's one line from a JSON error body, else a line of its status.
std::string ProblemOf(long status, const std::string& body) {
    // The false turns off exceptions: a body that is not JSON, such as an HTML error page, gives a
    // discarded value that fails is_object and falls through to the status line.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_object() && answer.contains("error") && answer["error"].is_string()) {
        return answer["error"].get<std::string>();
    }
    return "the board answered " + std::to_string(status);
}

// A query value with everything but the unreserved characters written as %XX.
std::string QueryEscaped(const std::string& text) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char character : text) {
        // Made unsigned first, as a byte above 0x7F may be a negative char, and the shift below
        // would then index before the start of Hex.
        const auto c = static_cast<unsigned char>(character);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High half first: '/' is 0x2F, so Hex[2] and Hex[15] give "%2F".
            escaped += Hex[c >> 4];
            escaped += Hex[c & 0xF];
        }
    }
    return escaped;
}

// An answer of success that does not hold what was asked: no answer, for the caller.
BoardReply Unreadable(BoardReply reply, const char* problem) {
    reply.Status = 0;
    reply.Problem = problem;
    return reply;
}

}  // namespace

// Accounts and pending games are matched by the text made here, so two spellings that differ only
// in trailing slashes find the same entry. The scheme must be in lower case. address may already
// be written when the result is false.
bool NormalBoardAddress(const std::string& given, std::string& address, std::string& problem) {
    const std::string_view text = given;
    if (text.substr(0, 7) != "http://" && text.substr(0, 8) != "https://") {
        problem = "the board's address must start with http:// or https://";
        return false;
    }
    address = given;
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.find_first_of(" \t\r\n") != std::string::npos || address.size() <= 8) {
        problem = "the board's address is not an address";
        return false;
    }
    return true;
}

BoardClient::BoardClient(std::string address) : address_(std::move(address)) {}

// Does one request on a handle of its own and blocks until it ends or timeoutSeconds pass. An
// empty key sends no Authorization header. The early returns leave Status at 0 with Problem
// telling why.
BoardReply BoardClient::Post(const std::string& path, const std::string& key, const std::string& body,
                             const char* contentType, long timeoutSeconds) {
    BoardReply reply;
    const CurlFunctions* curlLibrary = OpenCurl(reply.Problem);
    if (curlLibrary == nullptr) return reply;
    const CurlFunctions& c = *curlLibrary;
    CURL* curl = c.EasyInit();
    if (curl == nullptr) {
        reply.Problem = "cannot start an HTTP request";
        return reply;
    }
    const std::string url = address_ + path;
    curl_slist* headers = nullptr;
    headers = c.SlistAppend(headers, (std::string("Content-Type: ") + contentType).c_str());
    if (!key.empty()) headers = c.SlistAppend(headers, ("Authorization: Bearer " + key).c_str());
    char errorText[CURL_ERROR_SIZE] = {};
    c.EasySetopt(curl, CURLOPT_URL, url.c_str());
    c.EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
    c.EasySetopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the bytes, so body must live until EasyPerform
    // returns. The size is given apart, so a zero byte does not end the body and an empty one is
    // sent as such.
    c.EasySetopt(curl, CURLOPT_POSTFIELDS, body.data());
    c.EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    c.EasySetopt(curl, CURLOPT_WRITEFUNCTION, &KeepBody);
    c.EasySetopt(curl, CURLOPT_WRITEDATA, &reply.Body);
    c.EasySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    c.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    c.EasySetopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
    c.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The key goes to the board named and nowhere else.
    c.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    c.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode code = c.EasyPerform(curl);
    // An HTTP error status is still CURLE_OK, as libcurl was not told to fail on one. This branch
    // is for transfers that broke, and Status stays 0 in it.
    if (code != CURLE_OK) {
        reply.Problem = "cannot reach the board at " + address_ + ": " +
                        (errorText[0] != '\0' ? std::string(errorText) : std::string(c.EasyStrerror(code)));
    } else {
        c.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
        if (!reply.Ok()) reply.Problem = ProblemOf(reply.Status, reply.Body);
    }
    // The list is freed only now because the handle uses it, uncopied, during the transfer.
    c.SlistFreeAll(headers);
    c.EasyCleanup(curl);
    return reply;
}

// key is written only when the reply is Ok.
BoardReply BoardClient::Join(const std::string& name, std::string& key) {
    BoardReply reply = Post("/api/players", "", nlohmann::json{{"name", name}}.dump(), "application/json",
                            RequestTimeoutSeconds);
    if (!reply.Ok()) return reply;
    const nlohmann::json answer = nlohmann::json::parse(reply.Body, nullptr, false);
    if (!answer.is_object() || !answer.contains("key") || !answer["key"].is_string()) {
        return Unreadable(std::move(reply), "the board's answer holds no key");
    }
    key = answer["key"].get<std::string>();
    return reply;
}

BoardReply BoardClient::TakeTicket(const std::string& key, bool daily, Ticket& ticket) {
    BoardReply reply = Post(daily ? "/api/tickets?daily=1" : "/api/tickets", key, "", "text/plain",
                            RequestTimeoutSeconds);
    if (!reply.Ok()) return reply;
    const nlohmann::json answer = nlohmann::json::parse(reply.Body, nullptr, false);
    // Each type is tested before its get, which would throw on another type. A negative or
    // fractional seed is not unsigned, and one above 4294967295 would lose its high bits in the
    // cast to uint32_t.
    if (!answer.is_object() || !answer.contains("ticket") || !answer["ticket"].is_string() ||
        !answer.contains("seed") || !answer["seed"].is_number_unsigned() || answer["seed"].get<uint64_t>() > UINT32_MAX) {
        return Unreadable(std::move(reply), "the board's answer holds no ticket");
    }
    ticket.Id = answer["ticket"].get<std::string>();
    ticket.Seed = static_cast<uint32_t>(answer["seed"].get<uint64_t>());
    ticket.Daily = answer.contains("daily") && answer["daily"].is_string() ? answer["daily"].get<std::string>() : "";
    return reply;
}

// Only the id is required. An answer without a board or rank leaves them empty and 0, which means
// unranked.
BoardReply BoardClient::Submit(const std::string& key, const std::string& record, const std::string& ticket,
                               Submission& submission) {
    std::string path = "/api/games";
    if (!ticket.empty()) path += "?ticket=" + QueryEscaped(ticket);
    BoardReply reply = Post(path, key, record, "text/plain", SubmitTimeoutSeconds);
    if (!reply.Ok()) return reply;
    const nlohmann::json answer = nlohmann::json::parse(reply.Body, nullptr, false);
    if (!answer.is_object() || !answer.contains("id") || !answer["id"].is_string()) {
        return Unreadable(std::move(reply), "the board's answer names no game");
    }
    submission.Id = answer["id"].get<std::string>();
    submission.Board = answer.contains("board") && answer["board"].is_string() ? answer["board"].get<std::string>() : "";
    submission.Rank = answer.contains("rank") && answer["rank"].is_number_integer() ? answer["rank"].get<int64_t>() : 0;
    return reply;
}

}  // namespace zirk::board
