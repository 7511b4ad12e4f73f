/*
 * Loads libcurl at run time and hands out its functions as a table of pointers. The first OpenCurl
 * call runs Open, which opens the library, looks up the symbols by name and starts libcurl. The
 * outcome, good or bad, is kept for the life of the process, so later calls get the same table or
 * the same message without another try.
 */
#include "platform/board/curl_library.h"

#include <dlfcn.h>

namespace zirk::board {
namespace {

// The library's name with its ABI version, as Debian's libcurl4 installs it.
constexpr const char* CurlLibraryName = "libcurl.so.4";

struct OpenedCurl {
    CurlFunctions Functions{};
    bool Ok = false;
    std::string Problem;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& problem) {
    // The cast takes its type from the table's field, so a field whose signature differs from
    // libcurl's would still be filled.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) problem = std::string(CurlLibraryName) + " has no " + name;
    return function != nullptr;
}

OpenedCurl Open() {
    OpenedCurl opened;
    // RTLD_NOW resolves the library's own symbols here, so a broken install fails now and not in
    // the middle of a transfer.
    void* library = dlopen(CurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        opened.Problem = "the board needs libcurl (Debian's libcurl4), which cannot be opened: " + std::string(dlerror());
        return opened;
    }
    CurlFunctions& f = opened.Functions;
    std::string& problem = opened.Problem;
    // The chain stops at the first name not found, so problem names that one.
    opened.Ok = Find(library, "curl_global_init", f.GlobalInit, problem) &&
                Find(library, "curl_easy_init", f.EasyInit, problem) &&
                Find(library, "curl_easy_setopt", f.EasySetopt, problem) &&
                Find(library, "curl_easy_perform", f.EasyPerform, problem) &&
                Find(library, "curl_easy_getinfo", f.EasyGetinfo, problem) &&
                Find(library, "curl_easy_cleanup", f.EasyCleanup, problem) &&
                Find(library, "curl_easy_strerror", f.EasyStrerror, problem) &&
                Find(library, "curl_easy_escape", f.EasyEscape, problem) &&
                Find(library, "curl_free", f.Free, problem) &&
                Find(library, "curl_slist_append", f.SlistAppend, problem) &&
                Find(library, "curl_slist_free_all", f.SlistFreeAll, problem);
    if (opened.Ok && f.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        opened.Ok = false;
        problem = "libcurl did not start";
    }
    // The library stays open for the rest of the process: the functions point into it.
    return opened;
}

}  // namespace

const CurlFunctions* OpenCurl(std::string& problem) {
    static const OpenedCurl opened = Open();
    if (!opened.Ok) {
        problem = opened.Problem;
        return nullptr;
    }
    return &opened.Functions;
}

}  // namespace zirk::board
