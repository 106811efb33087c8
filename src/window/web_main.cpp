// robot-rescue in the browser: the page's canvas is the window (WebGL 2), the frames run
// on the browser's animation frames, the mouse, touch and keys come through SDL2 as in
// the window, and the sound through SDL2's audio. The page (web/page.js) mounts the data
// folder on IndexedDB before this starts, fetches the script `?script=NAME` names, and
// stores the data folder again soon after each write.
//
//   robot-rescue [--script FILE] [--remote-config LINK]   (the page passes the arguments)

#include "app/host.hpp"
#include "app/test_runner.hpp"
#include "audio/sound_system.hpp"
#include "engine/engine.hpp"
#include "render/frame.hpp"
#include "render/gl_renderer.hpp"
#include "render/screen_scale.hpp"
#include "scenes/build_list.hpp"
#include "window/audio_device.hpp"
#include "window/key_map.hpp"
#include "window/pointer.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace rr;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void note(const std::string& text) {
    std::cerr << "robot-rescue: " << text << std::endl;
}

// The canvas and what draws on it.
struct Canvas {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<render::GlRenderer> renderer;
    render::Frame frame;

    bool open(std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no canvas: ") + SDL_GetError();
            return false;
        }
        // OpenGL ES 3.0 is WebGL 2 here.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("Robot Rescue", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window) {
            error = std::string("no canvas: ") + SDL_GetError();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no WebGL 2 in this browser: ") + SDL_GetError();
            return false;
        }
        auto r = std::make_unique<render::GlRenderer>();
        if (!r->init(error)) return false;
        renderer = std::move(r);
        return true;
    }

    void draw(const platform::Engine& engine) {
        render::capture_frame(engine, frame);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer->draw(frame, w, h);
    }
};

// The page's closing line: into the title and the element `result`, once the data
// folder is stored, so a reload after it finds what the script saved.
EM_JS(void, rr_show_result, (const char* line), {
    const text = UTF8ToString(line);
    Module.rrStoreNow(function() {
        document.title = text;
        const el = document.getElementById("result");
        if (el) el.textContent = text;
    });
});

EM_JS(void, rr_game_ended, (), {
    if (Module.rrGameEnded) Module.rrGameEnded();
});

EM_JS(void, rr_first_frame, (), {
    if (Module.rrFirstFrame) Module.rrFirstFrame();
});

// Live play on the browser's animation frames.
struct LivePlay {
    std::unique_ptr<app::Host> host;
    Canvas canvas;
    window::AudioDevice speakers;
    window::KeyboardAxes keys;
    window::PointerInput pointer;
    std::chrono::steady_clock::time_point last{};
    double owed = 0;  // real time not yet played, in seconds
    bool drawn = false;

    void handle(const SDL_Event& e) {
        platform::Engine& engine = host->engine();
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const window::KeyBinding* b = window::binding_of(e.key.keysym.scancode);
                // The console key shows the page's console panel (the page's own listener).
                if (!b || b->action == window::KeyAction::Console) return;
                const bool changed =
                    down ? keys.press(e.key.keysym.scancode) : keys.release(e.key.keysym.scancode);
                if (changed)
                    for (const window::AxisValue& a : keys.axes())
                        engine.input().set_axis(a.name, a.value);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer.press(engine, to_reference(e.button.x, e.button.y));
                else
                    pointer.release(engine);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK)
                    pointer.move(engine, to_reference(e.motion.x, e.motion.y));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys let go elsewhere never come back up here.
                    keys.release_all();
                    for (const window::AxisValue& a : keys.axes())
                        engine.input().set_axis(a.name, a.value);
                    pointer.release(engine);
                }
                break;
            default:
                break;
        }
    }

    glm::vec2 to_reference(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(canvas.window, &w, &h);
        const render::ScreenScale scale(static_cast<float>(w), static_cast<float>(h));
        return scale.to_reference({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    }

    void tick() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        const auto now = std::chrono::steady_clock::now();
        owed += std::chrono::duration<double>(now - last).count();
        last = now;
        // The game keeps to real time when drawing is slower than its frames (they cost
        // little; the picture is what takes the time), up to a quarter of a second: a tab
        // in the background gets no animation frames, and coming back the game goes on
        // from where it was instead of racing through the time it missed.
        const double step = host->frame_seconds();
        owed = std::min(owed, 0.25);
        while (owed >= step) {
            owed -= step;
            host->frame();
        }
        canvas.draw(host->engine());
        if (!drawn) {
            drawn = true;
            rr_first_frame();
        }
        if (host->engine().app().quit_requested()) {
            note("the game quit");
            emscripten_cancel_main_loop();
            rr_game_ended();
        }
    }
};

LivePlay* live = nullptr;

// The page's `?remote-config=LINK`: the parameter document from there instead of the
// build's.
std::string remote_config_link;

app::HostOptions page_options() {
    app::HostOptions options;
    options.remote_config = remote_config_link;
    options.data_dir = "/data";  // on IndexedDB: see web/page.js
    options.assets = "/assets";
    options.open_links = true;  // into a new tab
    options.window = true;      // the game's sound, through SDL2
    options.width = kWidth;
    options.height = kHeight;
    return options;
}

void attach_sound(app::Host& host, window::AudioDevice& speakers) {
    audio::SoundSystem* sound = host.sound();
    if (!sound) return;
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && speakers.open(error))
        sound->attach(speakers.ring());
    else
        note((error.empty() ? std::string(SDL_GetError()) : error) +
             "; the game plays without sound");
}

// `?script=NAME`: the script plays as fast as the game steps, on the page's data folder,
// and the runner's closing line goes into the page. It plays in slices of some 30 ms of
// real time, one an animation frame, so the canvas shows where it has got to.
struct ScriptPlay {
    Canvas canvas;
    std::ostringstream out;
    std::string closing;  // the runner's last line
    std::unique_ptr<app::ScriptRuns> runs;

    void start(const std::string& path) {
        app::HostOptions options = page_options();
        options.window = false;  // a script plays silent, as fast as it runs
        options.scripts = {path};
        runs = std::make_unique<app::ScriptRuns>(options, scenes::game_build_list(), out,
                                                 std::cerr);
        // The screen it ended on, before its host closes.
        runs->on_script_end([this](app::Host& host) { draw(host); });
    }

    void draw(const app::Host& host) {
        if (canvas.renderer) canvas.draw(host.engine());
    }

    // What the runner printed so far, on to the page's log.
    void pass_on_output() {
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" passed, ") != std::string::npos) closing = line;
            std::cout << line << '\n';
        }
        std::cout << std::flush;
        out.str({});
    }

    // The time between two slices (drawing, the page's own work, the wait for the
    // animation frame), last time.
    std::chrono::steady_clock::duration between{};
    std::chrono::steady_clock::time_point left{};

    void tick() {
        using namespace std::chrono_literals;
        const auto now = std::chrono::steady_clock::now();
        if (left != std::chrono::steady_clock::time_point{}) between = now - left;
        // Some 30 ms a slice, longer when the browser takes long to draw (software drawing
        // in a headless browser), so the script spends most of its time playing.
        const auto until = now + std::clamp<std::chrono::steady_clock::duration>(4 * between,
                                                                                30ms, 250ms);
        const std::optional<int> code =
            runs->resume([until] { return std::chrono::steady_clock::now() < until; });
        if (!code) {
            left = std::chrono::steady_clock::now();
            if (const app::Host* host = runs->host()) draw(*host);
            pass_on_output();
            return;
        }
        emscripten_cancel_main_loop();
        pass_on_output();
        rr_show_result(closing.c_str());
    }
};

ScriptPlay* script_play = nullptr;

}  // namespace

// A line typed into the page's console panel: run as a script line on the game that
// plays, with its answer in the panel.
extern "C" EMSCRIPTEN_KEEPALIVE void rr_web_console_line(const char* line) {
    if (!live || !live->host) {
        std::cout << "the console needs the game to be playing" << std::endl;
        return;
    }
    live->host->run_script(line, "console");
    std::cout << std::flush;
}

int main(int argc, char** argv) {
    std::string script;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script") script = argv[i + 1];
        if (arg == "--remote-config") remote_config_link = argv[i + 1];
    }

    if (!script.empty()) {
        script_play = new ScriptPlay;  // lives as long as the page
        std::string error;
        if (!script_play->canvas.open(error)) note(error);
        script_play->start(script);
        emscripten_set_main_loop_arg([](void*) { script_play->tick(); }, nullptr, 0, 0);
        return 0;
    }

    live = new LivePlay;  // lives as long as the page
    std::string error;
    if (!live->canvas.open(error)) {
        note(error);
        return 2;
    }
    app::HostOptions options = page_options();
    options.seed = std::random_device{}();
    live->host =
        std::make_unique<app::Host>(options, scenes::game_build_list(), std::cout, std::cerr);
    if (!live->host->start()) return 2;
    live->host->set_lockstep(false);
    attach_sound(*live->host, live->speakers);
    live->last = std::chrono::steady_clock::now();
    emscripten_set_main_loop_arg([](void*) { live->tick(); }, nullptr, 0, 0);
    return 0;
}
