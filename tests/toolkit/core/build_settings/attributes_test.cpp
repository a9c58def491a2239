// Authoring annotations are written one way, through the typed attribute classes: no registered
// type or field carries a hand-written "Range", "Tooltip", "Header" or "CreateAssetMenu", and the
// sounds' and the inspector's settings keep their entries, ranges and tooltips in the typed form.
#include "toolkit/core/build_settings/attributes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/reflection/type_registry.h"

namespace {

namespace A = VantoraTools::Core::Attributes;

TEST(AuthoringAnnotationsTest, NoTypeOrFieldCarriesAHandWrittenForm) {
  const std::set<std::string> handWritten = {"Range", "Tooltip", "Header", "CreateAssetMenu"};
  int types = 0;
  for (const platform::TypeInfo* type : platform::TypeRegistry::Global().AllTypes()) {
    ++types;
    for (const platform::Annotation& a : type->annotations)
      EXPECT_EQ(handWritten.count(a.name), 0u) << type->fullName << ": " << a.name;
    for (const platform::FieldInfo& field : type->fields)
      for (const platform::Annotation& a : field.annotations)
        EXPECT_EQ(handWritten.count(a.name), 0u)
            << type->fullName << "." << field.name << ": " << a.name;
  }
  EXPECT_GT(types, 50);
}

TEST(AuthoringAnnotationsTest, SoundsAndInspectorSettingsKeepTheirEntriesRangesAndTooltips) {
  const struct {
    const char* type;
    const char* menuName;
    const char* field;  // a field with a range
    float min, max;
    const char* tooltipField;  // a field with a tooltip; empty: none checked
    const char* tooltip;
  } cases[] = {
      {"VantoraTools.AudioManager.AudioData", "VantoraTools/Audio Manager/Audio Data", "pitch", -3,
       3, "volumeRatio", "Volume will be multiplied by this value."},
      {"VantoraTools.AudioManager.AudioData", "VantoraTools/Audio Manager/Audio Data",
       "volumeRatio", 0, 1, "shuffleMode", "Determines how the multi audio will be played."},
      {"VantoraTools.Scrutor.Settings", "Scrutor/Settings", "size", 0.25f, 1.25f, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const platform::TypeInfo* type = platform::TypeRegistry::Global().Find(c.type);
    ASSERT_NE(type, nullptr);
    const platform::Annotation* entry =
        type->FindAnnotation(A::CreateAssetMenuAttribute::kAnnotation);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->args["menuName"], c.menuName);
    EXPECT_FALSE(entry->args.contains("fileName")) << "the authoring tool's default name";
    const platform::Annotation* range =
        type->FindField(c.field)->FindAnnotation(A::RangeAttribute::kAnnotation);
    ASSERT_NE(range, nullptr);
    EXPECT_FLOAT_EQ(range->args["min"].get<float>(), c.min);
    EXPECT_FLOAT_EQ(range->args["max"].get<float>(), c.max);
    if (*c.tooltipField) {
      const platform::Annotation* tip =
          type->FindField(c.tooltipField)->FindAnnotation(A::TooltipAttribute::kAnnotation);
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->args["tooltip"], c.tooltip);
    }
  }
}

}  // namespace
