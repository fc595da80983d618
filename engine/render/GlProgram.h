#pragma once
// Compiling and linking a GLSL ES program: the one place a GL pass gets its program from.
#include <string>

namespace engine {

/// The linked program of a vertex and a fragment shader, or 0 with the driver's log in `error`
/// (nothing is left allocated then). Needs a current GLES 3 context.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine
