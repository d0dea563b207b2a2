#pragma once
// Store pages, web links and leaving the app. On Android a "market://details?id=…" address
// opens the store app; the desktop has no store app, so the address becomes the store's web
// page (a setting) and opens in the desktop's browser. Leaving the app asks the frame loop to
// stop: the window closes and the process ends normally.
#include <optional>
#include <string>
#include <string_view>

namespace rummy::platform {

// This app's package identifier: $RUMMY_PACKAGE_ID, else the built-in one.
std::string appPackageId();
// "market://details?id=" + the package identifier.
std::string storePageAddress(std::string_view packageId);
// The web form of a store address: $RUMMY_STORE_WEB_URL (else the store's own web page prefix)
// followed by the package identifier. An http(s) address is kept as it is. Nothing for any other
// address, or for a package identifier with characters other than letters, digits, '.' and '_'
// (an identifier from outside must not change what the address opens).
std::optional<std::string> desktopAddress(std::string_view address);

// Opens the address (mapped as above) in the browser; false when it was refused or could not be
// opened. Until the app turns the browser on (windowed runs) the address is only recorded.
bool openStorePage(std::string_view address);
void setBrowserEnabled(bool on);
// The last address handed to the browser (or recorded), for tests and scripted checks.
const std::string& lastOpenedAddress();

// Asks the running app to quit after this frame.
void quitApp();

}  // namespace rummy::platform
