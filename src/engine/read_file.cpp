/*
 * Opens the path once, checks type and size on that descriptor, then reads into a buffer that may
 * grow to one byte past the limit. Failures set `error` and return nothing; success leaves `error`
 * untouched.
 */
#include "engine/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace eng {

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::string& error) {
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : "cannot be read";
        return std::nullopt;
    }
    // Closes the descriptor on every return below, and when an allocation throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "too large (" + std::to_string(st.st_size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return std::nullopt;
    }
    // The size may change while we read: read at most one byte past the limit to see it.
    std::string text;
    // The spare byte lets an unchanged file end on a zero read: 10 bytes never fill 11.
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read";
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        // A full buffer means more arrived than fstat reported. With a limit of 15, 11 bytes read
        // widen it to 16; filling that ends the loop and is refused below.
        if (got == text.size() && got <= maxBytes) text.resize(std::min(maxBytes + 1, got * 2));
    }
    if (got > maxBytes) {
        error = "too large (more than " + std::to_string(maxBytes) + " bytes)";
        return std::nullopt;
    }
    // Cuts the zero-filled tail that no read reached.
    text.resize(got);
    return text;
}

}  // namespace eng
