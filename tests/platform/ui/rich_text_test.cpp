// Parsing of the labels' rich-text markup, well-formed or not.
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"

namespace platform {
namespace {

// The value that the tag #808080 must parse to.
const Color kGrey = Color::FromBytes(0x80, 0x80, 0x80);

// The style in force outside all tags. Expected runs are written as differences from it, and
// relative sizes are worked out from its 14.
TextStyle Base() {
  TextStyle s;
  s.size = 14;
  s.color = Color::white();
  return s;
}

// Starts from the base style, so whatever is not passed stays as it is there. The size has no
// default and must be repeated as 14 when only weight or colour changes.
TextStyle With(float size, bool bold = false, Color color = Color::white()) {
  TextStyle s = Base();
  s.size = size;
  s.bold = bold;
  s.color = color;
  return s;
}

TextRun Chars(std::string text, TextStyle style) {
  return {TextRun::Kind::Text, std::move(text), style};
}
// A sprite run carries the sprite's name where a text run has its characters, together with the
// style in force at that point.
TextRun Sprite(std::string name, TextStyle style) {
  return {TextRun::Kind::Sprite, std::move(name), style};
}

// Used for failure messages only. Of the colour it prints just alpha and green, enough to tell
// white from grey or opaque from half clear; runs that differ in red or blue alone look the same
// here.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs)
    out += std::string(r.kind == TextRun::Kind::Sprite ? "[sprite " : "[") + r.text +
           " size=" + std::to_string(r.style.size) + (r.style.bold ? " bold" : "") +
           " a=" + std::to_string(r.style.color.a) + " g=" + std::to_string(r.style.color.g) + "]";
  return out;
}

TEST(RichTextTest, Parses) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> expected;
  };
  const Color red = Color::red();
  // Tags that cannot be understood stay in the text and do not split the run. Open tags are
  // tracked by kind: in the nesting case the bold ends while the size is still open, so z is plain
  // at size 20. Relative sizes give 14 * 1.5 = 21 and 14 + 6 = 20, the second from 14 because the
  // first tag was closed. No empty runs appear between adjacent tags.
  const Case cases[] = {
      {"plain", "Level 3", {Chars("Level 3", Base())}},
      {"nested size and bold",
       "<size=12>Class </size><size=21><b>GameManager</b></size>",
       {Chars("Class ", With(12)), Chars("GameManager", With(21, true))}},
      // The method label: the colour tag is never closed and runs to the end.
      {"unclosed colour",
       "<size=21>Reset</size>\n<size=12><color=#808080>Starts again</size>",
       {Chars("Reset", With(21)), Chars("\n", Base()),
        Chars("Starts again", With(12, false, kGrey))}},
      {"unclosed everything", "<b><size=30>big", {Chars("big", With(30, true))}},
      {"log line",
       "<sprite name=warning> [14:7:9] Careful",
       {Sprite("warning", Base()), Chars(" [14:7:9] Careful", Base())}},
      {"quoted sprite and colour",
       "<color=\"red\"><sprite name=\"error\">x</color>",
       {Sprite("error", With(14, false, red)), Chars("x", With(14, false, red))}},
      {"unknown tag shown", "<blink>hi</blink>", {Chars("<blink>hi</blink>", Base())}},
      {"closing tag without opening", "a</b>c", {Chars("a</b>c", Base())}},
      {"bad size shown", "<size=big>x", {Chars("<size=big>x", Base())}},
      {"bad colour shown", "<color=#12>x", {Chars("<color=#12>x", Base())}},
      {"unterminated tag", "a <b and more", {Chars("a <b and more", Base())}},
      {"lone bracket", "1 < 2", {Chars("1 < 2", Base())}},
      {"per-kind nesting",
       "<b>x<size=20>y</b>z</size>w",
       {Chars("x", With(14, true)), Chars("y", With(20, true)), Chars("z", With(20)),
        Chars("w", Base())}},
      {"relative sizes",
       "<size=150%>a</size><size=+6>b",
       {Chars("a", With(21)), Chars("b", With(20))}},
      {"fractional size", "<size=10.5>a", {Chars("a", With(10.5f))}},
      {"eight-digit colour",
       "<color=#FF000080>a",
       {Chars("a", With(14, false, Color::FromBytes(255, 0, 0, 128)))}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    const auto runs = RichText::Parse(c.text, Base());
    EXPECT_EQ(runs, c.expected) << c.name << ": " << Describe(runs);
  }
}

TEST(RichTextTest, MarkupOffKeepsTagsAsText) {
  const auto runs = RichText::Parse("<b>x</b>", Base(), false);
  EXPECT_EQ(runs, std::vector<TextRun>{Chars("<b>x</b>", Base())});
  // A sprite tag leaves nothing behind, but the space before it is ordinary text and stays.
  EXPECT_EQ(RichText::StripTags("<size=21><b>Name</b></size> <sprite name=log>ok"), "Name ok");
}

// The label's own size, colour and weight take the place of the base style, so the size tag
// changes the size alone and b stays bold and grey. Later assignments must show in the next call,
// without a trace of the earlier text.
TEST(RichTextTest, LabelParsesWithItsOwnStyleAndFollowsChanges) {
  Text label;
  label.fontSize = 20;
  label.color = kGrey;
  label.fontStyle = FontStyle::Bold;
  label.text = "a<size=10>b";
  EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Chars("a", With(20, true, kGrey)),
                                                Chars("b", With(10, true, kGrey))}));
  label.text = "c";
  EXPECT_EQ(label.PlainText(), "c");
  // With markup on, the lone tag would be taken as an opening one and leave no text, so the next
  // result shows that the switch was heeded.
  label.richText = false;
  label.text = "<b>";
  EXPECT_EQ(label.PlainText(), "<b>");
}

}  // namespace
}  // namespace platform
