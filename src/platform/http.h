#pragma once
// The app's HTTP client (libcurl). Requests run on a worker thread; their answers are handed
// to the main thread during a frame (Engine::step, before input), in the order they complete.
//
// Using it:
//
//   // A part that keeps its call as a member: destroying the part cancels the request and
//   // its answer is dropped, so the handler never sees a dead `this`.
//   call_ = Http::get(WebSettings::get().probeHttps.url(), [this](const HttpResponse& r) {
//       showGreeting(r.ok());
//   });
//
//   // Or from a routine, waiting on the call (the routine's end cancels it too):
//   HttpCall call = Http::post(url, body, {{"Content-Type", "application/json"}});
//   auto answered = [&call] { return call.done(); };  // built apart from the co_await (GCC 12)
//   co_await eng::until(answered);                    // no clock: it waits on the answer
//   if (call.response().failed()) eng::Log::write(call.response().errorText());
//
// A picture is a GET whose body holds the bytes. Every request runs under the limits of
// WebSettings (connect time-out, total time-out, largest body), unless the request names its own.
// Only http and https addresses are fetched, also after a redirect; anything else fails with
// HttpError::BadAddress without touching the network. Failures never throw: they are answers.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web_settings.h"

namespace rummy::platform {

enum class HttpError {
    None,        // the transfer finished; look at `status`
    BadAddress,  // not an http/https address (also a redirect to one), or malformed
    Connect,     // no connection: refused, host unknown, or the connect time-out
    Timeout,     // the total time-out ran out
    TooLarge,    // the body was longer than the cap
    Transport,   // any other failure on the way (TLS, reset, ...)
};
const char* httpErrorName(HttpError e);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    HttpHeaders headers;
    std::string body;                  // sent as it is (UTF-8 text for our callers)
    std::optional<HttpLimits> limits;  // WebSettings::get().limits when empty
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;   // 0 when no answer came
    std::string body;  // bytes as received
    std::string contentType;
    std::string message;  // what went wrong, for the log

    // A transport error or an HTTP error (status 400 or more).
    bool failed() const { return error != HttpError::None || status >= 400; }
    bool ok() const { return !failed(); }
    // One line for the log: the transport error, or "HTTP 404".
    std::string errorText() const;
};

namespace detail {
struct CallState;
}

// The owner of one request. Move-only; destroying it or cancel() cancels the request, and an
// answer that has not been handed over yet is dropped.
class HttpCall {
  public:
    HttpCall() = default;
    HttpCall(HttpCall&&) noexcept = default;
    HttpCall& operator=(HttpCall&& o) noexcept;
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;
    ~HttpCall() { cancel(); }

    bool active() const { return state_ != nullptr; }
    // The answer has been handed over (its handler, if any, has run).
    bool done() const;
    // The answer; valid once done().
    const HttpResponse& response() const;
    void cancel();

  private:
    friend class Http;
    explicit HttpCall(std::shared_ptr<detail::CallState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CallState> state_;
};

class Http {
  public:
    using Handler = std::function<void(const HttpResponse&)>;

    static HttpCall send(HttpRequest request, Handler onDone = {});
    static HttpCall get(const std::string& url, Handler onDone = {});
    static HttpCall post(const std::string& url, std::string body, HttpHeaders headers,
                         Handler onDone = {});

    // Hands the finished answers to their handlers, in completion order. The engine calls it
    // once a frame; tests without an engine may call it themselves. Main thread only.
    static void deliver();
    // Requests sent and not yet handed over (cancelled ones excluded).
    static size_t inFlight();
};

}  // namespace rummy::platform
