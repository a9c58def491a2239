// Draws the UI's flat pieces (plain and filled images, sprites, round knobs, distance-field text)
// as batches of coloured triangles, in overlay pixels or in the world. Owned by the renderer;
// needs its GL context current. Pieces added between Begin and End are drawn in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/color.h"
#include "backends/render/gles.h"

namespace platform {

class FontAtlas;

// Rounded: a rectangle whose corners are rounded by 40 % of its shorter half side; Pill: by all
// of it (round ends). Both keep their corners in screen pixels, whatever the rectangle's size.
enum class UiFill : uint8_t { Solid = 0, Text = 1, Sprite = 2, Circle = 3, Rounded = 4, Pill = 5 };

struct UiVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  uint8_t color[4] = {255, 255, 255, 255};
  float fill = 0;
};

class UiPainter {
 public:
  UiPainter() = default;
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool Initialize(std::string& error);

  // Starts a batch seen through `viewProjection`; world-space batches test depth against the scene
  // (without writing it), overlay batches do not.
  void Begin(const glm::mat4& viewProjection, bool depthTest);
  // One triangle list; `sprite` is the texture for UiFill::Sprite (0 otherwise).
  void Triangles(const UiVertex* vertices, size_t count, GLuint sprite = 0);
  // Draws what is pending; returns the draw calls made since Begin.
  int End();

  // Uploads the atlas if it changed since the last upload.
  void SyncAtlas(FontAtlas& atlas);

  static UiVertex Vertex(glm::vec3 position, glm::vec2 uv, const Color& color, UiFill fill);

 private:
  void Flush();

  GLuint program_ = 0, vao_ = 0, buffer_ = 0, atlas_ = 0;
  GLuint white_ = 0;  // bound as the sprite when a batch has none
  GLint viewProjection_ = -1;
  size_t capacity_ = 0;
  std::vector<UiVertex> pending_;
  GLuint pendingSprite_ = 0;
  int drawCalls_ = 0;
};

}  // namespace platform
