#pragma once
// Reads a whole file that a person or another program handed us (a script, a game log, a saved
// document), bounded: only a regular file is read (a FIFO or a device would block or never
// end), and never more than `maxBytes`.
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// The file's bytes; nothing, with `error` saying why in a few words ("not a regular file",
// "too large (N bytes, at most M)", "cannot be read"), otherwise.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::string& error);

}  // namespace eng
