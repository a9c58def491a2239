// Fonts for the UI and the world's labels: TrueType files rasterised by stb_truetype into one
// single-channel atlas of signed distance fields, glyph by glyph on first use, so text stays sharp
// at any size. Pure CPU data; the renderer uploads the atlas whenever it changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct GlyphInfo {
  // Where the glyph's distance field lies in the atlas (0..1, v down from the atlas's top row).
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  // The field's box relative to the pen on the baseline, in pixels at kBakeSize, y up.
  glm::vec2 boxMin{0.0f}, boxMax{0.0f};
  float advance = 0;     // pixels at kBakeSize
  bool visible = false;  // false for blanks (space)
};

class FontAtlas {
 public:
  // Pixel height (ascent minus descent) the fields are made at; text of size S scales by
  // S / kBakeSize.
  static constexpr float kBakeSize = 48;
  // Pixels of distance kept around each glyph; the field's 0.5 level is the outline.
  static constexpr int kPadding = 6;

  FontAtlas(int width = 1024, int height = 1024);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Adds a font from TrueType bytes under a name; returns its index, or -1 with `error` set when
  // the bytes are not a font stb_truetype can read.
  int AddFont(const std::string& name, std::vector<unsigned char> data, std::string& error);
  int AddFontFile(const std::string& name, const std::filesystem::path& file, std::string& error);
  int FindFont(const std::string& name) const;  // -1 when absent
  int fontCount() const { return static_cast<int>(fonts_.size()); }

  // The glyph for a code point, rasterised on first use. A code point the font lacks is drawn as
  // '?'. When the atlas is full it is cleared and refilled with what is asked next (the caller
  // lays out again on the next frame, see generation()).
  const GlyphInfo& Glyph(int font, uint32_t codepoint);
  float Kerning(int font, uint32_t left, uint32_t right) const;  // pixels at kBakeSize
  // Vertical metrics in pixels at kBakeSize: ascent above the baseline, descent below (negative).
  float ascent(int font) const;
  float descent(int font) const;
  float lineGap(int font) const;

  // --- The atlas image, one byte per texel, rows from the top ---
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  // Changes whenever earlier glyph positions became invalid (the atlas was cleared).
  int generation() const { return generation_; }

 private:
  struct Font;
  bool Place(int w, int h, int& x, int& y);
  void Reset();

  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<std::unique_ptr<Font>> fonts_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool dirty_ = true;
  int generation_ = 0;
};

}  // namespace platform
