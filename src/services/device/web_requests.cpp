#include "services/device/web_requests.hpp"

#include "engine/engine.hpp"
#include "services/device/background_work.hpp"
#include "services/device/curl_library.hpp"
#include "services/device/signal_mask.hpp"
#include "services/device/web_request_parts.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace rr::platform {

using web_request_parts::Source;

namespace {

using web_request_parts::kAborted;
using web_request_parts::kMaxBodyBytes;
using web_request_parts::process_answer;
using web_request_parts::Processed;

// In lock-step a poll waits for the transfers under way at most this long, for those that
// have no time-out of their own.
constexpr auto kLockstepWaitLimit = std::chrono::seconds(60);

}  // namespace

// ---------------------------------------------------------------- the service

struct WebRequests::Impl {
    struct Pending {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;  // null: read from the disk (or refused) at the next poll
        const CurlLibrary* curl = nullptr;  // with `easy`
        Source source = Source::Http;
        std::string detail;
        std::function<void(std::string&)> process;
        std::shared_ptr<PictureBudget> budget;
        bool too_large = false;
        bool reading = false;  // a file the worker reads (and decodes or processes)
        char error[CURL_ERROR_SIZE] = {};
    };

    Log* log = nullptr;
    std::unique_ptr<BackgroundWork> background;  // null: answers are processed in poll()
    std::weak_ptr<Impl> self;                    // for what the worker hands back
    const CurlLibrary* curl = nullptr;           // loaded by the first request over the network
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Pending>> pending;
    std::vector<std::shared_ptr<WebRequest>> finished;  // this poll's, for their callbacks
    int transfers = 0;                                  // pending entries with a curl handle
    bool wait_for_transfers = false;                    // in lock-step: see the header

    static std::size_t on_body(char* data, std::size_t size, std::size_t n, void* user) {
        auto* p = static_cast<Pending*>(user);
        std::size_t len = size * n;
        std::string& body = p->request->body_;
        if (body.size() + len > kMaxBodyBytes) {
            p->too_large = true;
            return 0;  // stops the transfer with a write error
        }
        if (p->request->expected_size_ < 0) {
            curl_off_t total = -1;
            if (p->curl->easy_getinfo(p->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) ==
                    CURLE_OK &&
                total > 0)
                p->request->expected_size_ = total;
        }
        body.append(data, len);
        return len;
    }

    void release_transfer(Pending& p) {
        if (!p.easy) return;
        curl->multi_remove_handle(multi, p.easy);
        curl->easy_cleanup(p.easy);
        p.easy = nullptr;
        --transfers;
    }

    // The end of a request: what arrived is there to read (a picture still to decode or
    // an answer still to process first); callbacks run at the end of the poll.
    void finish(Pending& p, WebResult result, std::string error) {
        release_transfer(p);
        const bool processed =
            p.request->kind_ == WebRequestKind::Texture || static_cast<bool>(p.process);
        if (result == WebResult::Success && processed)
            start_processing(p);
        else
            complete(p.request, result, std::move(error));
    }

    void complete(const std::shared_ptr<WebRequest>& r, WebResult result, std::string error) {
        r->result_ = result;
        r->error_ = std::move(error);
        r->processing_ = false;
        finished.push_back(r);
    }

    // Decoding a picture or deciphering a text takes milliseconds a frame cannot spare:
    // with a worker it never runs on the game thread. The body travels with the work and
    // comes back with it.
    void start_processing(Pending& p) {
        WebRequest& r = *p.request;
        r.processing_ = true;
        std::string body = std::move(r.body_);
        r.body_.clear();
        if (!background) {
            land(p.request,
                 process_answer(r.kind_, r.url_, std::move(body), p.process, p.budget.get()));
            return;
        }
        auto out = std::make_shared<Processed>();
        background->run(
            [out, kind = r.kind_, url = r.url_, body = std::move(body), process = p.process,
             budget = p.budget] {
                *out = process_answer(kind, url, std::move(body), process, budget.get());
            },
            [weak = self, request = p.request, out] {
                auto impl = weak.lock();
                if (!impl) return;  // the service ended; its requests ended with it
                impl->land(request, std::move(*out));
                impl->drop_finished();
                impl->run_callbacks();
            });
    }

    // A file read on the worker from the start, and decoded or processed there too: the
    // game thread never waits on the disk. Without a worker the next poll reads it.
    void start_reading(Pending& p) {
        p.reading = true;
        WebRequest& r = *p.request;
        r.processing_ = true;
        auto out = std::make_shared<Processed>();
        auto read_failure = std::make_shared<std::string>();
        background->run(
            [out, read_failure, kind = r.kind_, url = r.url_, path = p.detail, process = p.process,
             budget = p.budget] {
                std::string body;
                if (web_request_parts::read_local(Source::File, path, body, *read_failure) !=
                    WebResult::Success)
                    return;
                if (kind == WebRequestKind::Texture || process)
                    *out = process_answer(kind, url, std::move(body), process, budget.get());
                else
                    out->body = std::move(body);
            },
            [weak = self, request = p.request, out, read_failure] {
                auto impl = weak.lock();
                if (!impl) return;
                if (request->is_done()) return;  // aborted meanwhile
                if (!read_failure->empty())
                    impl->complete(request, WebResult::ConnectionError, std::move(*read_failure));
                else
                    impl->land(request, std::move(*out));
                impl->drop_finished();
                impl->run_callbacks();
            });
    }

    void land(const std::shared_ptr<WebRequest>& r, Processed out) {
        if (r->is_done()) return;  // aborted while it was processed
        r->body_ = std::move(out.body);
        r->texture_ = std::move(out.texture);
        const bool ok = out.error.empty();
        complete(r, ok ? WebResult::Success : WebResult::DataProcessingError, std::move(out.error));
    }

    void finish_transfer(Pending& p, CURLcode code) {
        long status = 0;
        curl->easy_getinfo(p.easy, CURLINFO_RESPONSE_CODE, &status);
        p.request->status_ = status;
        if (p.too_large)
            finish(p, WebResult::DataProcessingError, web_request_parts::too_large_error());
        else if (code != CURLE_OK)
            finish(p, WebResult::ConnectionError,
                   p.error[0] ? std::string(p.error) : std::string(curl->easy_strerror(code)));
        else if (status >= 400)
            finish(p, WebResult::ProtocolError, "HTTP " + std::to_string(status));
        else
            finish(p, WebResult::Success, {});
    }

    // Moves the transfers on and finishes those that are done.
    void perform() {
        int running = 0;
        {
            // The resolver threads curl starts here take this thread's signal mask.
            const BlockedInterrupts ctrl_c_is_the_consoles;
            curl->multi_perform(multi, &running);
        }
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Pending* p = nullptr;
            curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
            if (p) finish_transfer(*p, msg->data.result);
        }
    }

    void run_callbacks() {
        // Callbacks may start new requests: take this poll's list first.
        auto done = std::move(finished);
        finished.clear();
        for (auto& r : done) r->run_callbacks(log);
    }

    // libcurl and the transfers' multi handle, on the first request that needs them; false,
    // with why in `error`, when libcurl cannot be had.
    bool start_curl(std::string& error) {
        if (multi) return true;
        if (!curl && !(curl = curl_library(error))) return false;
        multi = curl->multi_init();
        if (!multi) error = "cannot start the request";
        return multi != nullptr;
    }

    void drop_finished() { web_request_parts::drop_finished(pending); }
};

WebRequests::WebRequests(Log* log, std::unique_ptr<BackgroundWork> background)
    : impl_(std::make_shared<Impl>()) {
    impl_->log = log;
    impl_->background = std::move(background);
    impl_->self = impl_;
}

WebRequests::~WebRequests() {
    for (auto& p : impl_->pending) {
        if (p->request->is_done()) continue;
        p->request->result_ = WebResult::ConnectionError;
        p->request->error_ = kAborted;
        p->request->processing_ = false;
        p->request->callbacks_.clear();
        impl_->release_transfer(*p);
    }
    if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
    // The worker, if any, stops with the service; what it would hand back finds no service.
}

std::shared_ptr<WebRequest> WebRequests::get(std::string url, WebRequestKind kind,
                                             WebRequestOptions options) {
    auto req = std::make_shared<WebRequest>();
    req->url_ = std::move(url);
    req->kind_ = kind;
    auto p = std::make_unique<Impl::Pending>();
    p->request = req;
    p->process = std::move(options.process);
    p->budget = std::move(options.picture_budget);
    p->source = web_request_parts::classify(req->url_, p->detail);
    if (p->source == Source::Http && !impl_->start_curl(p->detail)) p->source = Source::Unsupported;
    if (p->source == Source::Http) {
        const CurlLibrary& curl = *impl_->curl;
        CURL* e = curl.easy_init();
        if (!e) {
            p->source = Source::Unsupported;
            p->detail = "Out of memory";
        } else {
            p->easy = e;
            p->curl = &curl;
            curl.easy_setopt(e, CURLOPT_URL, req->url_.c_str());
            // Redirects stay on the web: a server cannot send us to file:// or elsewhere.
            curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
            curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // A name lookup that outlives its request (a time-out, an abort, the player
            // quitting) is left to finish on its own thread instead of being waited for
            // on the game thread.
            curl.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
            curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            curl.easy_setopt(e, CURLOPT_USERAGENT, "RobotRescue/1.0");
            if (options.timeout_seconds > 0)
                curl.easy_setopt(
                    e, CURLOPT_TIMEOUT_MS,
                    static_cast<long>(std::max(1.0, options.timeout_seconds * 1000.0)));
            if (options.low_speed_bytes_per_second > 0 && options.low_speed_seconds > 0) {
                curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.low_speed_bytes_per_second);
                curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options.low_speed_seconds);
            }
            curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::on_body);
            curl.easy_setopt(e, CURLOPT_WRITEDATA, p.get());
            curl.easy_setopt(e, CURLOPT_ERRORBUFFER, p->error);
            curl.easy_setopt(e, CURLOPT_PRIVATE, p.get());
            if (curl.multi_add_handle(impl_->multi, e) != CURLM_OK) {
                curl.easy_cleanup(e);
                p->easy = nullptr;
                p->source = Source::Unsupported;
                p->detail = "cannot start the request";
            } else {
                ++impl_->transfers;
            }
        }
    }
    if (p->source == Source::File && impl_->background) impl_->start_reading(*p);
    impl_->pending.push_back(std::move(p));
    return req;
}

void WebRequests::abort(WebRequest& request) {
    web_request_parts::abort_pending(*impl_, request);
}

void WebRequests::poll() {
    Impl& m = *impl_;
    if (m.pending.empty()) return;
    // Disk reads and refusals started before this poll finish now.
    std::size_t n = m.pending.size();
    for (std::size_t i = 0; i < n; ++i) {
        Impl::Pending& p = *m.pending[i];
        if (p.easy || p.reading || p.request->is_done() || p.request->processing_) continue;
        std::string error;
        const WebResult result = web_request_parts::read_local(p.source, p.detail, p.request->body_, error);
        m.finish(p, result, std::move(error));
    }
    if (m.transfers > 0) {
        m.perform();
        // In lock-step a frame stands for whatever real time the host says, so the poll
        // waits for the transfers under way, each within its own time-out, as it waits for
        // the decoding below: an answer then lands in the same frame on every run.
        if (m.wait_for_transfers && m.background && m.background->lockstep()) {
            const auto give_up = std::chrono::steady_clock::now() + kLockstepWaitLimit;
            while (m.transfers > 0 && std::chrono::steady_clock::now() < give_up) {
                m.curl->multi_poll(m.multi, nullptr, 0, 100, nullptr);
                m.perform();
            }
        }
    }
    m.drop_finished();
    m.run_callbacks();
    // On a manual clock this poll waits for the decoding it started, so a request ends
    // in the same frame on every run.
    if (m.background) m.background->settle();
}

void WebRequests::wait(double seconds) {
    if (impl_->transfers > 0) {
        int ms = static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 60'000.0));
        impl_->curl->multi_poll(impl_->multi, nullptr, 0, ms, nullptr);
    }
    poll();
}

void WebRequests::wait_for_transfers_in_lockstep(bool on) {
    impl_->wait_for_transfers = on;
}

std::size_t WebRequests::active() const {
    return web_request_parts::running(impl_->pending);
}

// ---------------------------------------------------------------- the engine's service

WebRequests& web_requests(Engine& engine) {
    return engine.services().get<WebRequests>([&engine] {
        // A screen asks for its pictures and texts together: they decode side by side.
        auto s = std::make_unique<WebRequests>(&engine.log(),
                                               std::make_unique<BackgroundWork>(engine, 3));
        engine.add_poller([svc = s.get()] { svc->poll(); });
        return s;
    });
}

}  // namespace rr::platform
