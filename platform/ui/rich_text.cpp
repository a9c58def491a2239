/*
 * Splits marked-up text into styled runs in a single pass from left to right. Each '<' is first
 * checked for the shape of a tag by ReadTag, then for meaning by Parser::Apply; failing either
 * test leaves the characters in the pending plain text. The parser keeps a stack or a depth count
 * for each kind of style, and Append stamps text with the style those give at that moment. Text
 * before a tag must therefore be appended before the tag is applied.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A plain decimal number: digits with an optional fraction. Locale-independent.
std::optional<float> ParseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  double value = 0, scale = 1;
  bool digits = false, fraction = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (fraction) {
        // For "12.5" the whole part gives 12, then scale becomes 0.1 and adds 0.5. Both ".5" and
        // "5." are accepted.
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == '.' && !fraction) {
      fraction = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses a lone "." and values above a million; a digit string long enough to overflow to
  // infinity is caught by the same comparison.
  if (!digits || value > 1e6) return std::nullopt;
  return static_cast<float>(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The views point into the parsed text, so a Tag must not outlive it.
struct Tag {
  bool closing = false;
  std::string_view name;
  std::optional<std::string_view> value;          // after "name="
  std::optional<std::string_view> nameAttribute;  // sprite's name="..."
  size_t end = 0;                                 // index just past '>'
};

bool IsNameChar(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Reads a value at `i`: quoted with " or ', or bare up to a space or '>'.
std::optional<std::string_view> ReadValue(std::string_view s, size_t& i) {
  if (i >= s.size()) return std::nullopt;
  if (s[i] == '"' || s[i] == '\'') {
    const char quote = s[i];
    const size_t close = s.find(quote, i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view v = s.substr(i + 1, close - i - 1);
    i = close + 1;
    return v;
  }
  const size_t start = i;
  while (i < s.size() && s[i] != '>' && !IsSpace(s[i]) && s[i] != '<') ++i;
  if (i == start) return std::nullopt;
  return s.substr(start, i - start);
}

// A tag starting at s[at] == '<', or nothing when the text there is not tag-shaped.
std::optional<Tag> ReadTag(std::string_view s, size_t at) {
  Tag tag;
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const size_t nameStart = i;
  while (i < s.size() && IsNameChar(s[i])) ++i;
  // Names are letters only, so "a < b" or "<3" is not taken for a tag.
  if (i == nameStart) return std::nullopt;
  tag.name = s.substr(nameStart, i - nameStart);
  // A closing tag takes no value: "</size=3>" stops at '=' and fails the final '>' check.
  if (!tag.closing && i < s.size() && s[i] == '=') {
    ++i;
    tag.value = ReadValue(s, i);
    if (!tag.value) return std::nullopt;
  }
  // Attributes (only sprite's "name" means anything; others are skipped).
  while (!tag.closing && i < s.size() && IsSpace(s[i])) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    const size_t attrStart = i;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    // Only spaces were left before the end, as in "<b >", which is still a valid tag.
    if (i == attrStart) break;
    std::string_view attr = s.substr(attrStart, i - attrStart);
    if (i >= s.size() || s[i] != '=') return std::nullopt;
    ++i;
    auto v = ReadValue(s, i);
    if (!v) return std::nullopt;
    if (IEquals(attr, "name")) tag.nameAttribute = v;
  }
  while (i < s.size() && IsSpace(s[i])) ++i;
  if (i >= s.size() || s[i] != '>') return std::nullopt;
  tag.end = i + 1;
  return tag;
}

// Lives for one Parse call and holds `base` by reference. Sizes and colours need stacks to restore
// the previous value on closing, whereas bold and italic only need to know how many tags are open.
struct Parser {
  const TextStyle& base;
  std::vector<float> sizes;
  std::vector<Color> colors;
  int bold = 0, italic = 0;
  std::vector<TextRun> runs;

  TextStyle Current() const {
    TextStyle s = base;
    if (!sizes.empty()) s.size = sizes.back();
    if (!colors.empty()) s.color = colors.back();
    // Tags can add bold to the base style but never remove it.
    s.bold = base.bold || bold > 0;
    s.italic = base.italic || italic > 0;
    return s;
  }

  void Append(std::string_view chars) {
    if (chars.empty()) return;
    const TextStyle style = Current();
    // Joining equal styles keeps a refused tag in the same run as the text around it. A sprite in
    // between starts a new text run.
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && runs.back().style == style) {
      runs.back().text.append(chars);
      return;
    }
    runs.push_back({TextRun::Kind::Text, std::string(chars), style});
  }

  std::optional<float> SizeValue(std::string_view v) const {
    const float current = sizes.empty() ? base.size : sizes.back();
    // The suffix goes first, so "+4px" works like "+4".
    if (v.size() > 2 && IEquals(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
    if (!v.empty() && v.back() == '%') {
      auto n = ParseNumber(v.substr(0, v.size() - 1));
      if (!n) return std::nullopt;
      // Percentages refer to the base size even inside another size tag: "50%" with base 20 gives
      // 10. A sign is not accepted here, as ParseNumber takes digits only.
      return base.size * *n / 100.0f;
    }
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
      auto n = ParseNumber(v.substr(1));
      if (!n) return std::nullopt;
      // Relative to the innermost open size: "+4" inside an 18 gives 22.
      return v.front() == '+' ? current + *n : current - *n;
    }
    return ParseNumber(v);
  }

  // Applies the tag; false when it means nothing (then it is shown as text).
  bool Apply(const Tag& tag) {
    if (IEquals(tag.name, "size")) {
      if (tag.closing) {
        if (sizes.empty()) return false;
        sizes.pop_back();
        return true;
      }
      if (!tag.value || tag.nameAttribute) return false;
      auto size = SizeValue(*tag.value);
      if (!size) return false;
      sizes.push_back(*size);
      return true;
    }
    if (IEquals(tag.name, "color")) {
      if (tag.closing) {
        if (colors.empty()) return false;
        colors.pop_back();
        return true;
      }
      Color c;
      if (!tag.value || !RichText::ParseColor(*tag.value, c)) return false;
      colors.push_back(c);
      return true;
    }
    if (IEquals(tag.name, "b") || IEquals(tag.name, "i")) {
      // Counting keeps nested tags right: in "<b><b>x</b>y</b>" the y is still bold.
      int& depth = IEquals(tag.name, "b") ? bold : italic;
      if (tag.value || tag.nameAttribute) return false;
      if (tag.closing) {
        if (depth == 0) return false;
        --depth;
        return true;
      }
      ++depth;
      return true;
    }
    if (IEquals(tag.name, "sprite") && !tag.closing) {
      std::optional<std::string_view> name = tag.nameAttribute ? tag.nameAttribute : tag.value;
      if (!name || name->empty()) return false;
      // Sprites are never merged, and each one carries the style in force so that it can follow
      // the surrounding text. A closing sprite tag falls through and is shown as text.
      runs.push_back({TextRun::Kind::Sprite, std::string(*name), Current()});
      return true;
    }
    return false;
  }
};

}  // namespace

// Empty text gives no runs at all, with or without markup.
std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base, bool markup) {
  Parser p{base, {}, {}, 0, 0, {}};
  if (!markup) {
    p.Append(text);
    return p.runs;
  }
  // plainStart marks the first character not yet appended. For "a<b>c", "a" is appended at i = 1,
  // both indices jump to 4, and the final Append adds "c" in bold.
  size_t plainStart = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::optional<Tag> tag = ReadTag(text, i);
    if (!tag) {
      ++i;
      continue;
    }
    // Text before the tag keeps the style in force until now. A tag that means nothing changes
    // no style, so it joins the same run as text.
    p.Append(text.substr(plainStart, i - plainStart));
    // If the tag is refused, its '<' opens the next pending stretch and scanning goes on one
    // character later, so a valid tag further on is still found.
    plainStart = i;
    if (p.Apply(*tag))
      i = plainStart = tag->end;
    else
      ++i;
  }
  p.Append(text.substr(plainStart));
  return p.runs;
}

// Tags that Parse refuses are text and so remain in the result.
std::string RichText::StripTags(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text, TextStyle{}))
    if (run.kind == TextRun::Kind::Text) out += run.text;
  return out;
}

bool RichText::ParseColor(std::string_view s, Color& out) {
  if (!s.empty() && s[0] == '#') {
    std::string_view hex = s.substr(1);
    int digits[8];
    // Checking the length before the loop keeps the writes within the eight entries of `digits`.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t k = 0; k < hex.size(); ++k)
      if ((digits[k] = HexDigit(hex[k])) < 0) return false;
    // Alpha stays at 255 when the string has no alpha digits.
    int channel[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
      // Multiplying by 17 doubles the digit: f becomes 255 and 8 becomes 136, so "#f80" equals
      // "#ff8800".
      for (size_t k = 0; k < hex.size(); ++k) channel[k] = digits[k] * 17;
    } else {
      for (size_t k = 0; k < hex.size() / 2; ++k)
        channel[k] = digits[2 * k] * 16 + digits[2 * k + 1];
    }
    out = Color::FromBytes(channel[0], channel[1], channel[2], channel[3]);
    return true;
  }
  struct Named {
    const char* name;
    uint32_t rgba;
  };
  static constexpr Named kNames[] = {
      {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
      {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
      {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
      {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
      {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
      {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
      {"white", 0xffffffff},   {"yellow", 0xffff00ff},
  };
  for (const Named& n : kNames) {
    if (IEquals(s, n.name)) {
      // Red sits in the top byte and alpha in the lowest, so 0xff0000ff unpacks to 255, 0, 0, 255.
      out = Color::FromBytes(static_cast<int>(n.rgba >> 24), static_cast<int>((n.rgba >> 16) & 255),
                             static_cast<int>((n.rgba >> 8) & 255), static_cast<int>(n.rgba & 255));
      return true;
    }
  }
  return false;
}

}  // namespace platform
