/*
 * Builds the invitation from the language and the store link, hands it to the platform's share
 * call and reports a copy with a toast.
 */
#include "services/share_app.h"

#include "platform/share.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/user_prefs.h"

namespace rummy {

// The English and Hindi texts have two spaces before the product name, the Gujarati one.
ShareApp::ShareApp()
    : en("To Play Rummy Game on Your Own Phone, Download Now  Marvique!"),
      hi("अपने फोन में Rummy खेल खेलने के लिए अभी डाउनलोड कीजिये  Marvique!"),
      gu("હવે તમારા ફોન પર Rummy રમત રમવા માટે અત્યારે જ ડાઉનલોડ કરો Marvique!"),
      subject("Marvique") {}

std::string ShareApp::textFor(const std::string& language) const {
    // The match is exact, so "hindi" or an empty language gets the English text.
    const std::string& chosen = language == "Hindi" ? hi : language == "Gujarati" ? gu : en;
    return chosen + "\n" + Constants::PLAYSTORELINK();
}

void ShareApp::shareText() {
    // The language is read at each press; the toast appears only when the platform call returns
    // true.
    if (platform::shareText(subject, textFor(UserPrefs::Language)))
        Toast::ShowToast(LocalizationManager::Text("toast.invite_copied"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
}

}  // namespace rummy
