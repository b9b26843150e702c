// The OpenGL entry points the engine draws with: every call and enum it uses is in OpenGL ES 3.0,
// so the desktop's OpenGL 3.3 core (through libepoxy) and the browser's WebGL 2 both serve it.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {
// The first line of every shader: GLSL 3.30 on the desktop, GLSL ES 3.00 in the browser.
#ifdef __EMSCRIPTEN__
inline constexpr const char* GLSL_VERSION = "#version 300 es";
#else
inline constexpr const char* GLSL_VERSION = "#version 330 core";
#endif
}  // namespace platform::gl
