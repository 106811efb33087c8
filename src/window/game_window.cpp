#include "window/game_window.hpp"

#include "engine/ui/ui.hpp"
#include "render/pictures.hpp"
#include "render/screen_scale.hpp"

#include <chrono>
#include <thread>

// Under LeakSanitizer: SDL's start-up leaves the session bus library's own buffer behind,
// which is no leak of ours. Nothing else is suppressed. LeakSanitizer reads this as the
// program starts, before the window's module is loaded: robot-rescue has its own copy, and
// this one serves the programs that link the window in.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace rr::window {

GameWindow::~GameWindow() {
    close();
}

void GameWindow::close() {
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // No SDL_Quit: it closes the display and unloads the GL driver, whose start-up
    // allocations would then read as leaks of ours. The process ends soon after.
}

bool GameWindow::open(int width, int height, std::string& error) {
    // Ctrl+C in the terminal stops the program as it always does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("Robot Rescue", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        refresh_rate_ = mode.refresh_rate;
    auto renderer = std::make_unique<render::GlRenderer>();
    if (!renderer->init(error)) return false;
    renderer_ = std::move(renderer);
    return true;
}

void GameWindow::run() {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / refresh_rate_));
    auto next = clock::now();
    while (!quit_ && !link_.game_over) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        serve_pictures();
        present();
        // The swap waits for the display where it can; where it cannot (a virtual
        // display), this keeps to its rate.
        next += period;
        const auto now = clock::now();
        if (next < now)
            next = now;
        else
            std::this_thread::sleep_until(next);
    }
    link_.close_window();
}

void GameWindow::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (link_.console) link_.console->close();
            break;
        case SDL_KEYDOWN:
            key(e.key, true);
            break;
        case SDL_KEYUP:
            key(e.key, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                      : InputEvent::Kind::PointerUp,
                        e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL:
            // Three lines a notch; turned away from the player, back towards the start.
            scroll(static_cast<float>(-e.wheel.y * 3 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                pointer(InputEvent::Kind::PointerMove, e.motion.x, e.motion.y);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go elsewhere never come back up here.
                keys_.release_all();
                if (!link_.console_open) link_.post({InputEvent::Kind::Axes, keys_.axes()});
            }
            break;
        default:
            break;
    }
}

void GameWindow::pointer(InputEvent::Kind kind, int x, int y) {
    if (link_.console_open) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const render::ScreenScale scale(static_cast<float>(w), static_cast<float>(h));
    InputEvent e;
    e.kind = kind;
    e.point = scale.to_reference({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    link_.post(e);
}

void GameWindow::scroll(float lines) {
    if (link_.console_open) return;
    InputEvent e;
    e.axes[0] = {platform::ScrollText::kAxis, lines};
    for (std::size_t i = 1; i < e.axes.size(); ++i) e.axes[i] = e.axes[0];
    link_.post(e);
}

void GameWindow::key(const SDL_KeyboardEvent& e, bool down) {
    // The page keys move a long text on by a page (more than any text shows), or to an end.
    if (down) switch (e.keysym.scancode) {
            case SDL_SCANCODE_PAGEDOWN: return scroll(8);
            case SDL_SCANCODE_PAGEUP: return scroll(-8);
            case SDL_SCANCODE_END: return scroll(100000);
            case SDL_SCANCODE_HOME: return scroll(-100000);
            default: break;
        }
    const KeyBinding* b = binding_of(e.keysym.scancode);
    if (!b) return;
    if (b->action == KeyAction::Console) {
        if (!down || e.repeat) return;
        if (!link_.console_open)
            link_.post({InputEvent::Kind::OpenConsole, {}});
        else if (link_.console)
            link_.console->close();
        return;
    }
    const bool changed = down ? keys_.press(e.keysym.scancode) : keys_.release(e.keysym.scancode);
    if (changed && !link_.console_open) link_.post({InputEvent::Kind::Axes, keys_.axes()});
}

void GameWindow::serve_pictures() {
    for (auto& request : link_.drain_pictures()) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        render::Picture picture;
        std::string error;
        if (!render::draw_picture(*renderer_, pictures_, request->frame, w, h, picture, error))
            picture = {};
        request->result.set_value({std::move(picture), error});
    }
}

void GameWindow::present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(link_.frames.take(), w, h);
    SDL_GL_SwapWindow(window_);
}

}  // namespace rr::window
