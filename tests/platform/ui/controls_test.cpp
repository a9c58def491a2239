// Sliders, toggles, drop-downs and text fields: values, events, and the pointer driving them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_test_scene.h"

namespace platform {
namespace {

using testing::UiTestScene;

// Each row starts from 5, sets one value, and checks both the stored result and whether listeners
// heard of it.
TEST(SliderTest, ClampsRoundsAndReportsOnlyChanges) {
  struct Case {
    const char* name;
    float min, max;
    bool whole;
    float set, expected;
    bool notified;
  };
  // Whole numbers round halves to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Change
  // is judged after rounding: 5.2 becomes 5, the value already held, and raises no event. NaN
  // fails every ordered comparison, so a plain range check would not catch it; it must leave the
  // old value in place.
  const Case cases[] = {
      {"inside", 0, 20, false, 7.4f, 7.4f, true},
      {"rounded down", 0, 20, true, 7.4f, 7, true},
      {"half to even, down", 0, 20, true, 12.5f, 12, true},
      {"half to even, up", 0, 20, true, 13.5f, 14, true},
      {"above the maximum", 0, 20, true, 25, 20, true},
      {"below the minimum", -180, 180, false, -200, -180, true},
      {"unchanged", 0, 20, true, 5.2f, 5, false},  // starts at 5
      {"not a number", 0, 20, false, std::nanf(""), 5, false},
  };
  for (const Case& c : cases) {
    UiTestScene ui;
    auto* slider = ui.PlaceWith<Slider>("Slider", {0, 0, 1000, 50});
    // The range has to be set before the starting value, because a slider begins with the range 0
    // to 1 and would clamp 5 to 1.
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(5);
    // Listening begins after the starting value is set, so that setup does not show up in the
    // count.
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.name;
    EXPECT_EQ(seen.size(), c.notified ? 1u : 0u) << c.name;
    // EXPECT does not stop the test, so a missing event would still reach this point. The check
    // for an empty list keeps seen[0] from reading past the end.
    if (c.notified && !seen.empty()) {
      EXPECT_FLOAT_EQ(seen[0], c.expected) << c.name;
    }
  }
}

// Narrowing the rules applies them to the current value at once: 80.6 becomes 81 when whole
// numbers are switched on, then 50 when the maximum drops. The last call changes the value to 10
// in silence, and 10 of 50 is 0.2.
TEST(SliderTest, RangeChangesClampAgainAndNotify) {
  UiTestScene ui;
  auto* slider = ui.PlaceWith<Slider>("Slider", {0, 0, 1000, 50});
  slider->SetMaxValue(100);
  slider->SetValue(80.6f);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetWholeNumbers(true);
  slider->SetMaxValue(50);
  slider->SetValueWithoutNotify(10);
  EXPECT_EQ(seen, (std::vector<float>{81, 50}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

// The value is the pointer's distance from the slider's left edge over its width, scaled to the
// range: (410 - 40) / 1000 * 20 = 7.4, rounded to 7. The edge sits at 40 so that forgetting to
// subtract it would show.
TEST(SliderTest, PressAndDragSetTheValueAlongTheSlider) {
  UiTestScene ui;
  auto* slider = ui.PlaceWith<Slider>("Slider", {40, 100, 1000, 50});
  slider->SetMaxValue(20);
  slider->SetWholeNumbers(true);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  ui.Press({40 + 370, 120});  // 37 % along: 7.4
  ui.Move({40 + 625, 120});   // 62.5 %: 12.5, halves to even
  ui.Release({40 + 625, 120});
  // The release happens where the last move ended, so it changes nothing and adds no third entry.
  EXPECT_EQ(seen, (std::vector<float>{7, 12}));

  slider->interactable = false;
  // This spot would give 18 on a working slider, well away from the 12 it must keep.
  ui.Tap({40 + 900, 120});
  EXPECT_FLOAT_EQ(slider->value(), 12);
}

// The slider places its parts by their anchors, as fractions of the parent area, so they stay
// right when that area is resized.
TEST(SliderTest, FillAndHandleFollowTheValue) {
  UiTestScene ui;
  auto* slider = ui.PlaceWith<Slider>("Slider", {0, 0, 1000, 50});
  SceneObject* fillArea = ui.Place("Fill Area", {0, 0, 1000, 50}, &slider->gameObject());
  SceneObject* fill = ui.Place("Fill", {0, 0, 0, 0}, fillArea);
  SceneObject* handle = ui.Place("Handle", {0, 0, 20, 50}, fillArea);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.25f);
  // The direction is set before the value, and the anchors are read after SetValue has placed the
  // parts again. Measured from the right, 0.75 fills from 1 - 0.75 = 0.25 up to 1.
  slider->direction = Slider::Direction::RightToLeft;
  slider->SetValue(0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 1.0f);
}

// A new toggle is on, so the first tap turns it off and the second turns it on again.
TEST(ToggleTest, ClickFlipsAndReportsTheNewState) {
  UiTestScene ui;
  auto* toggle = ui.PlaceWith<Toggle>("Toggle", {0, 0, 100, 100});
  auto* check =
      ui.Place("Checkmark", {0, 0, 100, 100}, &toggle->gameObject())->AddComponent<Image>();
  // Keeps the mark from being hit itself, so the pointer lands on the toggle behind it.
  check->raycastTarget = false;
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  ui.Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  // The graphic is switched off with the state; its object stays in place.
  EXPECT_FALSE(check->enabled());
  ui.Tap({50, 50});
  toggle->SetIsOn(true);  // already on: nothing
  toggle->SetIsOnWithoutNotify(false);
  toggle->interactable = false;
  ui.Tap({50, 50});
  // Two entries for the two taps that counted. Setting the same state, setting without notice and
  // tapping a toggle that is not interactable add none.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(toggle->isOn());
}

// Places a control at x 100 to 500, y 1000 to 1080, with four options, so valid values run from 0
// to 3. The tap positions in the tests below rely on this rectangle.
Dropdown* MakeDropdown(UiTestScene& ui) {
  auto* dropdown = ui.PlaceWith<Dropdown>("Dropdown", {100, 1000, 400, 80});
  auto* caption = ui.Place("Label", {0, 0, 400, 80}, &dropdown->gameObject())->AddComponent<Text>();
  caption->raycastTarget = false;
  dropdown->captionText = caption;
  dropdown->AddOptions(std::vector<std::string>{"Title", "InGame", "Gameover", "LevelComplete"});
  return dropdown;
}

// Values are clamped before they are compared with the current one: 9 becomes 3 and -4 becomes 0,
// while the second 2 is no change and stays silent.
TEST(DropdownTest, ValueIsClampedAndReportedOnChange) {
  UiTestScene ui;
  Dropdown* dropdown = MakeDropdown(ui);
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  dropdown->SetValue(2);
  dropdown->SetValue(2);
  dropdown->SetValue(9);
  dropdown->SetValue(-4);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(dropdown->captionText->text, "Title");
  // With no options left the value stays at 0 whatever is asked for, the caption is empty, and
  // listeners hear nothing.
  dropdown->ClearOptions();
  dropdown->SetValue(1);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(dropdown->captionText->text, "");
}

// Opens the list twice, once to choose from it and once to dismiss it, and counts the events over
// both.
TEST(DropdownTest, ChoosingAnOptionInTheOpenList) {
  UiTestScene ui;
  Dropdown* dropdown = MakeDropdown(ui);
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

  ui.Tap({300, 1040});
  // ASSERT rather than EXPECT: if the list did not open, the taps below would land on nothing and
  // their failures would mislead.
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_EQ(dropdown->listItems().size(), 4u);
  // Items hang below the control, 80 pixels each: the third spans y 760 to 840.
  ui.Tap({300, 800});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(dropdown->captionText->text, "Gameover");
  ui.engine.Step(0.02f);  // the list is gone at the end of the frame

  // Pressing outside the open list closes it without a change.
  ui.Tap({300, 1040});
  ASSERT_TRUE(dropdown->IsExpanded());
  // Clear of both the control and the list below it, which share x 100 to 500.
  ui.Tap({900, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(seen.size(), 1u);
}

// Collects all four events of a field in one list, so a test can check their order relative to
// each other as well as their text. The listeners hold a pointer to this object, so it must stay
// where it is for as long as the field can raise events.
struct FieldLog {
  std::vector<std::string> lines;
  void Wire(InputField& field) {
    field.onSelect.AddListener([this](std::string t) { lines.push_back("select " + t); });
    field.onDeselect.AddListener([this](std::string t) { lines.push_back("deselect " + t); });
    field.onValueChanged.AddListener([this](std::string t) { lines.push_back("value " + t); });
    field.onEndEdit.AddListener([this](std::string t) { lines.push_back("end " + t); });
  }
};

// Setting the text from code raises a value event even without focus, hence the first entry.
// Tapping elsewhere ends the edit first and deselects afterwards, both with the final text.
TEST(InputFieldTest, FocusEditAndEndOfEdit) {
  FieldLog log;  // outlives the scene, whose teardown deselects the field
  UiTestScene ui;
  auto* field = ui.PlaceWith<InputField>("Field", {0, 0, 400, 80});
  log.Wire(*field);
  field->SetText("1");
  ui.Tap({100, 40});
  EXPECT_TRUE(field->isFocused());
  // Typed text goes to the event system, which passes it on to the focused field; the test does
  // not hand it to the field directly.
  ui.events->SendText("2");
  ui.events->SendBackspace();
  ui.events->SendText("5");
  ui.Tap({900, 900});  // elsewhere: the edit ends
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"value 1", "select 1", "value 12", "value 1",
                                                 "value 15", "end 15", "deselect 15"}));
}

// Ending an edit by Enter or Escape drops the focus but not the selection. That is why the log has
// no deselect entry, and no second select entry when the field is tapped again.
TEST(InputFieldTest, EnterEndsTheEditAndEscapeRestoresTheText) {
  FieldLog log;
  UiTestScene ui;
  auto* field = ui.PlaceWith<InputField>("Field", {0, 0, 400, 80});
  field->SetText("3.5");
  // Wired after the text is set, so unlike in the test above the log does not begin with a value
  // event.
  log.Wire(*field);
  ui.Tap({100, 40});
  ui.events->SendText("7");
  ui.events->SendSubmit();
  EXPECT_FALSE(field->isFocused());
  ui.events->SendText("9");  // no focus: ignored
  ui.Tap({100, 40});         // pressing it again takes the focus back
  EXPECT_TRUE(field->isFocused());
  ui.events->SendText("0");
  ui.events->SendCancel();
  // Escape goes back to the text at the start of this edit, 3.57, not to the original 3.5. Undoing
  // the 0 is a change too, so a value event comes before the end event.
  EXPECT_EQ(field->text(), "3.57");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"select 3.5", "value 3.57", "end 3.57",
                                                 "value 3.570", "value 3.57", "end 3.57"}));
}

TEST(InputFieldTest, ContentTypeAndLimitFilterTyping) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
  };
  // A limit of 0 means no limit. Integers accept a minus sign only at the front, and decimals
  // accept one point, so later ones are dropped while the digits around them stay. The last row
  // shows that the limit counts characters, not bytes: each one typed is two bytes of UTF-8, and
  // two whole characters are kept.
  const Case cases[] = {
      {InputField::ContentType::Standard, 0, "ab c", "ab c"},
      {InputField::ContentType::IntegerNumber, 0, "-1a2-3.", "-123"},
      {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
      {InputField::ContentType::Standard, 3, "abcdef", "abc"},
      {InputField::ContentType::Standard, 2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    UiTestScene ui;
    auto* field = ui.PlaceWith<InputField>("Field", {0, 0, 400, 80});
    field->contentType = c.type;
    field->characterLimit = c.limit;
    ui.Tap({100, 40});
    // The whole string arrives in one call, so the filter has to judge it character by character
    // instead of accepting or refusing it as a piece.
    ui.events->SendText(c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
  }
}

// Checks the text as well as the focus flag, since typing must not reach a field that was tapped
// but refused the focus.
TEST(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
  UiTestScene ui;
  auto* field = ui.PlaceWith<InputField>("Field", {0, 0, 400, 80});
  field->interactable = false;
  ui.Tap({100, 40});
  EXPECT_FALSE(field->isFocused());
  ui.events->SendText("x");
  EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace platform
