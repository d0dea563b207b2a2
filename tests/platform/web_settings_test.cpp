/*
 * Checks how the web settings are built from named environment values and how address text is
 * split into scheme, host, port and path. The settings tests hand a map to `with`, whose lookup
 * takes the place of the process environment, so a test decides exactly which names have a value.
 * An empty map gives the defaults, and the test of bad values builds such a set as its reference.
 * The address parser is tested on its own, from a table of accepted and refused texts.
 */
#include "platform/web_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log.h"

using namespace rummy::platform;

namespace {
// The map moves into the lookup itself, because the returned pointers point into its strings and
// hold only as long as the lookup does. A name that is absent gives nullptr, which is how an unset
// variable looks.
WebSettings with(std::map<std::string, std::string> env) {
    return WebSettings::fromEnvironment([env = std::move(env)](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}
}  // namespace

TEST(WebSettings, DefaultsAreWebAddressesWithTheServicesContract) {
    const WebSettings s = with({});
    EXPECT_EQ(s.probeHttps.scheme, "https");
    EXPECT_EQ(s.probeHttp.scheme, "http");
    EXPECT_EQ(s.catalogue.scheme, "https");
    EXPECT_FALSE(s.catalogueSet()) << "no catalogue endpoint is built in";
    EXPECT_EQ(s.records.url(), "http://records.rummy.invalid:3333/pebblemixv1");
    EXPECT_GT(s.limits.connectTimeoutMs, 0);
    // Only the order of the limits is fixed, so the default numbers can be tuned while the total
    // stays above the connect time.
    EXPECT_GT(s.limits.totalTimeoutMs, s.limits.connectTimeoutMs);
    EXPECT_GT(s.limits.maxBodyBytes, 0u);
}

TEST(WebSettings, EnvironmentOverridesAddressesHostsPortsAndLimits) {
    const WebSettings s = with({
        {"RUMMY_PROBE_HOST", "127.0.0.1"},
        {"RUMMY_PROBE_HTTP_PORT", "21201"},
        {"RUMMY_CATALOGUE_URL", "http://127.0.0.1:21202/exec?x=1"},
        {"RUMMY_RECORDS_HOST", "localhost"},
        {"RUMMY_RECORDS_PORT", "21203"},
        {"RUMMY_HTTP_TIMEOUT_MS", "1500"},
        {"RUMMY_HTTP_MAX_BODY_BYTES", "4096"},
        {"RUMMY_CATALOGUE_DOCUMENT", "doc7"},
    });
    // One host value changes both probes, but the HTTP port changes only the plain one.
    EXPECT_EQ(s.probeHttps.url(), "https://127.0.0.1/");
    EXPECT_EQ(s.probeHttp.url(), "http://127.0.0.1:21201/");
    EXPECT_EQ(s.catalogue.url(), "http://127.0.0.1:21202/exec?x=1");
    // Host and port are replaced separately from the path, which keeps its default.
    EXPECT_EQ(s.records.url(), "http://localhost:21203/pebblemixv1");
    EXPECT_EQ(s.limits.totalTimeoutMs, 1500);
    EXPECT_EQ(s.limits.maxBodyBytes, 4096u);
    EXPECT_EQ(s.catalogueDocument, "doc7");
}

TEST(WebSettings, BadOverridesKeepTheDefault) {
    const WebSettings d = with({});
    // The capture must exist before the bad values are read, or their log lines would be missed.
    // It starts after the reference set, so nothing logged for that is counted.
    eng::Log::Capture log;
    const WebSettings s = with({
        {"RUMMY_CATALOGUE_URL", "file:///etc/passwd"},
        {"RUMMY_PROBE_HTTPS_URL", "https://user@evil/"},
        {"RUMMY_RECORDS_PORT", "70000"},
        {"RUMMY_PROBE_HTTP_PORT", "80x"},
        {"RUMMY_HTTP_TIMEOUT_MS", "-5"},
        {"RUMMY_HTTP_CONNECT_TIMEOUT_MS", "0"},
    });
    EXPECT_EQ(s.catalogue.url(), d.catalogue.url());
    EXPECT_EQ(s.probeHttps.url(), d.probeHttps.url());
    EXPECT_EQ(s.records.port, 3333);
    EXPECT_EQ(s.probeHttp.port, 80);
    EXPECT_EQ(s.limits.totalTimeoutMs, d.limits.totalTimeoutMs);
    EXPECT_EQ(s.limits.connectTimeoutMs, d.limits.connectTimeoutMs);
    // One line for each of the six refused values, so a row added above needs this count raised.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_EQ(log.count("RUMMY_RECORDS_PORT: not a port number, kept 3333"), 1);
}

TEST(WebAddress, ParsesOnlyWebAddresses) {
    struct Case {
        std::string in;
        bool ok;
        std::string host;
        int port;
        std::string path;
    };
    // Accepted rows show what is filled in: no port on http gives 80, no path gives "/", and "?q"
    // straight after the host gives "/?q". 65535 is the highest port, so 65536 is refused, as is
    // 0.
    const Case cases[] = {
        {"http://a.b", true, "a.b", 80, "/"},
        {"HTTPS://a.b:8443/x/y?q=1", true, "a.b", 8443, "/x/y?q=1"},
        {"http://h?q", true, "h", 80, "/?q"},
        {"http://:80/", false, "", 0, ""},
        {"http://h:0/", false, "", 0, ""},
        {"http://h:65536/", false, "", 0, ""},
        {"file:///etc", false, "", 0, ""},
        {"h:80", false, "", 0, ""},
        {"http://a:b:80/", false, "", 0, ""},  // would print back as http://a:b/
        {"http://[::1]:8080/x", true, "[::1]", 8080, "/x"},
        {"http://[::1]/", true, "[::1]", 80, "/"},
        {"http://[::1/", false, "", 0, ""},
        {"http://[::1]x/", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto a = WebAddress::parse(c.in);
        ASSERT_EQ(a.has_value(), c.ok);
        // The row was expected to fail and did, so there are no parts to compare.
        if (!a) continue;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->path, c.path);
    }
}
