// The published values: one JSON object in first-set order, replaced values keep their place,
// texts are escaped, and numbers JSON cannot hold become null.
#include "platform/services/state_probe.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/base/json_io.h"

namespace platform {
namespace {

class StateProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { StateProbe::Clear(); }
  void TearDown() override { StateProbe::Clear(); }
};

TEST_F(StateProbeTest, PublishesValuesInFirstSetOrder) {
  EXPECT_EQ(StateProbe::ToJson(), "{}");
  StateProbe::SetText("state", "Title");
  StateProbe::Set("level", 3);
  StateProbe::Set("crowdX", -1.5);
  StateProbe::SetText("state", "InGame");  // keeps its place
  EXPECT_EQ(StateProbe::ToJson(), R"({"state":"InGame","level":3.0,"crowdX":-1.5})");
  StateProbe::Set("state", 1);  // a name may change kind
  StateProbe::Remove("level");
  StateProbe::Remove("no such name");
  EXPECT_EQ(StateProbe::ToJson(), R"({"state":1.0,"crowdX":-1.5})");
}

TEST_F(StateProbeTest, OutputIsAlwaysValidJson) {
  StateProbe::SetText("quote\"name", "line\nbreak \"quoted\" \xff");
  StateProbe::Set("nan", std::numeric_limits<double>::quiet_NaN());
  StateProbe::Set("inf", std::numeric_limits<double>::infinity());
  const Json parsed = ParseJson(StateProbe::ToJson(), "probe", 4);
  EXPECT_EQ(parsed["quote\"name"].get<std::string>().substr(0, 11), "line\nbreak ");
  EXPECT_TRUE(parsed["nan"].is_null());
  EXPECT_TRUE(parsed["inf"].is_null());
}

}  // namespace
}  // namespace platform
