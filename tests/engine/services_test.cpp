// The state-holding components (UI, audio, animation, input) and the engine's services:
// the log, application services, random numbers and the main-thread queue.

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "support/engine_fixture.hpp"

#include <cmath>
#include <thread>

namespace rr::platform {
namespace {

using testing::TestEngine;

TEST(SliderTest, ClampsToItsRangeAndTellsListenersOfRealChanges) {
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    // In whole-number mode 3.4 becomes 3 and 3.6 becomes 4, while 9.7 ends at the limit of 8. With
    // the limits reversed, 5 to 1, an input of 0 still yields 1, and infinity ends at the upper
    // limit.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f},     {0, 1, false, -2.0f, 0.0f},
        {2, 8, true, 3.4f, 3.0f},    {2, 8, true, 3.6f, 4.0f},      {2, 8, true, 9.7f, 8.0f},
        {5, 1, false, 0.0f, 1.0f},   {0, 1, false, INFINITY, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " <- " << c.in);
        TestEngine t;
        Slider* s = nullptr;
        t.scene_with([&](Scene& sc) { s = &sc.create("s").add_component<Slider>(); });
        s->min_value = c.min;
        s->max_value = c.max;
        s->whole_numbers = c.whole;
        // The limits have to be in place first: a new slider's upper limit is 1, so a value such
        // as 3.4 would be clamped to that.
        s->set_value(c.in);
        EXPECT_EQ(s->value(), c.out);
    }

    TestEngine t;
    Slider* s = nullptr;
    t.scene_with([&](Scene& sc) { s = &sc.create("s").add_component<Slider>(); });
    std::vector<float> heard;
    s->on_value_changed.push_back([&](float v) { heard.push_back(v); });
    s->set_value(0.5f);
    s->set_value(0.5f);  // no change, no call
    s->set_value(7.0f);
    s->set_value(std::nanf(""));  // refused
    EXPECT_EQ(s->value(), 1.0f);
    s->set_range(0.0f, 0.25f);  // the value follows a narrower range
    EXPECT_EQ(s->value(), 0.25f);
    // Listeners hear the value after clamping, so 7.0 arrives as 1.0. The last entry comes from
    // set_range, which reports the value it had to pull in; the repeated 0.5 and the NaN add
    // nothing.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.25f}));
    // A range changed through the fields still bounds what is read.
    s->max_value = 0.1f;
    // Writing the field gives the slider no chance to adjust what it stored, so value() applies
    // the limits when it is read.
    EXPECT_EQ(s->value(), 0.1f);
}

TEST(ImageTest, FillStaysBetweenZeroAndOne) {
    TestEngine t;
    Image* img = nullptr;
    t.scene_with([&](Scene& sc) { img = &sc.create("img").add_component<Image>(); });
    EXPECT_EQ(img->fill_amount(), 1.0f);
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {INFINITY, 1.0f}};
    for (auto [in, out] : cases) {
        img->set_fill_amount(in);
        EXPECT_EQ(img->fill_amount(), out) << in;
    }
    // A value that is neither limit is set first, so that ignoring the NaN can be told from
    // falling back to 0 or 1.
    img->set_fill_amount(0.4f);
    img->set_fill_amount(std::nanf(""));
    EXPECT_EQ(img->fill_amount(), 0.4f) << "a fill that is not a number is ignored";
}

TEST(ButtonTest, ClicksOnlyWhenInteractableEnabledAndShown) {
    TestEngine t;
    Button* b = nullptr;
    t.scene_with([&](Scene& sc) { b = &sc.create("PAUSE").add_component<Button>(); });
    std::vector<int> calls;
    b->add_listener([&] { calls.push_back(1); });
    // The failing listener stands between two good ones, so the 3 in the result shows that the
    // click went on past the exception.
    b->add_listener([&] { throw std::runtime_error("handler broke"); });
    b->add_listener([&] { calls.push_back(3); });

    // True means that the click was accepted, not that every listener succeeded: one of them
    // throws here.
    EXPECT_TRUE(b->click());
    EXPECT_EQ(calls, (std::vector<int>{1, 3})) << "a failing listener does not stop the others";
    EXPECT_TRUE(t.logged_error("Button.click on \"PAUSE\": handler broke"));

    struct Case {
        const char* what;
        std::function<void()> block, unblock;
    };
    const Case cases[] = {
        {"not interactable", [&] { b->interactable = false; }, [&] { b->interactable = true; }},
        {"component disabled", [&] { b->set_enabled(false); }, [&] { b->set_enabled(true); }},
        {"object hidden", [&] { b->game_object().set_active(false); },
         [&] { b->game_object().set_active(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.block();
        EXPECT_FALSE(b->click());
        EXPECT_TRUE(calls.empty());
        c.unblock();
        EXPECT_TRUE(b->click());
        // Two, not three: the throwing listener is still registered and is called again, but it
        // records nothing.
        EXPECT_EQ(calls.size(), 2u);
    }

    // A listener may rebind the button while it is being clicked.
    b->remove_all_listeners();
    // This listener goes on using its captures after removing itself, so the click must keep the
    // running callable alive. The listener it adds is not part of the click in progress: the first
    // click records nothing and the second records 9.
    b->add_listener([&] {
        b->remove_all_listeners();
        b->add_listener([&] { calls.push_back(9); });
    });
    calls.clear();
    EXPECT_TRUE(b->click());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(b->click());
    EXPECT_EQ(calls, (std::vector<int>{9}));
}

TEST(AudioAndAnimation, HoldTheirState) {
    TestEngine t;
    AudioSource *music = nullptr, *quiet = nullptr;
    Animator* anim = nullptr;
    t.scene_with([&](Scene& sc) {
        auto& o = sc.create("o");
        music = &o.add_component<AudioSource>();
        // Set after the component was added and still honoured, because awake comes only after the
        // scene's builder has set the object up.
        music->play_on_awake = true;
        quiet = &o.add_component<AudioSource>();
        anim = &o.add_component<Animator>();
    });
    EXPECT_TRUE(music->is_playing()) << "plays on awake";
    EXPECT_FALSE(quiet->is_playing());
    quiet->play();
    quiet->stop();
    quiet->play();
    EXPECT_TRUE(quiet->is_playing());
    // Counts the calls to play; the stop in between does not reset it.
    EXPECT_EQ(quiet->play_count(), 2);

    anim->cross_fade("Run", 0.25f);
    EXPECT_EQ(anim->current_state(), "Run");
    EXPECT_EQ(anim->last_fade_duration(), 0.25f);
    anim->play("Idle");
    // A plain play has no fade and also clears the 0.25 left by the cross-fade before it.
    EXPECT_EQ(anim->last_fade_duration(), 0.0f);
    anim->set_bool("Fly", true);
    // Parameters are read back as floats whatever they were set as: true reads as 1, and a name
    // that was never set reads as 0.
    EXPECT_EQ(anim->parameter("Fly"), 1.0f);
    EXPECT_EQ(anim->parameter("Unknown"), 0.0f);

    t->input().set_axis("Horizontal", -0.5f);
    EXPECT_EQ(t->input().axis("Horizontal"), -0.5f);
    EXPECT_EQ(t->input().axis("Vertical"), 0.0f) << "an axis nobody holds reads 0";
    t->input().set_button("Jump", true);
    EXPECT_TRUE(t->input().button("Jump"));
    t->input().clear();
    EXPECT_EQ(t->input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(t->input().button("Jump"));
}

TEST(LogTest, ControlCharactersAreSpeltOutSoNoValueForgesALine) {
    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    // Each control byte turns into four visible characters, so a newline becomes \x0a and the
    // entry stays on one line. U+0085 takes two bytes in UTF-8 and both are spelt out. Other
    // non-ASCII text stays as it is, and so does a backslash followed by n, which is two ordinary
    // characters.
    const std::pair<std::string, std::string> cases[] = {
        {"push from: x\nerror: FORGED", "push from: x\\x0aerror: FORGED"},
        {"red \x1b[31mtext\r", "red \\x1b[31mtext\\x0d"},
        {std::string("nul ") + '\0' + " tab \t del \x7f", "nul \\x00 tab \\x09 del \\x7f"},
        {"next line \u0085 and csi \u009b", "next line \\xc2\\x85 and csi \\xc2\\x9b"},
        {"Röbot ✓ \\n stays", "Röbot ✓ \\n stays"},
    };
    for (const auto& [text, logged] : cases) {
        SCOPED_TRACE(logged);
        capture.clear();
        log.error(text);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, logged);
    }
}

TEST(LogTest, SinksHearEveryLineWithItsLevelUntilRemoved) {
    Log log;
    CaptureLogSink a, b;
    log.add_sink(&a);
    log.add_sink(&b);
    log.add_sink(&a);  // once is enough
    log.info("one");
    log.errorf("two {}", 2);
    log.remove_sink(&b);
    log.info("three");
    ASSERT_EQ(a.lines().size(), 3u);
    EXPECT_EQ(a.lines()[1].level, LogLevel::Error);
    EXPECT_EQ(a.lines()[1].text, "two 2");
    // b was removed before "three", so it keeps the two lines it had already heard.
    EXPECT_EQ(b.lines().size(), 2u);

    EXPECT_TRUE(a.contains("one"));
    EXPECT_TRUE(a.contains_error("two"));
    // "one" was logged as information, so contains_error must not find it although contains does.
    EXPECT_FALSE(a.contains_error("one"));
    a.mark();
    log.info("four one");
    EXPECT_EQ(a.since_mark().size(), 1u);
    // Matching is by substring, so "one" and "four one" both count; counting from the mark leaves
    // only the second.
    EXPECT_EQ(a.count("one"), 2u);
    EXPECT_EQ(a.count("one", a.mark_index()), 1u);
    a.clear();
    EXPECT_TRUE(a.lines().empty());
    // The mark stood after three lines. Once the list is emptied, it must not reach past the end.
    EXPECT_TRUE(a.since_mark().empty());
}

// Takes the place of a real opener and only notes each address, so the test can see what was
// handed over without anything being opened.
struct RecordingOpener : LinkOpener {
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

TEST(ApplicationTest, RecordsLinksAndRequests) {
    TestEngine t;
    Application& app = t->app();
    app.open_url("https://example.org/a");
    EXPECT_TRUE(t.logged("open link: https://example.org/a"));
    RecordingOpener opener;
    app.set_link_opener(&opener);
    app.open_url("market://details?id=x");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"market://details?id=x"}));
    EXPECT_FALSE(t.logged("open link: market://"));
    // The application keeps its own list of addresses, whether a link went to the log or to an
    // opener.
    EXPECT_EQ(app.opened_urls().size(), 2u);
    // The application holds only a pointer, and the opener, declared after the engine, is
    // destroyed before it. Unsetting it here leaves no dangling pointer behind.
    app.set_link_opener(nullptr);

    EXPECT_FALSE(app.quit_requested());
    app.quit();
    // Quitting only records the request; the checks below go on using the same application.
    EXPECT_TRUE(app.quit_requested());
    EXPECT_EQ(app.platform(), PlatformKind::Desktop);
    app.set_platform(PlatformKind::Android);
    EXPECT_TRUE(app.is_android());
    app.unload_unused_assets();
    app.collect_garbage();
    app.collect_garbage();
    EXPECT_EQ(app.unload_count(), 1);
    EXPECT_EQ(app.collect_count(), 2);
}

TEST(RandomTest, TheSameSeedGivesTheSameRun) {
    // Mixes whole-number, ranged and plain draws from one generator, so two runs agree only if
    // every kind of draw advances it in the same way.
    auto draw = [](std::uint64_t seed) {
        Random r(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(r.range(0, 10)));
            out.push_back(r.range(-1.0f, 1.0f));
            out.push_back(r.value());
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));

    Random r(7);
    auto first = r.range(0, 1000);
    r.seed(7);
    EXPECT_EQ(r.range(0, 1000), first) << "re-seeding starts the run again";
    for (int i = 0; i < 1000; ++i) {
        int n = r.range(3, 6);
        EXPECT_GE(n, 3);
        // For whole numbers the upper end is excluded, so range(3, 6) gives 3, 4 or 5; the float
        // range below may also return its upper end.
        EXPECT_LT(n, 6);
        float f = r.range(2.0f, 2.5f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed whole-number range has nothing to choose from and returns its first
    // argument.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}

TEST(MainThread, WorkPostedFromAnotherThreadRunsInOrderOnTheGameThreadNextFrame) {
    TestEngine t;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i)
            t->main_thread().post([&, i] {
                // i is captured by value because this runs on the game thread long after the
                // worker's loop has ended. Both vectors are touched only there, so they need no
                // lock.
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        t->main_thread().post([] { throw std::runtime_error("late failure"); });
        t->main_thread().post([&] { ran.push_back(-1); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame drains the queue";
    EXPECT_FALSE(t->main_thread().empty());
    t.frame();
    // 500 numbers and the closing -1; the item that throws adds nothing.
    ASSERT_EQ(ran.size(), 501u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(ran[i], i);
    EXPECT_EQ(ran.back(), -1) << "a failing item does not stop the rest";
    EXPECT_TRUE(t.logged_error("late failure"));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(t->main_thread().empty());

    // Work posted while draining waits for the next frame.
    int later = 0;
    // The outer item posts the inner one while the queue is being drained. Putting it off to the
    // next frame keeps work that posts itself again from holding a frame forever.
    t->main_thread().post([&] { t->main_thread().post([&] { ++later; }); });
    t.frame();
    EXPECT_EQ(later, 0);
    t.frame();
    EXPECT_EQ(later, 1);
}

TEST(MainThread, PostingWhileTheGameThreadDrainsLosesNothing) {
    TestEngine t;
    std::atomic<bool> done{false};
    // A plain int is enough, because the increments run on the game thread, inside frame(), and
    // never on the worker.
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) t->main_thread().post([&] { ++ran; });
        done = true;
    });
    while (!done) t.frame();
    worker.join();
    // The worker may post its last items after the final drain in the loop and only then set done.
    // One more frame after the join picks them up.
    t.frame();
    EXPECT_EQ(ran, 2000);
}

TEST(Clocks, TheEngineReadsTheInjectedClocks) {
    TestEngine t;
    auto utc = std::make_unique<ManualUtcClock>(1'000'000);
    // The engine takes ownership of the clock in the next line, so this pointer is kept to move
    // the clock by hand afterwards.
    ManualUtcClock* u = utc.get();
    t->set_utc_clock(std::move(utc));
    u->advance(60);
    EXPECT_EQ(t->utc().unix_seconds(), 1'000'060);
    t.run(2.0);
    // The two seconds are added up frame by frame in floating point, hence a tolerance and not an
    // exact comparison.
    EXPECT_NEAR(t->real_clock().now(), 2.0, 1e-9);
    EXPECT_NEAR(t->unscaled_time(), 2.0, 1e-9);
}

}  // namespace
}  // namespace rr::platform
