/*
 * Sends GET and POST requests and hands their answers to handlers on the main thread, through the
 * browser's fetch under Emscripten and through a libcurl worker thread elsewhere. A request lives
 * in a CallState shared by the caller's HttpCall and the Client. Http::send queues it, a Transfer
 * carries it, finish() stores the response on the finished list, and Http::deliver empties that
 * list. Refused requests join the same list without a Transfer. A call leaves the live count once,
 * either in deliver() or in cancel().
 */
#include "platform/http.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

#include <cctype>
#include <condition_variable>
#include <cstdio>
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

std::string HttpResponse::errorText() const {
    // An answer can hold both an error and a status, such as a 200 whose body was too large; the
    // error wins, and its detailed message is preferred to the fixed name.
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
    // Atomic because cancel() sets it on the main thread while the worker reads it without the
    // lock.
    std::atomic<bool> cancelled{false};
    HttpResponse response;
    // Set by deliver() just before the handler runs; until then HttpCall::response() does not
    // expose `response`.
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

#ifdef __EMSCRIPTEN__
// The browser's own fetch carries the requests; its answers come on the main thread between
// frames, and are handed over at the next frame like the desktop's.
struct Transfer {
    std::shared_ptr<CallState> state;
    emscripten_fetch_t* fetch = nullptr;
    // Owns the characters that `headers` points to, as name, value, name, value.
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    size_t cap = 0;
};

class Client {
  public:
    static Client& get() {
        static Client c;
        return c;
    }

    void submit(std::shared_ptr<CallState> s) {
        ++live_;
        auto t = std::make_unique<Transfer>();
        t->state = std::move(s);
        const HttpRequest& r = t->state->request;
        const HttpLimits& lim = t->state->limits;
        t->cap = lim.maxBodyBytes;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", r.method.c_str());
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(lim.totalTimeoutMs);
        for (const auto& [name, value] : r.headers) {
            t->headerText.push_back(name);
            t->headerText.push_back(value);
        }
        // Pointers are taken only once all the strings are in place, since a growing vector moves
        // its strings and would leave earlier pointers dangling.
        for (const std::string& h : t->headerText) t->headers.push_back(h.c_str());
        t->headers.push_back(nullptr);
        attr.requestHeaders = t->headers.data();
        if (r.method == "POST") {
            // The body is passed by pointer; it stays valid because the Transfer holds the
            // CallState that owns it.
            attr.requestData = r.body.data();
            attr.requestDataSize = r.body.size();
        }
        attr.userData = t.get();
        attr.onsuccess = &onDone;
        attr.onerror = &onDone;
        attr.onprogress = &onProgress;
        Transfer* raw = t.get();
        // Listed before the fetch starts, because finish() looks the Transfer up in active_. It
        // sits on the heap, so `raw` and userData survive moves within the vector.
        active_.push_back(std::move(t));
        raw->fetch = emscripten_fetch(&attr, raw->state->request.url.c_str());
    }
    void finishNow(std::shared_ptr<CallState> s) {
        ++live_;
        finished_.push_back(std::move(s));
    }
    // Cancelled requests are closed here; their answers would be dropped anyway.
    void wake() {
        for (size_t i = 0; i < active_.size();) {
            if (active_[i]->state->cancelled) {
                if (active_[i]->fetch) emscripten_fetch_close(active_[i]->fetch);
                active_.erase(active_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    void forget() { --live_; }
    size_t live() const { return live_; }

    std::vector<std::shared_ptr<CallState>> takeFinished() { return std::exchange(finished_, {}); }

  private:
    Client() { eng::Engine::addFrameService(&Http::deliver); }

    static void onProgress(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        // Stops early either on the announced size or on what has arrived so far. With a cap of
        // 1000, an announced 5000 ends the request at the first progress report.
        if (f->totalBytes > t->cap || f->dataOffset + f->numBytes > t->cap) {
            HttpResponse resp;
            resp.status = f->status;
            resp.error = HttpError::TooLarge;
            resp.message = "answer larger than " + std::to_string(t->cap) + " bytes";
            get().finish(t, std::move(resp), f);
        }
    }

    static void onDone(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        HttpResponse resp;
        resp.status = f->status;
        if (f->status == 0) {
            // The browser tells no more than that no answer came (refused, unknown, timed out).
            resp.error = HttpError::Connect;
            resp.message = std::string("no answer from ") + t->state->request.url;
        } else if (f->numBytes > t->cap) {
            resp.error = HttpError::TooLarge;
            resp.message = "answer larger than " + std::to_string(t->cap) + " bytes";
        } else {
            resp.body.assign(f->data, static_cast<size_t>(f->numBytes));
            // One byte more than the headers' length, for the terminating null that is written
            // with them.
            std::string raw(emscripten_fetch_get_response_headers_length(f) + 1, '\0');
            emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
            resp.contentType = headerValue(raw, "content-type");
        }
        get().finish(t, std::move(resp), f);
    }

    // Returns the first matching header's value, trimmed, or an empty string. `name` must be lower
    // case, as only the line's side is lowered. For "Content-Type: text/html\r" the colon is at
    // 12, the length of "content-type", and the result is "text/html".
    static std::string headerValue(const std::string& raw, const std::string& name) {
        size_t at = 0;
        while (at < raw.size()) {
            size_t eol = raw.find('\n', at);
            if (eol == std::string::npos) eol = raw.size();
            std::string line = raw.substr(at, eol - at);
            at = eol + 1;
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < colon && same; ++i)
                same = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
            if (!same) continue;
            std::string v = line.substr(colon + 1);
            while (!v.empty() && (v.front() == ' ')) v.erase(v.begin());
            while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\0'))
                v.pop_back();
            return v;
        }
        return {};
    }

    // Moves the Transfer from active_ to the finished list. One that is no longer in active_ is
    // ignored, so a repeated callback cannot queue a second answer.
    void finish(Transfer* t, HttpResponse resp, emscripten_fetch_t* f) {
        for (size_t i = 0; i < active_.size(); ++i) {
            if (active_[i].get() != t) continue;
            // Keeps the Transfer alive after it leaves active_, until the fetch has been closed.
            std::unique_ptr<Transfer> owned = std::move(active_[i]);
            active_.erase(active_.begin() + static_cast<long>(i));
            owned->state->response = std::move(resp);
            finished_.push_back(owned->state);
            emscripten_fetch_close(f);
            return;
        }
    }

    std::vector<std::unique_ptr<Transfer>> active_;
    std::vector<std::shared_ptr<CallState>> finished_;
    size_t live_ = 0;
};
#else
// One transfer on the worker.
struct Transfer {
    std::shared_ptr<CallState> state;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t cap = 0;
    // Tells the cap's refusal in onWrite apart from other write errors, which curl reports with
    // the same code.
    bool tooLarge = false;
    // curl writes its error text here during the transfer, so the Transfer must outlive its easy
    // handle.
    char error[CURL_ERROR_SIZE] = {};
};

// Collects the body and checks the cap before appending, so `body` never grows past it. With a cap
// of 1000 and 900 bytes held, a piece of 100 fits, while one of 200 is refused whole. This also
// covers answers that announce no length.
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

// The worker alone drives the transfers and their easy handles. The main thread reaches it through
// the two queues under mutex_, and otherwise only calls curl_multi_wakeup, which libcurl allows
// from any thread.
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
        // Called after queueing, so the woken worker finds the call. If the worker is not polling
        // yet, its next poll returns at once, so the wake-up is not lost.
        curl_multi_wakeup(multi_);
    }
    // An answer decided without the network, handed over like any other.
    void finishNow(std::shared_ptr<CallState> s) {
        ++live_;
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(s));
    }
    void wake() { curl_multi_wakeup(multi_); }
    void forget() { --live_; }
    size_t live() const { return live_; }

    // Takes the whole list in one swap and releases the lock before any handler runs; a handler
    // that sends a request needs the same mutex.
    std::vector<std::shared_ptr<CallState>> takeFinished() {
        std::vector<std::shared_ptr<CallState>> out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(finished_);
        return out;
    }

  private:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started only after curl and multi_ are set up, since run() uses them straight away.
        // Starting it in the body also ensures the mutex and queues declared after worker_ already
        // exist.
        worker_ = std::thread([this] { run(); });
        eng::Engine::addFrameService(&Http::deliver);
    }
    // The worker must be joined before multi_ is cleaned up, because it uses the handle until
    // run() returns. Calls still queued or under way get no answer.
    ~Client() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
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
            for (auto& s : fresh)
                if (!s->cancelled) active.push_back(start(std::move(s)));
            // Cancelled calls leave at once; their answers would be dropped anyway.
            for (size_t i = 0; i < active.size();) {
                if (active[i]->state->cancelled) {
                    end(*active[i]);
                    // The next element slides into place i, so i does not advance here.
                    active.erase(active.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
            int running = 0;
            // Does the work that is ready without blocking; the waiting is left to the poll at the
            // end of the loop.
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // The result is read before end() removes the handle, because the message does not
                // outlive that removal.
                finish(*t, msg->data.result);
                for (size_t i = 0; i < active.size(); ++i)
                    if (active[i].get() == t) {
                        end(*t);
                        active.erase(active.begin() + static_cast<long>(i));
                        break;
                    }
            }
            // Sleeps until a socket is ready, a curl timer is due, wake-up is called or one second
            // passes. Without the wake-up, a new or cancelled call could wait that long.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) end(*t);
    }

    // Builds the easy handle on the worker and adds it to multi_. Each handle made here must go
    // through end().
    std::unique_ptr<Transfer> start(std::shared_ptr<CallState> s) {
        auto t = std::make_unique<Transfer>();
        t->state = std::move(s);
        const HttpRequest& r = t->state->request;
        const HttpLimits& lim = t->state->limits;
        t->cap = lim.maxBodyBytes;
        CURL* e = t->easy = curl_easy_init();
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Keeps libcurl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Only the web: never file://, ftp:// or the like, also not by a redirect.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
        // Lets curl refuse at once when the announced length is over the cap; onWrite guards the
        // rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "rummy/0.1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        // Lets run() get back from a finished easy handle to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl does not copy these bytes; they stay in the CallState, which the Transfer keeps
            // alive.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.body.size()));
            // The body goes in one piece, without waiting for "100 Continue".
            t->headers = curl_slist_append(t->headers, "Expect:");
        }
        for (const auto& [name, value] : r.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        // curl keeps using this list during the transfer, so it is freed only in end().
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi_, e);
        return t;
    }

    // Turns curl's result into a response and queues it. It must run before end(), as the status
    // and content type are read from the easy handle.
    void finish(Transfer& t, CURLcode code) {
        HttpResponse resp;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &resp.status);
        if (const char* ct = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct)
            resp.contentType = ct;
        if (code != CURLE_OK) {
            // The error buffer is more specific than the general text for the code, but it may be
            // empty.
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
                // curl uses one code for both time-outs, so the connect time decides: 0 means no
                // connection was made and gives Connect, while 35000 microseconds gives Timeout.
                case CURLE_OPERATION_TIMEDOUT: {
                    curl_off_t connected = 0;
                    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
                    resp.error = connected > 0 ? HttpError::Timeout : HttpError::Connect;
                    break;
                }
                case CURLE_FILESIZE_EXCEEDED:
                    resp.error = HttpError::TooLarge;
                    break;
                case CURLE_WRITE_ERROR:
                    resp.error = t.tooLarge ? HttpError::TooLarge : HttpError::Transport;
                    break;
                default:
                    resp.error = HttpError::Transport;
                    break;
            }
            if (resp.error == HttpError::TooLarge)
                resp.message = "answer larger than " + std::to_string(t.cap) + " bytes";
        } else {
            // Only a completed transfer passes its body on; a partial one is dropped with the
            // Transfer.
            resp.body = std::move(t.body);
        }
        // The response is stored and queued under one lock, so the main thread sees it complete
        // once it takes the list.
        std::lock_guard<std::mutex> lock(mutex_);
        t.state->response = std::move(resp);
        finished_.push_back(t.state);
    }

    // The handle leaves multi_ before it is cleaned up, and the header list is freed after the
    // handle that refers to it. A null list is fine.
    void end(Transfer& t) {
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

#endif

}  // namespace

HttpCall& HttpCall::operator=(HttpCall&& o) noexcept {
    // Assigning a call to itself must not cancel it. Otherwise the request held so far is
    // cancelled before the new one is taken over.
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
    // Static, so the returned reference stays valid. This empty response has no error and status
    // 0, so its ok() is true as well; ask done() first.
    static const HttpResponse none;
    return done() ? state_->response : none;
}

void HttpCall::cancel() {
    if (!state_) return;
    // After delivery only the reference is released; the live count was already lowered in
    // deliver().
    if (!state_->done && !state_->cancelled.exchange(true)) {
        // The handler's captures go on this thread, before the worker lets go of the state.
        Http::Handler dropped = std::move(state_->onDone);
        // Lowered here because deliver() skips cancelled calls.
        Client::get().forget();
        Client::get().wake();
    }
    // The worker or the finished list may still share the state, which is freed with its last
    // holder.
    state_.reset();
}

HttpCall Http::send(HttpRequest request, Handler onDone) {
    auto s = std::make_shared<CallState>();
    // Settled at the time of sending, so a later change of the settings does not affect this
    // request.
    s->limits = request.limits ? *request.limits : WebSettings::get().limits;
    s->onDone = std::move(onDone);
    // Checked before the request is moved away. The method is compared exactly, so "get" is
    // refused.
    const bool web =
        httpScheme(request.url) && (request.method == "GET" || request.method == "POST");
    s->request = std::move(request);
    Client& c = Client::get();
    if (web) {
        c.submit(s);
    } else {
        s->response.error = HttpError::BadAddress;
        s->response.message = "refused: only GET and POST of http and https addresses";
        // A refusal also waits for deliver(), so the handler never runs inside send(), before the
        // caller has its HttpCall.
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
    for (auto& s : Client::get().takeFinished()) {
        // Cancelled after it finished, perhaps by an earlier handler in this same batch.
        if (s->cancelled) continue;
        // Set before the handler runs, so the handler sees done() as true and dropping the call
        // there does not lower the live count twice.
        s->done = true;
        Client::get().forget();
        // Moved out first: the handler may drop its own call, or send new ones.
        Handler h = std::move(s->onDone);
        // `s` keeps the response alive even if the handler destroys its HttpCall. A request
        // refused during the handler lands in a new list, for the next deliver().
        if (h) h(s->response);
    }
}

size_t Http::inFlight() {
    return Client::get().live();
}

}  // namespace rummy::platform
