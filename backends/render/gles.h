// The OpenGL ES 3.0 API as every front-end sees it (the desktop's GLES library, the browser's
// WebGL2, Mesa offscreen), and a small helper for shader programs. Include this instead of the GL
// headers. All calls need a current GLES 3.0 context on the calling thread.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace platform {

// Compiles and links a program from GLSL ES 3.00 sources. Returns 0 with `error` naming the stage
// and the driver's message when either fails.
GLuint BuildShaderProgram(const char* vertexSource, const char* fragmentSource,
                          const std::string& name, std::string& error);

// The state every see-through piece is drawn with (blended meshes, the UI): colour laid over
// what is drawn by its alpha, alpha gathered the same way in the framebuffer, and no depth
// writes, so that pieces behind it still draw. The caller restores depth writes afterwards.
void BeginAlphaBlending();

// What the current context is ("OpenGL ES 3.2 Mesa ... | llvmpipe"), for logs.
std::string DescribeGlContext();

}  // namespace platform
