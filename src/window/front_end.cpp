/*
 * Sets up and runs a game session in the window. run_in_window opens the window, publishes a first
 * frame, connects console, sound and screenshots, then gives both sides to run_beside_window: the
 * calling thread draws while the game thread runs play_live or a script. Frames leave the game
 * through the link's mailbox, and the player's input comes back as queued events that play_live
 * drains before each frame. The console runs on the game thread too, which is why an open prompt
 * stops the frames.
 */
#include "window/front_end.hpp"

#include "app/host.hpp"
#include "engine/engine.hpp"
#include "audio/sound_system.hpp"
#include "window/audio_device.hpp"
#include "window/game_thread.hpp"
#include "window/game_window.hpp"
#include "window/headless_capture.hpp"
#include "window/pointer.hpp"
#include "window/window_capture.hpp"

#include <chrono>
#include <iostream>
#include <thread>

namespace rr::window {

namespace {

void note(const std::string& text) {
    std::cerr << "robot-rescue: " << text << std::endl;
}

// The console while the player is in the window: the game stands still, as it does at
// any console prompt, until `quit` or the console key in the window.
void console_session(app::Host& host, WindowLink& link) {
    // The window posts no axis changes while the console is open, so a key let go during the
    // session would otherwise leave its axis set.
    for (const AxisValue& a : KeyboardAxes().axes()) host.engine().input().set_axis(a.name, 0.0f);
    if (link.console->input_ended()) {
        note("the terminal has no more input: the console cannot open");
        return;
    }
    // While this is set, the window drops pointer and scroll input, and its console key closes the
    // console instead of asking for it.
    link.console_open = true;
    link.console->open();
    note(
        "the game stands still while the console is open; quit (or ` in the window) goes back "
        "to the window");
    // Blocks the game thread until the console quits or its stream ends, which close() from the
    // window's thread also brings about.
    host.run_console(link.console->stream());
    link.console->close();
    link.console_open = false;
}

// Real-time play: the frames at the host's rate, the player's input between them.
int play_live(app::Host& host, WindowLink& link) {
    using clock = std::chrono::steady_clock;
    platform::Engine& engine = host.engine();
    const auto step = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(host.frame_seconds()));
    note("playing in the window: ` (or F1) there opens the console here");
    host.set_lockstep(false);
    PointerInput mouse;
    auto next = clock::now();
    while (!link.closed() && !engine.app().quit_requested()) {
        for (const std::string& line : link.console->take_stray_lines())
            note("the console is closed, \"" + line + "\" was not run: press ` in the window");
        for (const InputEvent& e : link.drain_input()) {
            switch (e.kind) {
                case InputEvent::Kind::OpenConsole:
                    // A button let go during the session is never posted, so the press has to end
                    // here.
                    mouse.release(engine);
                    console_session(host, link);
                    // Time spent at the prompt must not be owed as frames.
                    next = clock::now();
                    break;
                case InputEvent::Kind::Axes:
                    for (const AxisValue& a : e.axes) engine.input().set_axis(a.name, a.value);
                    break;
                case InputEvent::Kind::PointerDown:
                    mouse.press(engine, e.point);
                    break;
                case InputEvent::Kind::PointerMove:
                    mouse.move(engine, e.point);
                    break;
                case InputEvent::Kind::PointerUp:
                    mouse.release(engine);
                    break;
            }
        }
        std::this_thread::sleep_until(next);
        next += step;
        // A short delay is caught up: with a 20 ms step, a frame 100 ms late leaves next 80 ms
        // behind, and the following frames run without sleeping until it is level. Past 250 ms the
        // debt is dropped, so a long stall causes no burst of frames.
        if (clock::now() - next > std::chrono::milliseconds(250)) next = clock::now();
        host.frame();
    }
    if (engine.app().quit_requested()) note("the game quit");
    return 0;
}

int run_in_window(app::Host& host, std::istream& in) {
    const app::HostOptions& options = host.options();
    auto link = std::make_shared<WindowLink>();
    // Keeps a reference to the link, so it is declared after it and destroyed first.
    GameWindow window(*link);
    std::string error;
    if (!window.open(options.width, options.height, error)) {
        note(error + "; without --window the game runs on its console");
        return 2;
    }
    platform::Engine& engine = host.engine();
    // Gives the window a picture to draw at once. The game thread has not started yet, so filling
    // the back buffer from this thread is no conflict.
    render::capture_frame(engine, link->frames.back());
    link->frames.publish();
    // Every frame, once it is over: the window draws the newest.
    engine.add_poller([weak = std::weak_ptr<WindowLink>(link), &engine] {
        auto l = weak.lock();
        if (!l || l->closed()) return;
        render::capture_frame(engine, l->frames.back());
        l->frames.publish();
    });
    // Only a run without a script starts the terminal reader; with one, link->console stays null,
    // and code sharing the link has to test for that.
    if (options.script.empty())
        link->console = std::make_shared<ConsoleLines>(in);
    else
        link->takes_input = false;  // a script plays alone: the player's input is dropped

    // The player hears the game; a machine without sound plays it silent.
    AudioDevice speakers;
    if (audio::SoundSystem* sound = host.sound()) {
        if (speakers.open(error))
            sound->attach(speakers.ring());
        else
            note(error + "; the game plays without sound");
    }

    WindowCapture capture(*link, options.width, options.height);
    host.set_screen_capture(&capture);
    // Stays 2, the code of a window that failed to open, when an exception ends the session.
    int code = 2;
    try {
        code = run_beside_window(
            host, *link,
            [&] {
                window.run();
                window.close();  // gone at once, while the game thread comes to its end
            },
            [&] {
                return options.script.empty() ? play_live(host, *link)
                                              : host.run_script_file(options.script);
            });
    } catch (const std::exception& e) {
        note(std::string("the window stopped the game: ") + e.what());
    }
    // The game thread has been joined by now, and the ring belongs to speakers, which is destroyed
    // on return.
    if (audio::SoundSystem* sound = host.sound()) sound->detach(speakers.ring());
    // capture is a local, so the host must not keep its address.
    host.set_screen_capture(nullptr);
    return code;
}

// The window and the offscreen pictures, as the program's front end.
class WindowFrontEnd : public app::FrontEnd {
  public:
    int play_in_window(app::Host& host, std::istream& in) override {
        return run_in_window(host, in);
    }
    std::unique_ptr<app::ScreenCapture> offscreen_capture(int width, int height) override {
        return std::make_unique<HeadlessCapture>(width, height);
    }
};

}  // namespace

int run_front_end(app::Host& host, std::istream& in) {
    app::FrontEndSource linked = app::FrontEndSource::linked(rr_window_front_end);
    return app::run_with_front_end(host, in, linked);
}

}  // namespace rr::window

extern "C" rr::app::FrontEnd& rr_window_front_end() {
    // Built on the first call and kept until the program ends; callers get a reference and own
    // nothing.
    static rr::window::WindowFrontEnd front_end;
    return front_end;
}
