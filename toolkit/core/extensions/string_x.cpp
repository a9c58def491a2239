// Digit grouping and short number forms.
#include "toolkit/core/extensions/string_x.h"

#include <cstddef>

#include "toolkit/core/float_text.h"

namespace VantoraTools::Core::Extensions {
namespace {

std::string Magnitude(std::int64_t value) {
  // Through unsigned so that the magnitude of INT64_MIN is representable.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return std::to_string(magnitude);
}

// Applies the "#.##" pattern to a plain decimal text such as "-12.345" or "100".
std::string ApplyTwoDecimalPattern(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  std::string integer(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view()
                                                       : text.substr(point + 1));

  // Rounds on the decimal text, looking only at the third decimal. 12.996 becomes the digits 1299,
  // carries to 1300 and splits back into 13 and 00, giving "13".
  if (fraction.size() > 2) {
    const bool roundUp = fraction[2] >= '5';
    fraction.resize(2);
    if (roundUp) {
      // Carry through the two decimals, then through the integer digits.
      std::string digits = integer + fraction;
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // Every digit was a 9: 9.996 turns 999 into 000, and the inserted 1 makes 1000, which splits
      // into 10 and 00.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
      } else {
        ++digits[i - 1];
      }
      integer = digits.substr(0, digits.size() - 2);
      fraction = digits.substr(digits.size() - 2);
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Leading zeros go, so "0.5" leaves as ".5"; Format puts the single 0 back.
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);

  if (integer.empty() && fraction.empty()) return std::string();  // 0, also -0.001
  std::string result = negative ? "-" : "";
  result += integer;
  if (!fraction.empty()) result += "." + fraction;
  return result;
}

// Stays in the caller's own type: widening 1.005f to double first would give about 1.004999995,
// which rounds to 1 instead of 1.01.
template <class Float>
std::string FormatFloat(Float value) {
  // NaN is the one value unequal to itself. It and the infinities return here because the digit
  // handling below expects plain decimal text.
  if (value != value) return "NaN";
  if (value == static_cast<Float>(1) / static_cast<Float>(0)) return "Infinity";
  if (value == static_cast<Float>(-1) / static_cast<Float>(0)) return "-Infinity";
  return StringX::Format(ApplyTwoDecimalPattern(ShortestFixedText(value)));
}

}  // namespace

std::string StringX::SeparateThousands(std::int64_t value, std::string_view separator) {
  const std::string digits = Magnitude(value);
  // The leading group holds what is left over from threes: 7 digits give 1, then 3 and 3. With 6
  // digits it is empty, so the loop starts the text with a separator.
  const std::size_t head = digits.size() % 3;
  std::string result = digits.substr(0, head);
  for (std::size_t i = head; i < digits.size(); i += 3) {
    result += separator;
    result += digits.substr(i, 3);
  }
  const std::size_t start = result.find_first_not_of(" ,");
  result = start == std::string::npos ? std::string() : result.substr(start);
  // The sign is added after the trim; placed earlier, it would shield the leading separator from
  // removal.
  return value < 0 ? "-" + result : result;
}

std::string StringX::ToStringFormated(float value) {
  return FormatFloat(value);
}
std::string StringX::ToStringFormated(double value) {
  return FormatFloat(value);
}

std::string StringX::ToStringFormated(std::int32_t value) {
  return ToStringFormated(static_cast<std::int64_t>(value));
}

std::string StringX::ToStringFormated(std::int64_t value) {
  // Zero is passed as empty text, matching what the decimal pattern yields for 0, and Format turns
  // it into "0".
  if (value == 0) return Format("");
  return Format(value < 0 ? "-" + Magnitude(value) : Magnitude(value));
}

std::string StringX::Format(std::string_view number) {
  // The sign is set aside so that the digit counts below are counts of digits.
  if (!number.empty() && number.front() == '-') return "-" + Format(number.substr(1));

  const std::size_t point = number.find('.');
  const std::string_view integer = number.substr(0, point);
  // One less than the digit count, so the divisions by 3 below change at 4, 7 and 10 digits. For
  // 1234567 it is 6: one leading digit, then "23", then suffix 2, giving "1.23M".
  const int a = static_cast<int>(integer.size()) - 1;
  if (a > 2) {
    const std::size_t s = static_cast<std::size_t>(a % 3 + 1);
    const std::string_view f = integer.substr(s, 2);
    std::string result(integer.substr(0, s));
    // The two digits are cut, not rounded, so 12999 gives "12.99K". Only "00" is dropped: 1500
    // stays "1.50K". Any decimals of the input are ignored here.
    if (f != "00") {
      result += '.';
      result += f;
    }
    return result + GetSuffix(a / 3);
  }
  std::string result = integer.empty() ? std::string("0") : std::string(integer);
  if (point != std::string_view::npos) {
    result += ',';
    result += number.substr(point + 1);
  }
  return result;
}

std::string StringX::GetSuffix(int numberOfThousands) {
  static constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "Q"};
  if (numberOfThousands < 1) return std::string();
  // Subtracting 1 first keeps multiples of 5 on the last table entry: 10 gives one extra Q and
  // index 4, while 11 gives two and index 0, "KQQ".
  const int extraQ = (numberOfThousands - 1) / 5;
  std::string result = kSuffixes[numberOfThousands - 5 * extraQ - 1];
  result.append(static_cast<std::size_t>(extraQ), 'Q');
  return result;
}

}  // namespace VantoraTools::Core::Extensions
