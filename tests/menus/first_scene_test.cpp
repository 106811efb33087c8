// The first scene on its real builder: splash, consent panels, privacy text and the move
// to the main menu six seconds after start.

#include "scenes/first_scene.hpp"
#include "menus/ads_consent_first_controller.hpp"
#include "services/device/web_requests.hpp"
#include "state/game_id.hpp"

#include "menus_fixture.hpp"

namespace rr {
namespace {

using platform::GameObject;
using platform::Image;
using platform::Scene;
using testing::kOtherPassPhrase;
using testing::kPlainPrivacyText;
using testing::kTestPassPhrase;
namespace fs = std::filesystem;

constexpr char kPrivacyText[] = "PrivacyPolicy/privacyUI[0]";
// One frame at 60 frames a second, used below as the tolerance for when a move is asked for or
// happens.
constexpr double kFrame = 1.0 / 60.0;
// The log line left when a splash run asks for build index 1 and the list has no such scene.
// Counting it counts the runs that reached their end.
constexpr char kNoMainMenu[] =
    "build index 1 couldn't be loaded because it is not in the build list";

// The sprite must cover its whole texture with a central pivot. A failed ASSERT leaves only this
// helper, before a missing sprite or texture is dereferenced; the calling test goes on with its
// next line.
void expect_picture(const Image& image, int w, int h) {
    ASSERT_TRUE(image.sprite) << image.name() << " shows no picture";
    EXPECT_TRUE(image.enabled());
    ASSERT_TRUE(image.sprite->texture);
    EXPECT_EQ(image.sprite->texture->width, w);
    EXPECT_EQ(image.sprite->texture->height, h);
    EXPECT_EQ(image.sprite->rect.width, static_cast<float>(w));
    EXPECT_EQ(image.sprite->rect.height, static_cast<float>(h));
    EXPECT_EQ(image.sprite->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(image.sprite->pixels_per_unit, 128.0f);
}

using FirstScene = testing::MenusTest;

TEST_F(FirstScene, FreshStartShowsTheSplashFillsThePrivacyTextAndLeavesAtSixSeconds) {
    write_content();
    t.load("Splash");
    const double started = t->time();
    EXPECT_EQ(build_index(), 0);
    EXPECT_TRUE(shown("UserSplash"));
    EXPECT_FALSE(shown("consentad_untickpanel"));
    EXPECT_FALSE(shown("consenttad_tickpanel"));
    EXPECT_EQ(t->prefs().get_string("GameId"), scenes::kFirstSceneContentFolder);
    EXPECT_TRUE(Privacy_PolicyUIText::check);  // set before the read finishes
    image("UserSplash").set_enabled(false);    // the loader turns the image on with its picture

    t.frames(2);
    EXPECT_EQ(text(kPrivacyText).text, kPlainPrivacyText);
    EXPECT_EQ(Privacy_PolicyUIText::result, kPlainPrivacyText);
    expect_picture(image("UserSplash"), kSplashW, kSplashH);
    expect_picture(image("consenttad_tickpanel"), kConsentW, kConsentH);
    EXPECT_FALSE(t.log().contains("filenotfound"));
    EXPECT_THAT(errors_besides_ads(), ::testing::IsEmpty());

    // Six seconds after start the main menu replaces the splash, once.
    auto when = run_until([&] { return build_index() == 1; }, 8.0);
    ASSERT_TRUE(when) << "no move to build index 1";
    // The lower bound gives way only to floating-point rounding. The upper one adds two frames, so
    // the move must fall between 6.0 and about 6.033 seconds after the load.
    EXPECT_GE(*when - started, 6.0 - 1e-9);
    EXPECT_LE(*when - started, 6.0 + 2 * kFrame + 1e-9);
    EXPECT_EQ(t->active_scene()->name(), "MainMenu");
    // Seven more seconds outlast another six-second wait, so a second request for the move would
    // have come by the checks below.
    t.run(7.0);
    EXPECT_EQ(build_index(), 1);
    EXPECT_THAT(errors_besides_ads(), ::testing::IsEmpty());
}

TEST_F(FirstScene, ConsentOkAtTwoSecondsStoresItAndTheFirstSplashStillDecidesTheMove) {
    write_content();
    platform::BuildList list = build_list();
    list.add(1, "MenuStandIn", [](Scene& s) { s.create("menu"); });
    // Build index 1 now leads to a scene with one bare object, so what follows the move does not
    // depend on the real main menu.
    t->set_build_list(std::move(list));
    t.load("Splash");
    const double started = t->time();
    t.run(2.0);

    // The panels are hidden behind the splash; bring the unticked one up as a control would.
    at("AdsConsentFirstController").send_message("On_Untickbutton");
    EXPECT_TRUE(shown("consentad_untickpanel"));
    tap("consentad_untickpanel/On_tickbutton");
    EXPECT_TRUE(shown("consenttad_tickpanel"));
    EXPECT_FALSE(shown("consentad_untickpanel"));
    // The default of -1 tells a missing entry from a stored 0, which is what a withdrawal writes.
    EXPECT_EQ(t->prefs().get_int("ConsentAd", -1), -1);  // ticking alone stores nothing
    tap("consenttad_tickpanel/On_consentokbutton");
    EXPECT_EQ(t->prefs().get_int("ConsentAd"), 1);
    EXPECT_TRUE(shown("UserSplash"));
    EXPECT_FALSE(shown("consentad_untickpanel"));
    EXPECT_FALSE(shown("consenttad_tickpanel"));

    // The load is asked for at the 6-second mark and happens at the start of the next frame.
    auto when = run_until([&] { return build_index() == 1; }, 8.0);
    ASSERT_TRUE(when) << "the first scene never moved on";
    // If the OK at 2 seconds restarted the wait, the move would come at 2 + 6 = 8 seconds. Staying
    // under 6.033 shows that the run begun at load still counts down undisturbed.
    EXPECT_GE(*when - started, 6.0 - 1e-9);
    EXPECT_LE(*when - started, 6.0 + 2 * kFrame + 1e-9);
    // The second run of the splash ended with its scene.
    t.run(3.0);
    // The clock now stands at about 9 seconds, past the 8 at which the second run would have asked
    // for its own move.
    EXPECT_EQ(build_index(), 1);
    EXPECT_THAT(errors_besides_ads(), ::testing::IsEmpty());
}

TEST_F(FirstScene, ConsentOkRunsTheSplashAgainSoBothRunsAskForTheMainMenu) {
    write_content();
    // With nothing to move to, the splash scene stays loaded past the first request, so the second
    // run lives long enough to make its own.
    t->set_build_list(without_main_menu());
    t.load("Splash");
    const double started = t->time();
    t.run(2.0);
    at("AdsConsentFirstController").send_message("On_tickbutton");
    tap("consenttad_tickpanel/On_consentokbutton");
    const double ok = t->time();

    // Without the main menu neither run leaves: the first asks six seconds after the start,
    // the second six seconds after the OK.
    auto first = run_until([&] { return t.log().count(kNoMainMenu) == 1; }, 8.0);
    ASSERT_TRUE(first);
    EXPECT_NEAR(*first - started, 6.0, kFrame);
    // The OK came at 2 seconds, so this line is due at about 8 seconds after the start, two
    // seconds after the first one. It is measured from the OK, not from the load.
    auto second = run_until([&] { return t.log().count(kNoMainMenu) == 2; }, 8.0);
    ASSERT_TRUE(second) << "the OK did not run the splash again";
    EXPECT_NEAR(*second - ok, 6.0, kFrame);
    // A third run, started by either of the first two, would end within these seven seconds and
    // raise the count to 3.
    t.run(7.0);
    EXPECT_EQ(t.log().count(kNoMainMenu), 2u);
}

TEST_F(FirstScene, ConsentOkBringsTheSplashUpItselfEvenWhenItsRunCannotStart) {
    write_content();
    t->set_build_list(without_main_menu());
    t.load("Splash");
    at("AdsConsentFirstController").send_message("On_tickbutton");
    // The splash is hidden by hand first, so finding it shown after the tap proves that the OK
    // handler itself turned it on.
    at("UserSplash").set_active(false);
    // A hidden controller ends the first run and cannot start another; its button still works.
    at("AdsConsentFirstController").set_active(false);
    tap("consenttad_tickpanel/On_consentokbutton");
    EXPECT_TRUE(shown("UserSplash"));
    EXPECT_FALSE(shown("consenttad_tickpanel"));
    EXPECT_FALSE(shown("consentad_untickpanel"));
    EXPECT_EQ(t->prefs().get_int("ConsentAd"), 1);
    // Eight seconds exceed the six-second wait counted from the load or from the OK. A count of
    // zero therefore shows both that the first run stopped with its controller and that no second
    // one began.
    t.run(8.0);
    EXPECT_EQ(t.log().count(kNoMainMenu), 0u);
}

TEST_F(FirstScene, ConsentButtonsShowThePanelsAndStoreTheAnswer) {
    write_content();
    struct Case {
        const char* before;   // a message to the controller first, or null
        const char* tap;      // a button to tap, or null
        const char* message;  // else a handler called by name
        int consent;          // "ConsentAd" afterwards (7 when untouched)
        bool untick_shown, tick_shown;
    };
    // The rows with On_withdraw differ in what is on screen: with the unticked panel up it stores
    // 0 and the panel stays, while called with no panel up it stores 0 and brings none forward.
    const Case cases[] = {
        {"On_Untickbutton", "consentad_untickpanel/On_tickbutton", nullptr, 7, false, true},
        {"On_tickbutton", "consenttad_tickpanel/On_Untickbutton", nullptr, 7, true, false},
        {"On_Untickbutton", "consentad_untickpanel/On_withdraw", nullptr, 0, true, false},
        {nullptr, nullptr, "On_consentokMainbutton", 1, false, false},
        {nullptr, nullptr, "On_withdraw", 0, false, false},
    };
    for (const Case& c : cases) {
        // Each row has either a tap or a message, so the trace names the button or handler under
        // test.
        SCOPED_TRACE(c.tap ? c.tap : c.message);
        // 7 is neither of the two answers, 0 and 1, so a row that ends with 7 proves that nothing
        // was written. It is set again for each row because the row before may have stored an
        // answer.
        t->prefs().set_int("ConsentAd", 7);
        t.load("Splash");
        auto& controller = at("AdsConsentFirstController");
        if (c.before) controller.send_message(c.before);
        if (c.tap) tap(c.tap);
        if (c.message) {
            EXPECT_EQ(controller.send_message(c.message), 1);
        }
        EXPECT_EQ(t->prefs().get_int("ConsentAd"), c.consent);
        EXPECT_EQ(shown("consentad_untickpanel"), c.untick_shown);
        EXPECT_EQ(shown("consenttad_tickpanel"), c.tick_shown);
    }

    EXPECT_EQ(at("PrivacyPolicy").send_message("PrivacyEnd"), 1);
    EXPECT_TRUE(t.logged("PrivacyEnd"));
    EXPECT_EQ(at("PrivacyPolicy").send_message("OnPrivacyClick"), 1);
}

TEST_F(FirstScene, TheCardsSitOverTheSplashWhichTakesEveryTapOffTheirButtons) {
    write_content();
    t.load("Splash");
    for (const char* card : {"On_Untickbutton", "On_tickbutton"}) {
        SCOPED_TRACE(card);
        at("AdsConsentFirstController").send_message(card);
        // The card is found by looking at which panel is up, because the message's name does not
        // say so directly: On_Untickbutton shows the unticked panel, On_tickbutton the ticked one.
        const char* shown_card =
            shown("consentad_untickpanel") ? "consentad_untickpanel" : "consenttad_tickpanel";
        GameObject& panel = at(shown_card);
        for (const auto& child : panel.children()) {
            // Children without a button, such as plain texts or pictures, are passed over; only
            // what can be tapped has to lie uncovered.
            if (!child->get_component<platform::Button>()) continue;
            SCOPED_TRACE(child->name());
            EXPECT_TRUE(platform::uncovered(*child));
            const auto r = platform::screen_rect(*child);
            const auto card_rect = platform::screen_rect(panel);
            EXPECT_GE(r->min.x, card_rect->min.x);
            EXPECT_LE(r->max().y, card_rect->max().y);
        }
        // Off the buttons: the card, then the splash; the privacy text takes its own
        // touches (it is dragged), and no button gets them.
        struct Where {
            glm::vec2 at;
            const GameObject* takes;
        };
        // The first point follows the card's own rectangle, so the card's centre must stay free of
        // buttons. The other two are fixed screen positions and have to be chosen anew if the
        // splash or the privacy text is laid out differently.
        for (const Where& w :
             {Where{platform::screen_rect(panel)->centre(), &panel},
              Where{{20, 700}, &at("UserSplash")}, Where{{640, 60}, &at("privacyScroll")}}) {
            const platform::TouchHit hit = platform::hit_test(t.engine(), w.at);
            // Ends the test here when nothing was hit, since the next line dereferences the
            // graphic.
            ASSERT_NE(hit.graphic, nullptr);
            // Objects are compared by address, so another object that happens to have the same
            // name does not pass.
            EXPECT_EQ(&hit.graphic->game_object(), w.takes);
            EXPECT_EQ(hit.button, nullptr);
        }
    }
}

TEST_F(FirstScene, WithConsentStoredTheTextWaitsForALaterScreenWhichLaterScreensReuse) {
    write_content();
    // The answer has to be stored before the load, because the scene decides while starting
    // whether to read the privacy text.
    t->prefs().set_int("ConsentAd", 1);
    t.load("Splash");
    t.frames(3);
    EXPECT_TRUE(shown("UserSplash"));  // the splash shows whatever the answer
    EXPECT_EQ(text(kPrivacyText).text, scenes::kPrivacyTextPlaceholder);
    // The flag goes up when a read begins and the result is filled when it ends, so false and
    // empty together mean that no read was even started.
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    EXPECT_TRUE(Privacy_PolicyUIText::result.empty());

    t.load("PrivacyLater");
    // The stored consent holds back only the first scene: this screen starts the read during its
    // load, and the words arrive within the next two frames.
    EXPECT_TRUE(Privacy_PolicyUIText::check);
    t.frames(2);
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[0]").text, kPlainPrivacyText);
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[1]").text, kPlainPrivacyText);

    // The next screen shows the kept text at once, without the file.
    fs::remove(content() / "UserContent.txt");
    // Marks the log so that the last check looks only at lines written from here on.
    t.log().mark();
    t.load("PrivacyAgain");
    // No frame has passed since the load, so the words can only have come from the kept result.
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[0]").text, kPlainPrivacyText);
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[1]").text, kPlainPrivacyText);
    // Gives a read of the removed file, had one been started, time to fail and log its line.
    t.frames(2);
    EXPECT_FALSE(t.log().contains("filenotfound", t.log().mark_index()));
}

TEST_F(FirstScene, AFreshStartReadsOnceAndLaterScreensReuseTheText) {
    write_content();
    t.load("Splash");
    t.frames(2);
    ASSERT_EQ(Privacy_PolicyUIText::result, kPlainPrivacyText);
    // Another text in the file now: a later screen still shows what this run read.
    write_text(kOtherPassPhrase);
    t.load("PrivacyLater");
    // The file now holds a text under a pass phrase this run cannot decipher. A second read would
    // end in failure, as the first case of the next test shows, and not in other words.
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[1]").text, kPlainPrivacyText);
    t.frames(2);
    EXPECT_EQ(text("PrivacyPolicy/privacyUI[1]").text, kPlainPrivacyText);
    EXPECT_THAT(errors_besides_ads(), ::testing::IsEmpty());
}

TEST_F(FirstScene, APrivacyTextThatCannotBeReadLeavesTheTextsAndIsNotTriedAgain) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* logged;
    };
    const Case cases[] = {
        {"another pass phrase", [this] { write_text(kOtherPassPhrase); }, "cannot be deciphered"},
        {"damaged file",
         [this] { testing::write_file(content() / "UserContent.txt", "not*base64"); },
         "cannot be deciphered"},
        {"missing file", [this] { fs::remove(content() / "UserContent.txt"); }, "filenotfound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Result and flag are static and outlive the scene, so without this reset every row after
        // the first would find the flag up and never read its file. Together the two lines imitate
        // a fresh run of the program.
        Privacy_PolicyUIText::result.clear();
        Privacy_PolicyUIText::check = false;
        t.log().clear();
        // Good content goes down first and the row then spoils only the text file, which also
        // undoes the damage of the row before.
        write_content();
        c.write();

        t.load("Splash");
        t.frames(3);
        EXPECT_TRUE(t.logged(c.logged));
        EXPECT_EQ(text(kPrivacyText).text, scenes::kPrivacyTextPlaceholder);
        // Flag up with an empty result is how a failed read is remembered, and it is what keeps
        // the later loads from trying again.
        EXPECT_TRUE(Privacy_PolicyUIText::check);
        EXPECT_TRUE(Privacy_PolicyUIText::result.empty());
        EXPECT_TRUE(shown("UserSplash"));

        // A good file now changes nothing this run: later screens show the empty text.
        write_text(kTestPassPhrase);
        t.load("PrivacyLater");
        t.frames(2);
        // A later screen copies the kept result even when it is empty, whereas the first scene,
        // checked below, keeps its placeholder.
        EXPECT_EQ(text("PrivacyPolicy/privacyUI[0]").text, "");
        // Nor does the first scene opened again in the same run.
        t.load("Splash");
        t.frames(2);
        EXPECT_EQ(text(kPrivacyText).text, scenes::kPrivacyTextPlaceholder);
        // Three loads have passed by now, yet the missing file may be reported once only. The
        // std::string is needed because comparing two char pointers would compare addresses, not
        // words.
        EXPECT_EQ(t.log().count("filenotfound"), std::string(c.logged) == "filenotfound" ? 1u : 0u);
        // A failed deciphering may be logged, but no line may carry the pass phrase itself.
        for (auto& line : t.log().lines())
            EXPECT_EQ(line.text.find(kTestPassPhrase), std::string::npos) << line.text;
    }
}

TEST_F(FirstScene, APictureThatCannotBeShownLeavesItsImageAsBuilt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        // Order matters: the first entry is the word for the problem, the second its cause. Both
        // are looked for in one line further down, and the first also picks the extra check for a
        // missing file.
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"missing",
         [](const fs::path& p) { fs::remove(p); },
         {"filenotfound", "No such file or directory"}},
        {"not a picture",
         [](const fs::path& p) { testing::write_file(p, "plain words"); },
         {"cannot be shown", "cannot decode the picture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The privacy text is expected to be read in every row, so what the previous row kept has
        // to go first.
        Privacy_PolicyUIText::result.clear();
        Privacy_PolicyUIText::check = false;
        t.log().clear();
        write_content();
        c.spoil(content() / "UserSplash.jpg");
        t.load("Splash");
        t.frames(3);
        for (const char* sub : c.logged) EXPECT_TRUE(t.logged(sub)) << sub;
        // One line names the problem and the file.
        bool named = false;
        // The loop above accepts the words anywhere in the log; this one wants problem, cause and
        // file name together in a single line.
        for (auto& line : t.log().lines())
            named = named || (line.text.find(c.logged[0]) != std::string::npos &&
                              line.text.find(c.logged[1]) != std::string::npos &&
                              line.text.find("UserSplash.jpg") != std::string::npos);
        EXPECT_TRUE(named);
        if (std::string_view(c.logged[0]) == "filenotfound") {
            // The request's own error text follows the word directly.
            auto probe = platform::web_requests(t.engine())
                             .get_bytes("file:///" + (content() / "UserSplash.jpg").string());
            // The probe asks for the same missing file, so it ends with the same error text.
            // Taking the wording from it spares the test a copy of the message.
            ASSERT_TRUE(run_until([&] { return probe->is_done(); }, 1.0));
            EXPECT_EQ(t.log().count("filenotfound" + probe->error()), 1u);
        }
        EXPECT_FALSE(image("UserSplash").sprite);
        // Only the splash picture was spoiled, so the consent picture and the text must still
        // arrive: one failed load does not hold up the others.
        expect_picture(image("consenttad_tickpanel"), kConsentW, kConsentH);
        EXPECT_EQ(text(kPrivacyText).text, kPlainPrivacyText);
    }
}

TEST_F(FirstScene, ContentPathsOnAndroidAndElsewhereWithAndWithoutAContentFolder) {
    const std::string a = folder.path().string();
    struct Case {
        platform::PlatformKind platform;
        const char* gameid;
        std::string consent, splash, text;
    };
    const Case cases[] = {
        {platform::PlatformKind::Android, "RobotRescue/", a + "/RobotRescue/ConsentS2.jpg",
         a + "/RobotRescue/UserSplash.jpg", a + "/RobotRescue/UserContent.txt"},
        {platform::PlatformKind::Desktop, "RobotRescue/",
         "file:///" + a + "/RobotRescue/ConsentS2.jpg",
         "file:///" + a + "/RobotRescue/UserSplash.jpg", a + "/RobotRescue/UserContent.txt"},
        {platform::PlatformKind::Android, "", a + "/ConsentS2.jpg", a + "/UserSplash.jpg",
         a + "/UserContent.txt"},
        {platform::PlatformKind::Desktop, "", "file:///" + a + "/ConsentS2.jpg",
         "file:///" + a + "/UserSplash.jpg", a + "/UserContent.txt"},
    };
    // The same content in the content folder and directly in the streaming-assets folder.
    write_content();
    // Done once, ahead of the loop, because copy_file throws when the target already exists.
    for (const char* item : {"UserSplash.jpg", "ConsentS2.jpg", "UserContent.txt"})
        fs::copy_file(content() / item, folder.path() / item);

    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.platform == platform::PlatformKind::Android ? "android " : "desktop ") +
            "\"" + c.gameid + "\"");
        // All three statics are cleared, or the words read in one row would satisfy the checks of
        // the next even if its own path led nowhere.
        Privacy_PolicyUIText::result.clear();
        Privacy_PolicyUIText::check = false;
        PrivacyTextGetter::privacy_Content.clear();
        t.log().clear();
        // The platform has to be set before the scene is made: the privacy component has worked
        // out its path by the time scene_with returns.
        t->app().set_platform(c.platform);

        AdsConsentFirstController* controller = nullptr;
        Privacy_PolicyUIText* privacy = nullptr;
        PrivacyTextGetter* getter = nullptr;
        t.scene_with([&](Scene& s) {
            s.create("GameId").add_component<GameId>().gameid = c.gameid;
            auto& splash = s.create("UserSplash");
            splash.add_component<Image>();
            auto& tick = s.create("consenttad_tickpanel");
            tick.add_component<Image>();
            auto& untick = s.create("consentad_untickpanel");
            auto& loading = s.create("G_loadingsplash");
            loading.add_component<Image>();
            controller = &s.create("controller").add_component<AdsConsentFirstController>();
            controller->UserSplash = splash;
            controller->consenttad_tickpanel = tick;
            controller->consentad_untickpanel = untick;
            privacy = &s.create("privacy").add_component<Privacy_PolicyUIText>();
            getter = &s.create("getter").add_component<PrivacyTextGetter>();
            getter->G_loadingsplash = loading;
        });
        EXPECT_EQ(privacy->filePath, c.text);
        controller->Consent2Load();
        // Both loads write their path to imagePath2, so each value has to be checked before the
        // next call replaces it. The two pictures must still reach their own images, as checked
        // after the frames below.
        EXPECT_EQ(controller->imagePath2, c.consent);
        controller->UserSplashScreen();
        EXPECT_EQ(controller->imagePath2, c.splash);
        getter->onloadprivacycontent();
        EXPECT_EQ(getter->filePath, c.text);
        EXPECT_EQ(getter->imagePath, c.splash);

        // Every form reaches the files.
        t.frames(2);
        EXPECT_FALSE(t.log().contains("filenotfound"));
        EXPECT_EQ(Privacy_PolicyUIText::result, kPlainPrivacyText);
        EXPECT_EQ(PrivacyTextGetter::privacy_Content, kPlainPrivacyText);
        expect_picture(image("UserSplash"), kSplashW, kSplashH);
        expect_picture(image("consenttad_tickpanel"), kConsentW, kConsentH);
        expect_picture(image("G_loadingsplash"), kSplashW, kSplashH);
        // The getter keeps hold of the very sprite that it gave to the image.
        EXPECT_EQ(getter->tempaddsprite, image("G_loadingsplash").sprite);
    }
}

TEST_F(FirstScene, TheTextGetterKeepsItsStringAndImageWhenItsContentIsMissingOrForeign) {
    PrivacyTextGetter* getter = nullptr;
    t.scene_with([&](Scene& s) {
        s.create("GameId").add_component<GameId>().gameid = "RobotRescue/";
        auto& loading = s.create("G_loadingsplash");
        loading.add_component<Image>();
        getter = &s.create("getter").add_component<PrivacyTextGetter>();
        getter->G_loadingsplash = loading;
    });
    // Nothing there at all.
    getter->onloadprivacycontent();
    t.frames(2);
    EXPECT_EQ(t.log().count("filenotfound"), 2u);  // the text and the picture
    EXPECT_TRUE(PrivacyTextGetter::privacy_Content.empty());
    EXPECT_FALSE(getter->tempaddsprite);
    EXPECT_FALSE(image("G_loadingsplash").sprite);

    // A text of another build; a good text afterwards replaces the kept one.
    write_content();
    write_text(kOtherPassPhrase);
    // The same getter is asked again after a failure, and this time it does read: it has no flag
    // like the one that stops Privacy_PolicyUIText after its first try.
    getter->onloadprivacycontent();
    t.frames(2);
    EXPECT_TRUE(t.logged("cannot be deciphered"));
    EXPECT_TRUE(PrivacyTextGetter::privacy_Content.empty());
    // The picture is good this time and arrives although the text was refused, so the two loads do
    // not depend on each other.
    EXPECT_TRUE(getter->tempaddsprite);
    write_text(kTestPassPhrase);
    getter->onloadprivacycontent();
    t.frames(2);
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, kPlainPrivacyText);
}

}  // namespace
}  // namespace rr
