// GUID generation from a generator seeded once per run.
#include "toolkit/core/datastores/guid.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

#include "platform/base/run_seed.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator([] {
    std::uint64_t entropy = 0;
    try {
      std::random_device device;
      entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
      // No entropy source here: the clock alone seeds the generator.
    }
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return entropy ^ static_cast<std::uint64_t>(ticks);
  }());
  return generator;
}

// A repeatable run (--seed) makes the same identifiers in the same order.
const bool kSeeded = platform::RegisterSeeding([](std::uint32_t seed) { Generator().seed(seed); });

constexpr bool IsHyphenAt(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

std::string NewGuid() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t high = Generator()();
  std::uint64_t low = Generator()();
  // Version 4 in the 13th digit, the RFC 4122 variant in the 17th.
  high = (high & ~0xF000ull) | 0x4000ull;
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
  std::string text;
  text.reserve(36);
  for (int i = 15; i >= 0; --i) text += kDigits[(high >> (4 * i)) & 0xF];
  for (int i = 15; i >= 0; --i) text += kDigits[(low >> (4 * i)) & 0xF];
  for (std::size_t at : {8u, 13u, 18u, 23u}) text.insert(at, 1, '-');
  return text;
}

bool IsGuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsHyphenAt(i)) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
