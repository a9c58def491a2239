// Bad content is refused with a message naming the file, the place, the referring object and field,
// and what was expected; a refused load keeps nothing it loaded on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_fixture.h"
#include "platform/content/template.h"

namespace content_test {
namespace {

// A template with one Leader on its root and a child "Child" with a Mover, fields as given.
std::string LeaderTemplate(const std::string& leaderFields) {
  // leaderFields must be a whole JSON object. The Leader is the first component of the root, so
  // places in it begin with (root).components[0].fields. Child carries a Mover but no Gate: a
  // "gate" reference to it finds the object and then fails on the component.
  return R"({"name": "Root", "components": [{"type": "ContentTest.Leader", "fields": )" +
         leaderFields +
         R"(}], "children": [{"name": "Child", "components": [{"type": "ContentTest.Mover"}]}]})";
}
// The root has no name, and the text stays on one line if the fields do: with {"count":
// 4294967296} the key "count" starts at character 58, hence Bad.json:1:58 below.
std::string MoverFields(const std::string& fields) {
  return R"({"components": [{"type": "ContentTest.Mover", "fields": )" + fields + "}]}";
}

TEST(BadContentTest, RefusedWithFilePlaceReferrerAndWhatWasExpected) {
  // The numbers fail at different stages: 1e400 does not fit a double and is refused by the
  // parser, so only file and line are expected, while 1e39 parses and is refused at the float
  // field, which is then named. The template containing itself works as a case only because it is
  // saved under the path it refers to, templates/Bad.
  const struct {
    const char* name;
    std::string path;  // the asset loaded
    std::string text;
    std::vector<std::string> message;  // every part must appear
  } cases[] = {
      {"malformed JSON",
       "templates/Bad",
       "{\"name\": \"A\",\n  \"components\": [}",
       {"Bad.json:2:"}},
      {"unknown component type",
       "templates/Bad",
       R"({"components": [{"type": "Nope.Thing"}]})",
       {"Bad.json:1:18: (root).components[0].type", "unknown component type \"Nope.Thing\"",
        "object '(root)'"}},
      {"abstract component type",
       "templates/Bad",
       R"({"components": [{"type": "platform.Behaviour"}]})",
       {"abstract"}},
      {"unknown field",
       "templates/Bad",
       R"({"children": [{"name": "Kid", "components": [{"type": "ContentTest.Mover",
           "fields": {"sped": 1}}]}]})",
       {"(root).children[0].components[0].fields.sped",
        "unknown field \"sped\" of ContentTest.Mover", "object 'Kid', field 'sped'"}},
      {"reference to a missing object",
       "templates/Bad",
       LeaderTemplate(R"({"target": {"ref": "Missing"}})"),
       {"fields.target", "no object at path \"Missing\"", "object '(root)', field 'target'"}},
      {"reference to a missing component",
       "templates/Bad",
       LeaderTemplate(R"({"gate": {"ref": "Child"}})"),
       {"fields.gate", "object \"Child\" has no ContentTest.Gate", "field 'gate'"}},
      {"4294967296 into a 32-bit field",
       "templates/Bad",
       MoverFields(R"({"count": 4294967296})"),
       {"Bad.json:1:58: (root).components[0].fields.count: expected"}},
      {"3.7 where an integer belongs",
       "templates/Bad",
       MoverFields(R"({"count": 3.7})"),
       {"fields.count: expected"}},
      {"1e400", "templates/Bad", MoverFields(R"({"speed": 1e400})"), {"Bad.json:1:"}},
      {"1e39 into a float",
       "templates/Bad",
       MoverFields(R"({"speed": 1e39})"),
       {"fields.speed: expected a number within float range"}},
      {"100,000-deep nesting",
       "templates/Bad",
       std::string(100000, '[') + std::string(100000, ']'),
       {"Bad.json:1:", "nesting deeper"}},
      {"missing asset",
       "templates/Bad",
       LeaderTemplate(R"({"tuning": {"asset": "data/Nope"}})"),
       {"fields.tuning", "cannot load asset \"data/Nope\"", "Nope.json", "field 'tuning'"}},
      {"asset of the wrong type",
       "templates/Bad",
       LeaderTemplate(R"({"tuning": {"asset": "templates/Plain"}})"),
       {"is a platform.Template, not a ContentTest.Tuning"}},
      {"template without the root component",
       "templates/Bad",
       LeaderTemplate(R"({"spawn": {"template": "templates/Plain"}})"),
       {"fields.spawn", "has no ContentTest.Gate on its root"}},
      {"template containing itself",
       "templates/Bad",
       R"({"children": [{"name": "A", "children": [{"template": "templates/Bad"}]}]})",
       {"children[0].children[0].template", "contains itself"}},
      {"missing nested template",
       "templates/Bad",
       R"({"children": [{"template": "templates/Missing"}]})",
       {"cannot load asset \"templates/Missing\"", "cannot open file"}},
      {"unknown node member",
       "templates/Bad",
       R"({"nmae": "x"})",
       {"(root).nmae", "unknown member \"nmae\""}},
      {"layer out of range", "templates/Bad", R"({"layer": 40})", {"layer from 0 to 31"}},
      {"override of a missing object",
       "templates/Bad",
       R"({"children": [{"template": "templates/Plain", "overrides": [{"path": "Nope"}]}]})",
       {"overrides[0]", "no object at path \"Nope\""}},
      {"data asset of an unknown type",
       "data/Bad",
       R"({"type": "Nope"})",
       {"Bad.json:1:2: type", "unknown asset type \"Nope\""}},
      {"data asset with an unknown field",
       "data/Bad",
       R"({"type": "ContentTest.Tuning", "fields": {"sped": 1}})",
       {"Bad.json:1:43: fields.sped", "unknown field \"sped\""}},
      {"data asset referring to a scene object",
       "data/Bad",
       R"({"type": "ContentTest.Tuning", "fields": {"steps": [1, {"ref": "x"}]}})",
       {"fields.steps[1]: expected"}},
      {"bad asset path", "../outside", "{}", {"not a path under the assets folder"}},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so no file written for one case can serve the next.
    TempAssets assets;
    // Several cases rely on Plain being a valid template that has no Gate on its root and no child
    // called "Nope".
    assets.Write("templates/Plain", R"({"name": "Plain", "children": [{"name": "Kid"}]})");
    // Written under the root, "../outside" would land beside the temporary folder and outlive it.
    // The path alone must cause the refusal.
    if (c.path != "../outside") assets.Write(c.path, c.text);
    try {
      assets.db().Load(c.path);
      // Reached only when Load did not throw. The failure is recorded and the loop goes on with
      // the next case.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const platform::ContentError& e) {
      // An exception of another type is not caught here; it ends the test with the remaining cases
      // unrun.
      const std::string message = e.what();
      // The parts are searched for one by one, so their order and the words between them are free.
      for (const std::string& part : c.message)
        EXPECT_NE(message.find(part), std::string::npos)
            << c.name << ": \"" << part << "\" missing from: " << message;
    }
  }
}

TEST(BadContentTest, RefusedLoadKeepsNothingItLoaded) {
  TempAssets assets;
  assets.Write("data/Tuning", R"({"type": "ContentTest.Tuning", "fields": {"speed": 1}})");
  // The tuning reference is good and the target is not, so the load can reach data/Tuning and must
  // still fail as a whole.
  assets.Write("templates/A", LeaderTemplate(R"({"tuning": {"asset": "data/Tuning"},
                                                  "target": {"ref": "Missing"}})"));
  EXPECT_THROW(assets.db().Load("templates/A"), platform::ContentError);
  // Had the failed load kept data/Tuning, the fixed template would still see speed 1.
  assets.Write("data/Tuning", R"({"type": "ContentTest.Tuning", "fields": {"speed": 7}})");
  assets.Write("templates/A", LeaderTemplate(R"({"tuning": {"asset": "data/Tuning"}})"));
  auto& loaded = assets.db().Load("templates/A");
  // Load returns a reference to a base type; casting a pointer gives null on a mismatch, where
  // casting the reference would throw.
  EXPECT_NE(dynamic_cast<platform::Template*>(&loaded), nullptr);
  // 7 shows that data/Tuning was read again after the failed load; 1 would be the value from
  // before it.
  EXPECT_EQ(assets.db().Find<Tuning>("data/Tuning")->speed, 7.0f);
}

TEST(BadContentTest, FindLogsTheRefusalAndGivesNull) {
  TempAssets assets;
  // The text ends after the colon, so it fails as JSON, before its type could matter.
  assets.Write("data/Bad", "{\"type\": ");
  platform::LogCapture log;
  EXPECT_EQ(assets.db().Find<Tuning>("data/Bad"), nullptr);
  // ASSERT rather than EXPECT, because the checks below read lines()[0] and need it to exist.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, platform::LogType::Error);
  EXPECT_NE(log.lines()[0].message.find("Bad.json:1:"), std::string::npos);
}

}  // namespace
}  // namespace content_test
