/*
 * Picks the asset folder from three candidates in order: environment, installed tree, compiled-in
 * path. assetsDir() and sourceAssetsDir() pass the same first two to choose() and differ only in
 * the macro given last. The environment is read again on every call, while the installed folder
 * stays as first found.
 */
#include "engine/asset_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef RUMMY_BUILD_ASSETS
#define RUMMY_BUILD_ASSETS "assets"
#endif
#ifndef RUMMY_SOURCE_ASSETS
#define RUMMY_SOURCE_ASSETS "assets"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string findInstalledShareDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two parent steps drop the program name and its folder: /opt/x/bin/game gives
    // /opt/x/share/rummy.
    const fs::path share = exe.parent_path().parent_path() / "share" / "rummy";
    if (!fs::is_directory(share, ec)) return {};
    return share.lexically_normal().string();
}

}  // namespace

const std::string& AssetPaths::installedShareDir() {
    static const std::string dir = findInstalledShareDir();
    return dir;
}

std::string AssetPaths::choose(const char* fromEnv, const std::string& installedShare,
                               const std::string& buildTree) {
    if (fromEnv != nullptr && *fromEnv != '\0') {
        // Stopping at one character keeps the root folder: "///" becomes "/", and "/a//" becomes
        // "/a".
        std::string dir(fromEnv);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    if (!installedShare.empty()) return installedShare + "/assets";
    return buildTree;
}

const char* AssetPaths::fromEnvironment() {
    const char* v = std::getenv("RUMMY_ASSETS_DIR");
    // A variable set to an empty string is not null, so it hides the older spelling and choose()
    // moves on.
    if (v == nullptr) v = std::getenv("RUMMY_ASSET_DIR");
    return v != nullptr ? v : "";
}

std::string AssetPaths::assetsDir() {
    return choose(fromEnvironment(), installedShareDir(), RUMMY_BUILD_ASSETS);
}

std::string AssetPaths::sourceAssetsDir() {
    return choose(fromEnvironment(), installedShareDir(), RUMMY_SOURCE_ASSETS);
}

}  // namespace eng
