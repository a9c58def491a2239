// Layer masks and the layer-name table.
#include "platform/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

// Checks the table that maps layer numbers to names and the 32-bit masks built from it. The table
// is static state shared by the tests, so TearDown restores the built-in names; otherwise a name
// set in one test would still be found in the next. Log echo is switched off meanwhile because
// refused calls write log lines.
class LayerMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    LayerMask::ResetLayerNames();
    Log::SetEcho(true);
  }
};

TEST_F(LayerMaskTest, BuiltInNames) {
  const struct {
    int layer;
    const char* name;
  } cases[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
  }
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
  EXPECT_EQ(LayerMask::NameToLayer("default"), -1) << "names are case-sensitive";
}

TEST_F(LayerMaskTest, MasksFromContentNames) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Portal"));
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Block"));
  ASSERT_TRUE(LayerMask::SetLayerName(31, "Players"));
  EXPECT_EQ(LayerMask::GetMask("Portal"), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask("Portal", std::string("Block")), (1 << 8) | (1 << 9));
  EXPECT_EQ(LayerMask::GetMask({"Block", "Unknown", "Default"}), (1 << 9) | 1)
      << "unknown names are left out";
  // Layer 31 is the sign bit, so this mask is negative as an int32_t.
  EXPECT_EQ(LayerMask::GetMask("Players"), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(LayerMask::GetMask(), 0);

  LayerMask players = LayerMask::GetMask("Players");
  EXPECT_TRUE(players.Contains(31));
  EXPECT_FALSE(players.Contains(30));
  EXPECT_TRUE(players.Contains(-1)) << "as shifting by -1 does, layer -1 is bit 31";

  ASSERT_TRUE(LayerMask::SetLayerName(12, "Portal"));
  EXPECT_EQ(LayerMask::NameToLayer("Portal"), 8) << "a shared name finds the lower layer";
  // An empty name clears the entry, which lets the search reach layer 12.
  ASSERT_TRUE(LayerMask::SetLayerName(8, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Portal"), 12);

  // Each refused call logs one line and leaves the table unchanged.
  LogCapture log;
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
  EXPECT_FALSE(LayerMask::SetLayerName(-1, "Far"));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);

  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Block"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

// Bits 1 and 3 make 10, and adding bit 4 makes 26. Contains uses only the low five bits of the
// layer, so 33 tests bit 1 and 36 tests bit 4.
TEST_F(LayerMaskTest, MaskIsANumber) {
  LayerMask mask = 0b1010;
  const int32_t bits = mask;
  EXPECT_EQ(bits, 10);
  mask = mask | (1 << 4);
  EXPECT_EQ(mask.value, 26);
  const struct {
    int layer;
    bool contained;
  } cases[] = {{0, false}, {1, true}, {3, true}, {4, true}, {5, false}, {33, true}, {36, true}};
  for (const auto& c : cases) EXPECT_EQ(mask.Contains(c.layer), c.contained) << c.layer;
}

}  // namespace
}  // namespace platform
