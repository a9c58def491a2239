// Lays parsed rich text (runs of styled characters and inline sprites) out in a label's rectangle:
// words wrap at the rectangle's width, explicit line breaks are kept, lines are as tall as their
// largest text times the label's line spacing, and the block is aligned by the label's anchor.
// Italic characters lean; bold ones use the bold font when there is one. Pure CPU work on a
// FontAtlas; coordinates are in the label's own rectangle space, y up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/color.h"
#include "platform/base/rect.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class FontAtlas;

struct LaidOutQuad {
  // Lower-left, lower-right, upper-right, upper-left.
  std::array<glm::vec2, 4> corners{};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas texels (v down); unused for sprites
  Color color;
  float size = 0;   // the run's font size
  int sprite = -1;  // index into TextLayout::sprites, or -1 for a glyph
};

struct TextLayout {
  std::vector<LaidOutQuad> quads;
  std::vector<std::string> sprites;  // names of the inline sprites
  int lineCount = 0;
  glm::vec2 size{0.0f};     // width of the widest line, height of all lines
  int atlasGeneration = 0;  // the atlas generation the glyph positions belong to
};

struct TextBlock {
  Rect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = true;  // break lines at the rectangle's width
  int regularFont = 0;
  int boldFont = -1;  // -1: bold text uses the regular font
};

TextLayout LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs, const TextBlock& block);

// The code points of UTF-8 text; bytes that do not decode become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace platform
