#pragma once
// A linked shader program, with its uniforms looked up by name.

#include "render/gl.hpp"

#include <string>

namespace rr::render {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // The sources carry no #version line: each stage is compiled from kShaderHeader, then
    // `defines` (lines of #define, may be empty), then its source, so that a build for
    // another GLSL dialect only changes the header.
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes the same shaders as GLSL ES 3.0.
    static constexpr const char* kShaderHeader =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    static constexpr const char* kShaderHeader = "#version 330 core\n";
#endif
    // Compiles and links; false, with the compiler's words in `error`, when it cannot.
    bool build(const char* vertex_source, const char* fragment_source, std::string& error,
               const char* defines = "");
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace rr::render
