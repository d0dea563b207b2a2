/*
 * Builds the addresses and request limits from their defaults and whatever overrides a lookup
 * finds, then keeps one copy for the process. fromEnvironment does the building: text goes through
 * WebAddress::parse or parseNumber, and a value that fails is logged and leaves the earlier one in
 * place. get() fills the shared copy on first use and reload() builds it anew, both under the same
 * mutex.
 */
#include "platform/web_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include "engine/log.h"
#include "engine/number_text.h"

namespace rummy::platform {

// The port is printed only when it differs from the scheme's own: http with 3333 gives ":3333",
// https with 443 gives nothing. A path without a leading slash gets one.
std::string WebAddress::url() const {
    std::string u = scheme + "://" + host;
    if (port != defaultPort(scheme)) u += ":" + std::to_string(port);
    if (path.empty() || path[0] != '/') u += '/';
    return u + path;
}

std::optional<WebAddress> WebAddress::parse(const std::string& url) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos) return std::nullopt;
    WebAddress a;
    a.scheme = url.substr(0, sep);
    for (char& c : a.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
    const size_t hostStart = sep + 3;
    const size_t pathStart = url.find_first_of("/?#", hostStart);
    const std::string authority = url.substr(hostStart, pathStart - hostStart);
    a.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (a.path[0] != '/') a.path = "/" + a.path;
    // No user names in our addresses: "user@host" is refused rather than guessed at.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    // A host is a name, or an address in brackets: a ':' anywhere else would make an address
    // that prints back (url()) as another one.
    size_t colon = authority.find(':');
    // The colons inside a bracketed address are not port separators, so the search restarts at the
    // closing bracket. In "[::1]:8080" the bracket is at 4 and the port's colon at 5; the host
    // keeps its brackets.
    if (authority[0] == '[') {
        colon = authority.find(']');
        if (colon == std::string::npos) return std::nullopt;
        if (++colon == authority.size())
            colon = std::string::npos;
        else if (authority[colon] != ':')
            return std::nullopt;
    }
    a.host = authority.substr(0, colon);
    a.port = defaultPort(a.scheme);
    if (colon != std::string::npos) {
        const std::string p = authority.substr(colon + 1);
        int port = 0;
        const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
        // The whole text must be digits of a port in range: "host:", "host:80x" and "host:0" are
        // all refused.
        if (p.empty() || ec != std::errc() || end != p.data() + p.size() || port < 1 ||
            port > 65535)
            return std::nullopt;
        a.port = port;
    }
    if (a.host.empty()) return std::nullopt;
    return a;
}

namespace {

// Writes `out` only when the whole text is a number above zero, so callers can pass the live
// setting and still have its old value after a failure.
template <class T>
bool parseNumber(const char* text, T& out) {
    const std::string s = text;
    T v{};
    const auto [end, ec] = eng::fromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v <= 0) return false;
    out = v;
    return true;
}

// A valid _URL replaces every part of the address. _HOST and _PORT then change one part each, so
// they win over the URL and leave scheme and path alone.
void applyAddress(const WebSettings::Lookup& env, const std::string& name, WebAddress& a) {
    const std::string prefix = "RUMMY_" + name;
    if (const char* v = env((prefix + "_URL").c_str()); v && *v) {
        if (auto parsed = WebAddress::parse(v))
            a = *parsed;
        else
            eng::Log::write(prefix + "_URL: not an http or https address, kept " + a.url());
    }
    if (const char* v = env((prefix + "_HOST").c_str()); v && *v) a.host = v;
    if (const char* v = env((prefix + "_PORT").c_str()); v && *v) {
        int port = 0;
        if (parseNumber(v, port) && port <= 65535)
            a.port = port;
        else
            eng::Log::write(prefix + "_PORT: not a port number, kept " + std::to_string(a.port));
    }
}

template <class T>
void applyNumber(const WebSettings::Lookup& env, const char* name, T& out) {
    const char* v = env(name);
    if (!v || !*v) return;
    if (!parseNumber(v, out))
        eng::Log::write(std::string(name) + ": not a positive number, kept " + std::to_string(out));
}

std::mutex g_mutex;
std::optional<WebSettings> g_settings;

}  // namespace

WebSettings WebSettings::fromEnvironment(const Lookup& env) {
    WebSettings s;
    // Applied before the two probe addresses, so that a _URL or _HOST for one form can still
    // override the shared host.
    if (const char* v = env("RUMMY_PROBE_HOST"); v && *v) s.probeHttps.host = s.probeHttp.host = v;
    applyAddress(env, "PROBE_HTTPS", s.probeHttps);
    applyAddress(env, "PROBE_HTTP", s.probeHttp);
    applyAddress(env, "CATALOGUE", s.catalogue);
    applyAddress(env, "RECORDS", s.records);
    if (const char* v = env("RUMMY_CATALOGUE_DOCUMENT"); v && *v) s.catalogueDocument = v;
    if (const char* v = env("RUMMY_CATALOGUE_APP"); v && *v) s.catalogueAppNumber = v;
    applyNumber(env, "RUMMY_HTTP_CONNECT_TIMEOUT_MS", s.limits.connectTimeoutMs);
    applyNumber(env, "RUMMY_HTTP_TIMEOUT_MS", s.limits.totalTimeoutMs);
    applyNumber(env, "RUMMY_HTTP_MAX_BODY_BYTES", s.limits.maxBodyBytes);
    return s;
}

const WebSettings& WebSettings::get() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_settings) g_settings = fromEnvironment([](const char* n) { return std::getenv(n); });
    return *g_settings;
}

// Assigns into the same stored object, so a reference obtained earlier from get() shows the new
// values.
void WebSettings::reload() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_settings = fromEnvironment([](const char* n) { return std::getenv(n); });
}

}  // namespace rummy::platform
