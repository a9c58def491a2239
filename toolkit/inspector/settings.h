// The inspector's look, an authored data asset ("Scrutor/Settings"): tab and watch-button
// colours, the font and icons of the panel, and its overall scale with the header and paragraph
// text sizes it multiplies. The panel may change `size` at run time (Resize).
#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/scene/asset.h"

namespace VantoraTools::Scrutor {

class Settings : public platform::Asset {
 public:
  platform::Color button = platform::Color(0.25f, 0.55f, 0.95f);  // the open tab's button
  platform::Color back = platform::Color(0.85f, 0.3f, 0.3f);      // watch button while pinned
  platform::Color forward = platform::Color(0.3f, 0.3f, 0.35f);   // watch button otherwise
  platform::Color dark = platform::Color(0.18f, 0.18f, 0.2f);     // the other tab's button
  std::string basic;          // font asset of every text; empty: the default font
  std::string focus, close;   // watch-button icons (sprite names): not pinned, pinned
  float size = 0.75f;         // 0.25 to 1.25
  float headerFontSize = 21;
  float parapgraphFontSize = 12;

  float HeaderSize() const { return headerFontSize * size; }
  float ParagraphSize() const { return parapgraphFontSize * size; }
};

}  // namespace VantoraTools::Scrutor
