// The cross-promotion dialogue: the once-per-run opener, the icon's choice of campaign, its
// real-time reveal and close, the close button and the picture's link.

#include "remote_values_fixture.hpp"

#include "engine/ui/ui_touch.hpp"

#include <gmock/gmock.h>

namespace rr::testing {
namespace {

using ::testing::ElementsAre;

// The helpers set the configuration before the client starts, then act on the live objects by
// name.
class IconAdsTest : public RemoteValuesTest {
  protected:
    // The client with these campaigns' pictures arrived; the current campaign is the
    // default "QMX583" unless `current` names another.
    RemoteValue& client_with(const std::vector<std::string>& names,
                             const std::string& current = "") {
        // Every picture is 24 by 12 and every text is "Play " plus the name; the tests below check
        // these values on the dialogue.
        std::vector<Campaign> list;
        for (auto& n : names) list.push_back({n, ship_picture(n + ".jpg", 24, 12), "Play " + n});
        config->active["KRT517_xpromo_campaigns"] = campaigns_json(list);
        if (!current.empty()) config->active["KRT517_current_campaign"] = current;
        // Returns once as many pictures have arrived as there are names.
        return start_client_and_wait(names.size());
    }
    IconAds& icon() { return *object("IconAds").get_component<IconAds>(); }
    // A finger at the centre of the object, through the screen's hit test.
    void tap(std::string_view name) {
        platform::TouchHit hit;
        // A failed ASSERT leaves only this helper, not the test that called it, so the message
        // names what the tap met instead.
        ASSERT_TRUE(platform::tap(object(name), &hit))
            << name << " could not be tapped; the tap met "
            << (hit.graphic ? hit.graphic->game_object().path() : std::string("nothing"));
    }
    // Real seconds of frames at 60 per second.
    void run(double seconds) { t.run(seconds); }
};

TEST_F(IconAdsTest, ShowCPOpensTheDialogueOnceWithTheCurrentCampaign) {
    client_with({"OTHER1", "QMX583"});
    // Stopped beforehand so that the later check of 1.0 proves that ShowCP sets game time running
    // again.
    t->set_time_scale(0);
    std::size_t from = t.log().lines().size();
    GAME_MANAGER::ShowCP();

    EXPECT_TRUE(GAME_MANAGER::once);
    EXPECT_TRUE(shown("CPDialogue"));
    // "Value is: 1" is the zero-based place of QMX583 in the list, after OTHER1 at 0. The lines
    // from "COunt: 2" on come from the icon as the dialogue opens, between the first and last
    // lines of ShowCP itself.
    EXPECT_THAT(texts(from),
                ElementsAre("CPD!!!!!!!!!", "COunt: 2", "IconItemQMX583", "a=OTHER1", "a=QMX583",
                            "Value is: 1", "mData: QMX583", "CP_Icon_QMX583_Shown", "here",
                            "RemoteValuesgettingItem  :QMX583", "CPD0000000"));
    EXPECT_EQ(t->time_scale(), 1.0);
    EXPECT_EQ(object("CPText").get_component<platform::Text>()->text, "Play QMX583");
    auto& sprite = object("CPImage").get_component<platform::Image>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, icon().mData.mTexture);
    EXPECT_EQ(sprite->rect.width, 24);
    EXPECT_EQ(sprite->rect.height, 12);
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.5f));
    // Both name the same list; the icon does not keep a copy.
    EXPECT_EQ(IconAds::mList, RemoteValue::Instance()->IconCPFinalData);

    // Past the full showing of 7 s: the close button appears after 4 s and the dialogue closes 3 s
    // later.
    run(7.5);
    EXPECT_FALSE(shown("CPDialogue"));
    from = t.log().lines().size();
    GAME_MANAGER::ShowCP();  // the run has had its dialogue
    EXPECT_FALSE(shown("CPDialogue"));
    EXPECT_TRUE(texts(from).empty());
}

// Two campaigns of one identifier: the one that arrived first is shown.
TEST_F(IconAdsTest, OfTwoCampaignsWithOneIdentifierTheFirstToArriveIsShown) {
    // The text and the width, 24 against 30, both tell the entries apart, so one entry's text
    // beside the other's picture would fail.
    config->active["KRT517_xpromo_campaigns"] =
        campaigns_json({{"QMX583", ship_picture("first.jpg", 24, 12), "Play the first"},
                        {"QMX583", ship_picture("second.jpg", 30, 10), "Play the second"}});
    start_client_and_wait(2);
    GAME_MANAGER::ShowCP();
    ASSERT_TRUE(shown("CPDialogue"));
    EXPECT_EQ(object("CPText").get_component<platform::Text>()->text, "Play the first");
    EXPECT_EQ(object("CPImage").get_component<platform::Image>()->sprite->rect.width, 24);
}

TEST_F(IconAdsTest, WithoutAListTheDialogueClosesAtOnce) {
    client_with({});
    GAME_MANAGER::ShowCP();
    EXPECT_EQ(count("CP Icon Data is Null. Returning"), 1u);
    EXPECT_EQ(count("COunt: 0"), 1u);
    EXPECT_FALSE(shown("CPDialogue"));
    // The icon object itself is switched off as well, not merely hidden by its parent.
    EXPECT_FALSE(object("IconAds").active_self());
    EXPECT_EQ(IconAds::mList, nullptr);
}

TEST_F(IconAdsTest, WithoutAnExactMatchTheDialogueClosesOnTheNextFrame) {
    // The first name differs from the campaign only in case, which shows that the comparison is
    // case-sensitive; the second is not in the list at all.
    for (const char* current : {"qmx583", "NOPE42"}) {
        SCOPED_TRACE(current);
        platform::reset_run_statics();  // each case a run of its own
        t.log().clear();
        client_with({"QMX583"}, current);
        std::size_t from = t.log().lines().size();
        // Opened directly instead of through ShowCP, so the lines collected are the icon's alone.
        RemoteValue::Instance()->CPDialogue->set_active(true);
        auto lines = texts(from);
        EXPECT_THAT(lines, ElementsAre("COunt: 1", std::string("IconItem") + current, "a=QMX583",
                                       "Value is: -1", "CloseCP"));
        // "CloseCP" is logged when the close is requested; the dialogue itself goes one frame
        // later.
        EXPECT_TRUE(shown("CPDialogue"));
        t.frame();
        EXPECT_FALSE(shown("CPDialogue"));
        EXPECT_EQ(count_prefix("CP_Icon_"), 0u);
        // Removes this case's client so that the next case finds its own under the same name.
        t->destroy_immediate(object("RemoteValue"));
    }
}

TEST_F(IconAdsTest, RevealAndCloseCountRealTimeWhileGameTimeStands) {
    client_with({"QMX583"});
    GAME_MANAGER::ShowCP();
    // Has to follow ShowCP, which sets the time scale back to 1.
    t->set_time_scale(0);  // a finished mission's screen
    const double game_time = t->time();
    // The runs add up to 3.9, 4.1, 6.9 and 7.1 s, one check on each side of the reveal at 4 s and
    // of the close at 7 s.
    run(3.9);
    EXPECT_FALSE(shown("CloseCPBtn"));
    EXPECT_EQ(count("Closecpbtn"), 0u);
    run(0.2);
    EXPECT_TRUE(shown("CloseCPBtn"));
    EXPECT_EQ(count("Closecpbtn"), 1u);
    // Already logged at 4.1 s, when the 3 s wait for the close begins, not when the dialogue
    // disappears.
    EXPECT_EQ(count("CloseCP"), 1u);
    run(2.8);
    EXPECT_TRUE(shown("CPDialogue"));
    run(0.2);
    EXPECT_FALSE(shown("CPDialogue"));
    EXPECT_FALSE(object("CloseCPBtn").active_self());
    EXPECT_EQ(t->time(), game_time);
}

TEST_F(IconAdsTest, TheCloseButtonCancelsThePendingCloseAndALaterShowingStartsAfresh) {
    client_with({"QMX583"});
    GAME_MANAGER::ShowCP();
    run(5.0);  // revealed at 4 s, the close is due at 7 s
    tap("CloseCPBtn");
    EXPECT_FALSE(shown("CPDialogue"));
    EXPECT_FALSE(object("CloseCPBtn").active_self());

    run(0.5);
    RemoteValue::Instance()->CPDialogue->set_active(true);  // a later showing at 5.5 s
    EXPECT_FALSE(shown("CloseCPBtn"));
    // Now at 7.5 s, only 2 s into the second showing, so its button is still hidden.
    run(2.0);  // past 7 s: the first showing's close is gone
    EXPECT_TRUE(shown("CPDialogue"));
    EXPECT_FALSE(shown("CloseCPBtn"));
    // Now at 9.6 s; the second showing reveals its button at 9.5 s and closes at 12.5 s, before
    // the last check at 12.7 s.
    run(2.1);  // this showing's own 4 s
    EXPECT_TRUE(shown("CloseCPBtn"));
    run(3.1);
    EXPECT_FALSE(shown("CPDialogue"));
}

TEST_F(IconAdsTest, TappingThePictureOpensTheStoreLinkThenLogsTheClick) {
    client_with({"QMX583"});
    GAME_MANAGER::ShowCP();
    // Taken after the opening, so the "Shown" line is left out and only the lines of the tap are
    // compared.
    std::size_t from = t.log().lines().size();
    tap("CPImage");
    EXPECT_THAT(t->app().opened_urls(), ElementsAre(store_link("QMX583")));
    EXPECT_THAT(texts(from),
                ElementsAre("open link: " + store_link("QMX583"), "CP_Icon_QMX583_Clicked"));
}

TEST_F(IconAdsTest, TheDialogueTakesEveryTapOverTheScreenBelow) {
    client_with({"QMX583"});
    int pressed = 0;
    t.scene_with([&](platform::Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add_component<platform::Canvas>();
        auto& under = canvas.add_child("Under");
        // Stretched over the whole canvas, so the button lies under both its centre and the corner
        // tapped later.
        platform::rect_transform(under).stretch();
        under.add_component<platform::Image>();
        under.add_component<platform::Button>().add_listener([&] { ++pressed; });
    });
    // Proves that the button can be reached before the dialogue opens; this is the one press still
    // counted while the dialogue is up.
    EXPECT_TRUE(platform::tap(object("Under")));
    GAME_MANAGER::ShowCP();
    EXPECT_FALSE(platform::tap(object("Under")));
    platform::tap_at(t.engine(), {40, 40});  // the dimmed corner
    EXPECT_EQ(pressed, 1);
    // The close button can be tapped only after its reveal at 4 s.
    t.run(4.1);
    tap("CloseCPBtn");
    EXPECT_FALSE(shown("CPDialogue"));
    EXPECT_TRUE(platform::tap(object("Under")));
    EXPECT_EQ(pressed, 2);
}

TEST_F(IconAdsTest, AnEntryWithoutAPictureClosesTheDialogue) {
    RemoteValue& client = client_with({});
    // Added by hand with no texture. Its name matches the current campaign, so the choice succeeds
    // and the missing picture alone causes the close.
    client.IconCPFinalData->push_back({nullptr, store_link("QMX583"), "QMX583", "x"});
    GAME_MANAGER::ShowCP();
    EXPECT_EQ(count("Cannot Show CP. Texture is Null."), 1u);
    EXPECT_EQ(count_prefix("CP_Icon_"), 0u);
    t.frame();
    EXPECT_FALSE(shown("CPDialogue"));
}

TEST_F(IconAdsTest, ShowCPWithoutAClientIsLoggedAndUsesTheRunsOnlyChance) {
    GAME_MANAGER::ShowCP();
    // The flag is set even though nothing was shown, so a client that starts later in the same run
    // gets no dialogue from ShowCP.
    EXPECT_TRUE(GAME_MANAGER::once);
    EXPECT_TRUE(t.logged_error("there is no cross-promotion dialogue to show"));
    // The last line of ShowCP is still written: the missing client is logged and the call runs to
    // its end.
    EXPECT_EQ(count("CPD0000000"), 1u);
}

}  // namespace
}  // namespace rr::testing
