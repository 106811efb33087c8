#pragma once
// Two tiny scenes for the runner's tests, and a host on a fresh data folder.

#include "app/host.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>

namespace rr::app::testing {

// "Menu" (index 0): a canvas of buttons, texts, an image, a slider and a hidden curtain
// over the whole screen; look-alike names
// for path resolution; a message receiver; a banner shown 0.5 s after start.
// "Level" (index 1): a robot, a finish trigger that logs who reached it, and a marker
// on the trigger.
// "Field" (index 2): the robot at the origin, the car 50 m north-east of it facing east
// with its boarding trigger, "Cube1" 80 m south, a hidden "Cube3", a coin, a far
// "finish", an opponent "car", a marked hospital, a tower 20 m up, and a minimap that
// follows nothing until a test sets it.
platform::BuildList test_build_list();

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A started host; the options' data folder is this test's own.
    Host& start(platform::BuildList list = test_build_list(), HostOptions options = {});
    Host& host() { return host_ ? *host_ : start(); }
    int play(std::string_view script) { return host().run_script(script, "t.play"); }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
    std::unique_ptr<Host> host_;
};

}  // namespace rr::app::testing
