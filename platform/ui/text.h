// A text label on a canvas. With richText on, the text's markup (see rich_text.h) is parsed into
// styled runs for the renderer; the label's own colour, size and style are the base of the runs.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_anchor.h"

namespace platform {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // the font's asset name; empty for the default font
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;

  // The parsed text, in reading order. Valid until the label changes; parsed again on demand.
  const std::vector<TextRun>& Runs() const;
  // The characters without markup.
  std::string PlainText() const;
  TextStyle BaseStyle() const;

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable TextStyle parsedStyle_;
  mutable bool parsedRich_ = false;
  mutable bool parsed_ = false;
};

}  // namespace platform
