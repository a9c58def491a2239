/*
 * Collects coloured triangles on the CPU and draws them with one shader, which picks the look of
 * each pixel from the fill number its vertices carry. After Initialize, a batch runs from Begin
 * through calls of Triangles to End, and Flush draws whatever is pending whenever the sprite
 * texture changes and once more at the end. The distance-field atlas stays on texture unit 0 and
 * the current sprite on unit 1, so solid shapes, text and one sprite can share a draw call.
 * SyncAtlas has to run before text that uses new glyphs is flushed.
 */
#include "backends/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "backends/render/font_atlas.h"

namespace platform {

namespace {

// The locations 0 to 3 must match the attribute indices set in Initialize. The literal starts
// right at the parenthesis because #version has to be the shader's first line.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFill;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFill = aFill;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The fill arrives as an interpolated float, so it is compared half-way between the UiFill values,
// and a triangle's three vertices must share one fill. Solid matches no branch. For a box 200 by
// 100 pixels, perPixel is (0.005, 0.01) and halfSize (100, 50), giving a radius of 20 for Rounded
// and 50 for Pill; this needs uv's running from 0 to 1 across the box.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
in vec2 vUv;
in vec4 vColor;
in float vFill;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vFill > 0.5 && vFill < 1.5) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else if (vFill > 1.5 && vFill < 2.5) {
    c *= texture(uSprite, vec2(vUv.x, 1.0 - vUv.y));
  } else if (vFill > 2.5 && vFill < 3.5) {
    float r = length(vUv * 2.0 - 1.0);
    float w = max(fwidth(r), 0.002);
    c.a *= 1.0 - smoothstep(1.0 - w, 1.0, r);
  } else if (vFill > 3.5) {
    // A rounded box measured in pixels: the uv's change per pixel gives the rectangle's size.
    vec2 perPixel = max(fwidth(vUv), vec2(1e-5));
    vec2 halfSize = 0.5 / perPixel;
    vec2 p = (vUv - 0.5) / perPixel;
    float radius = min(halfSize.x, halfSize.y) * (vFill > 4.5 ? 1.0 : 0.4);
    vec2 q = abs(p) - (halfSize - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= 1.0 - smoothstep(-1.0, 0.0, d);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// NaN and infinities become 0, since clamp would let NaN through to lround; 0.5 gives 127.5 and
// rounds to 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(
      std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
}

}  // namespace

UiPainter::~UiPainter() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (white_) glDeleteTextures(1, &white_);
}

bool UiPainter::Initialize(std::string& error) {
  program_ = BuildShaderProgram(kVertexShader, kFragmentShader, "UI shader", error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
  glUniform1i(glGetUniformLocation(program_, "uSprite"), 1);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, fill)));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const uint8_t blank = 0;
  // Rows of one-byte texels are tightly packed; under the default alignment of 4, a row of 510
  // bytes would be read as 512.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  // Without mipmaps, the default minifying filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

void UiPainter::SyncAtlas(FontAtlas& atlas) {
  if (!atlas.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The whole texture is specified anew, so the atlas may change size between uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  atlas.ClearDirty();
}

UiVertex UiPainter::Vertex(glm::vec3 position, glm::vec2 uv, const Color& color, UiFill fill) {
  UiVertex v;
  v.position = position;
  v.uv = uv;
  v.color[0] = Byte(color.r);
  v.color[1] = Byte(color.g);
  v.color[2] = Byte(color.b);
  v.color[3] = Byte(color.a);
  v.fill = static_cast<float>(fill);
  return v;
}

void UiPainter::Begin(const glm::mat4& viewProjection, bool depthTest) {
  pending_.clear();
  pendingSprite_ = 0;
  drawCalls_ = 0;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glDisable(GL_CULL_FACE);
  if (depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  BeginAlphaBlending();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
}

// Sprite 0 means the piece doesn't care which texture is bound, so it joins the pending batch.
// Sprites A, 0, A, B take two draw calls: the first three pieces together, then B.
void UiPainter::Triangles(const UiVertex* vertices, size_t count, GLuint sprite) {
  if (count == 0) return;
  if (sprite != 0 && sprite != pendingSprite_) {
    Flush();
    pendingSprite_ = sprite;
  }
  pending_.insert(pending_.end(), vertices, vertices + count);
}

void UiPainter::Flush() {
  if (pending_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = pending_.size() * sizeof(UiVertex);
  // The buffer at least doubles when it grows: with 28-byte vertices, 1000 need 28000 bytes, and a
  // later 1100 (30800 bytes) raise it to 56000.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pending_.data());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pendingSprite_ ? pendingSprite_ : white_);
  // Unit 0 is made active again so that an atlas bind in SyncAtlas between flushes lands there and
  // not on the sprite's unit.
  glActiveTexture(GL_TEXTURE0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending_.size()));
  ++drawCalls_;
  pending_.clear();
}

int UiPainter::End() {
  Flush();
  glBindVertexArray(0);
  // Depth writes are turned back on for later drawing, and because clearing the depth buffer obeys
  // this mask too.
  glDepthMask(GL_TRUE);
  return drawCalls_;
}

}  // namespace platform
