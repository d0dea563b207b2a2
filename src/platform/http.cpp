/*
 * Runs GET and POST requests through one libcurl multi handle driven by a worker thread.
 * Http::send() queues a shared CallState, the worker makes a Transfer of it, and finish() stores
 * the response and queues the state as finished. Http::deliver(), registered as an engine frame
 * service, takes the finished states and calls their handlers. A refused request skips the worker
 * but uses the same finished queue, so its handler does not run inside send() either. Cancelling
 * sets an atomic flag that both the worker and deliver() check.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/engine.h"

namespace rummy::platform {

const char* httpErrorName(HttpError e) {
    switch (e) {
        case HttpError::None:
            return "none";
        case HttpError::BadAddress:
            return "bad address";
        case HttpError::Connect:
            return "no connection";
        case HttpError::Timeout:
            return "timed out";
        case HttpError::TooLarge:
            return "answer too large";
        case HttpError::Transport:
            return "transport error";
    }
    return "?";
}

// The transport error comes first because a transfer can fail after a good status arrived, such as
// a 200 whose body exceeds the cap.
std::string HttpResponse::errorText() const {
    if (error != HttpError::None)
        return message.empty() ? std::string(httpErrorName(error)) : message;
    if (status >= 400) return "HTTP " + std::to_string(status);
    return {};
}

namespace detail {
// Shared by the call's owner (main thread) and the worker. The worker reads `request` and
// writes `response` only between taking the state and queueing it as finished, both under the
// client's lock; `onDone` and `done` belong to the main thread alone, so a handler's captures
// are never copied or destroyed on the worker.
struct CallState {
    HttpRequest request;
    HttpLimits limits;
    Http::Handler onDone;
    // Atomic because the owner may set it while the worker is reading it, with no lock held.
    std::atomic<bool> cancelled{false};
    HttpResponse response;
    bool done = false;
};
}  // namespace detail

using detail::CallState;

namespace {

bool httpScheme(const std::string& url) {
    std::string head;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// One transfer on the worker.
struct Transfer {
    // Keeps the request alive after the owner lets go, since curl reads the POST body straight
    // from it. The Transfer itself sits behind a unique_ptr because curl holds its address, which
    // must not change when the active list shifts.
    std::shared_ptr<CallState> state;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Enforces the cap on what really arrives, which matters when the server announces no length. With
// a cap of 1000 and 900 bytes held, a chunk of 100 is accepted and one of 200 is refused whole.
size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// The one client, built with its thread on first use. The worker alone drives the multi handle
// while it runs; other threads may only call curl_multi_wakeup on it.
class Client {
  public:
    static Client& get() {
        static Client c;
        return c;
    }

    void submit(std::shared_ptr<CallState> s) {
        ++live_;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(s));
        }
        // Without this the request could wait until the worker's poll times out.
        curl_multi_wakeup(multi_);
    }
    // An answer decided without the network, handed over like any other.
    void finishNow(std::shared_ptr<CallState> s) {
        ++live_;
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(s));
    }
    void wake() { curl_multi_wakeup(multi_); }
    // Balances the count taken in submit() or finishNow(). It runs once per call: cancel() skips
    // delivered calls and deliver() skips cancelled ones.
    void forget() { --live_; }
    size_t live() const { return live_; }

    std::vector<std::shared_ptr<CallState>> takeFinished() {
        std::vector<std::shared_ptr<CallState>> out;
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the queue and frees the lock before the handlers run, since a handler
        // may call send(), which can lock the same mutex.
        out.swap(finished_);
        return out;
    }

  private:
    Client() {
        // Global setup has to come before other curl use, and the multi handle must exist before
        // the worker starts.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { run(); });
        eng::Engine::addFrameService(&Http::deliver);
    }
    ~Client() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // The worker takes its remaining transfers off the multi handle on its way out, so it must
        // be joined before the cleanup.
        worker_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void run() {
        // Local to the worker, so it needs no lock.
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::shared_ptr<CallState>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                fresh.swap(incoming_);
            }
            // A call cancelled while still queued never gets a curl handle.
            for (auto& s : fresh)
                if (!s->cancelled) active.push_back(start(std::move(s)));
            // Cancelled calls leave at once; their answers would be dropped anyway.
            for (size_t i = 0; i < active.size();) {
                if (active[i]->state->cancelled) {
                    end(*active[i]);
                    active.erase(active.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                // Gives back the Transfer pointer that start() attached to the handle.
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Must come before end(): it reads from the easy handle, and curl invalidates msg
                // once that handle is removed.
                finish(*t, msg->data.result);
                for (size_t i = 0; i < active.size(); ++i)
                    if (active[i].get() == t) {
                        end(*t);
                        active.erase(active.begin() + static_cast<long>(i));
                        break;
                    }
            }
            // Sleeps until there is socket activity, a wakeup or a second has passed. A wakeup
            // sent before the poll begins makes it return at once, so a request queued since the
            // top of the loop is not delayed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Calls still running at shutdown get no answer, but their handles must leave the multi
        // handle before it is destroyed.
        for (auto& t : active) end(*t);
    }

    std::unique_ptr<Transfer> start(std::shared_ptr<CallState> s) {
        auto t = std::make_unique<Transfer>();
        t->state = std::move(s);
        const HttpRequest& r = t->state->request;
        const HttpLimits& lim = t->state->limits;
        t->cap = lim.maxBodyBytes;
        CURL* e = t->easy = curl_easy_init();
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Keeps curl from using signals for its time-outs, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Only the web: never file://, ftp:// or the like, also not by a redirect.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
        // Stops an answer early when its announced length is over the cap; onWrite covers the
        // rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "rummy/0.1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl does not copy this buffer, so the request must stay unchanged until end(). The
            // explicit size lets a body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.body.size()));
            // The body goes in one piece, without waiting for "100 Continue".
            t->headers = curl_slist_append(t->headers, "Expect:");
        }
        for (const auto& [name, value] : r.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        // curl keeps the pointer to this list, so it is freed in end() and not here.
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi_, e);
        return t;
    }

    void finish(Transfer& t, CURLcode code) {
        HttpResponse resp;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &resp.status);
        // The string belongs to the easy handle, so it is copied before end() frees it.
        if (const char* ct = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct)
            resp.contentType = ct;
        if (code != CURLE_OK) {
            // The buffer holds curl's detailed text when there is one; otherwise the general text
            // for the code is used.
            resp.message = t.error[0] ? t.error : curl_easy_strerror(code);
            switch (code) {
                case CURLE_UNSUPPORTED_PROTOCOL:
                case CURLE_URL_MALFORMAT:
                    resp.error = HttpError::BadAddress;
                    break;
                case CURLE_COULDNT_CONNECT:
                case CURLE_COULDNT_RESOLVE_HOST:
                case CURLE_COULDNT_RESOLVE_PROXY:
                    resp.error = HttpError::Connect;
                    break;
                case CURLE_OPERATION_TIMEDOUT: {
                    // curl reports both time-outs with one code. The connect time stays 0 until a
                    // connection is made, so 0 means Connect, while 35000 microseconds means the
                    // total limit ran out later.
                    curl_off_t connected = 0;
                    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
                    resp.error = connected > 0 ? HttpError::Timeout : HttpError::Connect;
                    break;
                }
                case CURLE_FILESIZE_EXCEEDED:
                    resp.error = HttpError::TooLarge;
                    break;
                case CURLE_WRITE_ERROR:
                    // Returning 0 from onWrite also ends up here, and the flag tells the cap apart
                    // from other write errors.
                    resp.error = t.tooLarge ? HttpError::TooLarge : HttpError::Transport;
                    break;
                default:
                    resp.error = HttpError::Transport;
                    break;
            }
            if (resp.error == HttpError::TooLarge)
                resp.message = "answer larger than " + std::to_string(t.cap) + " bytes";
        } else {
            // An HTTP error such as 404 is still a completed transfer for curl, so its body is
            // kept too. After a transport error the partial body is dropped, though a received
            // status stays.
            resp.body = std::move(t.body);
        }
        // Storing and queueing share the lock, so whoever takes the state from the queue sees the
        // whole response.
        std::lock_guard<std::mutex> lock(mutex_);
        t.state->response = std::move(resp);
        finished_.push_back(t.state);
    }

    void end(Transfer& t) {
        // curl wants the handle off the multi handle before it is cleaned up; the header list goes
        // last because the handle refers to it.
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<CallState>> incoming_, finished_;
    bool stop_ = false;
    std::atomic<size_t> live_{0};
};

}  // namespace

// A request already held is cancelled first. Merely replacing the pointer would leave it running
// with its handler still due.
HttpCall& HttpCall::operator=(HttpCall&& o) noexcept {
    if (this != &o) {
        cancel();
        state_ = std::move(o.state_);
    }
    return *this;
}

bool HttpCall::done() const {
    return state_ && state_->done;
}

const HttpResponse& HttpCall::response() const {
    // Lets callers hold a valid reference before the answer is there. This empty response has no
    // error and status 0, so it reads as ok(); check done() first.
    static const HttpResponse none;
    return done() ? state_->response : none;
}

void HttpCall::cancel() {
    if (!state_) return;
    // A delivered call has already been counted off, so it just lets go of its state.
    if (!state_->done && !state_->cancelled.exchange(true)) {
        // The handler's captures go on this thread, before the worker lets go of the state.
        Http::Handler dropped = std::move(state_->onDone);
        Client::get().forget();
        // Lets the worker drop the transfer now instead of at the end of its poll.
        Client::get().wake();
    }
    state_.reset();
}

HttpCall Http::send(HttpRequest request, Handler onDone) {
    auto s = std::make_shared<CallState>();
    // The limits are copied now, so later changes to the settings do not reach a request already
    // sent.
    s->limits = request.limits ? *request.limits : WebSettings::get().limits;
    s->onDone = std::move(onDone);
    // Decided before the request is moved into the state on the next statement.
    const bool web =
        httpScheme(request.url) && (request.method == "GET" || request.method == "POST");
    s->request = std::move(request);
    Client& c = Client::get();
    if (web) {
        c.submit(s);
    } else {
        s->response.error = HttpError::BadAddress;
        s->response.message = "refused: only GET and POST of http and https addresses";
        c.finishNow(s);
    }
    return HttpCall(std::move(s));
}

HttpCall Http::get(const std::string& url, Handler onDone) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(onDone));
}

HttpCall Http::post(const std::string& url, std::string body, HttpHeaders headers, Handler onDone) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return send(std::move(r), std::move(onDone));
}

void Http::deliver() {
    // The taken list holds the states during the loop, so a handler that destroys its own call can
    // go on reading the response. Answers finishing meanwhile wait for the next call.
    for (auto& s : Client::get().takeFinished()) {
        // An earlier handler in this same batch may have cancelled it.
        if (s->cancelled) continue;
        // Set before the handler runs, so cancelling from inside the handler does not count the
        // call off twice.
        s->done = true;
        Client::get().forget();
        // Moved out first: the handler may drop its own call, or send new ones.
        Handler h = std::move(s->onDone);
        if (h) h(s->response);
    }
}

size_t Http::inFlight() {
    return Client::get().live();
}

}  // namespace rummy::platform
