/*
 * Saves and loads JSON documents as whole files, turning every std::exception into a log line.
 * save() gets the text from its callback and passes it to replaceFile(), which goes through a
 * temporary file; LoadData() checks size, nesting and shape before it returns a document.
 */
#include "store/storage_handler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"
#include "platform/json_nesting.h"

namespace rummy::StorageUtilities {
namespace {

namespace fs = std::filesystem;

// Reads errno, so a caller that cleans up first has to put the failed call's value back.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Writes `text` to a fresh file beside `path`, syncs it and renames it over `path`: readers see
// the old document or the new one, never a part of either.
void replaceFile(const std::string& path, const std::string& text) {
    static unsigned counter = 0;
    // The process id and counter keep names apart between processes and between saves. Staying in
    // the target's folder keeps the rename within one file system.
    const std::string tmp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    // O_EXCL makes an existing file of that name an error instead of writing into it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot create " + tmp);
    auto abandon = [&](const std::string& what) {
        // close() and unlink() may overwrite errno, which would make the logged reason the wrong
        // one.
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = err;
        fail(what);
    };
    // write() may take only part of the text: if 4096 of 10000 bytes are accepted, the next round
    // starts at byte 4096. An interrupted call is simply repeated.
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) abandon("cannot write " + tmp);
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) abandon("cannot sync " + tmp);
    // Does not use abandon(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        fail("cannot close " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        fail("cannot replace " + path);
    }
    // Make the rename itself durable; the file is whole either way.
    std::string dir = fs::path(path).parent_path().string();
    // A path without a folder syncs the current one. Errors are ignored here because the new file
    // is already in place.
    if (int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

std::string StorageHandler::FilePath(std::string_view fileName) {
    return eng::Paths::inDataDir(eng::Paths::safeFileName(fileName) + ".bin");
}

void StorageHandler::save(std::string_view fileName,
                          const std::function<std::string()>& serialise) {
    try {
        const std::string path = FilePath(fileName);
        eng::Log::write(path);
        std::error_code ec;
        eng::Log::write(fs::exists(path, ec) ? "Writing in Existing file" : "Creating new file");
        // serialise() runs before replaceFile() opens anything, so a value that cannot be dumped
        // throws with no temporary file created.
        replaceFile(path, serialise());
    } catch (const std::exception& e) {
        eng::Log::write(std::string("Excption : ") + e.what());
    }
}

std::optional<nlohmann::ordered_json> StorageHandler::LoadData(std::string_view fileName) {
    try {
        const std::string path = FilePath(fileName);
        eng::Log::write(path);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            // A missing file is a normal empty result; only a failed lookup sets ec and is logged
            // as an error.
            if (ec) throw std::system_error(ec, "cannot look for " + path);
            return std::nullopt;
        }
        // The file holds what came from the network once: the same caps as an answer.
        std::string why;
        const std::optional<std::string> text = eng::readRegularFile(path, kMaxFileBytes, why);
        if (!text) throw std::runtime_error(path + ": " + why);
        // Checked on the raw text, so a document nested too deeply is turned away before the
        // parser builds it.
        if (!platform::jsonNestsWithin(*text))
            throw std::runtime_error(path + " nests deeper than " +
                                     std::to_string(platform::kMaxJsonNesting) + " levels");
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text);
        if (!doc.is_array()) throw std::runtime_error(path + " does not hold a JSON array");
        return doc;
    } catch (const std::exception& e) {
        eng::Log::write(std::string("Excption : ") + e.what());
        return std::nullopt;
    }
}

}  // namespace rummy::StorageUtilities
