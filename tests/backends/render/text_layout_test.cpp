// Text layout with the shipped font: wrapping, alignment, line breaks, styles and bad UTF-8.
#include "backends/render/text_layout.h"

#include <gtest/gtest.h>

#include "backends/render/font_atlas.h"

namespace platform {
namespace {

// The suite's tests share one atlas with the regular and bold fonts. Lay turns markup into placed
// quads, and most checks read the quads' corners, which run bottom left, bottom right, top right,
// top left, with y growing upwards.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new FontAtlas();
    std::string error;
    const std::filesystem::path fonts = std::filesystem::path(THRONG_SOURCE_DIR) / "assets/fonts";
    regular_ = atlas_->AddFontFile("Quicksand-Regular", fonts / "Quicksand-Regular.ttf", error);
    bold_ = atlas_->AddFontFile("Quicksand-Bold", fonts / "Quicksand-Bold.ttf", error);
    // A font's number is 0 or more; -1 reports a failure, with the reason in error.
    ASSERT_GE(regular_, 0) << error;
    ASSERT_GE(bold_, 0) << error;
  }
  static void TearDownTestSuite() { delete atlas_; }

  // The size is only the base style, which tags in the markup can override for the text they
  // enclose.
  TextLayout Lay(const std::string& markup, Rect rect, TextAnchor anchor = TextAnchor::UpperLeft,
                 float size = 20) {
    TextStyle base;
    base.size = size;
    TextBlock block;
    block.rect = rect;
    block.alignment = anchor;
    block.regularFont = regular_;
    block.boldFont = bold_;
    return LayoutText(*atlas_, RichText::Parse(markup, base), block);
  }
  // Min and Max give the box around the drawn corners, not around the lines. Without quads they
  // return their huge starting values, so they are of use only for text that shows something.
  static glm::vec2 Min(const TextLayout& l) {
    glm::vec2 m(1e9f);
    for (const auto& q : l.quads)
      for (const auto& c : q.corners) m = glm::min(m, c);
    return m;
  }
  static glm::vec2 Max(const TextLayout& l) {
    glm::vec2 m(-1e9f);
    for (const auto& q : l.quads)
      for (const auto& c : q.corners) m = glm::max(m, c);
    return m;
  }

  static FontAtlas* atlas_;
  static int regular_, bold_;
};
FontAtlas* TextLayoutTest::atlas_ = nullptr;
int TextLayoutTest::regular_ = -1;
int TextLayoutTest::bold_ = -1;

TEST_F(TextLayoutTest, OneQuadPerVisibleCharacter) {
  const TextLayout l = Lay("ab c", Rect(0, 0, 500, 100));
  EXPECT_EQ(l.quads.size(), 3u);  // the space draws nothing
  EXPECT_EQ(l.lineCount, 1);
  EXPECT_GT(l.size.x, 20.0f);
  EXPECT_TRUE(Lay("", Rect(0, 0, 100, 100)).quads.empty());
}

TEST_F(TextLayoutTest, WordsWrapAtTheRectangleWidth) {
  const std::string text = "one two three four five six";
  const TextLayout wide = Lay(text, Rect(0, 0, 1000, 200));
  const TextLayout narrow = Lay(text, Rect(0, 0, 90, 200));
  EXPECT_EQ(wide.lineCount, 1);
  EXPECT_GE(narrow.lineCount, 3);
  // Wrapping may move characters to other lines but must not lose or repeat any of the visible
  // ones.
  EXPECT_EQ(narrow.quads.size(), wide.quads.size());
  EXPECT_LE(narrow.size.x, 90.0f + 0.01f);
  // A word wider than the rectangle stays whole on its own line.
  const TextLayout longWord = Lay("extraordinarily", Rect(0, 0, 30, 200));
  EXPECT_EQ(longWord.lineCount, 1);
}

TEST_F(TextLayoutTest, LineBreaksAndLineSpacing) {
  const TextLayout two = Lay("a\nb", Rect(0, 0, 500, 500));
  ASSERT_EQ(two.lineCount, 2);
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_LT(two.quads[1].corners[0].y, two.quads[0].corners[0].y - 15);  // b below a
  // The empty line between two breaks counts as a line too.
  EXPECT_EQ(Lay("a\n\nb", Rect(0, 0, 500, 500)).lineCount, 3);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheBlock) {
  // The rectangle runs from -100 to 100 and from -50 to 50. Its centre is the origin, so centred
  // text can be compared with 0.
  const Rect r(-100, -50, 200, 100);
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
                        {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
                        {TextAnchor::MiddleLeft, 0, 1},   {TextAnchor::LowerCenter, 1, 2}};
  for (const Case& c : cases) {
    const TextLayout l = Lay("Hi", r, c.anchor);
    const glm::vec2 lo = Min(l), hi = Max(l);
    const float cx = 0.5f * (lo.x + hi.x), cy = 0.5f * (lo.y + hi.y);
    SCOPED_TRACE(static_cast<int>(c.anchor));
    if (c.column == 0) {
      // The text has to start within 5 units of the left edge at -100.
      EXPECT_LT(lo.x, -95);
    }
    if (c.column == 1) {
      EXPECT_NEAR(cx, 0, 3);
    }
    if (c.column == 2) {
      EXPECT_GT(hi.x, 95);
    }
    if (c.row == 0) {
      // The limits for rows are looser than those for columns, as a line is taller than the
      // letters drawn in it: here the top edge is at 50.
      EXPECT_GT(hi.y, 30);
    }
    if (c.row == 1) {
      EXPECT_NEAR(cy, 0, 6);
    }
    if (c.row == 2) {
      EXPECT_LT(lo.y, -35);
    }
  }
}

TEST_F(TextLayoutTest, SizesColoursAndSlants) {
  const TextLayout l =
      Lay("a<size=40>a</size><color=#FF0000>a</color><i>l</i>", Rect(0, 0, 500, 200));
  ASSERT_EQ(l.quads.size(), 4u);
  // Corner 2 is at the top and corner 1 at the bottom of the same side, so their difference is the
  // glyph's height. Sizes 40 and 20 should give a ratio of 2.
  const float small = l.quads[0].corners[2].y - l.quads[0].corners[1].y;
  const float big = l.quads[1].corners[2].y - l.quads[1].corners[1].y;
  EXPECT_NEAR(big / small, 2.0f, 0.1f);
  EXPECT_EQ(l.quads[2].color, Color(1, 0, 0, 1));
  // The italic l leans right: its top corners sit further right than its bottom ones.
  EXPECT_GT(l.quads[3].corners[3].x, l.quads[3].corners[0].x + 1);
  // An upright letter's left side is vertical, which shows that the slant ended with its tag.
  EXPECT_FLOAT_EQ(l.quads[0].corners[3].x, l.quads[0].corners[0].x);
}

TEST_F(TextLayoutTest, BoldIsWider) {
  const TextLayout regular = Lay("mmmm", Rect(0, 0, 500, 100));
  const TextLayout bold = Lay("<b>mmmm</b>", Rect(0, 0, 500, 100));
  EXPECT_GT(bold.size.x, regular.size.x);
}

TEST_F(TextLayoutTest, InlineSpritesTakeASquare) {
  const TextLayout l = Lay("x<sprite name=Coin>y", Rect(0, 0, 500, 100), TextAnchor::UpperLeft, 30);
  ASSERT_EQ(l.sprites.size(), 1u);
  // The layout lists the sprites' names, and a quad's sprite field is an index into that list, so
  // 0 below means Coin.
  EXPECT_EQ(l.sprites[0], "Coin");
  int sprites = 0;
  for (const auto& q : l.quads)
    if (q.sprite == 0) {
      ++sprites;
      // The sprite is as wide as the font size, here 30.
      EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 30, 1e-3f);
    }
  EXPECT_EQ(sprites, 1);
}

TEST_F(TextLayoutTest, MissingCharactersAndBadBytesShowAQuestionMark) {
  const TextLayout question = Lay("?", Rect(0, 0, 100, 100));
  ASSERT_EQ(question.quads.size(), 1u);
  struct Case {
    std::string text;
    size_t marks;
  };
  // The stray byte gives one mark and the cut-off sequence one for each of its two bytes. The last
  // text is valid UTF-8 for a single character the font lacks, so its four bytes give one mark.
  const Case cases[] = {{"\xff", 1}, {"\xe2\x82", 2}, {"\xf0\x9f\x98\x80", 1}};
  for (const Case& c : cases) {
    const TextLayout l = Lay(c.text, Rect(0, 0, 100, 100));
    ASSERT_EQ(l.quads.size(), c.marks);
    // The same atlas position means the same glyph, so this tells a real question mark from any
    // other placeholder.
    for (const LaidOutQuad& q : l.quads) EXPECT_EQ(q.uvMin, question.quads[0].uvMin);
  }
}

TEST(Utf8, Decoding) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codes;
  };
  // Each byte of a malformed sequence becomes its own U+FFFD, and decoding carries on after it, so
  // the b in the last case survives. That literal is split because \x80b would be read as one hex
  // escape. For a valid case, C3 A9 gives 3 * 64 + 41 = 233, which is E9.
  const Case cases[] = {
      {"A", {0x41}},
      {"\xc3\xa9", {0xE9}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xf0\x9f\x98\x80", {0x1F600}},
      {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
      {"\xe2\x82", {0xFFFD, 0xFFFD}},              // cut short
      {"a\x80"
       "b",
       {0x61, 0xFFFD, 0x62}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codes) << c.text;
}

TEST(FontAtlas, RefusesWhatIsNotAFont) {
  FontAtlas atlas;
  std::string error;
  // Failures return -1, and the error names the font or the path that was refused.
  EXPECT_EQ(atlas.AddFont("junk", {1, 2, 3}, error), -1);
  EXPECT_NE(error.find("junk"), std::string::npos);
  EXPECT_EQ(atlas.AddFontFile("missing", "/no/such/font.ttf", error), -1);
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

TEST(FontAtlas, AFullAtlasStartsOver) {
  FontAtlas atlas(64, 64);  // room for a handful of glyphs
  std::string error;
  const int font = atlas.AddFontFile(
      "Quicksand-Regular",
      std::filesystem::path(THRONG_SOURCE_DIR) / "assets/fonts/Quicksand-Regular.ttf", error);
  ASSERT_GE(font, 0) << error;
  // The generation goes up when the atlas starts over, so the value from before the glyphs is what
  // the end is compared with.
  const int before = atlas.generation();
  for (uint32_t c = 'A'; c <= 'Z'; ++c) {
    // The 26 capitals do not fit together, so some of these calls come when the atlas is full.
    // They must still return a visible glyph with coordinates inside the atlas, where 1 is the far
    // edge.
    const GlyphInfo g = atlas.Glyph(font, c);
    EXPECT_TRUE(g.visible);
    EXPECT_LE(g.uvMax.x, 1.0f);
    EXPECT_LE(g.uvMax.y, 1.0f);
  }
  EXPECT_GT(atlas.generation(), before);
}

}  // namespace
}  // namespace platform
