/*
 * Compiles a vertex and a fragment stage, links them and keeps the program's id until the object
 * dies or builds again. A failing step deletes what that call had made and hands back the driver's
 * log. A GL context must be current throughout, for the destructor too.
 */
#include "render/gl_program.hpp"

#include <vector>

namespace rr::render {

namespace {

std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 still gives one zero byte, so the return reads an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum kind, const char* source, const char* defines, std::string& error) {
    GLuint s = glCreateShader(kind);
    // The header goes first because GLSL wants #version before any other code.
    const char* parts[] = {GlProgram::kShaderHeader, defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                info_log(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex_source, const char* fragment_source, std::string& error,
                      const char* defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, defines, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // This only marks them: GL keeps an attached shader until its program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program: " + info_log(p, true);
        glDeleteProgram(p);
        return false;
    }
    // Reached only after a good link, so a failed rebuild leaves the old program usable. Uniform
    // locations taken from the old one must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace rr::render
