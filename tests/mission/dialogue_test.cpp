// The opening dialogue on the real "GamePlay" scene: typing one 16-bit unit at a time,
// skipping lines, closing the panel in each mode, the tutorials and the race count.

#include "mission_fixture.hpp"
#include "scenes/gameplay_levels.hpp"

#include "kit/waypoint_follower.hpp"

#include <utf8.h>

#include <glm/geometric.hpp>

namespace rr {
namespace {

using platform::GameObject;
using testing::Mission;

// Counts 16-bit units, the step in which the dialogue types, not bytes or characters: "é" is two
// bytes but one unit, and the ambulance is four bytes but two units. Text that is not valid UTF-8
// makes the conversion throw.
std::size_t units(const std::string& s) {
    return utf8::utf8to16(s).size();
}

TEST(Typing, AnNUnitLineShowsItsFirstUnitAtOnceAndItsLastNMinus1WaitsLater) {
    Mission m(2, 3);  // TypingSpeed 0.05 s: three frames at 60 a second
    ASSERT_FLOAT_EQ(m.dialogue().TypingSpeed, 0.05f);
    const std::string& line = m.dialogue().sentences2[0];
    const std::size_t n = units(line);
    ASSERT_GT(n, 20u);
    // This run ends with the first unit just shown, so the loop below can count whole frames from
    // there.
    m.run(2.0);
    ASSERT_EQ(units(m.dialogue_text()), 1u);
    for (std::size_t k = 1; k < n; ++k) {
        // Two frames are about 0.033 seconds, short of the 0.05 second wait, and the third
        // completes it. Checking on both sides catches a unit that comes a frame early or late.
        m.frames(2);
        ASSERT_EQ(units(m.dialogue_text()), k) << "too early at unit " << k;
        m.frame();
        ASSERT_EQ(units(m.dialogue_text()), k + 1) << "unit " << k;
    }
    EXPECT_EQ(m.dialogue_text(), line);
    m.frames(2);
    EXPECT_TRUE(m.dialogue().is_sequence_running("Type"));
    m.frame();  // one more wait after the last unit
    EXPECT_FALSE(m.dialogue().is_sequence_running("Type"));
}

TEST(Typing, AUnitIsSixteenBitsAndAPairShowsWhenItsSecondHalfArrives) {
    // "G", "o", " ", the two halves of the ambulance, then "é": six units, seven waits apart.
    const std::string line = "Go \xF0\x9F\x9A\x91\xC3\xA9";
    Mission m(2, 0, 60.0,
              [&](platform::Scene& s) { testing::component_in<dailogs>(s)->sentences2 = {line}; });
    m.run(2.0);
    // "Go " stands twice because the first half of the pair has arrived but cannot be shown alone.
    // The text grows only when the second half completes it.
    const char* expected[] = {
        "G", "Go", "Go ", "Go ", "Go \xF0\x9F\x9A\x91", "Go \xF0\x9F\x9A\x91\xC3\xA9"};
    for (const char* shown : expected) {
        EXPECT_EQ(m.dialogue_text(), shown);
        m.frames(3);
    }
    // The loop ran six waits of three frames, one after each unit including the last, so the
    // typing has ended.
    EXPECT_FALSE(m.dialogue().is_sequence_running("Type"));
}

TEST(Typing, ALineThatIsNotUtf8IsLoggedAndTypedWithItsBadBytesReplaced) {
    Mission m(2, 0, 60.0, [](platform::Scene& s) {
        // The literal is split because "c" is a hexadecimal digit and would otherwise be read as
        // part of the escape before it. The expected text below is split for the same reason.
        testing::component_in<dailogs>(s)->sentences2 = {
            "ab\xFF"
            "c"};
    });
    m.run(3.0);
    EXPECT_EQ(m.dialogue_text(),
              "ab\xEF\xBF\xBD"
              "c");
    EXPECT_TRUE(m.log().contains_error("is not valid UTF-8"));
}

TEST(Typing, TheModePicksTheLineAndTheTextIsNotClearedFirst) {
    struct Case {
        int mode;
        std::string expected;
    };
    // Only mode 1 picks its line by level, here index 4. Modes 2 and 3 have one line for all
    // levels, and mode 0 types nothing.
    const Case cases[] = {{1, rr::testing::shipped_levels().rescue[4].line},
                          {2, rr::testing::shipped_levels().race_line},
                          {3, rr::testing::shipped_levels().animal_line},
                          {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Mission m(c.mode, 4);
        // Typing appends to what the text already holds, so this prefix must survive in front of
        // the line.
        m.dialogue().dailog->text = "> ";
        m.open_level();
        m.run(10.0);
        EXPECT_EQ(m.dialogue_text(), "> " + c.expected);
        // Opening the conversation counts once in every mode, even in mode 0 where no line is
        // typed.
        EXPECT_EQ(dailogs::i, 1);
    }
}

TEST(Typing, EveryRescueLevelHasItsOwnLine) {
    Mission m(1, 0);
    const auto& lines = m.dialogue().sentences1;
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_GT(lines[k].size(), 30u) << k;
        // Comparing each line with the earlier ones covers every pair, 45 for ten lines.
        for (std::size_t j = 0; j < k; ++j) EXPECT_NE(lines[k], lines[j]);
    }
    EXPECT_EQ(m.dialogue().sentences2.size(), 1u);
    EXPECT_EQ(m.dialogue().sentences3.size(), 1u);
}

struct SkipCase {
    const char* what;
    int i;
    int index;
    int index_after;
    const char* typed;  // nullptr: the text stays as it was
    int i_after;
};

TEST(Skip, ActsOnlyWithAnEvenCounterAndStopsAtTheLastLine) {
    const std::string& next = rr::testing::shipped_levels().rescue[5].line;
    // With an even counter, a skip always adds one to it. At index 9, the last of ten lines, the
    // index stays and the text is emptied, yet the counter still goes from 2 to 3.
    const SkipCase cases[] = {
        {"odd counter", 3, 4, 4, nullptr, 3},
        {"even counter", 4, 4, 5, next.c_str(), 5},
        {"last line", 2, 9, 9, "", 3},
        {"zero counter, first line", 0, 0, 1, rr::testing::shipped_levels().rescue[1].line.c_str(), 1},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mission m(1, 4);
        m.open_level();
        // Typing has to be over before the text is replaced below, or the rest of the opening line
        // would be appended to it.
        m.run(10.0);  // the opening line is typed out
        // Set after the level is open, because opening advances the counter and would spoil the
        // values of the case.
        m.dialogue().index = c.index;
        dailogs::i = c.i;
        m.dialogue().dailog->text = "as it was";
        m.dialogue().skip();
        EXPECT_EQ(m.dialogue().index, c.index_after);
        EXPECT_EQ(dailogs::i, c.i_after);
        m.run(10.0);
        EXPECT_EQ(m.dialogue_text(), c.typed ? std::string(c.typed) : std::string("as it was"));
    }
}

TEST(Skip, AFurtherConversationMakesAnOddCounterEvenAgain) {
    Mission m(1, 2);
    // The counter is static and belongs to no one dialogue, so it can be set before the
    // conversation opens. At 1 it is odd and the skip that follows does nothing; opening then
    // raises it to 2.
    dailogs::i = 1;
    m.dialogue().skip();
    EXPECT_EQ(dailogs::i, 1);
    m.open_level();
    EXPECT_EQ(dailogs::i, 2);
    m.run(10.0);
    EXPECT_EQ(m.dialogue_text(), rr::testing::shipped_levels().rescue[2].line);
    m.dialogue().skip();  // now it acts: line 3 replaces line 2
    EXPECT_EQ(dailogs::i, 3);
    EXPECT_EQ(m.dialogue().index, 3);
    m.run(10.0);
    EXPECT_EQ(m.dialogue_text(), rr::testing::shipped_levels().rescue[3].line);
}

TEST(Skip, DuringTypingASecondLineTypesBesideTheFirst) {
    Mission m(1, 0, 60.0, [](platform::Scene& s) {
        testing::component_in<dailogs>(s)->sentences1 = {"ab", "XY", "--"};
    });
    // Opening raises this to 2, an even value, so the skip below acts while the first line is
    // still being typed.
    dailogs::i = 1;
    m.open_level();
    EXPECT_EQ(m.dialogue_text(), "a");
    // The skip empties the text and starts a second typing sequence without stopping the first.
    // Both append to the same text, each from its own place: after one wait the first adds "b" and
    // the second "Y", which gives "XbY".
    m.dialogue().skip();
    EXPECT_EQ(m.dialogue_text(), "X");
    m.frames(3);
    EXPECT_EQ(m.dialogue_text(), "XbY");
    // Each sequence waits once more after its last unit, so both end here.
    m.frames(3);
    EXPECT_FALSE(m.dialogue().is_sequence_running("Type"));
}

// ---------------------------------------------------------------- closing the panel

struct CloseCase {
    int mode;
    int level;
    int tutorial;  // entry shown by the first close, or -1
};

TEST(ClosingTheDialogue, TheFirstCloseHandsOverTheMissionAndLaterOnesOnlyClose) {
    // In modes 1 and 3 alike, level 0 opens tutorial 0, level 3 opens tutorial 1 and the other
    // levels tried open none.
    const CloseCase cases[] = {{1, 0, 0}, {1, 3, 1}, {1, 5, -1}, {3, 0, 0}, {3, 3, 1}, {3, 8, -1}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.mode) + " level " +
                     ::testing::PrintToString(c.level));
        Mission m(c.mode, c.level);
        MyGameManager& s = m.setup();
        dailogs& d = m.dialogue();
        m.open_level();
        EXPECT_FALSE(d.UI->active_self());
        EXPECT_FALSE(s.robot[1]->active_self());

        m.close_dialogue();
        EXPECT_EQ(d.gameStartCount, 1);
        EXPECT_TRUE(d.UI->active_self());
        EXPECT_TRUE(TIMER::ispause);
        EXPECT_FALSE(d.chatting->active_self());
        EXPECT_TRUE(s.robot[1]->active_self());
        for (int k = 0; k < 10; ++k) EXPECT_EQ(s.tutorials[k]->active_self(), k == c.tutorial) << k;
        // The race logs this word on each close, so its absence shows that the race's branch did
        // not run.
        EXPECT_FALSE(m.log().contains("chala"));

        // A hospital message reuses the panel; closing it changes nothing else.
        for (auto& t : s.tutorials) t->set_active(false);
        // The effects of the first close are undone by hand. If the second close repeated any of
        // them, the checks below would see it.
        d.UI->set_active(false);
        TIMER::ispause = false;
        d.chatting->set_active(true);
        m.close_dialogue();
        EXPECT_FALSE(d.chatting->active_self());
        EXPECT_FALSE(TIMER::ispause);
        EXPECT_FALSE(d.UI->active_self());
        for (auto& t : s.tutorials) EXPECT_FALSE(t->active_self());
    }
}

TEST(ClosingTheDialogue, InTheRaceEveryCloseRestartsTheCount) {
    Mission m(2, 5);
    m.open_level();
    dailogs& d = m.dialogue();
    platform::Text& count = *m.outcome().NoGo;
    EXPECT_FALSE(count.enabled());
    for (int close = 1; close <= 2; ++close) {
        SCOPED_TRACE(close);
        TIMER::ispause = false;
        d.chatting->set_active(true);
        // Marks the log so that the search below finds only what this close wrote, not the line
        // left by the close before.
        m.log().mark();
        m.close_dialogue();
        EXPECT_TRUE(m.log().contains("chala", m.log().mark_index()));
        EXPECT_TRUE(TIMER::ispause);
        EXPECT_TRUE(m.setup().robot[1]->active_self());
        EXPECT_FALSE(d.chatting->active_self());
        EXPECT_TRUE(count.enabled());
        EXPECT_TRUE(d.is_sequence_running("TextCall"));
        // The race leaves this at 0, where the other modes set it to 1 on their first close. That
        // is why a second close starts the count again.
        EXPECT_EQ(d.gameStartCount, 0);
        for (auto& t : m.setup().tutorials) EXPECT_FALSE(t->active_self());
        m.run(1.0);
        EXPECT_EQ(count.text, "2");
        // Five seconds have now passed since the close, enough for the four second count to finish
        // before the next round.
        m.run(4.0);
    }
}

TEST(ClosingTheDialogue, OutsideTheThreeModesNothingHappens) {
    Mission m(0, 3);
    m.open_level();
    m.close_dialogue();
    // Mode 0 has no branch of its own, so even the panel stays open after the close.
    EXPECT_TRUE(m.dialogue().chatting->active_self());
    EXPECT_FALSE(m.dialogue().UI->active_self());
    EXPECT_FALSE(TIMER::ispause);
    EXPECT_FALSE(m.setup().robot[1]->active_self());
    EXPECT_FALSE(m.outcome().NoGo->enabled());
}

TEST(ClosingTheDialogue, TheRaceCountEndsInSplinSettingFourSecondsAfterTheClose) {
    Mission m(2, 6);
    m.open_level();
    MyGameManager& s = m.setup();
    platform::Text& count = *m.outcome().NoGo;
    // The runner is the third child of the level's object. Its follower must stay disabled until
    // the count is over.
    GameObject& runner = s.levels2[6]->child(2);
    auto& follower = *runner.get_component<platform::WaypointFollower>();
    m.close_dialogue();
    const char* texts[] = {"1", "2", "3", "Go"};
    for (const char* shown : texts) {
        SCOPED_TRACE(shown);
        // Each text is read 0.9 seconds into its second, and the 0.1 below steps to the change.
        // Four texts make exactly four seconds, after which the count hides, the runner starts and
        // the interface returns.
        m.run(0.9);
        EXPECT_EQ(count.text, shown);
        EXPECT_TRUE(count.enabled());
        EXPECT_FALSE(follower.enabled());
        EXPECT_FALSE(m.dialogue().UI->active_self());
        m.run(0.1);
    }
    EXPECT_FALSE(count.enabled());
    EXPECT_TRUE(follower.enabled());
    EXPECT_TRUE(m.dialogue().UI->active_self());
    const glm::vec3 at = runner.transform().position();
    m.run(1.0);
    // Over one second the distance covered should equal the speed. It is measured in a straight
    // line, and the tolerance allows for small differences.
    EXPECT_NEAR(glm::distance(runner.transform().position(), at), follower.speed, 0.2f);
}

TEST(Tutorials, OffTutorialHidesTheEntryOfTheCurrentLevel) {
    Mission m(1, 3);
    m.open_level();
    m.close_dialogue();
    MyGameManager& s = m.setup();
    ASSERT_TRUE(s.tutorials[1]->active_self());
    // Level 3 opened entry 1, but the handler called next goes by the level number. Entry 3 is
    // shown by hand so that there is something for it to hide.
    s.tutorials[3]->set_active(true);
    m.dialogue().OffTutorial();
    EXPECT_FALSE(s.tutorials[3]->active_self());
    EXPECT_TRUE(s.tutorials[1]->active_self());  // the handler alone leaves it
    // Its close button closes the panel it sits on.
    GameObject* close = s.tutorials[1]->find_child("OffTutorial");
    ASSERT_NE(close, nullptr);
    // A click runs everything attached to the button, so the panel around it closes too, which
    // calling the handler directly did not do.
    ASSERT_TRUE(close->get_component<platform::Button>()->click());
    EXPECT_FALSE(s.tutorials[1]->active_self());
}

}  // namespace
}  // namespace rr
