/*
 * Compiles shader pairs into linked programs, sets up blending and names the current context. A
 * failed compile or link returns 0, puts the driver's log in `error` and deletes the objects made
 * so far, so the caller has nothing to free. BuildShaderProgram stops at the first stage that
 * fails, so `error` describes one failure.
 */
#include "backends/render/gles.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the log still reads as an empty string when the driver reports
  // length 0.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = name + (stage == GL_VERTEX_SHADER ? ": vertex" : ": fragment") +
          " shader does not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint BuildShaderProgram(const char* vertexSource, const char* fragmentSource,
                          const std::string& name, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = name + ": program does not link: " + log.data();
  glDeleteProgram(program);
  return 0;
}

void BeginAlphaBlending() {
  glEnable(GL_BLEND);
  // Alpha has its own source factor: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA
  // would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

std::string DescribeGlContext() {
  auto text = [](GLenum what) {
    const GLubyte* s = glGetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

}  // namespace platform
