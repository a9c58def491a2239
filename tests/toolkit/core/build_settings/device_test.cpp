// Device: one ratio notification per change of the screen's shape, the density fallback, and the
// phone/tablet classification by the diagonal in inches.
#include "toolkit/core/build_settings/device.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/display/screen.h"
#include "toolkit/core/design_patterns/scratch_engine.h"

namespace {

using VantoraTools::Core::Helpers::Device;

class DeviceTest : public patterns_test::ScratchEngineTest {
 protected:
  // The screen gets its size before the component is created, so the first ratio it can measure is
  // 1080 / 1920 = 0.5625. The counting listener joins last, so anything raised during creation is
  // not counted.
  void SetUp() override {
    ScratchEngineTest::SetUp();
    e().screen().SetResolution(1080, 1920);
    e().CreateObject("VantoraTools.Core.Helpers.Device")->AddComponent<Device>();
    Device::OnRatioChanged().Add([this] { ++changes; });
  }
  int changes = 0;
};

TEST_F(DeviceTest, RotationRaisesOneChangeOnTheFirstFrameWithTheNewRatio) {
  EXPECT_FLOAT_EQ(Device::Ratio(), 1080.0f / 1920.0f);
  e().Step(0.02f);
  EXPECT_EQ(changes, 0);
  e().screen().SetResolution(1920, 1080);
  // SetResolution itself raises nothing; the component compares ratios when the engine steps, so
  // the count moves after the next Step.
  EXPECT_EQ(changes, 0) << "noticed on the next frame";
  e().Step(0.02f);
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(Device::Ratio(), 1920.0f / 1080.0f);
  e().Step(0.02f);
  e().Step(0.02f);
  EXPECT_EQ(changes, 1);
  // The same shape at another size is no change.
  e().screen().SetResolution(960, 540);
  // 960 / 540 equals 1920 / 1080, about 1.778, so the ratio compares equal although both sides
  // halved.
  e().Step(0.02f);
  EXPECT_EQ(changes, 1);
}

// A height of 0 would make the ratio a division by zero. Such frames are passed over, and Ratio()
// keeps the last measured value, 0.5625.
TEST_F(DeviceTest, AScreenWithoutASizeIsNotMeasured) {
  e().screen().SetResolution(1080, 0);
  e().Step(0.02f);
  e().Step(0.02f);
  EXPECT_EQ(changes, 0);
  EXPECT_FLOAT_EQ(Device::Ratio(), 1080.0f / 1920.0f);
}

// SetUp added a listener that captures this fixture; after a restart the list must no longer hold
// it.
TEST_F(DeviceTest, ListenersBelongToTheirEngineRun) {
  Restart();
  EXPECT_TRUE(Device::OnRatioChanged().empty());
}

TEST_F(DeviceTest, DensityAndClassification) {
  struct Case {
    const char* name;
    int width, height;
    float dpi;
    float expectedDpi;
    bool phone;
  };
  // The diagonal in pixels over the density gives the inches that decide the class: about 2789 /
  // 460 = 6.1 and 2913 / 264 = 11.0. With the fallback of 160 the last two give 2203 / 160 = 13.8,
  // a tablet, and 933 / 160 = 5.8, a phone.
  const Case cases[] = {
      {"a 6.1-inch phone", 1170, 2532, 460, 460, true},
      {"an 11-inch tablet", 1668, 2388, 264, 264, false},
      {"no reported density uses 160", 1080, 1920, 0, 160, false},
      {"a negative density uses 160", 480, 800, -1, 160, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e().screen().SetResolution(c.width, c.height);
    e().screen().dpi = c.dpi;
    EXPECT_FLOAT_EQ(Device::ResolutionDpi(), c.expectedDpi);
    EXPECT_FLOAT_EQ(Device::PxPerCm(), c.expectedDpi / 2.54f);
    const float diagonal = std::sqrt(float(c.width) * c.width + float(c.height) * c.height);
    EXPECT_FLOAT_EQ(Device::DeviceDiagonal(), diagonal);
    EXPECT_EQ(Device::IsPhone(), c.phone) << diagonal / c.expectedDpi << " inches";
    EXPECT_EQ(Device::IsTablet(), !c.phone);
  }
}

TEST_F(DeviceTest, DrawingBelowTheNativeResolutionScalesTheDensity) {
  // A 1440-pixel display drawn at 1080 pixels: three quarters of the reported density.
  e().screen().SetResolution(1080, 1920);
  e().screen().dpi = 400;
  e().screen().nativeWidth = 1440;
  // 1080 / 1440 = 0.75, so the density becomes 400 * 0.75 = 300, and the fixed scale factor of 2
  // then divides it to 150.
  EXPECT_FLOAT_EQ(Device::ResolutionDownScale(), 0.75f);
  EXPECT_FLOAT_EQ(Device::ResolutionDpi(), 300);
  e().screen().fixedDpiScaleFactor = 2;
  EXPECT_FLOAT_EQ(Device::FixedTargetDpi(), 150);
  // A native width of 0 gives no scale to derive, so the down scale falls back to 1 and the
  // reported 400 comes through unchanged.
  e().screen().nativeWidth = 0;
  e().screen().fixedDpiScaleFactor = 1;
  EXPECT_FLOAT_EQ(Device::ResolutionDownScale(), 1);
  EXPECT_FLOAT_EQ(Device::FixedTargetDpi(), 400);
}

}  // namespace
