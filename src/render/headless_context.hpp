#pragma once
// An OpenGL 3.3 core context without a display or window: EGL on Mesa's surfaceless
// platform, drawn into offscreen framebuffers. Scripts take pictures through it on
// machines with no display at all (CI, a terminal over ssh).

#include <memory>
#include <string>

namespace rr::render {

class HeadlessContext {
  public:
    // Null, with the reason in `error`, when EGL or the driver cannot give one.
    static std::unique_ptr<HeadlessContext> create(std::string& error);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Makes the context current on the calling thread.
    bool make_current();
    // The driver's name (e.g. "llvmpipe ...").
    std::string renderer_name() const;

  private:
    HeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace rr::render
