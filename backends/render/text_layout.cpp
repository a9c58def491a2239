/*
 * Turns styled runs into positioned quads in stages: runs become a flat list of items, items are
 * grouped into tokens, tokens fill lines, and lines are placed by the anchor. Later stages refer
 * back by index, and items point at the caller's styles, so the runs must stay alive during the
 * call. Fetching a glyph can change the atlas, so the pass compares the atlas generation at its
 * start and end and may run a second time.
 */
#include "backends/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "backends/render/font_atlas.h"

namespace platform {

namespace {

// A corner 10 units above the baseline moves right by 2.
constexpr float kItalicLean = 0.2f;  // x per unit of height above the baseline
// Lies above the last Unicode code point, so it cannot match a decoded character. Being neither
// space nor newline, it makes a sprite behave as part of a word.
constexpr uint32_t kSpriteCode = 0xFFFFFFFFu;

struct Item {
  uint32_t code = 0;
  const TextStyle* style = nullptr;
  // Index into TextLayout::sprites, or -1 for a character.
  int sprite = -1;
  int font = 0;
  float scale = 1;  // style size over the bake size
};

enum class TokenKind { Word, Space, Break };
struct Token {
  TokenKind kind;
  // Half-open range: end is one past the last item.
  size_t begin, end;  // items
  float width;
};

struct Line {
  std::vector<size_t> tokens;
  float width = 0;
  float maxSize = 0;
};

// An inline sprite is a square, so it advances by its font size. A glyph's metrics are in
// bake-size units and need the item's scale.
float ItemAdvance(FontAtlas& atlas, const Item& item) {
  if (item.sprite >= 0) return item.style->size;
  return atlas.Glyph(item.font, item.code).advance * item.scale;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's high bits give the sequence length. Zero marks a stray continuation byte or
    // an impossible lead.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For C3 A9 this gives 3, then 3 * 64 + 0x29 = 0xE9.
    uint32_t code = length == 1 ? c : c & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = s[i + static_cast<size_t>(k)];
      if ((next & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by length. It rejects overlong forms
    // such as C0 80, which would decode to 0; surrogates and values past 0x10FFFF are refused as
    // well.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skipping a single byte lets decoding resume at the next possible lead: C3 41 yields U+FFFD
      // and then 'A'.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(length);
  }
  return out;
}

namespace {

TextLayout Layout(FontAtlas& atlas, const std::vector<TextRun>& runs, const TextBlock& block,
                  bool mayRetry) {
  TextLayout layout;
  if (atlas.fontCount() == 0 || block.regularFont < 0) return layout;
  // Taken before the first glyph is fetched, so that a reset during this pass can be noticed at
  // the end.
  const int generation = atlas.generation();

  // Flatten the runs into characters and sprites.
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    // A negative or non-finite size becomes a scale of 0.
    const float size = std::isfinite(run.style.size) ? std::max(run.style.size, 0.0f) : 0.0f;
    if (run.kind == TextRun::Kind::Sprite) {
      layout.sprites.push_back(run.text);
      Item item{kSpriteCode, &run.style, static_cast<int>(layout.sprites.size()) - 1,
                block.regularFont, size / FontAtlas::kBakeSize};
      items.push_back(item);
      continue;
    }
    const int font = run.style.bold && block.boldFont >= 0 ? block.boldFont : block.regularFont;
    for (uint32_t code : DecodeUtf8(run.text)) {
      // Dropping the carriage return makes CR LF a single line break.
      if (code == '\r') continue;
      items.push_back({code, &run.style, -1, font, size / FontAtlas::kBakeSize});
    }
  }

  // Words, spaces and breaks, with their widths.
  std::vector<Token> tokens;
  for (size_t i = 0; i < items.size();) {
    const uint32_t c = items[i].code;
    if (c == '\n') {
      tokens.push_back({TokenKind::Break, i, i + 1, 0});
      ++i;
      continue;
    }
    const bool space = c == ' ' || c == '\t';
    size_t j = i;
    float width = 0;
    // Extends the token while items stay on the same side of the space test. Text touching a
    // sprite therefore wraps together with it.
    while (j < items.size() && items[j].code != '\n' &&
           ((items[j].code == ' ' || items[j].code == '\t') == space)) {
      width += ItemAdvance(atlas, items[j]);
      if (j > i && items[j].sprite < 0 && items[j - 1].sprite < 0 &&
          items[j].font == items[j - 1].font)
        width += atlas.Kerning(items[j].font, items[j - 1].code, items[j].code) * items[j].scale;
      ++j;
    }
    tokens.push_back({space ? TokenKind::Space : TokenKind::Word, i, j, width});
    i = j;
  }

  // Greedy line filling.
  std::vector<Line> lines(1);
  // Spaces wait here until a word follows on the same line. They are dropped at a wrap or a break,
  // so they do not count towards the width used for alignment.
  float pendingSpace = 0;
  std::vector<size_t> pendingSpaces;
  const bool wrap = block.wrap && block.rect.width > 0;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    Line& line = lines.back();
    // Breaks and spaces count too, which gives an empty line the height of its own newline's text.
    for (size_t i = token.begin; i < token.end; ++i)
      line.maxSize = std::max(line.maxSize, items[i].style->size);
    if (token.kind == TokenKind::Break) {
      pendingSpace = 0;
      pendingSpaces.clear();
      lines.emplace_back();
      continue;
    }
    if (token.kind == TokenKind::Space) {
      pendingSpace += token.width;
      pendingSpaces.push_back(t);
      continue;
    }
    // A word wider than the rectangle stays whole on a line of its own, because an empty line is
    // not wrapped. With width 100, a line of 60, a space of 5 and a word of 40 make 105 and wrap.
    // The 0.01 absorbs rounding when the text fits exactly.
    if (wrap && !line.tokens.empty() &&
        line.width + pendingSpace + token.width > block.rect.width + 0.01f) {
      lines.emplace_back();
      pendingSpace = 0;
      pendingSpaces.clear();
    }
    Line& target = lines.back();
    // Spaces before the first word of a line are discarded here.
    if (!target.tokens.empty()) {
      for (size_t s : pendingSpaces) target.tokens.push_back(s);
      target.width += pendingSpace;
    }
    pendingSpace = 0;
    pendingSpaces.clear();
    target.tokens.push_back(t);
    target.width += token.width;
    for (size_t i = token.begin; i < token.end; ++i)
      target.maxSize = std::max(target.maxSize, items[i].style->size);
  }
  // Trailing spaces at the end of the text still count for nothing.

  const int font = block.regularFont;
  const float ascent = atlas.ascent(font), descent = atlas.descent(font);
  const float gap = atlas.lineGap(font);
  // Height for lines with no positive text size; empty text still yields one line.
  const float fallbackSize = runs.empty() ? 14.0f : runs.front().style.size;
  std::vector<float> heights;
  float total = 0, widest = 0;
  for (Line& line : lines) {
    if (line.maxSize <= 0) line.maxSize = fallbackSize;
    const float scale = line.maxSize / FontAtlas::kBakeSize;
    // With ascent 40, descent -10 and gap 2 at bake size, text at half that size and spacing 1
    // gives a line of (40 + 10 + 2) * 0.5 = 26.
    const float h = (ascent - descent + gap) * scale * block.lineSpacing;
    heights.push_back(h);
    total += h;
    widest = std::max(widest, line.width);
  }
  layout.lineCount = static_cast<int>(lines.size());
  layout.size = {widest, total};

  const Rect& r = block.rect;
  const int anchor = static_cast<int>(block.alignment);
  // Relies on the anchor values running left to right, then top to bottom: 4 gives row 1, column
  // 1, which is centred both ways.
  const int row = anchor / 3, column = anchor % 3;
  float top = r.yMax();
  // With y up, a block 40 tall in a rectangle from 0 to 100 starts at 50 + 20 = 70.
  if (row == 1) top = r.y + r.height * 0.5f + total * 0.5f;
  if (row == 2) top = r.yMin() + total;

  float y = top;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float scale = line.maxSize / FontAtlas::kBakeSize;
    // Half the line gap goes above the text, the rest below it.
    const float baseline = y - (ascent + gap * 0.5f) * scale * block.lineSpacing;
    y -= heights[l];
    float x = r.xMin();
    if (column == 1) x = r.x + r.width * 0.5f - line.width * 0.5f;
    if (column == 2) x = r.xMax() - line.width;
    // Reset per line, so the first glyph is not kerned against the line before.
    const Item* previous = nullptr;
    for (size_t t : line.tokens) {
      const Token& token = tokens[t];
      for (size_t i = token.begin; i < token.end; ++i) {
        const Item& item = items[i];
        if (previous && previous->sprite < 0 && item.sprite < 0 && previous->font == item.font)
          x += atlas.Kerning(item.font, previous->code, item.code) * item.scale;
        previous = &item;
        const float lean = item.style->italic ? kItalicLean : 0.0f;
        if (item.sprite >= 0) {
          const float s = item.style->size;
          LaidOutQuad q;
          // The sprite dips a fifth of its size below the baseline: size 20 spans -4 to 16.
          const float y0 = baseline - s * 0.2f, y1 = y0 + s;
          q.corners = {glm::vec2(x, y0), glm::vec2(x + s, y0), glm::vec2(x + s, y1),
                       glm::vec2(x, y1)};
          q.color = item.style->color;
          q.size = s;
          q.sprite = item.sprite;
          layout.quads.push_back(q);
          x += s;
          continue;
        }
        const GlyphInfo g = atlas.Glyph(item.font, item.code);
        if (g.visible) {
          const glm::vec2 lo = glm::vec2(x, baseline) + g.boxMin * item.scale;
          const glm::vec2 hi = glm::vec2(x, baseline) + g.boxMax * item.scale;
          // Shear is measured from the baseline, so with a lean of 0.2 a descender 5 below it
          // shifts left by 1 while the baseline stays put.
          const float leanLo = (lo.y - baseline) * lean, leanHi = (hi.y - baseline) * lean;
          LaidOutQuad q;
          q.corners = {glm::vec2(lo.x + leanLo, lo.y), glm::vec2(hi.x + leanLo, lo.y),
                       glm::vec2(hi.x + leanHi, hi.y), glm::vec2(lo.x + leanHi, hi.y)};
          q.uvMin = g.uvMin;
          q.uvMax = g.uvMax;
          q.color = item.style->color;
          q.size = item.style->size;
          layout.quads.push_back(q);
        }
        // Glyphs without a picture add no quad but still move the pen.
        x += g.advance * item.scale;
      }
    }
  }
  layout.atlasGeneration = atlas.generation();
  // Glyphs rasterised during this layout may have cleared the atlas: then lay out once more, so
  // every quad points at the current atlas (text needing more than a whole atlas stays garbled).
  if (layout.atlasGeneration != generation && mayRetry) return Layout(atlas, runs, block, false);
  return layout;
}

}  // namespace

TextLayout LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs, const TextBlock& block) {
  return Layout(atlas, runs, block, true);
}

}  // namespace platform
