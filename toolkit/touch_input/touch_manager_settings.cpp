// Registration of the touch manager's settings with their authoring annotations and the checks
// that refuse out-of-range values while the asset is read.
#include "toolkit/touch_input/touch_manager_settings.h"

#include <string>

#include "platform/reflection/read_check.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"
#include "toolkit/core/float_text.h"

namespace {

using VantoraTools::TouchInput::TouchManagerSettings;

// Both ends are accepted. The test is written as a negated "inside" so that NaN, which fails every
// comparison, is refused too.
void CheckFraction(float value, const platform::LoadContext& context) {
  if (!(value >= 0.0f && value <= 1.0f))
    context.Fail(VantoraTools::Core::ShortestText(value) + " lies outside 0 ... 1");
}

}  // namespace

// AnnotateField is given no field name, so an annotation belongs to the field registered just
// before it; keep each one directly after its field when adding or moving entries.
THRONG_REFLECT(VantoraTools::TouchInput::TouchManagerSettings,
               "VantoraTools.TouchInput.TouchManagerSettings", platform::Asset) {
  using namespace VantoraTools::Core::Attributes;
  using S = VantoraTools::TouchInput::TouchManagerSettings;
  CreateAssetMenuAttribute("touchManagerSettings", "InputManager/TouchManagerSettings")
      .AnnotateType(type);

  type.Field("useRectZone", &S::useRectZone);
  HeaderAttribute("Touch screen area").AnnotateField(type);
  type.Field("touchZoneInverse", &S::touchZoneInverse);
  TooltipAttribute("If true the touch in the touch zone are not taken, but the ones outside are")
      .AnnotateField(type);
  // Values are fractions, not 0 to 100: a width of 0.5 on a screen 1000 pixels wide makes a zone
  // of 500 pixels.
  type.Field("touchRectArea", &S::touchRectArea);
  TooltipAttribute("The rect zone where touch are taken,(in screen percentage)")
      .AnnotateField(type);

  type.Field("MaxSimultaneousTouch", &S::MaxSimultaneousTouch);
  HeaderAttribute("Multiple touch").AnnotateField(type);
  // The manager sizes its finger tables from this number, so 0 or a count above kMaxTouchSlots is
  // refused at load, before a manager is built from it.
  platform::CheckAfterRead(type, [](const S& s, const platform::LoadContext& context) {
    if (s.MaxSimultaneousTouch < 1 || s.MaxSimultaneousTouch > S::kMaxTouchSlots)
      context.Fail(std::to_string(s.MaxSimultaneousTouch) + " lies outside 1 ... " +
                   std::to_string(S::kMaxTouchSlots) + ", the finger slots a manager can hold");
  });
  type.Field("overrideDoubleTouchMode", &S::overrideDoubleTouchMode);

  type.Field("useTwoFingerTouch", &S::useTwoFingerTouch);
  HeaderAttribute("Interaction mode options").AnnotateField(type);
  type.Field("useMoveType", &S::useMoveType);
  // Higher means easier to trigger: the speed threshold is (1 - s) times the screen size, so 0.75
  // on a width of 1000 pixels needs 250 pixels per second.
  type.Field("moveTypeSensitivity", &S::moveTypeSensitivity);
  RangeAttribute(0, 1).AnnotateField(type);
  platform::CheckAfterRead(type, [](const S& s, const platform::LoadContext& context) {
    CheckFraction(s.moveTypeSensitivity, context);
  });
  type.Field("useDragRestriction", &S::useDragRestriction);
  TooltipAttribute("if true a drag will disable the touch up callback").AnnotateField(type);
  type.Field("dragTreshold", &S::dragTreshold);
  RangeAttribute(0, 1).AnnotateField(type);
  TooltipAttribute(
      "The distance from which a touch move is considered as a drag and not as simple "
      "touch,(in screen percentage)")
      .AnnotateField(type);
  // The range annotation above only describes the limits to authoring; this check is what refuses
  // a stored value such as 1.5.
  platform::CheckAfterRead(type, [](const S& s, const platform::LoadContext& context) {
    CheckFraction(s.dragTreshold, context);
  });
  type.Field("TapTreshold", &S::TapTreshold);

  // Unlike the fractions above, the swipe limits are absolute, in seconds and pixels, so the same
  // minimum length is a larger share of a smaller screen.
  type.Field("swipeMaxDuration", &S::swipeMaxDuration);
  HeaderAttribute("Swipe Options").AnnotateField(type);
  type.Field("swipeMinLength", &S::swipeMinLength);
}
