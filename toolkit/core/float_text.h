// The shortest decimal texts of floating-point values: the fewest significant digits that read
// back as exactly the same value. Written with snprintf rather than floating-point to_chars,
// which some standard libraries (the browser build's) lack. Finite values only; "C" locale.
#pragma once

#include <string>

namespace VantoraTools::Core {

// The shortest text in scientific-or-plain form ("0.1", "1e+20"), for strtof / strtod.
std::string ShortestText(float value);
std::string ShortestText(double value);

// The same digits written out in plain decimal notation, without exponent and without trailing
// fraction zeros: 1e20f -> "100000000000000000000", 0.00125 -> "0.00125", 5.0 -> "5".
std::string ShortestFixedText(float value);
std::string ShortestFixedText(double value);

}  // namespace VantoraTools::Core
