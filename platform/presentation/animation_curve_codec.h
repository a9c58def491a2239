// Authoring of AnimationCurve fields: a list of keys, each [time, value] (flat tangents),
// [time, value, inTangent, outTangent], or {"time": t, "value": v, "inTangent": a,
// "outTangent": b} (tangents optional, 0 when left out); "inf" is not JSON, so a step is
// written as a very large tangent. null or [] is a curve without keys.
//   "curve": [[0, 0, 1, 1], [1, 1, 1, 1]]      // a straight line from (0, 0) to (1, 1)
#pragma once

#include <string>

#include "platform/reflection/field_codec.h"
#include "platform/tween/animation_curve.h"

namespace platform {

template <>
struct FieldCodec<AnimationCurve> {
  static std::string TypeName() { return "AnimationCurve"; }
  static void FromJson(AnimationCurve& out, const Json& in, LoadContext& c);
  static Json ToJson(const AnimationCurve& curve);  // the list of [time, value, in, out]
};

}  // namespace platform
