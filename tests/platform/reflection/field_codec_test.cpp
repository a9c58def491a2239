// Field codecs: what each authored form reads as, and which values are refused with which message.
#include "platform/reflection/field_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/layer_mask.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace codec_test {

// Small is 0 and Large is 1. The tests author both by name and by number, so 2 is the first number
// to be refused.
enum class Kind { Small, Large };

// A nested record, used both as a single field and as a list element, to check error paths and
// defaults below the top level.
struct Point {
  int x = 0;
  float y = 0;
};

// One record with the value forms under test. It has to be registered below, since the tests reach
// its fields by their registered names.
struct Values {
  bool flag = false;
  int32_t count = 0;
  int64_t big = 0;
  uint32_t mask = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Kind kind = Kind::Small;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 v4{0};
  // glm's constructor takes w first, so this is the identity. The authored array has w last.
  glm::quat rotation{1, 0, 0, 0};
  platform::Color color;
  std::vector<int32_t> steps;
  std::vector<Point> points;
  Point point;
  // A callback cannot be authored: null is its one accepted form, and an empty one is written as
  // null.
  std::function<void()> onDone;
  platform::LayerMask layers;
};

}  // namespace codec_test

using codec_test::Values;

// Names are listed in the order of the numeric values, so the first stands for 0.
THRONG_REFLECT_ENUM(codec_test::Kind, "CodecTest.Kind", "Small", "Large");
// The names given here are the JSON keys and also appear in error messages. A key that is not
// registered, such as "z", is refused and not skipped.
THRONG_REFLECT(codec_test::Point, "CodecTest.Point") {
  type.Field("x", &codec_test::Point::x).Field("y", &codec_test::Point::y);
}
// A member left out here would not be found by name, and WriteField would then return "no field"
// and its name.
THRONG_REFLECT(codec_test::Values, "CodecTest.Values") {
  type.Field("flag", &Values::flag)
      .Field("count", &Values::count)
      .Field("big", &Values::big)
      .Field("mask", &Values::mask)
      .Field("speed", &Values::speed)
      .Field("precise", &Values::precise)
      .Field("label", &Values::label)
      .Field("kind", &Values::kind)
      .Field("v2", &Values::v2)
      .Field("v3", &Values::v3)
      .Field("v4", &Values::v4)
      .Field("rotation", &Values::rotation)
      .Field("color", &Values::color)
      .Field("steps", &Values::steps)
      .Field("points", &Values::points)
      .Field("point", &Values::point)
      .Field("onDone", &Values::onDone)
      .Field("layers", &Values::layers);
}

namespace platform {
namespace {

// Writes {"<field>": <valueText>} into a fresh Values; returns the error text or "".
std::string WriteField(Values& out, const std::string& field, const std::string& valueText) {
  try {
    // Text that is not valid JSON fails here, before a field is involved, so its error carries the
    // file name and position and not a field path.
    const Json value = ParseJson(valueText, "case.json");
    LoadContext context("case");
    // Adds the field to the path "case", so that errors read "case.count". The scope is held in a
    // variable so that it lasts until the value has been read.
    auto scope = context.Member(field);
    const FieldInfo* info = TypeRegistry::Global().TypeOf<Values>()->FindField(field);
    // A misspelt name in a test table comes back as text, and the case fails with it instead of
    // crashing on a null pointer.
    if (!info) return "no field " + field;
    info->fromJson(&out, value, context);
    return "";
  } catch (const ContentError& e) {
    // Parser and codec errors both arrive as ContentError, so the tables can hold either kind of
    // message.
    return e.what();
  }
}

TEST(FieldCodecTest, RefusedValuesNameTheFieldAndWhatWasExpected) {
  // The numbers sit just outside their types. 2147483648 is 2^31, one above the int32 maximum;
  // 4294967296 is 2^32 and would wrap to 0 in 32 bits; 1e19 is above the int64 maximum of about
  // 9.2e18. 1e39 fits a double but not a float, and 1e400 does not even fit a double. An all-zero
  // rotation has no length to normalise by.
  const struct {
    const char* field;
    const char* value;
    const char* message;  // part of the error
  } cases[] = {
      {"count", "4294967296", "case.count: expected"},
      {"count", "3.7", "case.count: expected"},
      {"count", "\"5\"", "case.count: expected"},
      {"count", "2147483648", "case.count: expected"},
      {"big", "1e19", "case.big: expected"},
      {"mask", "-1", "case.mask: expected"},
      {"mask", "4294967296", "case.mask: expected"},
      {"speed", "1e39", "case.speed: expected a number within float range"},
      {"speed", "1e400", "case.json:1:"},  // refused by the parser, with line and column
      {"flag", "1", "case.flag: expected true or false"},
      {"label", "5", "case.label: expected a text"},
      {"kind", "\"Medium\"", "case.kind: expected one of Small, Large (CodecTest.Kind)"},
      {"kind", "2", "case.kind: expected one of Small, Large"},
      {"kind", "0.5", "case.kind: expected"},
      {"v3", "[1, 2]", "case.v3: expected an array of 3 numbers"},
      {"v3", "[1, \"a\", 3]", "case.v3[1]: expected a number"},
      {"v2", "{\"x\": 1}", "case.v2: expected an array of 2 numbers"},
      {"rotation", "[0, 0, 0, 0]", "case.rotation: expected a rotation"},
      {"rotation", "{\"euler\": [0, 1]}", "case.rotation.euler: expected an array of 3"},
      {"color", "\"#12345\"", "case.color: expected a colour"},
      {"color", "\"#GG0000\"", "case.color: expected a colour"},
      {"color", "[1, 0]", "case.color: expected an array of 3 or 4 numbers"},
      {"steps", "[1, 2.5]", "case.steps[1]: expected"},
      {"steps", "7", "case.steps: expected an array"},
      {"points", "[{\"x\": 1}, {\"z\": 2}]",
       "case.points[1]: unknown field \"z\" of CodecTest.Point"},
      {"point", "{\"y\": 1e39}", "case.point.y: expected a number within float range"},
      {"point", "[1]", "case.point: expected an object"},
      {"onDone", "5", "case.onDone: expected null"},
      {"layers", "2147483648", "case.layers: expected"},
      {"layers", "\"Default\"", "case.layers: expected"},
  };
  for (const auto& c : cases) {
    // A fresh record per case, so a value that was wrongly accepted cannot affect the next one.
    Values v;
    // For nested values the path goes down to the culprit, as in "case.v3[1]" for the second
    // number of a vector or "case.point.y" for a record's member.
    const std::string error = WriteField(v, c.field, c.value);
    // Searching for a part leaves the rest of the wording free. An accepted value gives an empty
    // error, in which the part is not found, so it fails as well.
    EXPECT_NE(error.find(c.message), std::string::npos)
        << c.field << " = " << c.value << " gave: " << (error.empty() ? "(accepted)" : error);
  }
}

TEST(FieldCodecTest, AcceptedForms) {
  // Shared by the whole table, unlike in the refusal test, because the results are checked
  // together after the loop.
  Values v;
  // The integer values are the limits of their types, the last ones that fit. 2e0 is fine in a
  // list of int because what counts is the value being whole, not how it is written.
  const struct {
    const char* field;
    const char* value;
  } cases[] = {
      {"flag", "true"},
      {"count", "-2147483648"},
      {"big", "9223372036854775807"},
      {"mask", "4294967295"},
      {"speed", "3.0e1"},
      {"precise", "0.1"},
      {"label", "\"hi\""},
      {"kind", "\"Large\""},
      {"v2", "[1, 2]"},
      {"v3", "[1, 2, 3]"},
      {"v4", "[1, 2, 3, 4]"},
      {"rotation", "{\"euler\": [0, 90, 0]}"},
      {"color", "\"#FF000080\""},
      {"steps", "[1, 2e0, 3]"},
      {"points", "[{\"x\": 1}, {\"y\": 2.5}]"},
      {"point", "{\"x\": 4}"},
      {"onDone", "null"},
      {"layers", "-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteField(v, c.field, c.value), "") << c.field;
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(v.count, INT32_MIN);
  EXPECT_EQ(v.big, INT64_MAX);
  EXPECT_EQ(v.mask, UINT32_MAX);
  EXPECT_EQ(v.speed, 30.0f);
  EXPECT_EQ(v.kind, codec_test::Kind::Large);
  EXPECT_EQ(v.v4, glm::vec4(1, 2, 3, 4));
  // The dot product of two unit quaternions is 1 when they are equal, so one comparison covers the
  // four components with a tolerance.
  EXPECT_NEAR(glm::dot(v.rotation, EulerToQuat({0, 90, 0})), 1.0f, 1e-6f);
  // The last two hex digits are alpha: 80 is 128, so a = 128/255, about 0.502, while FF for red
  // gives exactly 1.
  EXPECT_FLOAT_EQ(v.color.a, 128 / 255.0f);
  EXPECT_EQ(v.color.r, 1.0f);
  EXPECT_EQ(v.steps, (std::vector<int32_t>{1, 2, 3}));
  // Must stop the test on failure, since the next lines read element 1.
  ASSERT_EQ(v.points.size(), 2u);
  EXPECT_EQ(v.points[1].x, 0) << "a list record starts from its defaults";
  EXPECT_EQ(v.points[1].y, 2.5f);
  EXPECT_EQ(v.point.x, 4);
  EXPECT_EQ(v.layers.value, -1) << "a layer mask is authored as its 32-bit value";

  // The kind is Large from the table, so finding Small afterwards shows that the number was really
  // written.
  EXPECT_EQ(WriteField(v, "kind", "0"), "") << "an enum by number";
  EXPECT_EQ(v.kind, codec_test::Kind::Small);
  EXPECT_EQ(WriteField(v, "color", "[0.5, 0.25, 0]"), "");
  EXPECT_EQ(v.color, Color(0.5f, 0.25f, 0, 1)) << "alpha defaults to 1";
  // The array is x, y, z, w with length 2. Dividing by the length gives w = 1, the identity.
  EXPECT_EQ(WriteField(v, "rotation", "[0, 0, 0, 2]"), "");
  EXPECT_EQ(v.rotation, glm::quat(1, 0, 0, 0)) << "normalised";
}

TEST(FieldCodecTest, WrittenBackAsAuthored) {
  Values v;
  v.kind = codec_test::Kind::Large;
  v.v3 = {1, 2, 3};
  v.points = {{1, 0.5f}};
  v.color = Color(1, 0, 0, 1);
  // Bits 8 and 9 are 256 + 512 = 768, the number expected in the output.
  v.layers = LayerMask(1 << 8 | 1 << 9);
  // Writes the whole record in one go through its registered fields, where WriteField goes through
  // a single one.
  const Json out = FieldCodec<Values>::ToJson(v);
  EXPECT_EQ(out["kind"], "Large");
  // Numbers compare by value in the JSON library, so 1.0 and 1 count as equal here.
  EXPECT_EQ(out["v3"], Json::parse("[1.0, 2.0, 3.0]"));
  EXPECT_EQ(out["points"], Json::parse(R"([{"x": 1, "y": 0.5}])"));
  EXPECT_EQ(out["color"], Json::parse("[1.0, 0.0, 0.0, 1.0]"));
  EXPECT_TRUE(out["onDone"].is_null());
  EXPECT_EQ(out["layers"], 768);

  // What was written reads back to the same values.
  Values back;
  LoadContext context("roundtrip");
  FieldCodec<Values>::FromJson(back, out, context);
  EXPECT_EQ(back.kind, v.kind);
  EXPECT_EQ(back.v3, v.v3);
  EXPECT_EQ(back.layers, v.layers);
  // 0.5 is exact in binary and survives the trip unchanged, so no tolerance is needed.
  EXPECT_EQ(back.points[0].y, 0.5f);
  EXPECT_EQ(back.color, v.color);
}

TEST(FieldCodecTest, TypeNamesAreReadable) {
  const TypeInfo* type = TypeRegistry::Global().TypeOf<Values>();
  // The names are those shown to people, not C++ spellings: a list wraps the name of its element,
  // and enums and records use their registered names.
  const struct {
    const char* field;
    const char* typeName;
  } cases[] = {
      {"count", "int"},           {"speed", "float"},     {"label", "string"},
      {"kind", "CodecTest.Kind"}, {"v3", "Vector3"},      {"rotation", "Quaternion"},
      {"color", "Color"},         {"steps", "List<int>"}, {"points", "List<CodecTest.Point>"},
      {"onDone", "Callback"},     {"layers", "LayerMask"}};
  // The result of FindField is used without a check, so a name in this table has to be a
  // registered field.
  for (const auto& c : cases) EXPECT_EQ(type->FindField(c.field)->typeName, c.typeName);
  // Values has no handle member, so the codec is asked directly.
  EXPECT_EQ(FieldCodec<Handle<Behaviour>>::TypeName(), "Handle<platform.Behaviour>");
}

}  // namespace
}  // namespace platform
