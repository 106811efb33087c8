#pragma once
// OpenGL 3.3 core entry points, linked through GLVND so that the same code draws in an
// SDL window (GLX) and in a context without a display (EGL).

#ifdef __EMSCRIPTEN__
// In the browser: WebGL 2, the same calls as OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
