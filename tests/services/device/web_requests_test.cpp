// Web requests against a loopback server of the test's own, and from files.

#include "services/device/web_requests.hpp"
#include "services/device/pictures.hpp"

#include "support/fifo.hpp"
#include "support/loopback_http_server.hpp"
#include "support/pictures.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace rr::platform {
namespace {

using rr::testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using rr::testing::TempDir;
using rr::testing::TestEngine;
using Clock = std::chrono::steady_clock;

// A 3 x 2 picture with a different colour in every pixel, as PNG bytes.
const std::uint8_t kPixels[3 * 2 * 4] = {
    255, 0,  0,  255, 0,   255, 0,  255, 0,   0,   255, 255,
    10,  20, 30, 255, 200, 100, 50, 128, 255, 255, 255, 0,
};

// Wraps the shared encoder with the fixed size that goes with kPixels: 3 * 2 * 4 = 24 bytes. Tests
// here check width 3 and height 2 against this picture, so the array, the size and those checks
// change together.
std::string png_bytes() {
    return rr::testing::png_bytes(3, 2, kPixels);
}

using rr::testing::jpeg_bytes;

// The web service is reached through the engine rather than held here. Members are destroyed in
// reverse order, so the server goes down before the engine does.
class WebRequestsTest : public ::testing::Test {
  protected:
    WebRequests& web() { return web_requests(t.engine()); }

    // Runs engine frames until every request is done, sleeping on the network in between.
    bool finish(const std::vector<std::shared_ptr<WebRequest>>& reqs, double limit = 10.0) {
        // Returns false at the limit instead of failing by itself, so callers wrap it in
        // ASSERT_TRUE. An empty list returns true without running a frame.
        auto start = Clock::now();
        auto all_done = [&] {
            for (auto& r : reqs)
                if (!r->is_done()) return false;
            return true;
        };
        while (!all_done()) {
            // Checked only while something is still open, so a request that ends in the last frame
            // counts as finished even if that frame ran past the limit.
            if (std::chrono::duration<double>(Clock::now() - start).count() > limit) return false;
            web().wait(0.02);
            // The frame is what lets the engine poll the service and run sequences; the wait
            // before it keeps this loop from spinning.
            t.frame();
        }
        return true;
    }

    TestEngine t;
    LoopbackHttpServer server;
};

// A sequence that fetches one text and keeps what it got.
class Fetcher : public Component {
  public:
    // Must be set before start() runs, because fetch() reads it there.
    std::string url;
    std::string text, error;
    WebResult result = WebResult::InProgress;
    // Set last in fetch(), so a frame loop that sees it true can read text, error and result as
    // final values.
    bool finished = false;

    void start() override { start_sequence("Fetch", fetch()); }
    Sequence fetch() {
        // The shared pointer lives in the coroutine's own frame, which keeps the request alive
        // while the sequence is suspended.
        auto req = web_requests(engine()).get_text(url);
        // Suspends here until the request has ended. Failure also resumes the sequence, which is
        // why the error and the result are copied along with the text.
        co_await wait_for(req);
        text = req->text();
        error = req->error();
        result = req->result();
        finished = true;
    }
};

TEST_F(WebRequestsTest, SequenceAwaitsATextDownloadPolledByTheEngine) {
    server.route("/motd.txt", Answer::ok("Welcome back, pilot!"));
    // Filled in by the lambda below, and dereferenced by the loop after it, so the scene must be
    // built before the first frame is run.
    Fetcher* f = nullptr;
    t.scene_with([&](Scene& s) {
        f = &s.create("Fetcher").add_component<Fetcher>();
        f->url = server.url("/motd.txt");
    });
    // Only frames here: the engine's own poll of the service moves the request on.
    auto start = Clock::now();
    // The ten seconds turn a request that never ends into a failed assertion below instead of a
    // hung test.
    while (!f->finished && Clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t.frame();
    }
    ASSERT_TRUE(f->finished);
    EXPECT_EQ(f->result, WebResult::Success);
    EXPECT_EQ(f->text, "Welcome back, pilot!");
    EXPECT_EQ(f->error, "");
    EXPECT_EQ(&web(), &web_requests(t.engine())) << "one service per engine";
}

TEST_F(WebRequestsTest, PictureDownloadDecodesToItsOwnSize) {
    server.route("/promo.png", Answer::ok(png_bytes(), "image/png"));
    server.route("/splash.jpg", Answer::ok(jpeg_bytes(40, 24), "image/jpeg"));
    auto png = web().get_texture(server.url("/promo.png"));
    // The query is there on purpose: the texture's name is expected to be "splash.jpg", without
    // "?v=2".
    auto jpg = web().get_texture(server.url("/splash.jpg?v=2"));
    EXPECT_FALSE(png->is_done()) << "nothing finishes before a poll";
    ASSERT_TRUE(finish({png, jpg}));

    ASSERT_EQ(png->result(), WebResult::Success) << png->error();
    const auto& tex = png->texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->name, "promo.png");
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    // PNG is lossless, so the decoded bytes must match exactly: row order, channel order, and the
    // colour of pixels with alpha 128 and 0. A decoder that multiplied colour by alpha would fail
    // here.
    EXPECT_EQ(tex->rgba, std::vector<std::uint8_t>(std::begin(kPixels), std::end(kPixels)));
    EXPECT_EQ(png->status_code(), 200);
    EXPECT_EQ(png->progress(), 1.0f);

    ASSERT_EQ(jpg->result(), WebResult::Success) << jpg->error();
    EXPECT_EQ(jpg->texture()->name, "splash.jpg");
    EXPECT_EQ(jpg->texture()->width, 40);
    EXPECT_EQ(jpg->texture()->height, 24);
    // 40 * 24 * 4 = 3840 bytes: a JPEG carries no alpha but still becomes four bytes a pixel. Its
    // compression is lossy, so the size is compared and the pixel values are not.
    EXPECT_EQ(jpg->texture()->rgba.size(), 40u * 24u * 4u);
}

TEST_F(WebRequestsTest, FailuresReportTheirResultAndErrorText) {
    server.route("/broken.png", Answer::ok("<html>not a picture</html>", "image/png"));
    server.route("/gone", Answer::with_status(404, "no such campaign"));
    server.route("/stall", Answer::stalled());
    server.route("/to-disk", Answer::with_status(302).header("Location: file:///etc/hostname"));
    // A port that turns connections away gives an immediate failure, unlike the stalled route,
    // which connects and then has to run into its time-out.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(rr::testing::refused_port()) + "/x";

    struct Case {
        const char* name;
        std::string url;
        WebRequestKind kind;
        WebResult result;
        // Searched for as a substring. "onnect" and "imed out" leave out the first letter so that
        // either capitalisation matches.
        std::string error_part;
        WebRequestOptions options{};
    };
    // The order matters: reqs[i] is checked against cases[i], and the checks after the loop take
    // index 0 to be the 404.
    const Case cases[] = {
        {"404", server.url("/gone"), WebRequestKind::Text, WebResult::ProtocolError, "HTTP 404"},
        {"refused", refused, WebRequestKind::Text, WebResult::ConnectionError, "onnect"},
        {"stalled past its time-out",
         server.url("/stall"),
         WebRequestKind::Text,
         WebResult::ConnectionError,
         "imed out",
         {.timeout_seconds = 0.3}},
        {"corrupt picture", server.url("/broken.png"), WebRequestKind::Texture,
         WebResult::DataProcessingError, "cannot decode the picture"},
        {"redirect off the web", server.url("/to-disk"), WebRequestKind::Text,
         WebResult::ConnectionError, "file"},
        {"other scheme", "ftp://127.0.0.1/x", WebRequestKind::Text, WebResult::ConnectionError,
         "Protocol \"ftp\" not supported"},
        {"remote file link", "file://server/share/x.txt", WebRequestKind::Text,
         WebResult::ConnectionError, "file links must name a file on this device"},
        {"empty", "", WebRequestKind::Text, WebResult::ConnectionError, "empty link"},
    };
    std::vector<std::shared_ptr<WebRequest>> reqs;
    // All cases are started before any is waited for, so they overlap, and the whole table should
    // take little longer than its slowest entry, the 0.3 s stall.
    for (const Case& c : cases) reqs.push_back(web().get(c.url, c.kind, c.options));
    auto start = Clock::now();
    ASSERT_TRUE(finish(reqs));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "the stall ended at its time-out";

    for (std::size_t i = 0; i < reqs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(reqs[i]->result(), cases[i].result);
        EXPECT_NE(reqs[i]->error().find(cases[i].error_part), std::string::npos)
            << reqs[i]->error();
        // Holds for each kind of failure, including the picture whose bytes arrived but did not
        // decode.
        EXPECT_FALSE(reqs[i]->texture());
    }
    // An HTTP error still has an answer: the status and body stay readable although the result is
    // a ProtocolError.
    EXPECT_EQ(reqs[0]->status_code(), 404);
    EXPECT_EQ(reqs[0]->text(), "no such campaign") << "the error page is there to read";
}

TEST_F(WebRequestsTest, TricklingOrSilentServerIsCutOffLongBeforeTheTimeOut) {
    // 600 bytes at one per 1000 ms would take ten minutes. Data does keep arriving, so a rule that
    // looked only for complete silence would not catch this one.
    server.route("/drip", Answer::dripped(std::string(600, 'x'), 1000));  // a byte a second
    server.route("/stall", Answer::stalled());
    // About 1,000 B/s for 1.5 s: ten times the floor, so a loaded machine still keeps above it.
    server.route("/slow-but-steady", Answer::dripped(std::string(1500, 'y'), 1));
    // The floor is 100 bytes a second over 1 s. The 30 s time-out lies far beyond the limits
    // checked below, so a pass means the speed rule ended the two slow requests.
    const WebRequestOptions options{
        .timeout_seconds = 30, .low_speed_bytes_per_second = 100, .low_speed_seconds = 1};
    auto drip = web().get_text(server.url("/drip"), options);
    auto stall = web().get_text(server.url("/stall"), options);
    auto steady = web().get_text(server.url("/slow-but-steady"), options);
    auto start = Clock::now();
    ASSERT_TRUE(finish({drip, stall, steady}, 10.0));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
    for (auto* r : {&drip, &stall}) {
        EXPECT_EQ((*r)->result(), WebResult::ConnectionError) << (*r)->url();
        EXPECT_NE((*r)->error().find("too slow"), std::string::npos) << (*r)->error();
    }
    // The counterpart to the loop above: a transfer lasting longer than the 1 s window must
    // survive if it stays over the floor, or the rule would be cutting off honest slow
    // connections.
    EXPECT_EQ(steady->result(), WebResult::Success) << steady->error();
    EXPECT_EQ(steady->text(), std::string(1500, 'y'));
}

TEST_F(WebRequestsTest, TenDownloadsAtOnceTakeAboutTheTimeOfOne) {
    // Served one by one, ten answers would need 10 * 300 = 3000 ms; the upper bound below is 3 *
    // 300 = 900 ms, which leaves room for a busy machine while still ruling that out.
    constexpr int kDelayMs = 300;
    std::vector<std::shared_ptr<WebRequest>> reqs;
    for (int i = 0; i < 10; ++i) {
        std::string path = "/promo" + std::to_string(i) + ".png";
        server.route(path, Answer::ok(png_bytes(), "image/png").after_ms(kDelayMs));
        reqs.push_back(web().get_texture(server.url(path)));
    }
    auto start = Clock::now();
    ASSERT_TRUE(finish(reqs));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    for (auto& r : reqs) EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    // Shows that the server's delay really applied. Without it, the upper bound could pass on
    // instant answers and say nothing about overlap.
    EXPECT_GE(ms, kDelayMs);
    EXPECT_LT(ms, 3 * kDelayMs) << "one after another would take " << 10 * kDelayMs << " ms";
    // Checks the overlap at the server itself, independent of timing: all ten requests were open
    // together.
    EXPECT_EQ(server.peak_concurrency(), 10);
}

TEST_F(WebRequestsTest, FileLinksAndPlainPathsReadTheDisk) {
    TempDir dir;
    // The space in the folder name is what makes the three ways of writing the path below differ.
    std::filesystem::create_directories(dir / "rr game");
    rr::testing::write_file(dir / "rr game" / "UserContent.txt", "enciphered text");
    rr::testing::write_file(dir / "UserSplash.png", png_bytes());
    const std::string folder = dir.path().string();

    auto plain = web().get_text(folder + "/rr game/UserContent.txt");
    auto link = web().get_text("file:///" + folder + "/rr%20game/UserContent.txt");
    auto raw_link = web().get_text("file://" + folder + "/rr game/UserContent.txt");
    auto picture = web().get_texture("file:///" + folder + "/UserSplash.png");
    auto missing = web().get_text(folder + "/UserContent.txt");
    auto missing_link = web().get_texture("file:///" + folder + "/ConsentS2.jpg");
    // A directory exists and can be named, but it has no content to give, so it must end as an
    // error and not as an empty success.
    auto folder_itself = web().get_bytes(folder);
    ASSERT_TRUE(finish({plain, link, raw_link, picture, missing, missing_link, folder_itself}));

    for (auto* r : {&plain, &link, &raw_link}) {
        EXPECT_EQ((*r)->result(), WebResult::Success) << (*r)->url() << ": " << (*r)->error();
        EXPECT_EQ((*r)->text(), "enciphered text");
    }
    ASSERT_EQ(picture->result(), WebResult::Success) << picture->error();
    EXPECT_EQ(picture->texture()->width, 3);
    // No HTTP exchange took place, so the status stays 0 even on success; code that wants to know
    // whether a file was read has to look at the result.
    EXPECT_EQ(picture->status_code(), 0);

    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_NE(missing->error().find("No such file or directory"), std::string::npos);
    EXPECT_EQ(missing_link->result(), WebResult::ConnectionError);
    EXPECT_NE(missing_link->error().find("ConsentS2.jpg"), std::string::npos);
    EXPECT_EQ(folder_itself->result(), WebResult::ConnectionError);
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does. The file type therefore has to be found out without such a blocking open.
TEST_F(WebRequestsTest, FifoAsContentIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    rr::testing::Fifo fifo(dir / "UserContent.txt");
    const std::string path = fifo.path().string();
    // Taken before the requests are made, so a blocking open would count whether it happened in
    // the get call or in a later poll.
    auto start = Clock::now();
    auto plain = web().get_text(path);
    auto link = web().get_texture("file://" + path);
    ASSERT_TRUE(finish({plain, link}));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "the game thread waited on it";
    for (auto* r : {&plain, &link}) {
        EXPECT_EQ((*r)->result(), WebResult::ConnectionError);
        EXPECT_EQ((*r)->error(), "Cannot read file " + path + ": not a regular file");
    }
}

TEST_F(WebRequestsTest, OnARealClockPicturesAreDecodedWhileFramesGoOn) {
    // With a real clock, processing and decoding go to a worker thread. The fixture's usual clock
    // is manual, and the next test shows that there the same work is done inside the poll.
    t->set_real_clock(std::make_unique<SteadyRealClock>());
    TempDir dir;
    rr::testing::write_file(dir / "UserSplash.png", png_bytes());
    rr::testing::write_file(dir / "UserContent.txt", "enciphered");
    const std::string picture_link = "file://" + (dir / "UserSplash.png").string();

    // The first answer's processing holds the worker; the pictures queue behind it.
    std::binary_semaphore gate{0};
    // Atomic because the worker sets it while this thread spins on it. It also orders the plain
    // write to `worker`, which comes before it.
    std::atomic<bool> held{false};
    std::thread::id worker;
    WebRequestOptions holding;
    // The callback runs on another thread and captures locals by reference, so they must outlive
    // it; the finish() after the gate's release waits for that.
    holding.process = [&](std::string& text) {
        worker = std::this_thread::get_id();
        held = true;
        gate.acquire();
        text = "deciphered";
    };
    // Must be requested before the pictures, so that its processing takes the worker first and
    // their decoding has to queue.
    auto text = web().get_text((dir / "UserContent.txt").string(), holding);
    auto picture = web().get_texture(picture_link);
    auto dropped = web().get_texture(picture_link);
    int picture_calls = 0, dropped_calls = 0;
    picture->on_done([&](const WebRequest&) { ++picture_calls; });
    dropped->on_done([&](const WebRequest&) { ++dropped_calls; });
    t.frame();  // reads the three files
    while (!held) std::this_thread::yield();
    // Ten frames complete while the worker is blocked, so the frames cannot be waiting for it, and
    // the picture gets ample chance to finish too early.
    t.frames(10);
    EXPECT_FALSE(text->is_done());
    EXPECT_FALSE(picture->is_done()) << "decoded on the game thread";
    // The bytes have all arrived but the decode is still pending; 1.0 is kept for a request that
    // has ended.
    EXPECT_EQ(picture->progress(), 0.99f);
    // Aborted while its decode is still queued behind the gate, which sets up the late result
    // checked at the end.
    web().abort(*dropped);
    EXPECT_EQ(dropped->error(), "Request aborted");

    // Lets the callback return; the worker can then go on to the pictures queued behind it.
    gate.release();
    ASSERT_TRUE(finish({text, picture}));
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(text->text(), "deciphered");
    ASSERT_EQ(picture->result(), WebResult::Success) << picture->error();
    EXPECT_EQ(picture->texture()->width, 3);
    EXPECT_EQ(picture->texture()->height, 2);
    EXPECT_EQ(picture->bytes().size(), png_bytes().size()) << "what arrived is still there";
    // Gives a late decode of the aborted picture a few frames in which it could be delivered,
    // before checking that its result, texture and call count stand.
    t.frames(3);
    EXPECT_EQ(dropped->result(), WebResult::ConnectionError) << "the late decode changes nothing";
    EXPECT_FALSE(dropped->texture());
    EXPECT_EQ(picture_calls, 1);
    EXPECT_EQ(dropped_calls, 1);
}

TEST_F(WebRequestsTest, OnAManualClockAnswersAreProcessedInThePollTheyArriveIn) {
    TempDir dir;
    rr::testing::write_file(dir / "UserSplash.png", png_bytes());
    rr::testing::write_file(dir / "Broken.png", "<html>not a picture</html>");
    rr::testing::write_file(dir / "UserContent.txt", "enciphered");
    const std::string folder = dir.path().string();
    server.route("/motd.txt", Answer::ok("motd"));

    int missing_processed = 0;
    // Takes the function by value and moves it into the options, leaving the other options at
    // their defaults.
    auto with = [](std::function<void(std::string&)> process) {
        WebRequestOptions o;
        o.process = std::move(process);
        return o;
    };
    auto picture = web().get_texture("file://" + folder + "/UserSplash.png");
    auto broken = web().get_texture("file://" + folder + "/Broken.png");
    // The processor edits the string in place, and text() then returns the edited version.
    auto rewritten = web().get_text(folder + "/UserContent.txt",
                                    with([](std::string& s) { s = "[" + s + "]"; }));
    // An exception from the processor becomes a DataProcessingError, and its message becomes the
    // request's error text.
    auto refused = web().get_text(folder + "/UserContent.txt", with([](std::string&) {
                                      throw std::runtime_error("StringCipher: bad padding");
                                  }));
    auto missing =
        web().get_text(folder + "/Nowhere.txt", with([&](std::string&) { ++missing_processed; }));
    // One frame and no finish(): reading, processing and decoding must all fit in a single poll,
    // which makes file requests repeatable from run to run under a manual clock.
    t.frame();
    for (auto* r : {&picture, &broken, &rewritten, &refused, &missing})
        EXPECT_TRUE((*r)->is_done()) << (*r)->url() << ": one frame on every run";

    EXPECT_EQ(picture->result(), WebResult::Success);
    EXPECT_EQ(picture->texture()->name, "UserSplash.png");
    EXPECT_EQ(broken->result(), WebResult::DataProcessingError);
    EXPECT_TRUE(broken->error().starts_with("cannot decode the picture")) << broken->error();
    EXPECT_EQ(rewritten->result(), WebResult::Success);
    EXPECT_EQ(rewritten->text(), "[enciphered]");
    EXPECT_EQ(refused->result(), WebResult::DataProcessingError);
    EXPECT_EQ(refused->error(), "StringCipher: bad padding");
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_EQ(missing_processed, 0) << "only an answer that arrived is processed";

    // The same processing applied to an answer from the network. How many polls the transfer takes
    // is not fixed, so this one does use finish().
    auto over_http =
        web().get_text(server.url("/motd.txt"), with([](std::string& s) { s += "!"; }));
    ASSERT_TRUE(finish({over_http}));
    EXPECT_EQ(over_http->text(), "motd!");
}

TEST_F(WebRequestsTest, CallbacksRunOnceWhenTheRequestEndsAndAbortEndsIt) {
    server.route("/hello", Answer::ok("hi"));
    server.route("/stall", Answer::stalled());
    auto hello = web().get_text(server.url("/hello"));
    auto stalled = web().get_text(server.url("/stall"));
    int hello_calls = 0, stalled_calls = 0;
    std::string seen;
    // This runs while the service is completing a request, so the service has to cope with a new
    // one being added at that point. The returned pointer is dropped, and the new request has no
    // callback, so it cannot raise hello_calls.
    hello->on_done([&](const WebRequest& r) {
        ++hello_calls;
        seen = r.text();
        // A completion may start the next request.
        web().get_text(server.url("/hello"));
    });
    stalled->on_done([&](const WebRequest& r) {
        ++stalled_calls;
        seen += "|" + r.error();
    });
    // A second callback on the same request, and one that throws. The exception must end up in the
    // log rather than escape through the frame, and the first callback must still have run once.
    hello->on_done([&](const WebRequest&) { throw std::runtime_error("campaign list broke"); });
    ASSERT_TRUE(finish({hello}));
    EXPECT_EQ(hello_calls, 1);
    EXPECT_TRUE(t.logged_error("completion failed: campaign list broke"));
    EXPECT_FALSE(stalled->is_done());

    // Abort is immediate: the result, the error and the callback's effect on `seen` are all
    // checked with no frame in between.
    web().abort(*stalled);
    EXPECT_TRUE(stalled->is_done());
    EXPECT_EQ(stalled->result(), WebResult::ConnectionError);
    // "hi" comes from the first callback and "|Request aborted" is appended by the abort, so the
    // string also proves the order.
    EXPECT_EQ(seen, "hi|Request aborted");
    // More frames must not repeat either callback, whether its request ended by itself or by
    // abort.
    t.frames(3);
    EXPECT_EQ(hello_calls, 1);
    EXPECT_EQ(stalled_calls, 1);

    int late = 0;
    hello->on_done([&](const WebRequest&) { ++late; });
    EXPECT_EQ(late, 1) << "a finished request calls back at once";
}

// The small PNG with another width and height in its header; its data stays 3 x 2.
std::string png_claiming(std::uint32_t w, std::uint32_t h) {
    std::string png = png_bytes();
    // A PNG has an 8-byte signature, then 4 bytes of chunk length and 4 of type, so the width
    // starts at byte 16 and the height at 20. Both are big-endian: 4097 is written as 00 00 10 01.
    // The header's checksum is not recomputed.
    for (auto [at, v] : {std::pair{16u, w}, std::pair{20u, h}})
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    return png;
}

TEST(PicturesTest, BytesThatAreNoPictureLeaveTheTextureAlone) {
    std::string png = png_bytes();
    struct Case {
        const char* name;
        std::string bytes;
        bool over_budget;  // refused by our pixel budget, from the header alone
    };
    // At four bytes a pixel, 4096 x 4096 is 67,108,864 bytes, exactly 64 MB, so it passes the
    // budget and fails later on its data. One more row adds 16,384 bytes and is refused. The giant
    // also fails, but with the decoder's own refusal, hence false.
    const Case cases[] = {
        {"empty", "", false},
        {"text", "UserContent", false},
        {"cut PNG", png.substr(0, png.size() / 2), false},
        {"PNG header only", png.substr(0, 8), false},
        {"cut JPEG", jpeg_bytes(16, 16).substr(0, 200), false},
        {"giant, beyond what the decoder reads at all", png_claiming(100000, 100000), false},
        // 278 KB of PNG can hold this, and it would take 256 MB decoded.
        {"8192 x 8192", png_claiming(8192, 8192), true},
        {"one row past 64 MB", png_claiming(4096, 4097), true},
        {"64 MB exactly, with the data of a smaller one", png_claiming(4096, 4096), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh texture for each case, so that damage done by one failed load cannot show up in
        // the next.
        auto placeholder = Texture::blank("UserSplash", 512, 512);
        std::string error;
        EXPECT_FALSE(load_image(
            *placeholder, {reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()},
            &error));
        EXPECT_EQ(placeholder->width, 512);
        EXPECT_EQ(placeholder->rgba.size(), 512u * 512u * 4u);
        EXPECT_TRUE(error.starts_with("cannot decode the picture")) << error;
        // Compares two truths: the budget message must appear when over_budget is set and must be
        // absent otherwise, so a refusal for the wrong reason fails as well.
        EXPECT_EQ(error.find("too large (at most 64 MB") != std::string::npos, c.over_budget)
            << error;
    }
    // The success case: loading replaces the size of the 512 x 512 texture but keeps the name it
    // already had.
    auto into = Texture::blank("UserSplash", 512, 512);
    ASSERT_TRUE(load_image(*into, {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}));
    EXPECT_EQ(into->width, 3);
    EXPECT_EQ(into->height, 2);
    EXPECT_EQ(into->name, "UserSplash");
}

TEST(PicturesTest, SpritesComeFromARectangleInsideTheTexture) {
    auto tex = Texture::blank("atlas", 256, 128);
    auto whole = make_sprite(tex, whole_texture(*tex), {0.5f, 0.5f}, 128.0f);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture, tex);
    EXPECT_EQ(whole->rect.width, 256.0f);
    EXPECT_EQ(whole->rect.height, 128.0f);
    EXPECT_EQ(whole->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(whole->pixels_per_unit, 128.0f);
    // 192 + 64 = 256 and 64 + 64 = 128, so this rectangle touches both far edges exactly. That is
    // still inside.
    auto corner = make_sprite(tex, {192, 64, 64, 64}, {0, 1}, 100.0f);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->rect.x, 192.0f);

    struct Bad {
        const char* name;
        std::shared_ptr<Texture> texture;
        Rect rect;
        float ppu;
    };
    // Each row breaks one thing. 200 + 64 = 264 passes the width of 256, and 100 + 29 = 129 passes
    // the height of 128 by one. The NaN row matters because comparisons with NaN are false, so a
    // check written as "reject if too large" would let it through.
    const Bad bad[] = {
        {"no texture", nullptr, {0, 0, 1, 1}, 100},
        {"past the right edge", tex, {200, 0, 64, 64}, 100},
        {"past the top", tex, {0, 100, 10, 29}, 100},
        {"negative corner", tex, {-1, 0, 10, 10}, 100},
        {"empty", tex, {0, 0, 0, 10}, 100},
        {"no scale", tex, {0, 0, 10, 10}, 0},
        {"NaN", tex, {0, 0, std::nanf(""), 10}, 100},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        std::string error;
        EXPECT_FALSE(make_sprite(b.texture, b.rect, {0.5f, 0.5f}, b.ppu, &error));
        // The shared prefix is enough here: the test asks that each refusal gives a reason,
        // without fixing the wording for each case.
        EXPECT_TRUE(error.starts_with("sprite: ")) << error;
    }
}

}  // namespace
}  // namespace rr::platform
