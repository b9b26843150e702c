/*
 * Builds a shader program from two source texts and passes uniform values to it. The constructor
 * compiles each stage through Compile, links them and throws RenderError with the driver's log
 * from InfoLog if a step fails, so an existing GlProgram is always linked. Set writes to whichever
 * program is in use, so Use must come first.
 */
#include "platform/gl/GlProgram.h"

#include "platform/gl/GlApi.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace platform {
namespace {

// The shaders keep to what both GLSL 3.30 and GLSL ES 3.00 have, so only this line differs.
const std::string SHADER_HEADER = std::string(gl::GLSL_VERSION) + "\n";

// The reported length counts the closing null, and is 0 when there is no log; the buffer then
// still has one byte. Returning through c_str cuts the text at the first null.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

GLuint Compile(std::string_view programName, GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    // The version line has to come before the rest of the shader, so it goes in as the first part.
    // Explicit lengths let the source be a view without a closing null.
    const std::array<const char*, 2> parts{SHADER_HEADER.data(), source.data()};
    const std::array<GLint, 2> lengths{static_cast<GLint>(SHADER_HEADER.size()), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts.data(), lengths.data());
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log goes away with the shader, so it is read first.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw RenderError(fmt::format("the {0} shader of '{1}' does not compile: {2}",
                                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", programName, log));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the vertex shader that did
        // compile is deleted here.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion; OpenGL frees them once the program that holds
    // them is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(id_, true);
        glDeleteProgram(id_);
        throw RenderError(fmt::format("the shaders of '{0}' do not link: {1}", name, log));
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Use() const { glUseProgram(id_); }

// OpenGL silently ignores writes to location -1, so passing a missing uniform's result on to Set
// is harmless.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

void GlProgram::Set(int location, float value) const { glUniform1f(location, value); }
void GlProgram::Set(int location, int value) const { glUniform1i(location, value); }
void GlProgram::Set(int location, Vec2 value) const { glUniform2f(location, value.x, value.y); }
void GlProgram::Set(int location, Vec3 value) const { glUniform3f(location, value.x, value.y, value.z); }
void GlProgram::Set(int location, const Mat4& value) const {
    // No transpose is asked for, as glm stores matrices column by column, the way OpenGL reads
    // them.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform
