/*
 * Chooses the folder for the app's files and builds paths inside it. A folder set by the caller
 * wins over the platform's, and the current folder is the last resort. The choice sits in one
 * process-wide string, where empty means no override. It is looked up on each call, so a change
 * affects only paths built afterwards.
 */
#include "engine/paths.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/sdl/system.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string& overrideDir() {
    static std::string dir;
    return dir;
}

// Asked each time (it is cheap): the platform may only now be able to create it.
std::string platformDir() {
    std::string error;
    std::string dir = sdl::prefPath(Paths::kOrg, Paths::kApp, error);
    if (dir.empty()) {
        Log::write("Paths: no data folder from the platform (" + error +
                   "); using the current folder");
        std::error_code ec;
        const fs::path here = fs::current_path(ec);
        return ec ? "." : here.string();
    }
    return dir;
}

// The size test keeps a lone "/" whole; stripped to nothing, it would read as no override.
std::string withoutTrailingSlash(std::string d) {
    while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();
    return d;
}

}  // namespace

void Paths::setDataDir(std::string dir) {
    // Made absolute now: paths kept in the store (the picture's copy) must still name the same
    // file when the game starts from another folder.
    std::error_code ec;
    if (!dir.empty()) {
        fs::path abs = fs::absolute(dir, ec);
        if (!ec) dir = abs.lexically_normal().string();
    }
    overrideDir() = withoutTrailingSlash(std::move(dir));
}

std::string Paths::dataDir() {
    std::string dir = overrideDir().empty() ? withoutTrailingSlash(platformDir()) : overrideDir();
    std::error_code ec;
    // Missing parents are created too. A failure is only logged and the path is still returned, so
    // callers must handle a folder that is not there.
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Log::write("Paths: cannot create " + dir + ": " + ec.message());
    }
    return dir;
}

std::string Paths::inDataDir(std::string_view name) {
    std::string path = dataDir();
    path += '/';
    path += name;
    return path;
}

std::string Paths::safeFileName(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (text.empty()) return "%";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // '%' is not plain either, so it becomes %25 and cannot pass for an escape. "a/b" gives
        // "a%2Fb" and ".." gives "%2E.". A bare "%" comes only from empty text, as escapes carry
        // two digits.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || (c == '.' && i > 0);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
