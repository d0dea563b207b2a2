#include "services/admanager.h"

namespace rummy {

namespace {
Admanager g_standIn;
constexpr size_t kKeptCalls = 64;  // a long run asks thousands of times; the recent ones tell
}  // namespace

Admanager* Admanager::Instance = &g_standIn;

void Admanager::note(const char* call) {
    if (calls.size() >= kKeptCalls) calls.erase(calls.begin());
    calls.emplace_back(call);
}

void Admanager::RequestBanner() {
    note("RequestBanner");
}
void Admanager::ShowBanner() {
    note("ShowBanner");
}
void Admanager::HideBanner() {
    note("HideBanner");
}
void Admanager::DestroyBanner() {
    note("DestroyBanner");
}
// Nothing is shown, so the completion action never runs (as with no ad ready).
void Admanager::ShowInterstitial(Callback) {
    note("ShowInterstitial");
}
void Admanager::ShowSplashInterstitial(Callback) {
    note("ShowSplashInterstitial");
}

}  // namespace rummy
