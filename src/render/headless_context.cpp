/*
 * Opens Mesa's surfaceless EGL display, makes an OpenGL 3.3 core context on it and binds that
 * context with no surfaces. The steps in create run in order, and the first to fail ends it with
 * null and a message. From the moment the object exists, its destructor undoes whatever was
 * reached.
 */
#include "render/headless_context.hpp"

#include "render/gl.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

namespace rr::render {

namespace {
// Call it straight after the failing EGL call: eglGetError reports the most recent call and then
// resets.
std::string egl_error(const char* step) {
    return fmt::format("no picture context: {} failed (EGL error 0x{:x})", step, eglGetError());
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(std::string& error) {
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_display) {
        error = "no picture context: EGL lacks eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = egl_error("opening Mesa's surfaceless EGL display");
        return nullptr;
    }
    // Owned from here on, so the early returns below release what was made; each fills `error`
    // first, before the destructor's own EGL calls can replace the code.
    std::unique_ptr<HeadlessContext> out(new HeadlessContext());
    out->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = egl_error("eglBindAPI(OpenGL)");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is named, since there is no surface whose format the context would have to match.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = egl_error("creating an OpenGL 3.3 core context");
        return nullptr;
    }
    out->context_ = context;
    if (!out->make_current()) {
        error = egl_error("eglMakeCurrent");
        return nullptr;
    }
    return out;
}

HeadlessContext::~HeadlessContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: it is the process's, and terminating it unloads the
    // driver, whose own start-up allocations then cannot be told from ours.
}

bool HeadlessContext::make_current() {
    // With no surfaces there is no default framebuffer to draw into; callers bind their own.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

std::string HeadlessContext::renderer_name() const {
    // glGetString gives null when no context is current, hence the empty string.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace rr::render
