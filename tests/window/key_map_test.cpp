/*
 * Checks how held keys become named axis values, and that the window's key table agrees with the
 * names the app knows. The axis tests press and release scancodes on a KeyboardAxes and read the
 * outcome through one helper, so no window or event loop is needed. The table tests look keys up
 * directly or walk all the bindings, comparing labels with the app's help list and axis names with
 * those it accepts. Each test starts from a fresh KeyboardAxes, so no held key carries over.
 */
#include "window/key_map.hpp"

#include "app/axes.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace rr::window;

// The map holds views of the names, not copies, so the names must outlive the list that axes()
// returns. Comparing maps also makes the order of the axes irrelevant.
std::map<std::string_view, float> values(const KeyboardAxes& k) {
    std::map<std::string_view, float> out;
    for (const AxisValue& a : k.axes()) out[a.name] = a.value;
    return out;
}

TEST(KeyMap, HeldKeysMakeTheAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        std::map<std::string_view, float> want;  // axes not listed read 0
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{SDL_SCANCODE_W}, {{"Vertical", 1}}},
        {{SDL_SCANCODE_UP}, {{"Vertical", 1}}},
        {{SDL_SCANCODE_S}, {{"Vertical", -1}}},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, {{"Vertical", -1}, {"Horizontal", -1}}},
        {{SDL_SCANCODE_D}, {{"Horizontal", 1}}},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_A}, {}},  // opposite keys cancel
        {{SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT}, {{"Vertical", 1}, {"Sprint", 1}}},
        {{SDL_SCANCODE_RSHIFT}, {{"Sprint", 1}}},
        {{SDL_SCANCODE_SPACE}, {{"Jump", 1}}},
        {{SDL_SCANCODE_F}, {{"Fly", 1}}},
        {{SDL_SCANCODE_E}, {{"Lift", 1}}},
        {{SDL_SCANCODE_Q}, {{"Lift", -1}}},
        {{SDL_SCANCODE_E, SDL_SCANCODE_Q}, {}},
        {{SDL_SCANCODE_GRAVE, SDL_SCANCODE_F1, SDL_SCANCODE_Z}, {}},  // the console key and others
    };
    for (const Case& c : cases) {
        KeyboardAxes k;
        for (SDL_Scancode key : c.held) k.press(key);
        // All six axes start at 0 and the case then overrides its own: S alone expects Vertical -1
        // and five zeros. Whole maps are compared, so a missing or an extra axis fails too.
        std::map<std::string_view, float> want = {
            {"Horizontal", 0}, {"Vertical", 0}, {"Sprint", 0},
            {"Jump", 0},       {"Fly", 0},      {"Lift", 0}};
        for (auto& [name, v] : c.want) want[name] = v;
        SCOPED_TRACE(testing::Message()
                     << c.held.size() << " keys, first " << (c.held.empty() ? 0 : c.held[0]));
        EXPECT_EQ(values(k), want);
    }
}

// Keys are tracked one by one, not as a single state per axis: with W and UP down, letting go of W
// leaves Vertical at 1. The returned bool tells whether the call changed a key that drives an
// axis.
TEST(KeyMap, TwoKeysForOneDirectionHoldItUntilBothAreUp) {
    KeyboardAxes k;
    EXPECT_TRUE(k.press(SDL_SCANCODE_W));
    EXPECT_FALSE(k.press(SDL_SCANCODE_W));  // the key repeating
    EXPECT_TRUE(k.press(SDL_SCANCODE_UP));
    EXPECT_TRUE(k.release(SDL_SCANCODE_W));
    EXPECT_EQ(values(k)["Vertical"], 1);
    EXPECT_TRUE(k.release(SDL_SCANCODE_UP));
    EXPECT_EQ(values(k)["Vertical"], 0);
    EXPECT_FALSE(k.release(SDL_SCANCODE_UP));  // up without a down (focus came back)
    // F1 has a binding, but to the console and not to an axis, so pressing it reports no change.
    EXPECT_FALSE(k.press(SDL_SCANCODE_F1));
    k.press(SDL_SCANCODE_A);
    k.release_all();
    EXPECT_EQ(values(k)["Horizontal"], 0);
    EXPECT_TRUE(k.press(SDL_SCANCODE_A));  // down again after letting all go
}

TEST(KeyMap, TheConsoleKeysOpenTheConsole) {
    for (SDL_Scancode key : {SDL_SCANCODE_GRAVE, SDL_SCANCODE_F1}) {
        const KeyBinding* b = binding_of(key);
        // A key without a binding gives a null pointer, so this must stop the test before the
        // pointer is used.
        ASSERT_TRUE(b);
        EXPECT_EQ(b->action, KeyAction::Console);
    }
    EXPECT_EQ(binding_of(SDL_SCANCODE_Z), nullptr);
}

// `help` names every key of the window, and every axis the keys hold is one `axis` takes.
TEST(KeyMap, HelpListsEveryKeyAndTheKeysHoldOnlyKnownAxes) {
    for (const KeyBinding& b : key_bindings()) {
        SCOPED_TRACE(b.label);
        const auto& listed = rr::app::window_keys();
        // The label has to match one of the key names in some help entry exactly, so renaming a
        // key in one list alone fails here.
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const rr::app::KeyInfo& k) {
            return std::find(k.keys.begin(), k.keys.end(), b.label) != k.keys.end();
        }));
    }
    // An object with no keys held still lists its axes, at 0, so every name is checked without
    // pressing anything.
    for (const AxisValue& a : KeyboardAxes().axes()) {
        EXPECT_TRUE(rr::app::is_known_axis(a.name)) << a.name;
    }
}

}  // namespace
