#pragma once
// Outside JSON is read only when its arrays and objects nest no deeper than a limit. The parser
// copes with any depth, but copying, comparing and writing a value recurse once a level, so a
// body of a few hundred kilobytes of '[' would overflow the stack.
#include <string_view>

namespace rummy::platform {

// Far deeper than any answer of ours (the catalogue's nest three deep).
inline constexpr int kMaxJsonNesting = 64;

// Whether the arrays and objects of `text` nest at most `limit` deep; brackets inside strings
// do not count. The text need not be valid JSON.
bool jsonNestsWithin(std::string_view text, int limit = kMaxJsonNesting);

}  // namespace rummy::platform
