/*
 * Converts a curve field between JSON and its keys. Reading walks the list in document order,
 * accepts each key as a short array or an object, and assigns the curve only after the last key is
 * read. Writing uses the four-number array alone, so a key authored as an object or as a pair
 * comes back with both tangents spelled out.
 */
#include "platform/presentation/animation_curve_codec.h"

#include <vector>

namespace platform {

void FieldCodec<AnimationCurve>::FromJson(AnimationCurve& out, const Json& in, LoadContext& c) {
  if (in.is_null()) {
    out = AnimationCurve();
    return;
  }
  if (!in.is_array())
    c.Fail("expected a list of curve keys ([time, value, inTangent, outTangent])");
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < in.size(); ++i) {
    std::string segment = "[";
    segment += std::to_string(i);
    segment += ']';
    // The scope puts the key's index into the error path, so a bad value in the third key is
    // reported under "[2][1]". The segment string is declared first and so outlives the scope.
    LoadContext::Scope scope(c, segment);
    const Json& k = in[i];
    Keyframe key;
    if (k.is_array()) {
      // Three numbers are refused: a lone tangent can be given only in the object form.
      if (k.size() != 2 && k.size() != 4)
        c.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
      key.time = ReadFloat(k[0], c.where() + "[0]");
      key.value = ReadFloat(k[1], c.where() + "[1]");
      if (k.size() == 4) {
        key.inTangent = ReadFloat(k[2], c.where() + "[2]");
        key.outTangent = ReadFloat(k[3], c.where() + "[3]");
      }
    } else if (k.is_object()) {
      for (auto it = k.begin(); it != k.end(); ++it) {
        const std::string& name = it.key();
        const std::string where = c.where() + "." + name;
        if (name == "time")
          key.time = ReadFloat(it.value(), where);
        else if (name == "value")
          key.value = ReadFloat(it.value(), where);
        else if (name == "inTangent")
          key.inTangent = ReadFloat(it.value(), where);
        else if (name == "outTangent")
          key.outTangent = ReadFloat(it.value(), where);
        else
          c.Fail("unknown key member '" + name + "' (time, value, inTangent, outTangent)");
      }
      // Checked after the loop because members may come in any order.
      if (!k.contains("time") || !k.contains("value")) c.Fail("a key needs a time and a value");
    } else {
      c.Fail("expected a curve key: [time, value, ...] or {\"time\": ..., \"value\": ...}");
    }
    keys.push_back(key);
  }
  out = AnimationCurve(std::move(keys));
}

Json FieldCodec<AnimationCurve>::ToJson(const AnimationCurve& curve) {
  Json list = Json::array();
  for (const Keyframe& k : curve.keys())
    list.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return list;
}

}  // namespace platform
