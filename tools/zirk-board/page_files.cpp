/*
 * Reads a page's files into memory and answers request paths from there. Load goes through the
 * folder's top level and then its page/ folder, without going deeper, and keys each file by the
 * URL path it is served at, such as "/page/x.js". Find only looks in that map, so a request never
 * touches the disk and a file changed after Load is not seen.
 */
#include "tools/zirk-board/page_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace zirk::board {
namespace {

struct PageType {
    const char* Extension;
    const char* ContentType;
};

// The kinds of file a page is made of. Anything else in the folder (a build's own files)
// is not served.
constexpr PageType PageTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".webmanifest", "application/manifest+json"},
};
static_assert(std::size(PageTypes) == 9);

// The extension must match exactly, case included; null means the file is not served.
const char* TypeOf(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    for (const PageType& type : PageTypes) {
        if (extension == type.Extension) return type.ContentType;
    }
    return nullptr;
}

constexpr std::string_view IndexFile = "zirk.html";

}  // namespace

bool PageFiles::Load(const std::string& folder, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        problem = "the page's folder " + folder + " is not a folder";
        return false;
    }
    const auto add = [&](const fs::path& path, const std::string& urlPath) {
        std::error_code unreadable;
        // symlink_status does not follow links, so a link is not a regular file here and is left
        // out, wherever it points.
        const fs::file_status status = fs::symlink_status(path, unreadable);
        const char* type = TypeOf(path);
        if (unreadable || !fs::is_regular_file(status) || type == nullptr || path.filename().string().starts_with('.')) return;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A file that cannot be opened is left out without failing Load.
        if (in) files_["/" + urlPath] = File{type, bytes.str()};
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        add(entry.path(), entry.path().filename().string());
    }
    const fs::path scripts = fs::path(folder) / "page";
    std::error_code noScripts;
    if (!error && fs::is_directory(fs::symlink_status(scripts, noScripts))) {
        for (const fs::directory_entry& entry : fs::directory_iterator(scripts, error)) {
            add(entry.path(), "page/" + entry.path().filename().string());
        }
    }
    if (error) {
        problem = "cannot read the page's folder " + folder + ": " + error.message();
        return false;
    }
    return true;
}

const PageFiles::File* PageFiles::Find(std::string_view path) const {
    if (path == "/") path = "/zirk.html";
    // Ties the literal above to IndexFile: changing one without the other does not compile.
    static_assert(IndexFile == "zirk.html");
    const auto found = files_.find(path);
    // The pointer leads into files_, so it must not outlive this object.
    return found == files_.end() ? nullptr : &found->second;
}

}  // namespace zirk::board
