// Colour helpers: hexadecimal colour texts and colours with one part replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/color.h"

namespace VantoraTools::Core::Extensions {

struct ColorExtensions {
  // Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the "#" optional, hexadecimal digits in
  // either case); alpha is 1 when absent. Empty for any other text.
  static std::optional<platform::Color> TryParseHex(std::string_view text);

  // As TryParseHex, but throws std::invalid_argument naming the text and the forms accepted.
  static platform::Color FromHex(std::string_view text);

  // "#RRGGBBAA" in upper case, each channel clamped to [0, 1] (NaN as 0) and rounded to the
  // nearest byte.
  static std::string ToHex(const platform::Color& color);

  // The colour with its alpha replaced.
  static platform::Color WithAlpha(const platform::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
  }
  // The other colour's red, green and blue with this colour's alpha.
  static platform::Color WithColor(const platform::Color& color, const platform::Color& other) {
    return {other.r, other.g, other.b, color.a};
  }
};

}  // namespace VantoraTools::Core::Extensions
