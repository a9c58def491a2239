// Authored menu content: the assets' defaults and authoring entries, transitions and settings read
// from files, and what is refused there (negative seconds, two menus of one id under a manager).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu_fixture.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"
#include "toolkit/menus/settings/new_canvas_settings.h"
#include "toolkit/menus/settings/new_menu_settings.h"
#include "toolkit/menus/transitions/animator.h"
#include "toolkit/menus/transitions/move_and_fade.h"
#include "toolkit/menus/transitions/pop.h"
#include "toolkit/menus/transitions/scale.h"

namespace menus_test {
namespace {

using platform::Json;

// Takes the document itself as text; `file` is the name that a refusal has to quote. A refusal
// arrives as a thrown platform::ContentError, and the caller owns the asset that comes back, so a
// discarded result is destroyed at once.
std::unique_ptr<platform::Asset> Load(const std::string& text, const std::string& file) {
  return platform::Assets().LoadFromText(text, file);
}

// Each row goes from registry lookup to authoring entry to a fresh object whose fields are read by
// reflection, with no file involved. Only fields named in a row are compared, so a field added to
// one of these types stays unchecked until its row lists it.
TEST(MenuAssetsTest, DefaultsAndAuthoringEntries) {
  const struct {
    const char* type;
    const char* menuName;
    const char* fileName;
    // Field name to default value. A nested struct such as _popProperties is one entry and is
    // compared as a whole, so its row must list all of its members, not just the interesting ones.
    Json fields;
  } cases[] = {
      {"VantoraTools.Menus.Transitions.Fade",
       "VantoraTools/Menus/Transitions/Fade",
       "Fade",
       {{"_duration", 0.25}, {"_fromAlpha", 0}, {"_toAlpha", 1}, {"_curve", Json::array()}}},
      {"VantoraTools.Menus.Transitions.Move",
       "VantoraTools/Menus/Transitions/Move",
       "Move",
       {{"_duration", 0.25}, {"_from", {0, 0}}, {"_to", {0, 0}}}},
      {"VantoraTools.Menus.Transitions.Scale",
       "VantoraTools/Menus/Transitions/Scale",
       "Scale",
       {{"_duration", 0.25}, {"_from", {0, 0, 0}}, {"_to", {0, 0, 0}}}},
      {"VantoraTools.Menus.Transitions.Pop",
       "VantoraTools/Menus/Transitions/Pop",
       "Pop",
       {{"_popProperties",
         {{"FromAlpha", 0},
          {"ToAlpha", 1},
          {"FadeDelay", 0},
          {"FadeDuration", 0.25},
          {"FadeCurve", Json::array()},
          {"ScaleDelay", 0},
          {"ScaleDuration", 0.25},
          {"ScaleCurve", Json::array()},
          {"FromScale", {0, 0, 0}},
          {"ToScale", {1, 1, 1}}}}}},
      {"VantoraTools.Menus.Transitions.MoveAndFade",
       "VantoraTools/Menus/Transitions/MoveAndFade",
       "Move&Fade",
       {{"_moveFadeProperties",
         {{"FromAlpha", 0},
          {"ToAlpha", 1},
          {"FadeDelay", 0},
          {"FadeDuration", 0.25},
          {"FadeCurve", Json::array()},
          {"MoveDelay", 0},
          {"MoveDuration", 0.25},
          {"MoveCurve", Json::array()},
          {"FromPosition", {0, 0}},
          {"ToPosition", {0, 0}}}}}},
      {"VantoraTools.Menus.Transitions.Wait",
       "VantoraTools/Menus/Transitions/Wait",
       "Wait",
       {{"duration", 0.25}}},
      {"VantoraTools.Menus.Transitions.Animator",
       "VantoraTools/Menus/Transitions/Animator",
       "Animator",
       {{"duration", 0.25},
        {"parameterType", "Trigger"},
        {"parameterName", ""},
        {"parameterValueFloat", 0},
        {"parameterValueInt", 0},
        {"parameterValueBool", true}}},
      {"VantoraTools.Menus.NewCanvasSettings",
       "VantoraTools/Menus/CanvasSettings",
       "NewCanvasSettings",
       {{"renderMode", "ScreenSpaceOverlay"},
        {"scaleMode", "ScaleWithScreenSize"},
        {"scaleFactor", 1},
        {"referenceResolution", {946, 2048}},
        {"screenMatchMode", "MatchWidthOrHeight"},
        {"matchWidthOrHeight", 0.75},
        {"physicalUnit", "Points"},
        {"fallbackScreenDPI", 96},
        {"defaultSpriteDPI", 96},
        {"referencePixelsPerUnit", 100}}},
      {"VantoraTools.Menus.NewMenuSettings",
       "VantoraTools/Menus/Settings",
       "NewMenuSettings",
       {{"_addToMenuList", true},
        {"_menuListPath", "Assets/_Game/Scripts/Menus/MenuLists"},
        {"_createScriptFile", true},
        {"_scriptFilePath", "Assets/_Game/Scripts/Menus"},
        {"_createPrefab", true},
        {"_prefabPath", "Assets/_Game/Prefabs/Menus"},
        {"_createSafeArea", true}}},
  };
  for (const auto& c : cases) {
    // The rows share the same assertion lines, so a failure can be told apart only by the type
    // name added here.
    SCOPED_TRACE(c.type);
    const platform::TypeInfo* type = platform::TypeRegistry::Global().Find(c.type);
    // The ASSERT checks guard the dereferences that follow. They leave the whole test, so one
    // unregistered type also keeps the later rows from running.
    ASSERT_NE(type, nullptr);
    const platform::Annotation* entry =
        type->FindAnnotation(VantoraTools::Core::Attributes::CreateAssetMenuAttribute::kAnnotation);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->args["menuName"], c.menuName);
    EXPECT_EQ(entry->args["fileName"], c.fileName);
    // Nothing writes to this object between the factory and the reads, so what is read are the
    // type's own initial values.
    std::unique_ptr<platform::Object> made = type->factory();
    for (const auto& [name, expected] : c.fields.items()) {
      const platform::FieldInfo* field = type->FindField(name);
      ASSERT_NE(field, nullptr) << name;
      const Json read = field->Read(*made);
      // Top-level numbers get a tolerance, which also lets a 0 in the table match a field read
      // back as 0.0. Booleans, strings, arrays and nested objects are compared exactly; their
      // numbers, such as 0.25 or 2048, are ones a float holds without rounding. A default like 0.1
      // inside a nested struct would get no tolerance.
      if (expected.is_number())
        EXPECT_NEAR(read.get<double>(), expected.get<double>(), 1e-6) << name;
      else
        EXPECT_EQ(read, expected) << name;
    }
  }
  EXPECT_STREQ(VantoraTools::Menus::NewMenuSettings::DefaultSettingsPath,
               "Assets/VantoraTools/Menus/Templates/Settings");
  EXPECT_STREQ(VantoraTools::Menus::NewMenuSettings::DefaultSettingsName, "NewMenuSettings.asset");
  // The loop above makes an object of each type, which an abstract type cannot give, so the
  // transitions' base is checked by itself.
  EXPECT_TRUE(platform::TypeRegistry::Global()
                  .Find("VantoraTools.Menus.Transitions.Transition")
                  ->isAbstract());
}

// A file may give only part of a nested struct: the members it names are replaced and the others
// keep their defaults, as FadeDuration shows.
TEST(MenuAssetsTest, TransitionsReadFromFiles) {
  auto pop = Load(R"({"type": "VantoraTools.Menus.Transitions.Pop", "fields": {
      "_popProperties": {"FadeDelay": 0.2, "ScaleCurve": [[0, 0], [1, 1]], "ToScale": [2, 2, 1]}}})",
                  "transitions/Pop.json");
  // The cast yields null if the "type" string produced another class. `pop` keeps ownership, so
  // `typed` is valid only as long as `pop` is.
  auto* typed = dynamic_cast<Transitions::Pop*>(pop.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_FLOAT_EQ(typed->_popProperties.FadeDelay, 0.2f);
  EXPECT_FLOAT_EQ(typed->_popProperties.FadeDuration, 0.25f) << "left out: the default";
  // The curve is written as a list of pairs, and [[0, 0], [1, 1]] counts as length 2.
  EXPECT_EQ(typed->_popProperties.ScaleCurve.length(), 2);
  EXPECT_EQ(typed->_popProperties.ToScale, glm::vec3(2, 2, 1));
}

TEST(MenuAssetsTest, NegativeSecondsAreRefusedNamingFileAndField) {
  const struct {
    const char* type;
    const char* fields;
    // The dotted path from the document's root to the refused value, including the name of the
    // struct around it.
    const char* place;
  } cases[] = {
      {"Fade", R"({"_duration": -0.1})", "fields._duration"},
      {"Move", R"({"_duration": -1})", "fields._duration"},
      {"Scale", R"({"_duration": -2})", "fields._duration"},
      {"Wait", R"({"duration": -0.5})", "fields.duration"},
      {"Animator", R"({"duration": -0.5})", "fields.duration"},
      {"Pop", R"({"_popProperties": {"FadeDuration": -0.25}})",
       "fields._popProperties.FadeDuration"},
      {"Pop", R"({"_popProperties": {"ScaleDelay": -1}})", "fields._popProperties.ScaleDelay"},
      {"MoveAndFade", R"({"_moveFadeProperties": {"MoveDuration": -0.25}})",
       "fields._moveFadeProperties.MoveDuration"},
      {"MoveAndFade", R"({"_moveFadeProperties": {"FadeDelay": -0.25}})",
       "fields._moveFadeProperties.FadeDelay"},
  };
  for (const auto& c : cases) {
    // For the first row this gives "transitions/BadFade.json" and a Fade document whose fields are
    // {"_duration": -0.1}.
    const std::string file = std::string("transitions/Bad") + c.type + ".json";
    const std::string text = std::string(R"({"type": "VantoraTools.Menus.Transitions.)") + c.type +
                             R"(", "fields": )" + c.fields + "}";
    try {
      Load(text, file);
      // Reached only when Load returns normally. The failure is non-fatal, so the remaining rows
      // still run; an exception of another type is not caught here and ends the test.
      ADD_FAILURE() << text << " was accepted";
    } catch (const platform::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find(c.place), std::string::npos) << message;
      // The searched text stops after the minus sign: the message must quote the value it read,
      // but how its digits are printed is left open.
      EXPECT_NE(message.find("seconds must not be negative (read -"), std::string::npos) << message;
    }
  }
  // Zero is the boundary and is accepted: only values below it are refused.
  EXPECT_NO_THROW(
      Load(R"({"type": "VantoraTools.Menus.Transitions.Fade", "fields": {"_duration": 0}})",
           "transitions/Instant.json"));
}

TEST(MenuAssetsTest, CanvasSettingsGiveANewMenuCanvasItsScaling) {
  auto settings = Load(R"({"type": "VantoraTools.Menus.NewCanvasSettings", "fields": {
      "matchWidthOrHeight": 1, "referenceResolution": [1080, 1920]}})",
                       "menus/NewCanvasSettings.json");
  auto* typed = dynamic_cast<VantoraTools::Menus::NewCanvasSettings*>(settings.get());
  ASSERT_NE(typed, nullptr);
  platform::Engine engine;
  platform::SceneObject* object = engine.CreateObject("Menu");
  auto* canvas = object->AddComponent<platform::Canvas>();
  auto* scaler = object->AddComponent<platform::CanvasScaler>();
  // Starts from a mode other than the expected one, so the check below passes only if ApplyTo
  // really writes the render mode.
  canvas->renderMode = platform::RenderMode::WorldSpace;
  typed->ApplyTo(*canvas, *scaler);
  EXPECT_EQ(canvas->renderMode, platform::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(scaler->uiScaleMode, platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, glm::vec2(1080, 1920));
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
  // The file does not mention the unit, so this is the settings' default carried through to the
  // scaler.
  EXPECT_EQ(scaler->physicalUnit, platform::CanvasScaler::Unit::Points);
  // Both ratios are one half, 540 / 1080 and 960 / 1920, so any blend of width and height gives
  // 0.5. The value therefore depends on the reference resolution from the file; the match value is
  // covered by its own check above.
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 960, 96), 0.5f);
}

// A manager template whose two menus share a name is refused when it is copied, naming the file
// and the menu; nothing of the copy is left.
TEST_F(MenuTest, TwoMenusOfOneIdUnderAManagerAreRefusedInContent) {
  const Json menu = Json::parse(R"({"name": "Shop", "components": [
      {"type": "platform.RectTransform"}, {"type": "platform.Canvas"},
      {"type": "VantoraTools.Menus.Menu", "fields": {"showAtInit": true}}]})");
  // The same menu is placed once directly under the manager and once inside "Group". The ids
  // therefore have to be unique over the manager's whole subtree, not just among siblings.
  Json tree = {{"name", "Menus"},
               {"components", Json::array({{{"type", "VantoraTools.Menus.MenuManager"}}})},
               {"children", Json::array({menu, {{"name", "Group"}, {"children", {menu}}}})}};
  auto asTemplate = platform::Template::FromJson(tree, "templates/Menus.json", platform::Assets());
  // Building the template succeeds; the clash shows only when it is copied, and it is reported by
  // a null result and a logged error rather than an exception.
  EXPECT_EQ(platform::Instantiate(*asTemplate), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "templates/Menus.json"));
  EXPECT_TRUE(
      log.Contains(platform::LogType::Error,
                   "the menu id \"Shop\" (the object's name) is already the name of another "
                   "menu under the MenuManager on \"Menus\""));
  // The null result alone would not show that no partly built manager stayed behind in the engine.
  EXPECT_EQ(engine.FindObjectOfType<Menus::MenuManager>(true), nullptr);

  // Index 1 is "Group" and index 0 its only child. The tree holds separate copies of `menu`, so
  // this renames the nested one and the direct child stays "Shop".
  tree["children"][1]["children"][0]["name"] = "Cart";
  auto fixed = platform::Template::FromJson(tree, "templates/Menus.json", platform::Assets());
  platform::SceneObject* copy = platform::Instantiate(*fixed);
  ASSERT_NE(copy, nullptr);
  // Counting two shows that the menu nested in "Group" is registered with the manager as well as
  // its direct child.
  EXPECT_EQ(copy->GetComponent<Menus::MenuManager>()->MenusAsList().size(), 2u);
}

}  // namespace
}  // namespace menus_test
