#pragma once
// libcurl, opened when a board is first asked for, not when the game starts: linked in, its
// libraries (TLS, Kerberos, LDAP, ...) would cost every start of the game several megabytes
// for options most games never use.
#include <curl/curl.h>

#include <string>

namespace zirk::board {

// The few functions of libcurl the board client calls.
struct CurlFunctions {
    CURLcode (*GlobalInit)(long flags);
    CURL* (*EasyInit)();
    CURLcode (*EasySetopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*EasyPerform)(CURL* curl);
    CURLcode (*EasyGetinfo)(CURL* curl, CURLINFO info, ...);
    void (*EasyCleanup)(CURL* curl);
    const char* (*EasyStrerror)(CURLcode code);
    char* (*EasyEscape)(CURL* curl, const char* text, int length);
    void (*Free)(void* pointer);
    curl_slist* (*SlistAppend)(curl_slist* list, const char* text);
    void (*SlistFreeAll)(curl_slist* list);
};

// libcurl's functions, opened and started once; null with one line in problem when the
// library cannot be opened (libcurl4 not installed) or lacks one of them.
const CurlFunctions* OpenCurl(std::string& problem);

}  // namespace zirk::board
