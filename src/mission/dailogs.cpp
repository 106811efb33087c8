/*
 * Types a dialogue line into the panel and, when the panel is closed, starts the mission. The
 * stored mode decides both which line Type picks and what offPanal does. Modes 1 and 3 bring up
 * the HUD and countdown at once, while mode 2 first runs TextCall's timed count. Other components
 * reach the panel through `instance`, set in awake, and `index` is loaded in start, so a
 * conversation should begin after both. The static `i` carries over from one scene to the next and
 * decides whether skip acts.
 */
#include "mission/dailogs.hpp"

#include "mission/game_manager.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/scene_refs.hpp"
#include "mission/timer.hpp"
#include "state/progress_keys.hpp"

#include <utf8.h>

#include <iterator>

namespace rr {

namespace {
constexpr const char* kMe = "dailogs";

int stored_mode() {
    return platform::prefs().get_int(prefkeys::kMode, 0);
}

// A line as 16-bit units; a line that is not valid UTF-8 has its bad bytes replaced.
std::u16string units_of(const std::string& line) {
    // Works on a copy, so the scene's sentence keeps its bytes even when bad ones are replaced
    // here.
    std::string clean = line;
    if (!utf8::is_valid(clean.begin(), clean.end())) {
        platform::game_log().errorf("{}: the line \"{}\" is not valid UTF-8; bad bytes replaced",
                                    kMe, utf8::replace_invalid(line));
        clean = utf8::replace_invalid(line);
    }
    return utf8::utf8to16(clean);
}
}  // namespace

using mission::entry;
using mission::hide;
using mission::ref;
using mission::show;

dailogs::dailogs() {
    on_message("StartConversation", [this] { StartConversation(); });
    on_message("OnPanelOn", [this] { OnPanelOn(); });
    on_message("skip", [this] { skip(); });
    on_message("offPanal", [this] { offPanal(); });
    on_message("OffTutorial", [this] { OffTutorial(); });
}

void dailogs::awake() {
    instance = this;
}

void dailogs::start() {
    // The countdown waits for the opening dialogue to be closed.
    TIMER::ispause = false;
    // The stored level picks the mode 1 sentence: level 3 types sentences1[3].
    index = platform::prefs().get_int(prefkeys::kClevels, 0);
}

void dailogs::StartConversation() {
    start_sequence("Type", Type());
    ++i;
}

void dailogs::OnPanelOn() {
    StartConversation();
}

// Appends to whatever the panel already holds and never clears it. A mode other than 1, 2 or 3, or
// a missing sentence, ends the sequence with nothing typed.
platform::Sequence dailogs::Type() {
    const std::string* line = nullptr;
    switch (stored_mode()) {
        case 1: {
            if (index >= 0 && static_cast<std::size_t>(index) < sentences1.size())
                line = &sentences1[static_cast<std::size_t>(index)];
            else
                engine().log().errorf("{}: sentences1 has no entry {}", kMe, index);
            break;
        }
        case 2:
            if (!sentences2.empty())
                line = &sentences2[0];
            else
                engine().log().errorf("{}: sentences2 has no entry 0", kMe);
            break;
        case 3:
            if (!sentences3.empty())
                line = &sentences3[0];
            else
                engine().log().errorf("{}: sentences3 has no entry 0", kMe);
            break;
        default:
            break;
    }
    if (!line) co_return;
    // The line is copied into the sequence before the first wait, so later changes to the sentence
    // lists cannot disturb the typing.
    const std::u16string units = units_of(*line);
    // Two halves of a pair make one character on screen: the first half is typed (it
    // takes its wait) but shows once the second arrives.
    char16_t pending_high = 0;
    for (char16_t u : units) {
        // Looked up again for each unit, because the text object may be gone after a wait; the
        // typing then runs on without output.
        if (auto* text = dailog.get()) {
            if (utf8::internal::is_lead_surrogate(u)) {
                pending_high = u;
            } else {
                std::u16string piece;
                if (pending_high && utf8::internal::is_trail_surrogate(u)) piece += pending_high;
                piece += u;
                pending_high = 0;
                utf8::utf16to8(piece.begin(), piece.end(), std::back_inserter(text->text));
            }
        }
        // At the default 0.05 seconds, a line of 40 units takes about 2 seconds.
        co_await platform::wait_seconds(TypingSpeed);
    }
}

// Acts only while `i` is even. From 0, one StartConversation makes it 1 and skip does nothing; a
// second makes it 2, so skip acts and leaves 3.
void dailogs::skip() {
    if (i % 2 != 0) return;
    // Signed, so an empty list gives -1 instead of wrapping round. With five sentences the last is
    // 4: index 3 moves on to 4, and index 4 just clears the panel.
    const auto last = static_cast<std::int64_t>(sentences1.size()) - 1;
    if (index < last) {
        ++index;
        if (auto* t = ref(dailog, kMe, "dailog")) t->text.clear();
        start_sequence("Type", Type());
    } else {
        if (auto* t = ref(dailog, kMe, "dailog")) t->text.clear();
    }
    ++i;
}

void dailogs::offPanal() {
    MyGameManager* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins");
    platform::GameObject* camera = setup ? entry(setup->robot, 1, kMe, "robot") : nullptr;
    switch (stored_mode()) {
        case 1:
        case 3:
            // The hand-over happens on the first close only; later messages reuse the panel, and
            // closing them must not restart the countdown or show a tutorial again.
            if (gameStartCount == 0) {
                gameStartCount = 1;
                show(ref(UI, kMe, "UI"));
                // Despite its name, true lets the countdown run and false holds it.
                TIMER::ispause = true;
                hide(ref(chatting, kMe, "chatting"));
                show(camera);
                // Without a manager the level becomes -1, which matches neither tutorial check.
                const int level = setup ? setup->currentLevel : -1;
                if (level == 0) show(entry(setup->tutorials, 0, kMe, "tutorials"));
                if (level == 3) show(entry(setup->tutorials, 1, kMe, "tutorials"));
            } else {
                hide(ref(chatting, kMe, "chatting"));
            }
            break;
        case 2: {
            engine().log().info("chala");
            TIMER::ispause = true;
            show(camera);
            hide(ref(chatting, kMe, "chatting"));
            GAME_MANAGER* outcome = ref(GAME_MANAGER::instance, kMe, "GAME_MANAGER::instance");
            if (platform::Text* count = outcome ? ref(outcome->NoGo, kMe, "NoGo") : nullptr)
                count->set_enabled(true);
            // The HUD is not shown here: TextCall brings it up when the count is over.
            start_sequence("TextCall", TextCall());
            break;
        }
        default:
            break;
    }
}

void dailogs::OffTutorial() {
    if (MyGameManager* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins"))
        hide(entry(setup->tutorials, setup->currentLevel, kMe, "tutorials"));
}

// Follows on from offPanal, which has just enabled the count text. The text changes to "2" after 1
// second, "3" after 2 and "Go" after 3; after 4 it is switched off, SplinSetting is called and the
// HUD appears.
platform::Sequence dailogs::TextCall() {
    // Finds the text afresh at each step, since the manager or its text may disappear during a
    // wait; the count then goes on without it.
    auto count = [] {
        GAME_MANAGER* outcome = GAME_MANAGER::instance.get();
        return outcome ? outcome->NoGo.get() : nullptr;
    };
    static const std::string kSteps[] = {"2", "3", "Go"};
    for (const std::string& step : kSteps) {
        co_await platform::wait_seconds(1.0);
        if (auto* t = count()) t->text = step;
    }
    co_await platform::wait_seconds(1.0);
    if (auto* t = count()) t->set_enabled(false);
    if (auto* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins")) setup->SplinSetting();
    show(ref(UI, kMe, "UI"));
}

}  // namespace rr
