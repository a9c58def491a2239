// Parsing errors placed at line and column, the nesting limit, and checked conversions.
#include "platform/base/json_io.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

// The ContentError message of a call, or "" when it does not throw.
template <typename F>
std::string ErrorOf(F call) {
  // Only ContentError is caught; an exception of another type passes through and fails the running
  // test. The value the call returns is dropped, so reads and parses can be passed alike.
  try {
    call();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// The file name is fixed, so the places expected from this helper begin with "levels/a.json:". An
// accepted text gives "", which then fails the comparison with an expected message.
std::string ParseError(std::string_view text, int maxDepth = 256) {
  return ErrorOf([&] { ParseJson(text, "levels/a.json", maxDepth); });
}

TEST(JsonIoTest, KeepsMemberOrderAndValues) {
  const Json doc =
      ParseJson(R"({"z": 1, "a": [true, null, "t"], "m": {"y": 2.5, "b": -3}})", "x.json");
  EXPECT_EQ(doc.dump(), R"({"z":1,"a":[true,null,"t"],"m":{"y":2.5,"b":-3}})");

  // A large object keeps its order, and a repeat of its first key at the end is found.
  std::string big = "{";
  for (int i = 0; i < 20000; ++i)
    big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  const Json large = ParseJson(big + "}", "big.json");
  ASSERT_EQ(large.size(), 20000u);
  EXPECT_EQ(large.begin().key(), "k0");
  // The last key is the telling one: sorted as text, k0 would still come first but k9999 would
  // come last.
  EXPECT_EQ((--large.end()).key(), "k19999");
  EXPECT_TRUE(ErrorOf([&] {
                ParseJson(big + ",\"k0\":1}", "big.json");
              }).ends_with("duplicate key \"k0\" in one object"));
}

TEST(JsonIoTest, MalformedTextIsPlacedAtLineAndColumn) {
  struct Case {
    const char* text;
    const char* place;   // expected "file:line:column: " prefix
    const char* reason;  // a part of what was expected
  };
  // Columns count from 1, and an early end is placed one past the last character: "[1, 2" has
  // five, so 1:6. A duplicate key is placed at its closing quote, column 4 in the row with two
  // "k". A place that stops after the line number leaves the column open. -0.000001e-399 is
  // -1e-405, nearer to zero than the smallest double, about 5e-324.
  const Case cases[] = {
      {"", "levels/a.json:1:1: ", "unexpected end of input"},
      {"{\n  \"a\": 1,\n  \"b\": }", "levels/a.json:3:8: ", "unexpected '}'"},
      {"[1, 2,\n]", "levels/a.json:2:1: ", "unexpected ']'"},
      {"{\"a\": 1}\n  x", "levels/a.json:2:3: ", "expected end of input"},
      {"[1, 2", "levels/a.json:1:6: ", "unexpected end of input"},
      {"{\"a\" 1}", "levels/a.json:1:6: ", "expected ':'"},
      {"[tru]", "levels/a.json:1:", "invalid literal"},
      {"[1e400]", "levels/a.json:1:", "number overflow"},
      {"[-1e400]", "levels/a.json:1:", "number overflow"},
      {"[2,\n 1e-400]", "levels/a.json:2:2: ", "number underflow: 1e-400 is too small"},
      {"[-0.000001e-399]", "levels/a.json:1:2: ", "number underflow"},
      {"{\"k\": 1,\n \"k\": 2}", "levels/a.json:2:4: ", "duplicate key \"k\""},
      {"\"\xff\"", "levels/a.json:1:", "UTF-8"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.text);
    EXPECT_TRUE(error.starts_with(c.place)) << c.text << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    // The JSON library tags its own messages with "json.exception"; that tag must not reach the
    // reader.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
}

TEST(JsonIoTest, ZerosAndTheSmallestDoublesAreNotUnderflow) {
  // The first three have only zero digits, so they are zero whatever the exponent. 5e-324 is the
  // smallest double above zero and 2.2e-308 lies just under the smallest normal one, so both are
  // subnormal and must be kept.
  const Json values = ParseJson("[0.0, -0e-999, 0.000e5, 5e-324, 2.2e-308]", "a.json");
  EXPECT_EQ(values[0].get<double>(), 0.0);
  EXPECT_EQ(values[1].get<double>(), 0.0);
  EXPECT_EQ(values[2].get<double>(), 0.0);
  EXPECT_GT(values[3].get<double>(), 0.0);
  EXPECT_GT(values[4].get<double>(), 0.0);
}

TEST(JsonIoTest, NestingLimitIsEnforcedWithoutRecursion) {
  // nested(2) is "[[]]". With one character per level, the column of an opening bracket is its
  // depth, so the first one over a limit of 256 stands at column 257.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(ParseJson(nested(256), "deep.json"));
  EXPECT_EQ(ParseError(nested(257)), "levels/a.json:1:257: nesting deeper than 256 levels");
  // Objects and arrays count alike: the two braces fill the limit of 2, and the '[' at column 13
  // opens the third level.
  EXPECT_EQ(ParseError("{\"a\": {\"b\": [1]}}", 2),
            "levels/a.json:1:13: nesting deeper than 2 levels");
  // Far past any stack: refused at the limit, never built.
  const std::string huge = nested(100000);
  EXPECT_EQ(ParseError(huge), "levels/a.json:1:257: nesting deeper than 256 levels");
  // Objects need keys, so a run of '{' fails on the second one.
  EXPECT_EQ(ParseError(std::string(100000, '{')),
            "levels/a.json:1:2: syntax error while parsing object key - unexpected '{'; "
            "expected string literal");
}

TEST(JsonIoTest, IntegerReadsRefuseWhatDoesNotFitExactly) {
  const char* where = "levels/a.json: objects[2].value";
  struct Case {
    const char* json;
    bool int32Ok, int64Ok, uint32Ok;
  };
  // Many rows sit at the edge of a type's range; 9223372036854775808 is one past the int64
  // maximum. Spelling does not matter, so 3.0 and 1e3 count as integers, while 9.3e18 is whole but
  // above 2^63, about 9.22e18. Text, true, null and arrays are not converted.
  const Case cases[] = {
      {"0", true, true, true},
      {"2147483647", true, true, true},
      {"-2147483648", true, true, false},
      {"2147483648", false, true, true},
      {"4294967295", false, true, true},
      {"4294967296", false, true, false},
      {"-1", true, true, false},
      {"9223372036854775807", false, true, false},
      {"9223372036854775808", false, false, false},
      {"-9223372036854775808", false, true, false},
      {"3.0", true, true, true},
      {"1e3", true, true, true},
      {"3.7", false, false, false},
      {"-0.5", false, false, false},
      {"9.3e18", false, false, false},
      {"1e300", false, false, false},
      {"\"5\"", false, false, false},
      {"true", false, false, false},
      {"null", false, false, false},
      {"[1]", false, false, false},
  };
  for (const Case& c : cases) {
    const Json value = ParseJson(c.json, "t");
    const auto check = [&](auto read, bool ok, const char* kind) {
      if (ok) {
        EXPECT_NO_THROW(read()) << c.json << " as " << kind;
        return;
      }
      // If the read wrongly succeeds, ErrorOf gives "" and the prefix check fails. Only the common
      // start is compared, since what follows differs between a wrong kind and a value out of
      // range.
      const std::string error = ErrorOf(read);
      EXPECT_TRUE(error.starts_with(std::string(where) + ": expected "))
          << c.json << " as " << kind << ": " << error;
    };
    check([&] { return ReadInt32(value, where); }, c.int32Ok, "int32");
    check([&] { return ReadInt64(value, where); }, c.int64Ok, "int64");
    check([&] { return ReadUInt32(value, where); }, c.uint32Ok, "uint32");
  }
  // The loop only shows which reads throw; these lines check the values returned, at the limits
  // and for an exponent spelling.
  EXPECT_EQ(ReadInt32(ParseJson("-2147483648", "t"), where), INT32_MIN);
  EXPECT_EQ(ReadUInt32(ParseJson("4294967295", "t"), where), UINT32_MAX);
  EXPECT_EQ(ReadInt64(ParseJson("-9223372036854775808", "t"), where), INT64_MIN);
  EXPECT_EQ(ReadInt32(ParseJson("1e3", "t"), where), 1000);
}

TEST(JsonIoTest, MessagesNameTheFieldAndTheFoundValue) {
  // A whole number outside the range is answered with the range; a fraction, below, only with the
  // kind expected.
  EXPECT_EQ(ErrorOf([] { ReadInt32(Json(4294967296LL), "f.json: a.b"); }),
            "f.json: a.b: expected an integer from -2147483648 to 2147483647, found 4294967296");
  EXPECT_EQ(ErrorOf([] { ReadInt32(Json(3.7), "f.json: c"); }),
            "f.json: c: expected an integer, found 3.7");
  EXPECT_EQ(ErrorOf([] { ReadFloat(Json("fast"), "f.json: speed"); }),
            "f.json: speed: expected a number, found text \"fast\"");
  // There is no member to point at, so the place given is that of the object lacking it.
  EXPECT_EQ(
      ErrorOf([] { RequireMember(Json::parse(R"({"a": 1})"), "name", "f.json: objects[0]"); }),
      "f.json: objects[0]: missing member \"name\"");
}

TEST(JsonIoTest, FloatDoubleBoolAndStringReads) {
  const char* where = "w";
  EXPECT_EQ(ReadFloat(ParseJson("0.1", "t"), where), 0.1f);
  EXPECT_EQ(ReadFloat(ParseJson("7", "t"), where), 7.0f);
  // The shortest text of FLT_MAX reads back as FLT_MAX; anything larger is out of range.
  EXPECT_EQ(ReadFloat(ParseJson("3.4028235e38", "t"), where), FLT_MAX);
  // As a double, 3.4028235e38 lies slightly above FLT_MAX, so comparing it with FLT_MAX before
  // rounding to float would refuse this text, in either sign.
  EXPECT_EQ(ReadFloat(ParseJson("-3.4028235e38", "t"), where), -FLT_MAX);
  EXPECT_THROW(ReadFloat(ParseJson("3.5e38", "t"), where), ContentError);
  EXPECT_THROW(ReadFloat(ParseJson("-1e39", "t"), where), ContentError);
  // JSON text has no spelling for NaN or infinity, so these values are built directly.
  EXPECT_THROW(ReadFloat(Json(std::nan("")), where), ContentError);
  EXPECT_THROW(ReadDouble(Json(INFINITY), where), ContentError);
  EXPECT_EQ(ReadDouble(ParseJson("1e300", "t"), where), 1e300);
  EXPECT_THROW(ReadDouble(ParseJson("true", "t"), where), ContentError);

  EXPECT_TRUE(ReadBool(ParseJson("true", "t"), where));
  EXPECT_THROW(ReadBool(ParseJson("1", "t"), where), ContentError);
  EXPECT_THROW(ReadBool(ParseJson("\"true\"", "t"), where), ContentError);
  // The doubled backslash leaves the escape to the JSON parser, which must turn it into the two
  // UTF-8 bytes of the letter.
  EXPECT_EQ(ReadString(ParseJson("\"h\\u00e9\"", "t"), where), "h\xc3\xa9");
  EXPECT_THROW(ReadString(ParseJson("5", "t"), where), ContentError);
  EXPECT_THROW(ReadString(ParseJson("null", "t"), where), ContentError);
}

TEST(JsonIoTest, ReadJsonFileNamesThePath) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "json_io_test";
  std::filesystem::create_directories(folder);
  const auto good = folder / "good.json";
  const auto bad = folder / "bad.json";
  // Each temporary stream closes at the end of its statement, so both files are written out before
  // they are read.
  std::ofstream(good) << R"({"a": [1, 2]})";
  std::ofstream(bad) << "{\n\"a\": [1, 2}\n";

  EXPECT_EQ(ReadJsonFile(good)["a"][1], 2);
  const auto errorOf = [](const std::filesystem::path& path) {
    return ErrorOf([&] { ReadJsonFile(path); });
  };
  EXPECT_TRUE(errorOf(bad).starts_with(bad.generic_string() + ":2:11: ")) << errorOf(bad);
  const auto missing = folder / "missing.json";
  EXPECT_EQ(errorOf(missing),
            missing.generic_string() + ": cannot open file (No such file or directory)");
  // A folder may open and fail only when it is read, so the check stops at "cannot ".
  EXPECT_TRUE(errorOf(folder).starts_with(folder.generic_string() + ": cannot "))
      << errorOf(folder);
  std::filesystem::remove_all(folder);
}

// Values read long after parsing are placed at their line and column: a member at its key, an
// array element at its first character, whatever the spacing, escapes and numbers before it.
TEST(JsonPlacesTest, EachValueIsFoundAtItsLineAndColumn) {
  const std::string text =
      "\xEF\xBB\xBF{\"a\": 1,\n"
      "  \"b\": [10, 2.5e3 , {\"c\\\"d\": true}],\n"
      "\t\"objects\": [ {\"name\": \"x\"},\r\n"
      "   {\"fields\": {\"speed\": -4}} ]}";
  JsonPlaces places;
  const Json root = ParseJson(text, "f.json", 256, &places);
  const struct {
    const char* path;
    size_t line, column;
  } cases[] = {
      {"", 1, 4},  // the document, past the byte-order mark
      {"a", 1, 5},
      {"b", 2, 3},
      {"b[0]", 2, 9},
      {"b[1]", 2, 13},
      {"b[2]", 2, 21},
      {"b[2].c\\\"d", 2, 21},  // a key with an escape is not a path of ours: its parent
      {"(root).objects[0].name", 3, 16},
      {"objects[1]", 4, 4},
      {"objects[1].fields.speed", 4, 16},
      {"objects[1].fields.nope", 4, 5},  // past the document: the deepest value reached
      {"objects[7]", 3, 2},
  };
  for (const auto& c : cases) {
    const JsonPlaces::LineColumn at = places.Find(root, c.path);
    EXPECT_EQ(at.line, c.line) << c.path;
    EXPECT_EQ(at.column, c.column) << c.path;
  }
  {
    // While the scope lives, a message that starts with its file name gains line and column, also
    // one thrown by a reader that was given only "f.json: a". Other file names are left alone.
    JsonPlacesScope scope("f.json", root, places);
    EXPECT_EQ(PlaceOf("f.json: objects[1].fields.speed"), "f.json:4:16: objects[1].fields.speed");
    EXPECT_EQ(ErrorOf([&] { ReadBool(root["a"], "f.json: a"); }),
              "f.json:1:5: a: expected true or false, found 1");
    EXPECT_EQ(PlaceOf("other.json: a"), "other.json: a");
  }
  EXPECT_EQ(PlaceOf("f.json: a"), "f.json: a") << "the scope is closed";
}

TEST(JsonPlacesTest, ExcerptsAreShortAndCutBetweenCharacters) {
  const std::string accents(100, 'x');
  EXPECT_EQ(Excerpt(Json(std::string(10, 'x'))), "\"xxxxxxxxxx\"");
  // The limit counts the characters inside the quotes; the quotes and dots come on top.
  EXPECT_EQ(Excerpt(Json(accents), 8), "\"xxxxxxxx...\"");
  // "é" is two bytes: a cut at 7 keeps three whole ones.
  EXPECT_EQ(QuoteText("\u00e9\u00e9\u00e9\u00e9\u00e9", 7), "\"\u00e9\u00e9\u00e9...\"");
  // For an array the limit covers the brackets too: "[1,2,3,4" is eight characters, and the dots
  // stand for the rest, closing bracket included.
  EXPECT_EQ(Excerpt(Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9}), 8), "[1,2,3,4...");
  EXPECT_EQ(ShortFileName(std::string(100, 'a')), std::string(100, 'a'));
  EXPECT_EQ(ShortFileName(std::string(300, 'a')).size(), 143u);
}

}  // namespace
}  // namespace platform
