/*
 * Gives the content tests components that record how they were created, and registers them and the
 * test asset under the names used in JSON. The Awake callbacks append a line to one journal shared
 * by the whole process, so a test has to clear it before the calls it wants to observe. Most
 * registrations bind a JSON name straight to a member. Ordered goes through its setters instead,
 * which note the owner's name and the order of writes, and Picky wraps its field's reader to add a
 * limit.
 */
#include "content_types.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace content_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Mover::Awake() {
  Journal().push_back(gameObject().name() + ".Mover speed=" + std::to_string(speed));
}

void Leader::Awake() {
  // Empty handles are written as "null", so a journal line shows whether a reference was already
  // set when Awake ran.
  Journal().push_back(gameObject().name() +
                      ".Leader target=" + (target ? target->name() : std::string("null")) +
                      " mover=" + (targetMover ? targetMover->gameObject().name() : "null"));
}

void Ordered::SetFirst(int32_t v) {
  first_ = v;
  ownerWhenSet = gameObject().name();
}

void Ordered::SetSecond(int32_t v) {
  second_ = v;
  // Keeps what `first` held at this moment: 0 if it was not written yet, so a wrong order of
  // writes shows.
  firstWhenSecondWasSet = first_;
  ownerWhenSet = gameObject().name();
}

}  // namespace content_test

using namespace content_test;

THRONG_REFLECT_ENUM(content_test::Mode, "ContentTest.Mode", "Slow", "Fast");
THRONG_REFLECT(content_test::Tuning, "ContentTest.Tuning", platform::Asset) {
  type.Field("speed", &Tuning::speed)
      .Field("mode", &Tuning::mode)
      .Field("steps", &Tuning::steps)
      .Field("gate", &Tuning::gate)
      .Field("fallback", &Tuning::fallback);
}
THRONG_REFLECT(content_test::Mover, "ContentTest.Mover", platform::Behaviour) {
  type.Field("speed", &Mover::speed).Field("count", &Mover::count);
}
THRONG_REFLECT(content_test::Gate, "ContentTest.Gate", platform::Behaviour) {
  type.Field("value", &Gate::value).Field("label", &Gate::label);
}
THRONG_REFLECT(content_test::Leader, "ContentTest.Leader", platform::Behaviour) {
  type.Field("target", &Leader::target)
      .Field("targetMover", &Leader::targetMover)
      .Field("movers", &Leader::movers)
      .Field("outside", &Leader::outside)
      .Field("gate", &Leader::gate)
      .Field("tuning", &Leader::tuning)
      .Field("spawn", &Leader::spawn)
      .Field("runtimeOnly", &Leader::runtimeOnly)
      .NotSerialised();
}
THRONG_REFLECT(content_test::Ordered, "ContentTest.Ordered", platform::Behaviour) {
  type.Property<int32_t>(
      "first", [](const Ordered& o) { return o.first(); },
      [](Ordered& o, int32_t v) { o.SetFirst(v); });
  type.Property<int32_t>(
      "second", [](const Ordered& o) { return o.second(); },
      [](Ordered& o, int32_t v) { o.SetSecond(v); });
}
THRONG_REFLECT(content_test::Picky, "ContentTest.Picky", platform::Behaviour) {
  type.Field("limit", &Picky::limit);
  // back() is the field registered just above, so this must directly follow it. The reader is
  // moved out and then replaced by one that calls it.
  auto read = std::move(type.info().fields.back().fromJson);
  type.info().fields.back().fromJson = [read](void* self, const platform::Json& value,
                                              platform::LoadContext& context) {
    read(self, value, context);
    // Checked after the read, when the member holds the new value: 10 passes, 11 fails.
    if (static_cast<Picky*>(self)->limit > 10) context.Fail("limit above 10");
  };
}
