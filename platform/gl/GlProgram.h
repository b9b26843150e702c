// GlProgram: one linked OpenGL shader program and the locations of its uniforms. Only the
// render backend uses it; it needs a current context from construction to destruction.
#pragma once

#include "platform/core/Math.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A renderer that cannot start: no context of the needed version, a shader that does not
// compile, no font. The message says what to do about it when there is something to do.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlProgram {
public:
    // Compiles and links; throws RenderError with the compiler's log, naming the program.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // -1 when the program has no such uniform (or the compiler dropped it as unused).
    int Uniform(const char* name) const;
    void Set(int location, float value) const;
    void Set(int location, int value) const;
    void Set(int location, Vec2 value) const;
    void Set(int location, Vec3 value) const;
    void Set(int location, const Mat4& value) const;

private:
    unsigned int id_ = 0;
};

}  // namespace platform
