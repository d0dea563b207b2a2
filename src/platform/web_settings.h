#pragma once
// Every web address the app calls, and the limits every request runs under, in one place.
//
// Each address has a built-in default and can be overridden from the environment, so a test
// points a call at its own server on 127.0.0.1:
//
//   RUMMY_<NAME>_URL    the whole address          e.g.
//   RUMMY_CATALOGUE_URL=http://127.0.0.1:21210/exec RUMMY_<NAME>_HOST   only the host e.g.
//   RUMMY_RECORDS_HOST=127.0.0.1 RUMMY_<NAME>_PORT   only the port              e.g.
//   RUMMY_RECORDS_PORT=21211
//
// with NAME one of PROBE_HTTPS, PROBE_HTTP, CATALOGUE, RECORDS (RUMMY_PROBE_HOST sets the host
// of both probe forms). The URL is applied first, then HOST and PORT.
//
// Limits: RUMMY_HTTP_CONNECT_TIMEOUT_MS, RUMMY_HTTP_TIMEOUT_MS, RUMMY_HTTP_MAX_BODY_BYTES.
// Catalogue query values: RUMMY_CATALOGUE_DOCUMENT, RUMMY_CATALOGUE_APP.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rummy::platform {

// scheme://host:port/path (the path keeps its query, if any).
struct WebAddress {
    std::string scheme = "http";
    std::string host;
    int port = 80;
    std::string path = "/";

    std::string url() const;
    // Splits an http or https address; nothing for other schemes or a malformed one.
    static std::optional<WebAddress> parse(const std::string& url);
    static int defaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }
};

// What every request may cost at most. A request with no limit could hang for ever on a server
// that accepts and never answers.
struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    size_t maxBodyBytes = 8u << 20;  // catalogue texts and icons are far smaller
};

struct WebSettings {
    // The connectivity probe, a well-known public page, in its two forms: HTTPS for the loading
    // screen, plain HTTP for the advertising manager.
    WebAddress probeHttps{"https", "www.google.com", 443, "/"};
    WebAddress probeHttp{"http", "www.google.com", 80, "/"};
    // The cross-promotion catalogue endpoint (HTTPS) and the values its queries name. None is
    // built in: until RUMMY_CATALOGUE_URL (or _HOST) names one, the catalogue is off.
    WebAddress catalogue{"https", "", 443, "/exec"};
    std::string catalogueDocument = "rummy";
    std::string catalogueAppNumber = "1";
    // The player-record service base address; its port and path are the service's contract,
    // the host is ours to choose.
    WebAddress records{"http", "records.rummy.invalid", 3333, "/pebblemixv1"};
    HttpLimits limits;

    bool catalogueSet() const { return !catalogue.host.empty(); }

    // The settings in force: the defaults with the environment's overrides, read on first use.
    static const WebSettings& get();
    // Reads the environment again (tests that change it).
    static void reload();
    // The defaults with the overrides found through `env` (a getenv-like lookup).
    using Lookup = std::function<const char*(const char*)>;
    static WebSettings fromEnvironment(const Lookup& env);
};

}  // namespace rummy::platform
