#pragma once
// A small HTTP server on 127.0.0.1 for tests: it answers each path with a reply set by the test
// (a body and a status, a redirect, a delay, or a stall that never answers), and keeps the
// requests it was sent. Tests run it in-process; `rummy-test-server` runs it on its own for
// scripts and for poking at the game by hand.
//
//   TestServer server;
//   server.reply("/probe", Reply::text("hello"));
//   server.reply("/slow", Reply::stall());
//   server.start();                                   // a free port on 127.0.0.1
//   setenv("RUMMY_PROBE_HTTP_URL", server.url("/probe").c_str(), 1);
//
// Paths with no reply answer 404. A handler may compute the reply from the request.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rummy::testing {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string location;  // sent as "Location" (redirects)
    int delayMs = 0;       // waits this long before answering
    bool stall = false;    // never answers (until the server stops)

    static Reply text(std::string body, int status = 200);
    static Reply json(std::string body, int status = 200);
    static Reply bytes(std::string body, std::string contentType);
    static Reply redirect(std::string location, int status = 302);
    static Reply stalled();
    Reply& after(int ms) {
        delayMs = ms;
        return *this;
    }
};

// One request as the server saw it.
struct Seen {
    std::string method, path, query, body;
    std::multimap<std::string, std::string> headers;
    std::string header(const std::string& name) const;
};

class TestServer {
  public:
    using Handler = std::function<Reply(const Seen&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Listens on 127.0.0.1 on `port` (0: any free port); returns the port, or -1.
    int start(int port = 0);
    // Releases stalled requests and stops listening. Safe to call twice.
    void stop();
    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;

    // Answers `path` (exact, without the query) with `reply` or with what `handler` makes.
    void reply(const std::string& path, Reply reply);
    void handle(const std::string& path, Handler handler);
    // Answers every path without a reply of its own (instead of 404).
    void fallback(Handler handler);

    std::vector<Seen> requests() const;
    size_t requestCount(const std::string& path) const;

    // A port on 127.0.0.1 where nothing listens: connections are refused.
    static int refusedPort();

  private:
    struct Impl;
    void serve(const Seen& seen, Reply& out);
    std::unique_ptr<Impl> impl_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Handler> handlers_;
    Handler fallback_;
    std::vector<Seen> seen_;
    bool stopping_ = false;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace rummy::testing
