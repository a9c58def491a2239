// The touch manager's settings: the shipped asset carries the defaults, the registry carries the
// authoring annotations, and out-of-range values are refused at load naming the file and field.
#include <string>

#include <gtest/gtest.h>

#include "platform/base/json_io.h"
#include "platform/content/asset_database.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

namespace A = VantoraTools::Core::Attributes;

// Checks the touch settings from three sides: the values in the shipped asset, the reflection data
// that describes the fields, and the manager that turns the fractions into pixels. The base
// fixture starts an engine with a 1080 x 1920 screen before each test, and the zone test's
// expected numbers rest on that size. The load tests go through a helper that wraps a fields
// object in an asset text and gives back the error as a string, so accepted and refused inputs are
// compared the same way.
class SettingsTest : public TouchTest {
 protected:
  // Only ContentError is turned into text; another exception escapes and fails the test. A load
  // that succeeds gives "(loaded)", so a value wrongly accepted shows up as a plain text mismatch.
  std::string LoadError(const std::string& fields) {
    // The length of this wrapper fixes the column in the expected errors: 67 characters come
    // before the fields object, so its brace is column 68 and the first key's quote column 69.
    // Changing the wrapper moves all of those positions.
    const std::string text =
        R"({"type": "VantoraTools.TouchInput.TouchManagerSettings", "fields": )" + fields + "}";
    try {
      platform::Assets().LoadFromText(text, "settings/bad.json");
    } catch (const platform::ContentError& e) {
      return e.what();
    }
    return "(loaded)";
  }
};

TEST_F(SettingsTest, ShippedAssetHoldsTheDefaults) {
  auto* shipped = platform::Assets().Find<TouchManagerSettings>("settings/touchManagerSettings");
  ASSERT_NE(shipped, nullptr);
  const TouchManagerSettings defaults;
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf<TouchManagerSettings>();
  ASSERT_NE(type, nullptr);
  // Reading through the registry brings a newly registered authored field into the comparison
  // without a change here.
  for (const platform::FieldInfo* field : type->authoredFields())
    EXPECT_EQ(field->Read(*shipped), field->Read(defaults)) << field->name;
  // The loop would still pass if the asset and the struct changed together, so these three
  // defaults are also pinned to literal values.
  EXPECT_EQ(defaults.touchRectArea, platform::Rect(0, 0, 1, 1));
  EXPECT_EQ(defaults.MaxSimultaneousTouch, 1);
  EXPECT_EQ(defaults.swipeMinLength, 500);
}

TEST_F(SettingsTest, RegistryCarriesHeadingsTooltipsRangesAndTheCreateEntry) {
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf<TouchManagerSettings>();
  ASSERT_NE(type, nullptr);
  const platform::Annotation* create =
      type->FindAnnotation(A::CreateAssetMenuAttribute::kAnnotation);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->args, (platform::Json{{"fileName", "touchManagerSettings"},
                                          {"menuName", "InputManager/TouchManagerSettings"}}));
  // Fields in the documented order, with their headings.
  const char* order[] = {"useRectZone",
                         "touchZoneInverse",
                         "touchRectArea",
                         "MaxSimultaneousTouch",
                         "overrideDoubleTouchMode",
                         "useTwoFingerTouch",
                         "useMoveType",
                         "moveTypeSensitivity",
                         "useDragRestriction",
                         "dragTreshold",
                         "TapTreshold",
                         "swipeMaxDuration",
                         "swipeMinLength"};
  // The sizes must match before the loop indexes both lists; ASSERT stops here, so a shorter
  // registry is not read past its end.
  ASSERT_EQ(type->fields.size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(type->fields[i].name, order[i]);
  const struct {
    const char* field;
    const char* header;
  } headers[] = {{"useRectZone", "Touch screen area"},
                 {"MaxSimultaneousTouch", "Multiple touch"},
                 {"useTwoFingerTouch", "Interaction mode options"},
                 {"swipeMaxDuration", "Swipe Options"}};
  // Only the first field of each group is looked up, as that is where its heading is attached.
  for (const auto& h : headers) {
    const platform::Annotation* a =
        type->FindField(h.field)->FindAnnotation(A::HeaderAttribute::kAnnotation);
    ASSERT_NE(a, nullptr) << h.field;
    EXPECT_EQ(a->args["header"], h.header);
  }
  for (const char* field : {"moveTypeSensitivity", "dragTreshold"}) {
    const platform::Annotation* a =
        type->FindField(field)->FindAnnotation(A::RangeAttribute::kAnnotation);
    ASSERT_NE(a, nullptr) << field;
    EXPECT_EQ(a->args, (platform::Json{{"min", 0.0f}, {"max", 1.0f}}));
  }
  const platform::Annotation* tip =
      type->FindField("dragTreshold")->FindAnnotation(A::TooltipAttribute::kAnnotation);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->args["tooltip"],
            "The distance from which a touch move is considered as a drag and not as simple "
            "touch,(in screen percentage)");
  EXPECT_NE(type->FindField("touchZoneInverse")->FindAnnotation(A::TooltipAttribute::kAnnotation),
            nullptr);
  EXPECT_NE(type->FindField("touchRectArea")->FindAnnotation(A::TooltipAttribute::kAnnotation),
            nullptr);
  EXPECT_NE(type->FindField("useDragRestriction")->FindAnnotation(A::TooltipAttribute::kAnnotation),
            nullptr);
}

// Zero, a negative and a very large slot count are tried, then fractions beyond either end. The
// whole message is compared, so a change to its wording, limits or position has to be made here
// too.
TEST_F(SettingsTest, OutOfRangeValuesAreRefusedNamingFileAndField) {
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"({"MaxSimultaneousTouch": 0})",
       "settings/bad.json:1:69: fields.MaxSimultaneousTouch: 0 lies outside 1 ... 32, the finger "
       "slots a manager can hold"},
      {R"({"MaxSimultaneousTouch": -3})",
       "settings/bad.json:1:69: fields.MaxSimultaneousTouch: -3 lies outside 1 ... 32, the finger "
       "slots a manager can hold"},
      {R"({"MaxSimultaneousTouch": 100000000})",
       "settings/bad.json:1:69: fields.MaxSimultaneousTouch: 100000000 lies outside 1 ... 32, the "
       "finger "
       "slots a manager can hold"},
      {R"({"moveTypeSensitivity": 1.5})",
       "settings/bad.json:1:69: fields.moveTypeSensitivity: 1.5 lies outside 0 ... 1"},
      {R"({"moveTypeSensitivity": -0.1})",
       "settings/bad.json:1:69: fields.moveTypeSensitivity: -0.1 lies outside 0 ... 1"},
      {R"({"dragTreshold": 2})",
       "settings/bad.json:1:69: fields.dragTreshold: 2 lies outside 0 ... 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.fields), c.error) << c.fields;
  // The upper limits belong to the ranges: 32 slots and a sensitivity of exactly 1 both load.
  EXPECT_EQ(LoadError(R"({"MaxSimultaneousTouch": 32, "moveTypeSensitivity": 1})"), "(loaded)");
  // A rect may be given in part: y and height are left out here and the load still succeeds.
  EXPECT_EQ(LoadError(R"({"touchRectArea": {"x": 0.5, "width": 0.5}})"), "(loaded)");
}

// The zone follows the screen size at the time it is set.
TEST_F(SettingsTest, RectZoneIsMeasuredOnTheScreen) {
  // Fractions of the screen, measured when the manager is made: x 0.25 * 1080 = 270, width 0.5 *
  // 1080 = 540, height 0.5 * 1920 = 960.
  settings.touchRectArea = {0.25f, 0, 0.5f, 0.5f};
  TouchManager manager(settings);
  EXPECT_EQ(manager.InputRect(), platform::Rect(270, 0, 540, 960));
  // The left and bottom edges are inside, the right edge (270 + 540 = 810) and the top edge (960)
  // outside.
  EXPECT_TRUE(manager.IsTouchInRectZone({270, 0}));
  EXPECT_FALSE(manager.IsTouchInRectZone({810, 100}));
  EXPECT_FALSE(manager.IsTouchInRectZone({300, 960}));
  // The zone is set again after the resize, from the fractions the manager still holds: 0.25 *
  // 2000 = 500, 0.5 * 2000 = 1000 and 0.5 * 1000 = 500.
  engine->screen().SetResolution(2000, 1000);
  manager.SetRectZone(manager.settings().touchRectArea);
  EXPECT_EQ(manager.InputRect(), platform::Rect(500, 0, 1000, 500));
  // Sensitivity is clamped to [0, 1] and scales the screen.
  manager.SetSensitivity(2);
  // The thresholds are (1 - sensitivity) times the screen size, so 2, clamped to 1, leaves none.
  EXPECT_EQ(manager.MoveTypeTresholds, glm::vec2(0, 0));
  manager.SetSensitivity(0.25f);
  // 0.75 * 2000 = 1500 across and 0.75 * 1000 = 750 up: a lower sensitivity asks for a faster
  // finger.
  EXPECT_EQ(manager.MoveTypeTresholds, glm::vec2(1500, 750));
}

}  // namespace
}  // namespace touch_test
