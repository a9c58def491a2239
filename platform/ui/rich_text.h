// The rich-text markup of UI labels and its parsed form: runs of text sharing one size, weight,
// slant and colour, and inline sprites. The renderer draws the runs in order; tests read them.
//
// Tags: <size=N> (pixels; also "Npx", "N%" of the base size, "+N"/"-N" from the current size),
// <b>, <i>, <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> (values may be quoted), their closing tags,
// and <sprite name=NAME> (also <sprite="NAME"> or <sprite=N>). Each kind of tag nests on its own:
// a closing tag ends the latest open tag of its kind, whatever else is open.
// Malformed markup never fails: a tag that is unknown, has a bad value or closes nothing is shown
// as text, and a tag left open runs to the end of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"

namespace platform {

struct TextStyle {
  float size = 14;
  bool bold = false;
  bool italic = false;
  Color color = Color::white();
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // the characters, or the sprite's name
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

struct RichText {
  // Runs in reading order; neighbouring characters of one style share a run. Without markup
  // (richText off) the whole text is one run of the base style.
  static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base,
                                    bool markup = true);
  // The characters alone, sprites left out (what a plain-text reader sees).
  static std::string StripTags(std::string_view text);
  // "#RRGGBB", "#RGB", "#RRGGBBAA", "#RGBA" or a colour name ("red", "grey", ...).
  static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace platform
