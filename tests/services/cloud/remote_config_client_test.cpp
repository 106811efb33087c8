// The remote-config client against a loopback server and files: fetching, activation, the
// fetch information and its throttling, and the activated values kept between runs.

#include "services/cloud/remote_config_client.hpp"

#include "support/loopback_http_server.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace rr::platform {
namespace {

using rr::testing::LoopbackHttpServer;
using rr::testing::TempDir;
using rr::testing::TestEngine;
using Answer = LoopbackHttpServer::Answer;

// The fixture's clock counts seconds while the client reports its times in milliseconds, so checks
// on fetch information multiply by 1000. The name of a damaged cache also carries this instant.
constexpr std::int64_t kStart = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
// Holds a switch, a number, a text and a nested object, so a single fetch shows how different
// kinds of JSON value are read back.
constexpr char kDocument[] =
    R"({"parameters": {"KRT517_play_interstitial": true, "KRT517_interstitial_countdown": 45,
        "KRT517_current_campaign": "RRX101", "KRT517_xpromo_campaigns": {"xpromo_campaigns": []}}})";

// Each test builds its clients as locals over the members here, so the clients go before the
// engine and log they use. Members are destroyed in reverse order, which keeps the directory until
// the engine and the server are gone.
class RemoteConfigClientTest : public ::testing::Test {
  protected:
    // The clock lambda reads `now` whenever the client asks for the time, so a test moves time
    // just by assigning to it. With `keep` false the cache path stays unset. Two clients built
    // with `keep` true share one cache file, which is how a second run of the program is played
    // out.
    std::unique_ptr<RemoteConfigClient> client(std::string document, bool keep = true) {
        RemoteConfigClient::Options o;
        o.document = std::move(document);
        if (keep) o.cache_file = cache_file();
        return std::make_unique<RemoteConfigClient>(
            web_requests(t.engine()), [this] { return now; }, t->log(), std::move(o));
    }
    std::filesystem::path cache_file() const { return dir / "remote-config.json"; }

    // Runs frames until `done` holds, sleeping on the network in between.
    template <class P>
    bool finish(P done, double limit = 10.0) {
        // The limit runs on the steady clock, not on `now`, so a test that holds or jumps the
        // client's time can't stretch or shorten the wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // This wait is what moves requests along; no engine frame runs here. A test that also
            // needs frames has to call `t.frame()` inside `done`.
            web_requests(t.engine()).wait(0.005);
        }
        return true;
    }
    // One fetch-and-activate to its end.
    std::pair<TaskOutcome, bool> fetch_and_activate(RemoteConfig& c) {
        // Stays empty until the callback runs, so a fetch refused at once and one answered later
        // are both caught by the same check. `finish` blocks here, which keeps this local alive
        // for the callback.
        std::optional<std::pair<TaskOutcome, bool>> result;
        c.fetch_and_activate([&](TaskOutcome o, bool a) { result = {o, a}; });
        EXPECT_TRUE(finish([&] { return result.has_value(); }));
        return result.value_or(std::pair{TaskOutcome::Cancelled, false});
    }
    // `hours` is the cache expiry passed to `fetch`; the default of 0 asks the server however
    // recent the last answer is.
    TaskOutcome fetch(RemoteConfig& c, int hours = 0) {
        std::optional<TaskOutcome> result;
        c.fetch(std::chrono::hours(hours), [&](TaskOutcome o) { result = o; });
        EXPECT_TRUE(finish([&] { return result.has_value(); }));
        return result.value_or(TaskOutcome::Cancelled);
    }
    // The timeout comes first and the minimum interval second, both in milliseconds. The empty
    // second argument means no completion is wanted.
    void settings(RemoteConfig& c, std::uint64_t timeout_ms, std::uint64_t interval_ms) {
        c.apply_settings({timeout_ms, interval_ms}, {});
    }

    TempDir dir;
    TestEngine t;
    std::int64_t now = kStart;
    LoopbackHttpServer server;
};

TEST_F(RemoteConfigClientTest, FetchedValuesBecomeActiveOverTheDefaults) {
    server.route("/config.json", Answer::ok(kDocument, "application/json"));
    auto c = client(server.url("/config.json"));
    c->set_defaults({{"KRT517_current_campaign", std::string("QMX583")},
                     {"KRT517_interstitial_countdown", 60.0},
                     {"only_a_default", true}},
                    {});
    // Defaults are readable before any fetch. The number 60.0 reads as the integer 60 because
    // defaults are held in their shortest text form.
    EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "QMX583");
    EXPECT_EQ(c->value("KRT517_interstitial_countdown").as_long(), 60);

    auto [outcome, activated] = fetch_and_activate(*c);
    EXPECT_EQ(outcome, TaskOutcome::Completed);
    EXPECT_TRUE(activated);
    FetchInfo info = c->info();
    EXPECT_EQ(info.last_fetch_status, LastFetchStatus::Success);
    EXPECT_EQ(info.fetch_time_ms, kStart * 1000);

    EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "RRX101");
    EXPECT_EQ(c->value("KRT517_current_campaign").source(), RemoteValueSource::Remote);
    EXPECT_EQ(c->value("KRT517_interstitial_countdown").as_long(), 45);
    EXPECT_EQ(c->value("KRT517_play_interstitial").as_bool(), true);
    // The document has a space after the inner colon and this text has none: an object is written
    // back compactly, not copied from the source.
    EXPECT_EQ(c->value("KRT517_xpromo_campaigns").as_string(), R"({"xpromo_campaigns":[]})");
    // A fetched document doesn't replace the defaults wholesale. A key it lacks falls back to its
    // default, and a key found in neither place reads as a static empty text.
    EXPECT_EQ(c->value("only_a_default").source(), RemoteValueSource::Default);
    EXPECT_EQ(c->value("only_a_default").as_bool(), true);
    EXPECT_EQ(c->value("nothing").source(), RemoteValueSource::Static);
    EXPECT_EQ(c->value("nothing").as_string(), "");
}

TEST_F(RemoteConfigClientTest, AFetchWaitsForActivation) {
    server.route("/config.json", Answer::ok(kDocument));
    auto c = client(server.url("/config.json"));
    EXPECT_EQ(fetch(*c), TaskOutcome::Completed);
    // The fetch has completed, yet its values are held back: with no defaults set, the key still
    // reads as static until `activate` is called.
    EXPECT_EQ(c->value("KRT517_current_campaign").source(), RemoteValueSource::Static);
    bool activated = false;
    // The callback runs before `activate` returns, so the flag can be checked on the next line
    // without `finish`.
    c->activate([&](bool a) { activated = a; });
    EXPECT_TRUE(activated);
    EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "RRX101");
    c->activate([&](bool a) { activated = a; });
    EXPECT_FALSE(activated);  // nothing new
}

TEST_F(RemoteConfigClientTest, FailedFetchesSayWhyAndKeepWhatIsActive) {
    server.route("/missing", Answer::with_status(404));
    server.route("/busy", Answer::with_status(429));
    server.route("/not-json", Answer::ok("parameters: none"));
    server.route("/no-parameters", Answer::ok(R"({"values": {}})"));
    server.route("/stall", Answer::stalled());
    struct Case {
        std::string link;
        FetchFailureReason reason;
        std::string logged;
    };
    // `logged` is a fragment expected in an error line. The refused port and the stalled answer
    // fail in the transport, the two documents fail in parsing, and the empty link has nothing to
    // ask. Of these, the 429 alone is reported as throttling; the rest, the 404 included, count as
    // plain errors.
    const Case cases[] = {
        {server.url("/missing"), FetchFailureReason::Error, "HTTP 404"},
        {server.url("/not-json"), FetchFailureReason::Error,
         "is no parameter document: not valid JSON"},
        {server.url("/no-parameters"), FetchFailureReason::Error, "no \"parameters\" object"},
        {"http://127.0.0.1:" + std::to_string(rr::testing::refused_port()) + "/x",
         FetchFailureReason::Error, "fetching"},
        {server.url("/stall"), FetchFailureReason::Error, "fetching"},
        {(dir / "no-such-file.json").string(), FetchFailureReason::Error, "Cannot read file"},
        {"", FetchFailureReason::Error, "no parameter document is set"},
        {server.url("/busy"), FetchFailureReason::Throttled, "answered 429"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.link);
        // Without this, a message from an earlier case could satisfy the check for this one.
        t.log().clear();
        // A new client without a cache file keeps throttling and activated values from leaking
        // from one case into the next.
        auto c = client(k.link, false);
        settings(*c, 300, 0);  // a stalled answer gives up soon
        c->set_defaults({{"KRT517_current_campaign", std::string("QMX583")}}, {});
        EXPECT_EQ(fetch_and_activate(*c), (std::pair{TaskOutcome::Failed, false}));
        FetchInfo info = c->info();
        EXPECT_EQ(info.last_fetch_status, LastFetchStatus::Failure);
        EXPECT_EQ(info.last_fetch_failure_reason, k.reason);
        EXPECT_TRUE(t.log().contains_error(k.logged)) << k.logged;
        // The failure leaves the default readable, so a game that can't reach its document still
        // has a value to use.
        EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "QMX583");
    }
}

TEST_F(RemoteConfigClientTest, ATooManyRequestsAnswerThrottlesForAMinute) {
    server.route("/config.json", Answer::with_status(429));
    auto c = client(server.url("/config.json"));
    // A zero minimum interval leaves the 429 as the one possible cause of the throttling checked
    // below.
    settings(*c, 0, 0);
    fetch_and_activate(*c);
    EXPECT_EQ(c->info().throttled_end_time_ms, (kStart + 60) * 1000);
    EXPECT_EQ(server.requests(), 1);

    // One second short of the end. The fetch is refused locally, which the unchanged request count
    // shows.
    now = kStart + 59;
    EXPECT_EQ(fetch(*c), TaskOutcome::Failed);
    EXPECT_EQ(c->info().last_fetch_failure_reason, FetchFailureReason::Throttled);
    EXPECT_EQ(server.requests(), 1);  // refused without asking

    server.route("/config.json", Answer::ok(kDocument));
    // The end time itself is already open: at kStart + 59 the fetch is refused, at kStart + 60 it
    // goes out.
    now = kStart + 60;
    EXPECT_EQ(fetch(*c), TaskOutcome::Completed);
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(RemoteConfigClientTest, TheMinimumIntervalThrottlesFetchAndActivateOnly) {
    server.route("/config.json", Answer::ok(kDocument));
    auto c = client(server.url("/config.json"));
    // 3,600,000 ms is one hour, so after a fetch at kStart the next fetch-and-activate is due at
    // kStart + 3600.
    settings(*c, 0, 3'600'000);
    EXPECT_EQ(fetch_and_activate(*c).first, TaskOutcome::Completed);

    now = kStart + 1800;
    EXPECT_EQ(fetch_and_activate(*c).first, TaskOutcome::Failed);
    FetchInfo info = c->info();
    EXPECT_EQ(info.last_fetch_failure_reason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttled_end_time_ms, (kStart + 3600) * 1000);
    // The refused attempt doesn't move the fetch time, which still names the successful fetch.
    // Otherwise repeated early attempts would keep pushing the end of the interval away.
    EXPECT_EQ(info.fetch_time_ms, kStart * 1000);
    EXPECT_EQ(server.requests(), 1);

    EXPECT_EQ(fetch(*c, 0), TaskOutcome::Completed);  // a cache expiry of 0 hours asks again
    EXPECT_EQ(server.requests(), 2);
    // The plain fetch at kStart + 1800 succeeded and restarted the hour, which now ends at kStart
    // + 5400. This is kStart + 5401, one second past it.
    now = kStart + 1800 + 3601;
    EXPECT_EQ(fetch_and_activate(*c).first, TaskOutcome::Completed);
    EXPECT_EQ(server.requests(), 3);
}

TEST_F(RemoteConfigClientTest, FetchesAskedForWhileOneRunsShareItAndReadPending) {
    // The delay keeps the first fetch running while the second is asked for; an instant answer
    // could finish before the two overlap.
    server.route("/config.json", Answer::ok(kDocument).after_ms(200));
    auto c = client(server.url("/config.json"));
    settings(*c, 0, 0);
    int done = 0;
    // Only completed outcomes are counted, so reaching 2 proves that both callers heard of success
    // from the single request.
    c->fetch(std::chrono::hours(0), [&](TaskOutcome o) { done += o == TaskOutcome::Completed; });
    EXPECT_EQ(c->info().last_fetch_status, LastFetchStatus::Pending);
    c->fetch_and_activate([&](TaskOutcome o, bool) { done += o == TaskOutcome::Completed; });
    EXPECT_TRUE(finish([&] { return done == 2; }));
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigClientTest, DocumentsAreReadFromPathsAndFileLinks) {
    rr::testing::write_file(dir / "doc.json", kDocument);
    for (std::string link :
         {(dir / "doc.json").string(), "file://" + (dir / "doc.json").string()}) {
        SCOPED_TRACE(link);
        // Nothing is cached, so the second link can't pass on values left by the first.
        auto c = client(link, false);
        EXPECT_EQ(fetch_and_activate(*c).first, TaskOutcome::Completed);
        EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "RRX101");
    }
}

TEST_F(RemoteConfigClientTest, ALaterRunWhoseFetchFailsReadsTheLastActivatedValues) {
    server.route("/config.json", Answer::ok(kDocument));
    {
        // The scope ends the first client before the second is built, as the end of a run would.
        // What the second one knows can then come from the cache file alone.
        auto first = client(server.url("/config.json"));
        EXPECT_TRUE(fetch_and_activate(*first).second);
    }
    server.route("/config.json", Answer::with_status(500));
    now = kStart + 86'400;
    auto second = client(server.url("/config.json"));
    // Read before any fetch: the cache is loaded while the client is constructed, and its values
    // still count as remote ones.
    EXPECT_EQ(second->value("KRT517_current_campaign").as_string(), "RRX101");
    EXPECT_EQ(second->value("KRT517_current_campaign").source(), RemoteValueSource::Remote);
    // With no interval to wait for, the fetch reaches the server and fails because of the 500
    // answer.
    settings(*second, 0, 0);
    EXPECT_EQ(fetch_and_activate(*second).first, TaskOutcome::Failed);
    EXPECT_EQ(second->value("KRT517_interstitial_countdown").as_long(), 45);
    // The fetch time is kept in the cache too. It still names the first run's success, not the
    // failed attempt a day later.
    EXPECT_EQ(second->info().fetch_time_ms, kStart * 1000);
}

TEST_F(RemoteConfigClientTest, ADamagedCacheIsSetAsideAndTheNextActivationWritesAFreshOne) {
    // In turn: text that isn't JSON, an object without a fetch time, a value that is a number
    // instead of text, and an array where an object belongs.
    const char* damaged[] = {"{ not json", R"({"values": {}})",
                             R"({"fetch_time_ms": 1, "values": {"a": 1}})", R"([1, 2])"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // The clock stands still, so each round sets its file aside under the same name. Emptying
        // the directory stops a file from an earlier round from passing the checks.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        t.log().clear();
        rr::testing::write_file(cache_file(), text);
        server.route("/config.json", Answer::ok(kDocument));
        auto c = client(server.url("/config.json"));
        EXPECT_TRUE(t.log().contains_error("are damaged"));
        EXPECT_EQ(c->value("a").source(), RemoteValueSource::Static);
        // The suffix is the client's clock in UTC, here kStart, and the damaged text is kept
        // unchanged under that name.
        auto aside = dir / "remote-config.json.damaged-20260101T000000Z";
        EXPECT_EQ(rr::testing::read_file(aside), text);
        // The file is moved, not copied, which leaves the path free for the next activation to
        // write.
        EXPECT_FALSE(std::filesystem::exists(cache_file()));
        EXPECT_TRUE(fetch_and_activate(*c).second);
        EXPECT_TRUE(std::filesystem::exists(cache_file()));
        // This client has no document to fetch, so a value it can read must come from the freshly
        // written cache.
        auto again = client("", true);
        EXPECT_EQ(again->value("KRT517_current_campaign").as_string(), "RRX101");
    }
}

TEST_F(RemoteConfigClientTest, SomethingElseAtTheCachePathIsLeftAloneWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer appears. A client that opened the
    // path before checking its type would hang this test.
    ASSERT_EQ(::mkfifo(cache_file().c_str(), 0600), 0);
    auto c = client("");
    EXPECT_TRUE(t.log().contains_error("not a regular file"));
    EXPECT_TRUE(std::filesystem::is_fifo(cache_file()));
    EXPECT_EQ(c->value("KRT517_current_campaign").source(), RemoteValueSource::Static);
}

TEST_F(RemoteConfigClientTest, TheDocumentIsReadOnTheWorkerWhileFramesGoOn) {
    t->set_real_clock(std::make_unique<SteadyRealClock>());
    rr::testing::write_file(dir / "config.json", kDocument);
    rr::testing::write_file(dir / "other.txt", "x");
    // Another answer's processing holds the worker; the document's queues behind it.
    std::binary_semaphore gate{0};
    // Atomic because the worker sets it while the test's thread polls it.
    std::atomic<bool> held{false};
    WebRequestOptions holding;
    holding.process = [&](std::string&) {
        held = true;
        gate.acquire();
    };
    // Asked for before the client's document, so that its processing reaches the worker first and
    // blocks it there.
    auto other = web_requests(t.engine()).get_text((dir / "other.txt").string(), holding);
    auto c = client((dir / "config.json").string());
    std::optional<std::pair<TaskOutcome, bool>> result;
    c->fetch_and_activate([&](TaskOutcome o, bool a) { result = {o, a}; });
    t.frame();  // reads both files
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The frames below prove nothing unless the worker is really held, so the test waits in real
    // time until the callback has been entered.
    while (!held && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(held);
    // If the game thread did the parsing, these frames would be enough to produce a result. With
    // the worker held, none may appear.
    for (int i = 0; i < 5; ++i) t.frame();
    EXPECT_FALSE(result) << "read on the game thread, not the worker";
    gate.release();
    EXPECT_TRUE(finish([&] {
        // `finish` runs no frames itself, so the predicate runs one before each look at the
        // result.
        t.frame();
        return result.has_value();
    }));
    EXPECT_EQ(result, (std::pair{TaskOutcome::Completed, true}));
    EXPECT_EQ(c->value("KRT517_current_campaign").as_string(), "RRX101");
}

TEST_F(RemoteConfigClientTest, TheActivatedValuesAreWrittenWhereTheOptionsSay) {
    server.route("/config.json", Answer::ok(kDocument, "application/json"));
    std::vector<std::pair<std::function<void()>, std::function<void()>>> queued;
    RemoteConfigClient::Options o;
    o.document = server.url("/config.json");
    o.cache_file = cache_file();
    // Stores the two halves instead of running them, so the test decides when and on which thread
    // the cache gets written.
    o.background = [&](std::function<void()> work, std::function<void()> done) {
        queued.emplace_back(std::move(work), std::move(done));
    };
    // Built directly because the fixture's `client` has no way to pass a background hook.
    RemoteConfigClient c(
        web_requests(t.engine()), [this] { return now; }, t->log(), o);
    EXPECT_EQ(fetch_and_activate(c), (std::pair{TaskOutcome::Completed, true}));
    EXPECT_EQ(c.value("KRT517_current_campaign").as_string(), "RRX101") << "active at once";
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(cache_file())) << "written on the game thread";
    // The file work runs on a thread of its own and is joined before the completion runs on the
    // test's thread, so the two halves never overlap.
    std::thread worker(queued[0].first);
    worker.join();
    queued[0].second();
    EXPECT_EQ(client("")->value("KRT517_current_campaign").as_string(), "RRX101");
    EXPECT_FALSE(t.log().contains_error(""));
}

TEST_F(RemoteConfigClientTest, TheLogNeverShowsThePasswordOfTheDocumentsLink) {
    std::string link = server.url("/missing.json");
    // Skips the three characters of the separator, so the user name and password land between the
    // scheme and the host.
    link.insert(link.find("://") + 3, "player:secret@");
    auto c = client(link);
    EXPECT_EQ(fetch_and_activate(*c).first, TaskOutcome::Failed);
    EXPECT_TRUE(t.log().contains_error("remote config: fetching http://player:***@"));
    // Searches the whole log, not just its errors. The masked form above keeps the user name, so
    // the link can still be recognised.
    EXPECT_FALSE(t.log().contains("secret"));
}

TEST_F(RemoteConfigClientTest, SettingsMayBeAppliedFromAnotherThread) {
    auto c = client("");
    bool done = false;
    std::thread other([&] { c->apply_settings({1234, 0}, [&] { done = true; }); });
    // The join orders the other thread's write before the read below, so a plain bool will do. It
    // also shows that the completion needs neither a frame nor a wait on the network.
    other.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(c->settings().fetch_timeout_ms, 1234u);
    EXPECT_EQ(c->settings().minimum_fetch_interval_ms, 0u);
}

}  // namespace
}  // namespace rr::platform
