#pragma once
// The app's private data folder: the preference store and the saved files live there.
#include <string>
#include <string_view>

namespace eng {

class Paths {
  public:
    // Folder names under the platform's per-user data location (SDL_GetPrefPath).
    static constexpr const char* kOrg = "rummy13";
    static constexpr const char* kApp = "rummy";

    // `--data-dir DIR`: use DIR instead of the platform's folder. An empty string goes back to
    // the platform's folder.
    static void setDataDir(std::string dir);
    // The folder, without a trailing separator; created when missing. Falls back to the current
    // folder (with a log line) when the platform has none.
    static std::string dataDir();
    // dataDir() + "/" + name; `name` must already be safe (see safeFileName).
    static std::string inDataDir(std::string_view name);
    // Turns outside text into one file name that stays inside its folder: every byte other than
    // letters, digits, '-', '_' and a '.' that does not lead becomes %XX, so distinct texts give
    // distinct names and none holds a separator or is "." or "..". Empty text becomes "%".
    static std::string safeFileName(std::string_view text);
};

}  // namespace eng
