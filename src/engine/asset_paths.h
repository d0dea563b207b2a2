#pragma once
// Where the program's read-only files are, so that the build tree and an installed tree both
// work: an installed program finds them beside itself, in <prefix>/share/rummy.
//
// Plain files only (no SDL): the art programs that draw the pictures at build time use it too.
#include <string>

namespace eng {

class AssetPaths {
  public:
    // The shared folder of an installed tree, <program folder>/../share/rummy, when the running
    // program has one; empty when it runs from the build tree. Looked up once.
    static const std::string& installedShareDir();

    // The pictures and sounds drawn at build time (cards/, sounds/ ...): $RUMMY_ASSETS_DIR when
    // set and not empty, else the installed tree's assets/, else the build tree's.
    static std::string assetsDir();
    // The files kept in the source tree's assets/ (shipped fonts, for one). Installed, they
    // share one folder with the drawn ones, so the same variable and the same folder apply.
    static std::string sourceAssetsDir();

    // The rule on its own: `fromEnv` when not empty (trailing '/' dropped), else
    // `installedShare` + "/assets" when `installedShare` is not empty, else `buildTree`.
    static std::string choose(const char* fromEnv, const std::string& installedShare,
                              const std::string& buildTree);
    // The variable's value; the older spelling RUMMY_ASSET_DIR still counts when the new one
    // is unset. Empty when neither is set.
    static const char* fromEnvironment();
};

}  // namespace eng
