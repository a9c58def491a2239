// Colour helpers over glm::vec4 colours: x, y, z, w hold red, green, blue and alpha in [0, 1].
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace VantoraTools::Core::Extensions {

struct ColorExtensions {
  // Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the "#" optional, hexadecimal digits in
  // either case); alpha is 1 when absent. Empty for any other text.
  static std::optional<glm::vec4> TryParseHex(std::string_view text);

  // As TryParseHex, but throws std::invalid_argument naming the text and the forms accepted.
  static glm::vec4 FromHex(std::string_view text);

  // "#RRGGBBAA" in upper case, each channel clamped to [0, 1] and rounded to the nearest byte.
  static std::string ToHex(const glm::vec4& color);

  // The colour with its alpha replaced.
  static glm::vec4 WithAlpha(const glm::vec4& color, float alpha) {
    return {color.x, color.y, color.z, alpha};
  }
  // The other colour's red, green and blue with this colour's alpha.
  static glm::vec4 WithColor(const glm::vec4& color, const glm::vec4& other) {
    return {other.x, other.y, other.z, color.w};
  }
};

}  // namespace VantoraTools::Core::Extensions
