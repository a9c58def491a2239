// The state hash: FNV-1a over the exact bytes of what is added, in order, little-endian.
#include "platform/engine/state_hash_hook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::StateHash;

TEST(StateHashTest, IsFnv1aOverLittleEndianBytes) {
  EXPECT_EQ(StateHash().value(), 0xcbf29ce484222325ull) << "the offset basis, nothing added";
  StateHash word;
  word.Add(std::uint32_t{0x64636261});  // the bytes of "abcd"
  EXPECT_EQ(word.value(), 0xfc179f83ee0724ddull);
  StateHash one;
  one.Add(1.0f);
  EXPECT_EQ(one.value(), 0x4b72477f9c5c2f98ull);
  StateHash text;
  text.Add(std::string_view("ab"));  // its length as a word, then its bytes
  EXPECT_EQ(text.value(), 0x9254fd600693e9a0ull);
}

// Values a rounded or printed comparison would take for equal hash apart.
TEST(StateHashTest, TellsApartWhatPrintsAlike) {
  auto hashOf = [](auto add) {
    StateHash h;
    add(h);
    return h.value();
  };
  const float x = 0.1f;
  const struct {
    const char* what;
    std::uint64_t a, b;
  } cases[] = {
      {"one ulp apart", hashOf([&](StateHash& h) { h.Add(x); }),
       hashOf([&](StateHash& h) { h.Add(std::nextafter(x, 1.0f)); })},
      {"zero and minus zero", hashOf([](StateHash& h) { h.Add(0.0f); }),
       hashOf([](StateHash& h) { h.Add(-0.0f); })},
      {"the order of two values", hashOf([](StateHash& h) { h.Add(1), h.Add(2); }),
       hashOf([](StateHash& h) { h.Add(2), h.Add(1); })},
      {"where texts split", hashOf([](StateHash& h) { h.Add("ab"), h.Add("c"); }),
       hashOf([](StateHash& h) { h.Add("a"), h.Add("bc"); })},
      {"false and nothing", hashOf([](StateHash& h) { h.Add(false); }), hashOf([](StateHash&) {})},
  };
  for (const auto& c : cases) EXPECT_NE(c.a, c.b) << c.what;
}

TEST(StateHashTest, AVectorIsItsThreeCoordinates) {
  StateHash vector, coordinates;
  vector.Add(glm::vec3(1.5f, -2.0f, 3.25f));
  coordinates.Add(1.5f);
  coordinates.Add(-2.0f);
  coordinates.Add(3.25f);
  EXPECT_EQ(vector.value(), coordinates.value());
}

}  // namespace
