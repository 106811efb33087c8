/*
 * Draws a frame into an offscreen target and copies the pixels into a picture, either with a
 * renderer the caller supplies or with one kept here on a headless context. The headless path
 * opens its context and renderer once, then goes through the same drawing function.
 */
#include "render/pictures.hpp"

#include <fmt/format.h>

namespace rr::render {

// The largest picture side we draw; beyond it drivers refuse or run out of memory.
constexpr int kMaxPictureSide = 8192;

bool draw_picture(GlRenderer& renderer, OffscreenTarget& target, const Frame& frame, int width,
                  int height, Picture& out, std::string& error) {
    // Checked before any GL call: 8192 a side passes, 8193 does not. On either failure `out` is
    // left untouched.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        error = fmt::format("a picture of {}x{} pixels cannot be drawn (1 to {} a side)", width,
                            height, kMaxPictureSide);
        return false;
    }
    if (!target.bind(width, height)) {
        error = fmt::format("the driver refused a {}x{} framebuffer", width, height);
        return false;
    }
    renderer.draw(frame, width, height);
    out.width = width;
    out.height = height;
    out.rgba = target.read_rgba();
    return true;
}

bool HeadlessPictures::open(std::string& error) {
    if (renderer_) return context_->make_current();
    // A recorded failure is handed back as it is, without another attempt at a context.
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    context_ = HeadlessContext::create(failure_);
    if (context_) {
        auto renderer = std::make_unique<GlRenderer>();
        // The renderer stays local until its init succeeds, so a set `renderer_` means that
        // context and target are ready too.
        if (renderer->init(failure_)) {
            renderer_ = std::move(renderer);
            target_ = std::make_unique<OffscreenTarget>();
            return true;
        }
        renderer.reset();  // its GL objects go while the context is current
        context_.reset();
    }
    error = failure_;
    return false;
}

bool HeadlessPictures::take(const Frame& frame, int width, int height, Picture& out,
                            std::string& error) {
    if (!open(error)) return false;
    return draw_picture(*renderer_, *target_, frame, width, height, out, error);
}

std::string HeadlessPictures::renderer_name() const {
    return context_ ? context_->renderer_name() : std::string();
}

}  // namespace rr::render
