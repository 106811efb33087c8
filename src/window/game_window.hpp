#pragma once
// The SDL2 window with its OpenGL 3.3 core context, on the main thread: it shows the
// newest frame the game published at the display's rate, turns the player's keys into
// input events for the game thread and draws the pictures asked of it.

#include "render/gl_renderer.hpp"
#include "render/offscreen.hpp"
#include "window/key_map.hpp"
#include "window/window_link.hpp"

#include <SDL.h>

#include <memory>
#include <string>

namespace rr::window {

class GameWindow {
  public:
    explicit GameWindow(WindowLink& link) : link_(link) {}
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window at `width` x `height`; false, with the reason, when there is no
    // display or no OpenGL 3.3.
    bool open(int width, int height, std::string& error);
    // Runs until the player closes the window or the game thread is over.
    void run();
    // Takes the window off the screen; the destructor does it too.
    void close();

  private:
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    // A long text on screen moves by `lines` (the "Scroll" axis).
    void scroll(float lines);
    void pointer(InputEvent::Kind kind, int x, int y);
    void serve_pictures();
    void present();

    WindowLink& link_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<render::GlRenderer> renderer_;
    render::OffscreenTarget pictures_;
    KeyboardAxes keys_;
    bool quit_ = false;
    int refresh_rate_ = 60;
};

}  // namespace rr::window
