// Hexadecimal colour text.
#include "toolkit/core/extensions/color_extensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace VantoraTools::Core::Extensions {
namespace {

// Returns 0 to 15 for a digit in either case, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<platform::Color> ColorExtensions::TryParseHex(std::string_view text) {
  // Only one leading '#' is dropped. "##FFF" leaves four characters and passes the length test,
  // but the second '#' then fails as a digit.
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // All characters are checked first, so the arithmetic below never meets a -1.
  for (char c : text) {
    if (HexDigit(c) < 0) return std::nullopt;
  }
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Alpha stays at 1 when the text has only three channels.
  float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < channels; ++i) {
    // Multiplying by 17 doubles a short digit: "8" gives 136, the same as "88" (8 * 16 + 8).
    const int value =
        shortForm ? HexDigit(text[i]) * 17 : HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]);
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  return platform::Color(channel[0], channel[1], channel[2], channel[3]);
}

platform::Color ColorExtensions::FromHex(std::string_view text) {
  if (auto color = TryParseHex(text)) return *color;
  throw std::invalid_argument("ColorExtensions::FromHex: \"" + std::string(text) +
                              "\" is not a colour; expected #RGB, #RGBA, #RRGGBB or #RRGGBBAA");
}

std::string ColorExtensions::ToHex(const platform::Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string result = "#";
  for (float value : {color.r, color.g, color.b, color.a}) {
    // NaN reads as 0 so that a bad channel cannot index outside the digit table.
    const float channel = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Rounds to the nearest byte: 0.5 gives 127.5, then 128, written "80". Rounding also lets a
    // parsed byte come back unchanged, where truncation could lose one. The clamp above keeps both
    // digit indexes within 0 to 15.
    const int byte = static_cast<int>(std::lround(channel * 255.0f));
    result += kDigits[byte / 16];
    result += kDigits[byte % 16];
  }
  return result;
}

}  // namespace VantoraTools::Core::Extensions
