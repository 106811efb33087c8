// Web requests in the browser: http(s) through the page's fetch (emscripten's Fetch API),
// files from the page's virtual file system. The same interface libcurl serves natively;
// the differences are the browser's: a transfer's callbacks come from the page's event
// loop, so an answer lands in a poll after the page had a turn (in lock-step too: the page
// cannot wait for the network inside a frame), and the low-speed cut-off is the
// browser's own. Pictures are decoded, and answers processed, inside poll().

#include "services/device/web_requests.hpp"

#include "engine/engine.hpp"
#include "services/device/background_work.hpp"
#include "services/device/web_request_parts.hpp"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace rr::platform {

using web_request_parts::Source;

using web_request_parts::kAborted;
using web_request_parts::kMaxBodyBytes;

struct WebRequests::Impl {
    struct Pending {
        std::shared_ptr<WebRequest> request;
        Source source = Source::Http;
        std::string detail;
        std::function<void(std::string&)> process;
        std::shared_ptr<PictureBudget> budget;
        emscripten_fetch_t* fetch = nullptr;  // the transfer under way
        bool arrived = false;                 // the transfer ended; poll() finishes it
        WebResult result = WebResult::InProgress;
        std::string error;
    };

    Log* log = nullptr;
    std::vector<std::unique_ptr<Pending>> pending;
    std::vector<std::shared_ptr<WebRequest>> finished;

    // The browser's answer, from the page's event loop: kept for the next poll.
    static void on_success(emscripten_fetch_t* f) { arrive(f, true); }
    static void on_error(emscripten_fetch_t* f) { arrive(f, false); }
    static void on_progress(emscripten_fetch_t* f) {
        auto* p = static_cast<Pending*>(f->userData);
        if (p && f->totalBytes > 0)
            p->request->expected_size_ = static_cast<std::int64_t>(f->totalBytes);
    }
    static void arrive(emscripten_fetch_t* f, bool ok) {
        auto* p = static_cast<Pending*>(f->userData);
        if (!p) return;  // aborted: whoever aborted it closes it
        p->fetch = nullptr;
        p->arrived = true;
        p->request->status_ = f->status;
        if (f->numBytes > kMaxBodyBytes) {
            p->result = WebResult::DataProcessingError;
            p->error = web_request_parts::too_large_error();
        } else {
            p->request->body_.assign(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
            if (ok && f->status < 400) {
                p->result = WebResult::Success;
            } else if (f->status >= 400) {
                p->result = WebResult::ProtocolError;
                p->error = "HTTP " + std::to_string(f->status);
            } else {
                // No answer: refused, blocked, timed out. The browser tells no more.
                p->result = WebResult::ConnectionError;
                p->error = f->statusText[0] ? std::string(f->statusText)
                                            : std::string("Could not connect to ") + f->url;
            }
        }
        emscripten_fetch_close(f);
    }

    void detach(Pending& p) {
        if (!p.fetch) return;
        emscripten_fetch_t* f = p.fetch;
        p.fetch = nullptr;
        f->userData = nullptr;
        emscripten_fetch_close(f);  // aborts it; its error callback finds no request
    }

    void finish(Pending& p, WebResult result, std::string error) {
        detach(p);
        WebRequest& r = *p.request;
        if (result == WebResult::Success &&
            (r.kind_ == WebRequestKind::Texture || static_cast<bool>(p.process))) {
            auto out = web_request_parts::process_answer(r.kind_, r.url_, std::move(r.body_),
                                                         p.process, p.budget.get());
            r.body_ = std::move(out.body);
            r.texture_ = std::move(out.texture);
            if (!out.error.empty()) {
                result = WebResult::DataProcessingError;
                error = std::move(out.error);
            }
        }
        r.result_ = result;
        r.error_ = std::move(error);
        r.processing_ = false;
        finished.push_back(p.request);
    }

    void run_callbacks() {
        auto done = std::move(finished);
        finished.clear();
        for (auto& r : done) r->run_callbacks(log);
    }

    void drop_finished() { web_request_parts::drop_finished(pending); }
};

WebRequests::WebRequests(Log* log, std::unique_ptr<BackgroundWork>)
    : impl_(std::make_shared<Impl>()) {
    impl_->log = log;
}

WebRequests::~WebRequests() {
    for (auto& p : impl_->pending) {
        if (p->request->is_done()) continue;
        impl_->detach(*p);
        p->request->result_ = WebResult::ConnectionError;
        p->request->error_ = kAborted;
        p->request->callbacks_.clear();
    }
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
    if (p->source == Source::Http) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = &Impl::on_success;
        attr.onerror = &Impl::on_error;
        attr.onprogress = &Impl::on_progress;
        attr.userData = p.get();
        if (options.timeout_seconds > 0)
            attr.timeoutMSecs =
                static_cast<unsigned long>(std::max(1.0, options.timeout_seconds * 1000.0));
        p->fetch = emscripten_fetch(&attr, req->url_.c_str());
        if (!p->fetch) {
            p->source = Source::Unsupported;
            p->detail = "cannot start the request";
        }
    }
    impl_->pending.push_back(std::move(p));
    return req;
}

void WebRequests::abort(WebRequest& request) {
    web_request_parts::abort_pending(*impl_, request);
}

void WebRequests::poll() {
    Impl& m = *impl_;
    if (m.pending.empty()) return;
    const std::size_t n = m.pending.size();
    for (std::size_t i = 0; i < n; ++i) {
        Impl::Pending& p = *m.pending[i];
        if (p.request->is_done()) continue;
        if (p.source == Source::Http) {
            if (p.arrived) m.finish(p, p.result, std::move(p.error));
            continue;
        }
        std::string error;
        const WebResult result = web_request_parts::read_local(p.source, p.detail, p.request->body_, error);
        m.finish(p, result, std::move(error));
    }
    m.drop_finished();
    m.run_callbacks();
}

// The page cannot block for the network: what has arrived is finished, nothing is waited for.
void WebRequests::wait(double) {
    poll();
}

void WebRequests::wait_for_transfers_in_lockstep(bool) {}

std::size_t WebRequests::active() const {
    return web_request_parts::running(impl_->pending);
}

WebRequests& web_requests(Engine& engine) {
    return engine.services().get<WebRequests>([&engine] {
        auto s = std::make_unique<WebRequests>(&engine.log());
        engine.add_poller([svc = s.get()] { svc->poll(); });
        return s;
    });
}

}  // namespace rr::platform
