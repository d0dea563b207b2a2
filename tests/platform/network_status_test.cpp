// The device's network as the catalogue's gate asks it: which interfaces count, and the fake.
#include "platform/network_status.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include "../support/scoped_env.h"

namespace platform = rummy::platform;

// Both IFF_UP and IFF_RUNNING are needed and IFF_LOOPBACK rules an interface out; other bits, such
// as IFF_BROADCAST, change nothing.
TEST(NetworkStatus, AnInterfaceCountsWhenUpRunningAndNotTheLoopback) {
    struct Case {
        unsigned flags;
        bool counts;
    } cases[] = {
        {IFF_UP | IFF_RUNNING, true},
        {IFF_UP | IFF_RUNNING | IFF_BROADCAST | IFF_MULTICAST, true},
        {IFF_UP | IFF_RUNNING | IFF_LOOPBACK, false},
        {IFF_UP, false},  // up, no carrier (a cable out, a radio off)
        {IFF_RUNNING, false},
        {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isNetworkInterface(c.flags), c.counts) << c.flags;
}

TEST(NetworkStatus, TheFakeWinsOverTheEnvironmentWhichWinsOverTheInterfaces) {
    // The fake is process-wide, so one left by another test is cleared first.
    platform::setNetworkFake(std::nullopt);
    {
        testsupport::ScopedEnv env("RUMMY_NETWORK", nullptr);
        EXPECT_EQ(platform::networkFake(), std::nullopt);
        // The real answer depends on the machine, so it is compared with the interface check and
        // not with a fixed value.
        EXPECT_EQ(platform::deviceHasNetwork(), platform::anyNetworkInterface());
    }
    // Only the exact words "on" and "off" are taken; anything else counts as not set.
    for (const char* odd : {"", "ON", "1", "yes"}) {
        testsupport::ScopedEnv env("RUMMY_NETWORK", odd);
        EXPECT_EQ(platform::networkFake(), std::nullopt) << odd;
    }
    testsupport::ScopedEnv off("RUMMY_NETWORK", "off");
    EXPECT_FALSE(platform::deviceHasNetwork());
    platform::setNetworkFake(true);
    EXPECT_TRUE(platform::deviceHasNetwork());
    platform::setNetworkFake(std::nullopt);
    // Clearing the fake uncovers the variable, which still says "off".
    EXPECT_FALSE(platform::deviceHasNetwork());
    testsupport::ScopedEnv on("RUMMY_NETWORK", "on");
    EXPECT_TRUE(platform::deviceHasNetwork());
}
