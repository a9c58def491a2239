// The safe-area fitter: a rectangle stretched over a canvas refits to the screen's safe area less
// the banner's height at the end of the frame, once per report, only while enabled; the event is
// raised once per instance that refitted; a banner taller than the safe area never gives a
// negative rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/rect.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/utils/safe_area.h"

namespace {

using platform::Rect;
using VantoraTools::Menus::Utils::SafeArea;

class SafeAreaTest : public ::testing::Test {
 protected:
  SafeAreaTest() { engine.screen().SetResolution(1080, 1920); }

  void SetUp() override {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
  }

  // A fitter stretched over the canvas with its pivot at the lower-left corner.
  SafeArea& Add(const char* name, bool usingAdsHeight = true) {
    platform::SceneObject* object = engine.CreateObject(name);
    object->SetActive(false);
    object->transform().SetParent(&canvas->transform(), false);
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({0, 0});
    auto* area = object->AddComponent<SafeArea>();
    area->usingAdsHeight = usingAdsHeight;
    object->SetActive(true);
    return *area;
  }
  // The fitted rectangle in its parent's units: lower-left corner from the parent's, and size.
  static Rect Fitted(SafeArea& area) {
    auto* rect = area.GetComponent<platform::RectTransform>();
    return Rect(rect->offsetMin().x, rect->offsetMin().y, rect->rect().width,
                rect->rect().height);
  }
  void Frame() { engine.Step(1.0f / 60.0f); }

  platform::Engine engine;
  platform::SceneObject* canvas = nullptr;
};

TEST_F(SafeAreaTest, TheBannerHeightMovesTheBottomEdgeUp) {
  SafeArea& area = Add("Area");
  Frame();
  EXPECT_EQ(Fitted(area), Rect(0, 0, 1080, 1920));

  SafeArea::AdsHeightChanged(150);
  EXPECT_EQ(Fitted(area), Rect(0, 0, 1080, 1920));  // at the end of the frame, not at once
  Frame();
  EXPECT_EQ(Fitted(area), Rect(0, 150, 1080, 1770));

  SafeArea::AdsHeightChanged(0);  // banner hidden
  Frame();
  EXPECT_EQ(Fitted(area), Rect(0, 0, 1080, 1920));
}

TEST_F(SafeAreaTest, FitsTheScreensSafeAreaInTheParentsUnits) {
  const struct {
    int w, h;
    float left, top, right, bottom, banner;
    bool usingAdsHeight;
    Rect expected;
  } cases[] = {
      {1080, 1920, 0, 100, 0, 60, 150, true, Rect(0, 210, 1080, 1610)},
      {1080, 1920, 0, 100, 0, 60, 150, false, Rect(0, 60, 1080, 1760)},
      // A half-size screen: the canvas is 540 x 960 pixels, the banner given in screen pixels.
      {540, 960, 20, 0, 20, 0, 84, true, Rect(20, 84, 500, 876)},
      // A banner taller than the safe area leaves an empty strip, never a negative rectangle.
      {1080, 1920, 0, 100, 0, 60, 5000, true, Rect(0, 1820, 1080, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banner);
    engine.screen().SetResolution(c.w, c.h);
    engine.screen().SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    SafeArea& area = Add("Area", c.usingAdsHeight);
    SafeArea::AdsHeightChanged(c.banner);
    Frame();
    EXPECT_EQ(Fitted(area), c.expected);
    engine.DestroyImmediate(&area.gameObject());
  }
}

TEST_F(SafeAreaTest, OnlyEnabledInstancesRefitAndEachAnnouncesItsRefitOnce) {
  SafeArea& a = Add("A");
  SafeArea& b = Add("B");
  Frame();
  int changes = 0;
  auto listener = SafeArea::OnSafeAreaChanged().Connect([&] { ++changes; });
  Frame();
  EXPECT_EQ(changes, 0);  // nothing changed, nothing refits

  b.gameObject().SetActive(false);
  EXPECT_EQ(SafeArea::safeAreas().size(), 1u);
  SafeArea::AdsHeightChanged(168);
  Frame();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Fitted(a), Rect(0, 168, 1080, 1752));
  EXPECT_EQ(Fitted(b), Rect(0, 0, 1080, 1920));
  Frame();
  EXPECT_EQ(changes, 1);  // the refit's own change of the rectangle is no reason to refit again

  b.gameObject().SetActive(true);  // refits when enabled again
  Frame();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Fitted(b), Rect(0, 168, 1080, 1752));
}

TEST_F(SafeAreaTest, AChangeOfTheScreensSafeAreaRefits) {
  SafeArea& area = Add("Area");
  Frame();
  engine.screen().SetSafeAreaInsets(0, 88, 0, 34);
  Frame();
  EXPECT_EQ(Fitted(area), Rect(0, 34, 1080, 1798));
}

TEST_F(SafeAreaTest, TheClassWideStateBelongsToTheEngineRun) {
  Add("Area");
  SafeArea::AdsHeightChanged(150);
  EXPECT_EQ(SafeArea::adsHeight(), 150.0f);
  EXPECT_EQ(SafeArea::safeAreas().size(), 1u);
  SafeArea::AdsHeightChanged(-3);
  EXPECT_EQ(SafeArea::adsHeight(), 0.0f);
  {
    platform::Engine another;
    EXPECT_EQ(SafeArea::adsHeight(), 0.0f);
    EXPECT_TRUE(SafeArea::safeAreas().empty());
  }
}

}  // namespace
