/*
 * Runs an HTTP server on a background thread and answers each GET or POST from a table of handlers
 * keyed by path. The library's callback turns a request into a Seen, and serve() records it, picks
 * the handler and holds back stalled or delayed replies. Request threads and the owner's calls
 * share the handler table, the request log and the stop flag under one mutex. url() gives a usable
 * address only after start() has succeeded.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace rummy::testing {

Reply Reply::text(std::string body, int status) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::json(std::string body, int status) {
    Reply r = text(std::move(body), status);
    r.contentType = "application/json";
    return r;
}

Reply Reply::bytes(std::string body, std::string contentType) {
    Reply r = text(std::move(body));
    r.contentType = std::move(contentType);
    return r;
}

Reply Reply::redirect(std::string location, int status) {
    Reply r = text("", status);
    r.location = std::move(location);
    return r;
}

Reply Reply::stalled() {
    Reply r;
    r.stall = true;
    return r;
}

std::string Seen::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Keeps httplib out of the header; the constructor and destructor are therefore defined here,
// where Impl is complete.
struct TestServer::Impl {
    httplib::Server server;
};

TestServer::TestServer() : impl_(std::make_unique<Impl>()) {
    auto onRequest = [this](const httplib::Request& req, httplib::Response& res) {
        Seen seen;
        seen.method = req.method;
        seen.path = req.path;
        seen.body = req.body;
        for (const auto& [k, v] : req.headers) seen.headers.emplace(k, v);
        // The target still carries the query: "/exec?rf=2" gives "rf=2", with percent escapes left
        // as sent.
        const size_t q = req.target.find('?');
        if (q != std::string::npos) seen.query = req.target.substr(q + 1);
        Reply reply;
        serve(seen, reply);
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    };
    // One request per connection: stopping never waits on an idle keep-alive connection.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.Get(".*", onRequest);
    impl_->server.Post(".*", onRequest);
}

TestServer::~TestServer() {
    stop();
}

int TestServer::start(int port) {
    auto& s = impl_->server;
    if (port == 0)
        port_ = s.bind_to_any_port("127.0.0.1");
    else
        port_ = s.bind_to_port("127.0.0.1", port) ? port : -1;
    // Binding happens on the caller's thread, so a failure is returned here before any thread
    // exists.
    if (port_ < 0) return -1;
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop() that comes before the accept loop runs would be missed, and the loop would then
    // wait for ever: hand the server over only once it runs.
    while (!s.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void TestServer::stop() {
    {
        // Set under the lock, so a request between testing the flag and going to sleep can't miss
        // the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waiting requests are woken first, because the join lasts until the request threads finish
    // and a stalled one would hold it up for ever.
    impl_->server.stop();
    if (thread_.joinable()) thread_.join();
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::reply(const std::string& path, Reply reply) {
    // A fixed reply is a handler that ignores the request, so for one path the later of reply()
    // and handle() wins.
    handle(path, [reply](const Seen&) { return reply; });
}

void TestServer::handle(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
}

void TestServer::fallback(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    fallback_ = std::move(handler);
}

std::vector<Seen> TestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

size_t TestServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& s : seen_) n += s.path == path;
    return n;
}

void TestServer::serve(const Seen& seen, Reply& out) {
    // The handler is copied out and called without the lock, so it may itself call methods that
    // take the mutex, such as requestCount(); requests can also run it concurrently.
    Handler h;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the reply is made, so a stalled request already counts.
        seen_.push_back(seen);
        auto it = handlers_.find(seen.path);
        if (it != handlers_.end())
            h = it->second;
        else
            h = fallback_;
    }
    out = h ? h(seen) : Reply::text("not found", 404);
    std::unique_lock<std::mutex> lock(mutex_);
    // A stall takes precedence over a delay. Both waits release the mutex while asleep, and
    // stopping cuts a delay short but leaves its reply unchanged.
    if (out.stall) {
        wake_.wait(lock, [this] { return stopping_; });
        out = Reply::text("stopped", 503);
    } else if (out.delayMs > 0) {
        wake_.wait_for(lock, std::chrono::milliseconds(out.delayMs), [this] { return stopping_; });
    }
}

int TestServer::refusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    // Port 0 lets the system choose, and getsockname reads the choice back; a failure of either
    // call leaves -1.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);  // bound but never listening, and now closed: connects are refused
    return port;
}

}  // namespace rummy::testing
