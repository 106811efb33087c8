/*
 * Moves transforms by hand, one frame at a time, and counts how often the sound components start
 * their sources. Each test wires a component to its sounds inside scene_with and lets a frame pass
 * before the first move. After that every pose change needs a frame of its own, since the sounds
 * follow the change in pose between frames.
 */
#include "kit/robot_controller.hpp"
#include "kit/sound_cues.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

namespace rr::platform {
namespace {

TEST(SoundCues, TheWheelTicksAtEverySectorAndRingsItsPrizeAtRest) {
    testing::TestEngine t;
    SectorTicker* ticker = nullptr;
    GameObject* face = nullptr;
    t.scene_with([&](Scene& s) {
        face = &s.create("Circle");
        ticker = &face->add_component<SectorTicker>();
        ticker->tick = &add_sound(face->add_child("tick"), "wheel-tick");
        ticker->prize = &add_sound(face->add_child("prize"), "wheel-prize");
    });
    // This frame passes with the face still at 0 degrees, so the turn to -8 enters [-30, 0) and
    // gives the first tick.
    t.frame();
    // Five frames of 7 degrees each from -1: -8, -15, ..., -36 cross -30 once.
    for (int i = 1; i <= 5; ++i) {
        face->transform().set_local_euler_angles({0, 0, -1.0f - 7.0f * i});
        t.frame();
    }
    EXPECT_EQ(ticker->tick->play_count(), 2) << "into [-30, 0) at once, then [-60, -30)";
    EXPECT_EQ(ticker->prize->play_count(), 0) << "still turning";
    t.frames(3);
    EXPECT_EQ(ticker->prize->play_count(), 1) << "once, when it came to rest";
    EXPECT_EQ(ticker->tick->play_count(), 2);
}

TEST(SoundCues, TheRobotStepsAsItWalksAndFiresItsJetsInFlight) {
    testing::TestEngine t;
    GameObject* body = nullptr;
    GameObject* view = nullptr;
    RobotSounds* sounds = nullptr;
    t.scene_with([&](Scene& s) {
        body = &s.create("Robot");
        auto& robot = body->add_component<RobotController>();
        view = &s.create("RobotCamera");
        sounds = &body->add_component<RobotSounds>();
        sounds->robot = &robot;
        sounds->playing = view;
        sounds->steps = &add_sound(body->add_child("footsteps"), "footstep");
        sounds->jets = &add_sound(body->add_child("jets"), "jet", true);
    });
    t.frame();
    // 0.5 m a frame for 10 frames: 5 m walked, a step every 1.6 m.
    for (int i = 1; i <= 10; ++i) {
        body->transform().set_position({0.5f * i, 0, 0});
        t.frame();
    }
    // 5 m / 1.6 m = 3.125, so three whole steps; the 0.2 m left over makes no sound.
    EXPECT_EQ(sounds->steps->play_count(), 3);
    // A jump across the map is no walk; out of the player's hands it makes no steps.
    body->transform().set_position({100, 0, 0});
    t.frame();
    // With the view inactive the next 5 m, again worth three steps, must leave the count at 3.
    view->set_active(false);
    for (int i = 1; i <= 10; ++i) {
        body->transform().set_position({100 + 0.5f * i, 0, 0});
        t.frame();
    }
    EXPECT_EQ(sounds->steps->play_count(), 3);
    view->set_active(true);
    body->get_component<RobotController>()->take_off();
    t.frame();
    EXPECT_TRUE(sounds->jets->is_playing());
    body->get_component<RobotController>()->land();
    // Sixty frames leave the jets time to die away, so stopping at the very moment of landing is
    // not required.
    t.frames(60);
    EXPECT_FALSE(sounds->jets->is_playing());
}

}  // namespace
}  // namespace rr::platform
