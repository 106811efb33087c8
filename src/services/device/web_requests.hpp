#pragma once
// Web requests: GET for text, bytes and pictures over http and https (libcurl's multi
// interface), from file:/// links and from plain file paths. The engine polls the service
// once per frame, so requests finish, and their callbacks run, on the game thread.
// Files are read, pictures decoded and answers processed on the service's workers.
//
//   auto req = web_requests(engine()).get_texture(url);
//   co_await wait_for(req);
//   if (req->succeeded()) use(req->texture()); else game_log().info(req->error());

#include "engine/assets.hpp"
#include "engine/log.hpp"
#include "engine/sequence.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rr::platform {

class BackgroundWork;
class Engine;
class PictureBudget;

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unknown host, time-out, missing file
    ProtocolError,        // an HTTP status of 400 or more
    DataProcessingError,  // an answer that is not what was asked for (an undecodable picture)
};

enum class WebRequestKind { Text, Bytes, Texture };

struct WebRequestOptions {
    double timeout_seconds = 30.0;  // the whole request, connecting included; <= 0: none
    // A transfer that moves fewer than this many bytes a second for `low_speed_seconds` in
    // a row (waiting for the answer included) is cut off as a connection error, so a
    // stalled or trickling server does not hold the request for the whole time-out.
    // 0 in either turns the check off.
    long low_speed_bytes_per_second = 100;
    long low_speed_seconds = 10;
    // Work on a successful answer that takes too long for a frame (deciphering it, say),
    // done on the worker thread before the request finishes. It may rewrite the answer in
    // place; an exception fails the request with DataProcessingError and its message.
    std::function<void(std::string& answer)> process = nullptr;
    // For a picture: the pixel memory it shares with others (see PictureBudget); none: only
    // the limit of one picture.
    std::shared_ptr<PictureBudget> picture_budget = nullptr;
};

class WebRequest : public AsyncOperation {
  public:
    const std::string& url() const { return url_; }
    WebRequestKind kind() const { return kind_; }

    bool is_done() const override { return result_ != WebResult::InProgress; }
    float progress() const override;
    WebResult result() const { return result_; }
    bool succeeded() const { return result_ == WebResult::Success; }
    // Empty unless the request failed: the transport's words, or "HTTP 404" and the like.
    const std::string& error() const { return error_; }
    // The HTTP status of the last answer; 0 for files and requests that got none.
    long status_code() const { return status_; }

    // What arrived (also for an HTTP error status, whose page it is).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // The decoded picture of a successful texture request, else null.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Runs `fn` on the game thread when the request finishes (at once if it has).
    void on_done(std::function<void(const WebRequest&)> fn);

  private:
    friend class WebRequests;
    // Runs the completion callbacks once, each failure logged with the link.
    void run_callbacks(Log* log);

    std::string url_;
    WebRequestKind kind_ = WebRequestKind::Text;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    long status_ = 0;
    std::string body_;  // with the worker while the answer is processed
    std::int64_t expected_size_ = -1;
    bool processing_ = false;
    std::shared_ptr<Texture> texture_;
    std::vector<std::function<void(const WebRequest&)>> callbacks_;
};

class WebRequests {
  public:
    // `log` (optional) receives the failures of completion callbacks. With `background`,
    // files are read, pictures decoded and answers processed on its workers; without,
    // inside poll().
    explicit WebRequests(Log* log = nullptr, std::unique_ptr<BackgroundWork> background = nullptr);
    ~WebRequests();  // requests still running end with "Request aborted"
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    std::shared_ptr<WebRequest> get(std::string url, WebRequestKind kind,
                                    WebRequestOptions options = {});
    std::shared_ptr<WebRequest> get_text(std::string url, WebRequestOptions options = {}) {
        return get(std::move(url), WebRequestKind::Text, options);
    }
    std::shared_ptr<WebRequest> get_bytes(std::string url, WebRequestOptions options = {}) {
        return get(std::move(url), WebRequestKind::Bytes, options);
    }
    std::shared_ptr<WebRequest> get_texture(std::string url, WebRequestOptions options = {}) {
        return get(std::move(url), WebRequestKind::Texture, options);
    }
    // Ends a running request with "Request aborted"; a finished one is left as it is.
    void abort(WebRequest& request);

    // Moves every transfer on without blocking and finishes those that are done. A request
    // never finishes inside the call that started it, only in a later poll (or, for work
    // on the workers, when the main-thread queue runs). In lock-step (see BackgroundWork)
    // it waits for the reading and decoding under way and, when asked to below, for the
    // transfers under way.
    void poll();
    // In lock-step, a poll also waits for the transfers under way to end, each within its
    // time-out (a minute at most for one without), so an answer lands in the same frame on
    // every run (the host's scripts). Off by default: tests that drive a stalled server
    // frame by frame on a manual clock must not wait for it.
    void wait_for_transfers_in_lockstep(bool on);
    // Sleeps until a transfer has work or `seconds` pass, then polls. For tools and tests
    // that wait on the network; the game never calls it.
    void wait(double seconds);
    // Requests started and not yet finished.
    std::size_t active() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared only so the worker's hand-backs can tell it is gone
};

// The engine's request service, made on first use and polled by the engine every frame
// from then on; it lives as long as the engine. Its worker hands back through the engine's
// main-thread queue (see BackgroundWork for when a frame waits for it).
WebRequests& web_requests(Engine& engine);

}  // namespace rr::platform
