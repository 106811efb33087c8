#include "render/backdrop.hpp"

#include "render/meshes.hpp"

#include <algorithm>

namespace rr::render {

namespace {

// Whether any of these shapes changes with the game's time (a zone's rings, a beacon's
// pulse): only then does a later time draw them differently.
bool moves_with_time(const std::vector<WorldItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const WorldItem& item) {
        const Surface s = mesh_shapes()[static_cast<std::size_t>(item.mesh)].surface;
        return s == Surface::Pad || s == Surface::Beacon;
    });
}

}  // namespace

Backdrop::Use Backdrop::look(const Frame& frame, std::size_t layer, int width, int height) {
    if (known_ && same(frame, layer, width, height)) {
        if (filled_) return Use::Copy;
        filled_ = true;
        return Use::Fill;
    }
    keep(frame, layer, width, height);
    return Use::Draw;
}

void Backdrop::forget() {
    known_ = filled_ = false;
    target_.release();
    // The pictures the kept frame holds are let go.
    kept_.world.clear();
    kept_.model_items.clear();
    kept_.ui.clear();
}

bool Backdrop::same(const Frame& frame, std::size_t layer, int width, int height) const {
    if (layer != layer_ || width != width_ || height != height_ || layer >= frame.ui.size())
        return false;
    if (!(frame.camera == kept_.camera) || frame.world != kept_.world ||
        frame.model_items != kept_.model_items || frame.minimap_shown != kept_.minimap_shown ||
        frame.minimap != kept_.minimap || frame.wheel != kept_.wheel)
        return false;
    if (frame.time != kept_.time &&
        (moves_with_time(frame.world) || moves_with_time(frame.model_items)))
        return false;
    return std::equal(frame.ui.begin(), frame.ui.begin() + static_cast<std::ptrdiff_t>(layer) + 1,
                      kept_.ui.begin(), kept_.ui.end());
}

void Backdrop::keep(const Frame& frame, std::size_t layer, int width, int height) {
    known_ = layer < frame.ui.size();
    filled_ = false;
    layer_ = layer;
    width_ = width;
    height_ = height;
    if (!known_) return;
    // Assigned over the storage of the frames kept before, so that it costs no allocation
    // once the sizes have been met.
    kept_.camera = frame.camera;
    kept_.time = frame.time;
    kept_.world = frame.world;
    kept_.model_items = frame.model_items;
    kept_.minimap_shown = frame.minimap_shown;
    kept_.minimap = frame.minimap;
    kept_.wheel = frame.wheel;
    kept_.ui.assign(frame.ui.begin(), frame.ui.begin() + static_cast<std::ptrdiff_t>(layer) + 1);
}

}  // namespace rr::render
