// Store pages on the desktop: the store app's address becomes its web page; nothing from outside
// can make the address open something else.
#include "platform/store_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rummy::platform;

TEST(StorePage, MarketAddressesBecomeTheStoresWebPage) {
    ::unsetenv("RUMMY_STORE_WEB_URL");
    EXPECT_EQ(storePageAddress("com.example.game"), "market://details?id=com.example.game");
    // An id may hold letters, digits, dots and underscores. Refusing the rest keeps it a single
    // value: "a&b=c" would otherwise add a second parameter to the web address. An https address
    // passes unchanged, and other schemes are refused.
    const struct {
        const char* address;
        const char* web;  // nullptr: refused
    } cases[] = {
        {"market://details?id=com.example.rummy13",
         "https://play.google.com/store/apps/details?id=com.example.rummy13"},
        {"market://details?id=com.Studio_2.app",
         "https://play.google.com/store/apps/details?id=com.Studio_2.app"},
        {"https://example.com/page?x=1", "https://example.com/page?x=1"},
        {"market://details?id=", nullptr},
        {"market://details?id=a&b=c", nullptr},
        {"market://details?id=a b", nullptr},
        {"market://details?id=../../etc", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto web = desktopAddress(c.address);
        if (c.web) {
            EXPECT_EQ(web.value_or("<refused>"), c.web) << c.address;
        } else {
            EXPECT_FALSE(web) << c.address;
        }
    }
    ::setenv("RUMMY_STORE_WEB_URL", "http://127.0.0.1:9/store?id=", 1);
    // The variable replaces everything before the id, and it is read at each call, since earlier
    // calls used the default.
    EXPECT_EQ(desktopAddress("market://details?id=x.y").value_or(""),
              "http://127.0.0.1:9/store?id=x.y");
    ::unsetenv("RUMMY_STORE_WEB_URL");
}

TEST(StorePage, OpeningRecordsTheAddressWithoutABrowserInTests) {
    // With the browser off, opening still checks the address, records it and reports success.
    setBrowserEnabled(false);
    EXPECT_TRUE(openStorePage("market://details?id=com.example.one"));
    EXPECT_EQ(lastOpenedAddress(), "https://play.google.com/store/apps/details?id=com.example.one");
    EXPECT_FALSE(openStorePage("ftp://example.com"));
    // A refused address is not recorded, so the earlier one remains.
    EXPECT_EQ(lastOpenedAddress(), "https://play.google.com/store/apps/details?id=com.example.one");
}
