/*
 * Turns a label's text and style into runs, and keeps the last result so that repeated calls don't
 * parse again. Runs is the source for both the styled text and PlainText.
 */
#include "platform/ui/text.h"
#include "platform/reflection/type_registry.h"

namespace platform {

TextStyle Text::BaseStyle() const {
  TextStyle s;
  s.size = fontSize;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.color = color;
  return s;
}

const std::vector<TextRun>& Text::Runs() const {
  const TextStyle style = BaseStyle();
  // The inputs are public fields that change without a call, so they are compared with the copies
  // kept from the last parse. parsed_ covers the first call, when the blank copies could happen to
  // match. Any new input to Parse must join this test, or stale runs would be returned.
  if (!parsed_ || parsedText_ != text || !(parsedStyle_ == style) || parsedRich_ != richText) {
    runs_ = RichText::Parse(text, style, richText);
    parsedText_ = text;
    parsedStyle_ = style;
    parsedRich_ = richText;
    parsed_ = true;
  }
  return runs_;
}

std::string Text::PlainText() const {
  std::string out;
  // Runs of other kinds carry no characters of the label and are skipped.
  for (const TextRun& run : Runs())
    if (run.kind == TextRun::Kind::Text) out += run.text;
  return out;
}

}  // namespace platform

THRONG_REFLECT_ENUM(platform::FontStyle, "platform.FontStyle", "Normal", "Bold", "Italic",
                    "BoldAndItalic");
THRONG_REFLECT_ENUM(platform::TextAnchor, "platform.TextAnchor", "UpperLeft", "UpperCenter",
                    "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                    "LowerCenter", "LowerRight");
THRONG_REFLECT(platform::Text, "platform.Text", platform::Graphic) {
  using platform::Text;
  type.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing);
}
