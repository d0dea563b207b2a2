#pragma once
// Saved files: one JSON document per file "<data folder>/<name>.bin" (JSON text despite the
// extension). Stateless: make one wherever it is needed. Failures are logged as
// "Excption : <what>" and never reach the caller; a failed or interrupted save leaves the file
// as it was, since the new document is written beside it and renamed over it.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rummy::StorageUtilities {

class StorageHandler {
  public:
    // Writes any value nlohmann::json can hold (in use: an array) to the file `fileName`
    // (no folder, no extension; made safe before it becomes a path). Objects keep their
    // members in the order they were given: a saved answer is the answer as received.
    template <class T>
    void SaveData(const T& objectToSave, std::string_view fileName) {
        save(fileName, [&objectToSave] { return nlohmann::ordered_json(objectToSave).dump(); });
    }
    // The file's JSON array, members in the file's order; nothing when the file is missing,
    // unreadable, not a regular file, over kMaxFileBytes, nested deeper than an answer may be,
    // malformed or holds something other than an array.
    std::optional<nlohmann::ordered_json> LoadData(std::string_view fileName);
    // A saved catalogue is a few kilobytes; the network's answers are capped at 1 MB.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The path the file of that name lives at.
    static std::string FilePath(std::string_view fileName);

  private:
    void save(std::string_view fileName, const std::function<std::string()>& serialise);
};

}  // namespace rummy::StorageUtilities
