/*
 * Turns the glyphs of TrueType fonts into signed distance fields when first asked for and packs
 * them into one image with a byte per pixel. AddFont keeps a font's data and returns its index;
 * Glyph then answers from that font's cache or bakes the glyph into a spot found by Place. All
 * fonts share the image, so when it is full Reset clears it together with every font's cache and
 * raises generation_. Texture coordinates taken before that no longer point at their glyphs. An
 * index that AddFont did not return makes the methods throw.
 */
#include "backends/render/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace platform {

// info points into data, so data must stay unchanged for as long as the font is used.
struct FontAtlas::Font {
  std::string name;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to pixels at kBakeSize
  float ascent = 0, descent = 0, lineGap = 0;
  std::unordered_map<uint32_t, GlyphInfo> glyphs;
};

FontAtlas::FontAtlas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), 0) {}

// Defined here because Font is a complete type only in this file, and destroying the fonts needs
// that.
FontAtlas::~FontAtlas() = default;

// A font that fails is not stored, so earlier indexes stay valid; error is written only on
// failure.
int FontAtlas::AddFont(const std::string& name, std::vector<unsigned char> data,
                       std::string& error) {
  auto font = std::make_unique<Font>();
  font->name = name;
  font->data = std::move(data);
  const int offset =
      font->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
    error = "font '" + name + "': not a TrueType font that can be read";
    return -1;
  }
  // Scales so that ascent minus descent equals kBakeSize pixels. The metrics below are in those
  // pixels, with descent normally negative.
  font->scale = stbtt_ScaleForPixelHeight(&font->info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  font->ascent = static_cast<float>(ascent) * font->scale;
  font->descent = static_cast<float>(descent) * font->scale;
  font->lineGap = static_cast<float>(gap) * font->scale;
  fonts_.push_back(std::move(font));
  return static_cast<int>(fonts_.size()) - 1;
}

int FontAtlas::AddFontFile(const std::string& name, const std::filesystem::path& file,
                           std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "font '" + name + "': cannot open " + file.string();
    return -1;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return AddFont(name, std::move(data), error);
}

// If two fonts share a name, the one added first is found.
int FontAtlas::FindFont(const std::string& name) const {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->name == name) return static_cast<int>(i);
  return -1;
}

float FontAtlas::ascent(int font) const {
  return fonts_.at(static_cast<size_t>(font))->ascent;
}
float FontAtlas::descent(int font) const {
  return fonts_.at(static_cast<size_t>(font))->descent;
}
float FontAtlas::lineGap(int font) const {
  return fonts_.at(static_cast<size_t>(font))->lineGap;
}

float FontAtlas::Kerning(int font, uint32_t left, uint32_t right) const {
  const Font& f = *fonts_.at(static_cast<size_t>(font));
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         f.scale;
}

// Fills shelves from left to right with a gap of one pixel, so neighbours do not bleed into each
// other. In an image 100 wide with shelfX_ at 80, a glyph 30 wide starts a new shelf below the
// tallest glyph of the current one.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (w > width_ || h > height_) return false;
  if (shelfX_ + w > width_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void FontAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  for (auto& f : fonts_) f->glyphs.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirty_ = true;
  ++generation_;
}

// The reference lasts only until a later call has to Reset the image, so copy the result if more
// glyphs follow.
const GlyphInfo& FontAtlas::Glyph(int font, uint32_t codepoint) {
  Font& f = *fonts_.at(static_cast<size_t>(font));
  if (auto it = f.glyphs.find(codepoint); it != f.glyphs.end()) return it->second;

  int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
  // Index 0 means the font lacks the character. '?' itself is exempt, or a font without it would
  // recurse endlessly.
  if (index == 0 && codepoint != '?') {
    // Missing from the font: shown as '?' under this code point's entry.
    const GlyphInfo fallback = Glyph(font, '?');
    return f.glyphs[codepoint] = fallback;
  }
  GlyphInfo g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * f.scale;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline has the value 128, and this slope brings it down to 0 at kPadding pixels outside.
  const float distanceScale = 128.0f / kPadding;
  unsigned char* field = stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, 128, distanceScale,
                                           &w, &h, &xoff, &yoff);
  // A glyph without an outline, such as a space, stays invisible but keeps its advance.
  if (field && w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
      Reset();
      Place(w, h, x, y);
    }
    for (int row = 0; row < h; ++row)
      std::memcpy(&pixels_[static_cast<size_t>((y + row) * width_ + x)],
                  field + static_cast<ptrdiff_t>(row * w), static_cast<size_t>(w));
    g.visible = true;
    g.uvMin = {static_cast<float>(x) / width_, static_cast<float>(y) / height_};
    g.uvMax = {static_cast<float>(x + w) / width_, static_cast<float>(y + h) / height_};
    // stb_truetype measures y downwards and the box upwards, so the signs flip: yoff -20 with h 25
    // gives a box from -5 to 20.
    g.boxMin = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
    g.boxMax = {static_cast<float>(xoff + w), -static_cast<float>(yoff)};
    dirty_ = true;
  }
  if (field) stbtt_FreeSDF(field, nullptr);
  // Stored last, so a Reset during placement cannot wipe this entry.
  return f.glyphs[codepoint] = g;
}

}  // namespace platform
