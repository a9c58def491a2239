// UI components in authored content: loaded from templates, copied by Instantiate, written back,
// and controls wired to behaviours' operations.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ui_test {

// A behaviour with operations that controls are wired to.
class Probe : public platform::Behaviour {
 public:
  // Raised by both the button and the slider, so tests follow it as a running total.
  int hits = 0;
  float amount = 0;
  int level = 0;
  std::string text;
  void Hit() { ++hits; }
  void SetAmount(float v) { amount = v; }
  void SetLevel(int pLevel) { level = pLevel; }
  void Edited(std::string t) { text = t; }
};

}  // namespace ui_test

// Registration is what lets authored content name this type and its operations. The strings given
// here are the ones that the JSON below uses, so renaming one means changing both.
THRONG_REFLECT(ui_test::Probe, "UiTest.Probe", platform::Behaviour) {
  using ui_test::Probe;
  // The only registered field; the others are read by the tests directly and are out of reach for
  // authored content.
  type.Field("hits", &Probe::hits);
  type.Method("Hit", &Probe::Hit);
  type.Method("SetAmount", &Probe::SetAmount, {"v"});
  type.Method("SetLevel", &Probe::SetLevel, {"pLevel"});
  type.Method("Edited", &Probe::Edited, {"t"});
}

namespace platform {
namespace {

using ui_test::Probe;

// The shared interface for most tests below. Play is locked twice, by its own flag and by the
// panel's group. A wired call may store an argument, as SetLevel does with 3, or leave it out, as
// SetAmount does, and then take the control's new value. The slider's 12.5 is deliberately not a
// whole number although the slider asks for those.
const char* kPanel = R"({
  "name": "Hud",
  "components": [
    {"type": "platform.RectTransform"},
    {"type": "platform.Canvas", "fields": {"sortingOrder": 5}},
    {"type": "platform.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
      "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.75}},
    {"type": "platform.GraphicRaycaster"}
  ],
  "children": [
    {"name": "Probe", "components": [{"type": "UiTest.Probe"}]},
    {"name": "Panel", "components": [
      {"type": "platform.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "pivot": [0, 0], "sizeDelta": [0, -150], "anchoredPosition": [0, 150]}},
      {"type": "platform.CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}},
      {"type": "platform.GridLayoutGroup", "fields": {"cellSize": [400, 200],
        "constraint": "FixedColumnCount", "constraintCount": 2, "padding": {"left": 10}}}
    ], "children": [
      {"name": "Play", "components": [
        {"type": "platform.RectTransform"},
        {"type": "platform.Image", "fields": {"color": "#FF000080", "sprite": "ui/button",
          "type": "Filled", "fillAmount": 0.25}},
        {"type": "platform.Button", "fields": {"interactable": false, "onClick": [
          {"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "Hit"},
          {"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "SetLevel",
           "argument": 3}]}}
      ]},
      {"name": "Speed", "components": [
        {"type": "platform.RectTransform"},
        {"type": "platform.Slider", "fields": {"minValue": -180, "maxValue": 180,
          "wholeNumbers": true, "value": 12.5, "onValueChanged": [
          {"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "SetAmount"},
          {"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "Hit"}]}}
      ]},
      {"name": "Mode", "components": [
        {"type": "platform.RectTransform"},
        {"type": "platform.Dropdown", "fields": {"options": [{"text": "Slow"}, {"text": "Fast"}],
          "value": 1}},
        {"type": "platform.Toggle", "fields": {"isOn": false}}
      ]},
      {"name": "Level", "components": [
        {"type": "platform.RectTransform"},
        {"type": "platform.Text", "fields": {"text": "<b>Level</b> 3", "fontSize": 21,
          "alignment": "MiddleCenter"}},
        {"type": "platform.InputField", "fields": {"text": "3", "contentType": "IntegerNumber",
          "onEndEdit": [{"target": {"ref": "Probe", "component": "UiTest.Probe"},
                          "method": "Edited"}]}}
      ]}
    ]}
  ]
})";

class UiContentTest : public ::testing::Test {
 protected:
  // Goes through the same parsing as content from a file, with hud.json as a mere name for the
  // text. Content that does not fit ends in a ContentError from here, before any object exists,
  // which the refusal test depends on.
  std::unique_ptr<Template> Load(const std::string& text) {
    return Template::FromJson(ParseJson(text, "hud.json"), "hud.json",
                              AssetDatabase::ForFolder(std::filesystem::temp_directory_path()));
  }
  // The path starts below the root, so the root's own name is not part of it. The check is an
  // EXPECT because the ASSERT macros return without a value and cannot stand in a function that
  // returns a reference.
  static SceneObject& At(SceneObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  // Instantiate is not handed an engine, yet stepping this one lays out what was instantiated, so
  // it has to be alive in each test before content is loaded.
  Engine engine;
};

// Covers the kinds of value a template can hold: numbers, vectors, names of enumerators, nested
// structures, colours and lists.
TEST_F(UiContentTest, AuthoredFieldsLoad) {
  auto hud = Load(kPanel);
  SceneObject* root = Instantiate(*hud);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 5);
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.75f);

  auto* panel = At(*root, "Panel").GetComponent<RectTransform>();
  // Stretched anchors and a size delta of -150 give 1920 - 150 = 1770. The rectangle is relative
  // to the pivot at the lower-left, so it starts at 0, and the anchored position of 150 does not
  // appear in it.
  EXPECT_EQ(panel->rect(), Rect(0, 0, 1080, 1770));  // the canvas is 1080 x 1920 at scale 1
  EXPECT_FLOAT_EQ(At(*root, "Panel").GetComponent<CanvasGroup>()->alpha, 0.5f);
  auto* grid = At(*root, "Panel").GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  EXPECT_EQ(grid->padding.left, 10);

  auto* image = At(*root, "Panel/Play").GetComponent<Image>();
  // The last two digits of the authored colour are its alpha: 80 in hexadecimal is 128.
  EXPECT_EQ(image->color, Color::FromBytes(255, 0, 0, 128));
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(image->sprite, "ui/button");

  auto* slider = At(*root, "Panel/Speed").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->minValue(), -180);
  EXPECT_FLOAT_EQ(slider->value(), 12);  // whole numbers, half to even
  auto* dropdown = At(*root, "Panel/Mode").GetComponent<Dropdown>();
  EXPECT_EQ(dropdown->options.size(), 2u);
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_FALSE(At(*root, "Panel/Mode").GetComponent<Toggle>()->isOn());
  auto* text = At(*root, "Panel/Level").GetComponent<Text>();
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->PlainText(), "Level 3");
  EXPECT_EQ(At(*root, "Panel/Level").GetComponent<InputField>()->text(), "3");
  EXPECT_EQ(At(*root, "Probe").GetComponent<Probe>()->hits, 0);  // loading raises no event

  // The grid placed its children once the frame ran.
  engine.Step(0.02f);
  const auto corners = At(*root, "Panel/Speed").GetComponent<RectTransform>()->GetWorldCorners();
  // Speed is the grid's second child, so it starts after the left padding of 10 and one cell of
  // 400. Its top is the panel's top, 150 + 1770 = 1920, as there is no padding above.
  EXPECT_FLOAT_EQ(corners[0].x, 410);
  EXPECT_FLOAT_EQ(corners[1].y, 1920);
}

// Follows one event from each kind of wired control to the probe. The steps build on each other:
// the hit made by the button is still counted when the slider adds its own.
TEST_F(UiContentTest, WiredControlsCallTheirOperations) {
  auto hud = Load(kPanel);
  SceneObject* root = Instantiate(*hud);
  ASSERT_NE(root, nullptr);
  auto* probe = At(*root, "Probe").GetComponent<Probe>();
  auto* button = At(*root, "Panel/Play").GetComponent<Button>();
  button->Press();  // not interactable (and the group forbids it)
  EXPECT_EQ(probe->hits, 0);
  // Both locks are opened before the second press, the button's own and the one of the group above
  // it.
  button->interactable = true;
  At(*root, "Panel").GetComponent<CanvasGroup>()->interactable = true;
  // One press runs both wired calls: Hit without an argument and SetLevel with the stored 3.
  button->Press();
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->level, 3);

  // The value is rounded to -8 before listeners hear of it, so the probe gets -8 and not -7.6. The
  // slider's second call brings the hits to 2.
  At(*root, "Panel/Speed").GetComponent<Slider>()->SetValue(-7.6f);
  EXPECT_FLOAT_EQ(probe->amount, -8);
  EXPECT_EQ(probe->hits, 2);

  auto* field = At(*root, "Panel/Level").GetComponent<InputField>();
  // The field has to be active before it is typed into. Typed text goes after the authored 3, and
  // submitting raises the end-of-edit event with the whole text, 34.
  field->ActivateInputField();
  field->OnTextInput("4");
  field->OnSubmit();
  EXPECT_EQ(probe->text, "34");
}

// References inside the copied tree must lead to the copy's own objects. If they still led to the
// original, the press would count there and the copy's probe would stay at 0.
TEST_F(UiContentTest, CopiesPointAtTheirOwnTargets) {
  auto hud = Load(kPanel);
  SceneObject* original = Instantiate(*hud);
  ASSERT_NE(original, nullptr);
  // This overload copies a living object, not a template, so the slider arrives with its rounded
  // 12 and not with the authored 12.5.
  SceneObject* copy = Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  auto* button = At(*copy, "Panel/Play").GetComponent<Button>();
  // Only the copy is unlocked; the original keeps both of its locks.
  button->interactable = true;
  At(*copy, "Panel").GetComponent<CanvasGroup>()->interactable = true;
  button->Press();
  EXPECT_EQ(At(*copy, "Probe").GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(At(*original, "Probe").GetComponent<Probe>()->hits, 0);
  EXPECT_FLOAT_EQ(At(*copy, "Panel/Speed").GetComponent<Slider>()->value(), 12);
  EXPECT_EQ(At(*copy, "Panel/Mode").GetComponent<Dropdown>()->options[1].text, "Fast");
  EXPECT_EQ(At(*copy, "Panel").GetComponent<RectTransform>()->sizeDelta(), glm::vec2(0, -150));
}

TEST_F(UiContentTest, WiringIsWrittenBack) {
  auto hud = Load(kPanel);
  SceneObject* root = Instantiate(*hud);
  ASSERT_NE(root, nullptr);
  auto* button = At(*root, "Panel/Play").GetComponent<Button>();
  // The type is looked up from the component itself, and its fields are then read by name as JSON,
  // in the form in which they were authored.
  const TypeInfo* type = TypeRegistry::Global().TypeOf(*button);
  ASSERT_NE(type, nullptr);
  const Json saved = type->FindField("onClick")->Read(*button);
  // Calls come back in authored order, so index 0 is Hit and index 1 is SetLevel with its
  // argument. The target is written with the registered type name, which is what a later load
  // needs to find it.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["method"], "Hit");
  EXPECT_EQ(saved[1]["argument"], 3);
  EXPECT_EQ(saved[0]["target"]["component"], "UiTest.Probe");
  auto* rt = At(*root, "Panel").GetComponent<RectTransform>();
  EXPECT_EQ(TypeRegistry::Global().TypeOf(*rt)->FindField("anchoredPosition")->Read(*rt),
            Json::parse("[0.0, 150.0]"));
}

// A bad call must be reported while loading, not when the button is pressed. The message has to
// give the reason, the field and the object, so that an author can find the place.
TEST_F(UiContentTest, WiringToAMissingOrUnfittingOperationIsRefused) {
  struct Case {
    const char* name;
    const char* call;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"missing", R"({"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "Jump"})",
       "UiTest.Probe.Jump' does not exist"},
      {"needs an argument",
       R"({"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "SetLevel"})",
       "needs arguments"},
      {"argument for nothing",
       R"({"target": {"ref": "Probe", "component": "UiTest.Probe"}, "method": "Hit",
           "argument": 1})",
       "takes no argument"},
      {"unknown key", R"({"target": {"ref": "Probe"}, "method": "Hit", "args": 1})",
       "unknown key 'args'"},
  };
  for (const Case& c : cases) {
    // The call under test is set into an otherwise valid tree that does contain the probe, so the
    // error can only come from the call itself.
    const std::string text = std::string(R"({"name": "Hud", "children": [
      {"name": "Probe", "components": [{"type": "UiTest.Probe"}]},
      {"name": "Play", "components": [{"type": "platform.Button", "fields": {"onClick": [)") +
                             c.call + "]}}]}]}";
    // Caught by hand because the message is examined as well. Loading without an error is a
    // failure too, hence the explicit one after the call; an exception of another type leaves the
    // test and fails it.
    try {
      Load(text);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find("field 'onClick' of platform.Button"), std::string::npos)
          << c.name << ": " << message;
      EXPECT_NE(message.find("Play"), std::string::npos) << c.name << ": " << message;
    }
  }
}

TEST_F(UiContentTest, CodeCanWireToo) {
  SceneObject* o = engine.CreateObject("Probe");
  auto* probe = o->AddComponent<Probe>();
  auto* button = o->AddComponent<Button>();
  std::vector<std::string> order;
  // Starts at -1 so that a listener that never ran can be told from one that ran before Hit and
  // saw 0.
  int hitsSeen = -1;
  button->onClick.AddListener([&] {
    order.push_back("runtime");
    // The probe is read on the first press only, because it no longer exists by the second.
    if (order.size() == 1) hitsSeen = probe->hits;
  });
  // Added after the runtime listener on purpose: it still has to run first, so the order depends
  // on the kind of listener and not on when it was added.
  EXPECT_TRUE(button->onClick.AddPersistentListener(*probe, "Hit"));
  LogCapture capture;
  // From code, a missing operation is reported by the return value, where loading the same mistake
  // from content throws. The refused call leaves nothing behind that would disturb the presses
  // below.
  EXPECT_FALSE(button->onClick.AddPersistentListener(*probe, "Nope"));
  button->Press();
  EXPECT_EQ(hitsSeen, 1);  // authored calls run first
  // A destroyed target is skipped.
  engine.DestroyImmediate(probe);
  button->Press();
  // The second press still reached the runtime listener, so skipping the destroyed target does not
  // stop the calls after it.
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
}  // namespace platform
