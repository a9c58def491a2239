// The object builder on its own: reading object nodes, checking a template without building it,
// building trees in two passes (objects and components first, fields after), and the errors of
// each step naming the file, the place, the referring object and the field.
#include "platform/content/internal/object_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_fixture.h"
#include "platform/content/template.h"
#include "platform/engine/internal/behaviour_registry.h"
#include "platform/scene/scene.h"

namespace content_test {
namespace {

using platform::ContentError;
using platform::Json;
using platform::ParseJson;
using platform::SceneObject;
using platform::Template;
namespace content = platform::content;

// Feeds JSON text straight to the builder, so a test states its input inline. BuildObjects takes
// the scene path, which creates objects in `built_`, while Check takes the template path, which
// reads and checks a tree. ErrorOf wraps either of them when a refusal is expected.
class ObjectBuilderTest : public ContentTest {
 protected:
  // The scene that scene files are built into.
  platform::Scene& scene() { return built_; }
  // Looked up from the engine on each call, so the fixture keeps no pointer of its own to the
  // database.
  platform::AssetDatabase& db() { return platform::AssetsOf(engine_); }

  // Builds {"objects": [...]} from `objectsJson` into the active scene.
  void BuildObjects(const std::string& objectsJson) {
    // The wrapper adds the outer object, so a test's first node is `objects[0]` in messages. The
    // name "scene.json" is given to the parser and to the builder alike, because syntax errors and
    // content errors both have to name the file.
    content::BuildScene(ParseJson(R"({"objects": )" + objectsJson + "}", "scene.json"),
                        "scene.json", scene(), db());
  }
  // The returned template belongs to the caller and is built from text, under the made-up file
  // name "t.json" that the expected messages start with. Without `from`, asset and nested template
  // paths are looked up in the fixture engine's own database.
  std::unique_ptr<Template> Check(const std::string& tree,
                                  platform::AssetDatabase* from = nullptr) {
    return Template::FromJson(ParseJson(tree, "t.json"), "t.json", from ? *from : db());
  }
  // The message of the ContentError that `build` throws, or "" when it throws none.
  template <class F>
  static std::string ErrorOf(F&& build) {
    // Only ContentError is turned into text. Another exception type passes through and fails the
    // test as an unexpected throw, so a crash of the wrong kind cannot pass for a refusal. The
    // message is copied into the returned string before the exception object is destroyed.
    try {
      build();
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }

 private:
  // The initialiser uses `engine_` from the base class. That works because base classes are
  // constructed before the members of a derived class, so the scene is made once the engine exists
  // and before the test body runs.
  platform::Scene& built_ = engine_.scenes().CreateScene("Built");
};

// ----- Reading nodes -------------------------------------------------------------------------

TEST_F(ObjectBuilderTest, NodeMembersBecomeTheObjectsFlagsAndPlacement) {
  // The first root sets each kind of member to something recognisable and has one named and one
  // empty child. The second root exists for the other form of rotation: three numbers are Euler
  // degrees, four are a quaternion.
  BuildObjects(R"([
    {"name": "Gate", "active": false, "layer": 5, "tag": "Finish",
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "ContentTest.Gate", "enabled": false, "fields": {"value": 4}}],
     "children": [{"name": "Model"}, {}]},
    {"name": "Turned", "rotation": [0, 0, 0.7071068, 0.7071068]}])");
  const auto& roots = scene().GetRootGameObjects();
  // An ASSERT rather than an EXPECT, because the lines below index `roots[0]` and `roots[1]` and
  // must not run on a shorter list.
  ASSERT_EQ(roots.size(), 2u);
  SceneObject& gate = *roots[0];
  EXPECT_EQ(gate.name(), "Gate");
  EXPECT_FALSE(gate.activeSelf());
  EXPECT_EQ(gate.layer, 5);
  EXPECT_EQ(gate.tag, "Finish");
  EXPECT_EQ(gate.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(gate.transform().localScale(), glm::vec3(2, 2, 2));
  // Rotations are checked by what they do to a vector, not by comparing quaternions, since q and
  // -q are the same rotation and the conversion from degrees rounds. Turning (0, 0, 1) by 90
  // degrees about y gives (1, 0, 0), so x close to 1 is enough to tell.
  const glm::vec3 ahead = gate.transform().localRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(ahead.x, 1, 1e-5) << "euler degrees: 90 about y turns +z to +x";
  auto* component = gate.GetComponent<Gate>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->value, 4);
  EXPECT_FALSE(component->enabled());
  ASSERT_EQ(gate.transform().childCount(), 2);
  EXPECT_EQ(gate.transform().GetChild(0)->gameObject().name(), "Model");
  EXPECT_EQ(gate.transform().GetChild(1)->gameObject().name(), "GameObject") << "unnamed node";
  // The quaternion has z = w = 0.7071068, the sine and cosine of 45 degrees, which is a turn of 90
  // degrees about z. It takes (1, 0, 0) to (0, 1, 0). Read as [w, x, y, z] the same numbers would
  // give a different rotation and y would not be 1.
  const glm::vec3 up = roots[1]->transform().localRotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(up.y, 1, 1e-5) << "four numbers are a quaternion [x, y, z, w]";
}

// Runs a table of bad scenes through the same build. Each row lists fragments instead of a whole
// message, so wording between them may change, but the place, the reason and, where given, the
// object and field must stay. The rows share one scene, so anything left behind by one row would
// also spoil the count of the next.
TEST_F(ObjectBuilderTest, MalformedNodesAreRefusedWithTheirPlaceAndLeaveNothing) {
  const struct {
    // Used as the trace label, so a failure inside the loop says which row it came from.
    const char* name;
    std::string objects;
    // Places are written as a path from the top of the file, for example
    // `objects[0].children[0].components[0].fields.valeu`, with indexes counted from 0. The object
    // is named separately by its path in the tree, here 'A/B'.
    std::vector<std::string> message;  // every part must appear
  } cases[] = {
      {"node not an object", R"([3])", {"scene.json: objects[0]: expected an object node"}},
      {"unknown member",
       R"([{"name": "A", "colour": "red"}])",
       {"objects[0].colour: unknown member \"colour\"", "expected name, active, layer"}},
      {"name not a text", R"([{"name": 5}])", {"objects[0].name: expected a text, found 5"}},
      {"layer out of range",
       R"([{"layer": 32}])",
       {"objects[0].layer: expected a layer from 0 to 31, found 32"}},
      {"short position", R"([{"position": [1, 2]}])", {"objects[0].position"}},
      {"children not a list",
       R"([{}, {"children": {"name": "B"}}])",
       {"objects[1].children: expected an array"}},
      {"overrides without a template",
       R"([{"overrides": []}])",
       {"objects[0]", "\"overrides\" belong to a template instance"}},
      {"component without a type",
       R"([{"components": [{"enabled": true}]}])",
       {"objects[0].components[0]: missing member \"type\""}},
      {"unknown member of a component",
       R"([{"components": [{"type": "ContentTest.Gate", "field": {}}]}])",
       {"objects[0].components[0].field: unknown member \"field\" (expected type, enabled, "
        "fields)"}},
      {"unknown field, deep down",
       R"([{"name": "A", "children": [{"name": "B", "components": [
           {"type": "ContentTest.Gate", "fields": {"valeu": 1}}]}]}])",
       {"objects[0].children[0].components[0].fields.valeu",
        "unknown field \"valeu\" of ContentTest.Gate", "object 'A/B', field 'valeu'"}},
      // Refused in the second pass, after every object of the scene was made.
      {"value of the wrong type",
       R"([{"name": "A"}, {"name": "B", "components": [
           {"type": "ContentTest.Mover", "fields": {"speed": "fast"}}]}])",
       {"objects[1].components[0].fields.speed: expected"}},
      {"reference to a missing root",
       R"([{"name": "A", "components": [{"type": "ContentTest.Leader",
           "fields": {"target": {"ref": "Nowhere"}}}]}])",
       {"objects[0].components[0].fields.target", "no object at path \"Nowhere\"",
        "object 'A', field 'target'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The build happens inside the lambda so that ErrorOf can catch what it throws. An empty
    // result therefore means that the bad scene was accepted.
    const std::string message = ErrorOf([&] { BuildObjects(c.objects); });
    ASSERT_FALSE(message.empty()) << "accepted";
    for (const std::string& part : c.message)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
    // The step has to come before the count. Without it, objects of the rows that fail in the
    // second pass, such as "A" and "B" of the wrong type row, could still be counted although
    // their removal has been requested.
    engine_.Step(0.02f);  // objects removed by a refused build are gone by the end of the frame
    EXPECT_EQ(CountObjects(), 0) << "a refused build leaves nothing";
    EXPECT_TRUE(Journal().empty()) << "nothing of a refused build ran";
  }
}

// Covers the outermost level, which BuildObjects cannot get wrong because it always writes the
// wrapper. A top value that is not an object is refused as a whole, with no place after the file
// name, while an extra member next to a valid, empty `objects` list is named.
TEST_F(ObjectBuilderTest, SceneFileItselfIsChecked) {
  EXPECT_NE(ErrorOf([&] {
              content::BuildScene(Json::array(), "s.json", scene(), db());
            }).find("s.json: expected a scene {\"objects\": [...]}"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] {
              content::BuildScene(ParseJson(R"({"objects": [], "lights": []})", "s.json"), "s.json",
                                  scene(), db());
            }).find("s.json: lights: unknown member \"lights\" (expected objects)"),
            std::string::npos);
}

// ----- Checking a template -------------------------------------------------------------------

TEST_F(ObjectBuilderTest, CheckingATemplateBuildsNothing) {
  // Taken first because the check is judged by the difference: loading the tree also resolves
  // `data/Tuning` and the reference to "Child", and neither may create an object.
  const int before = CountObjects();
  auto checked = Check(R"({"name": "Root", "components": [{"type": "ContentTest.Leader",
      "fields": {"targetMover": {"ref": "Child"}, "tuning": {"asset": "data/Tuning"}}}],
      "children": [{"name": "Child", "components": [{"type": "ContentTest.Mover",
                                                     "fields": {"speed": 3}}]}]})");
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(CountObjects(), before);
  EXPECT_TRUE(Journal().empty());
  // RootHas answers for the root node alone. The tree does contain a Mover, but on "Child", so the
  // second question must come back false.
  EXPECT_TRUE(checked->RootHas(*platform::TypeRegistry::Global().TypeOf<Leader>()));
  EXPECT_FALSE(checked->RootHas(*platform::TypeRegistry::Global().TypeOf<Mover>()));
}

// References and overrides are checked against the shape of the tree, nested instances included,
// before anything exists.
TEST_F(ObjectBuilderTest, TemplateCheckFollowsNestedInstances) {
  // Gate.json: a Gate on its root, a child "Model" with a Mover.
  auto ok = Check(R"({"name": "Track", "children": [{"template": "templates/Gate",
      "overrides": [{"path": "Model", "component": "ContentTest.Mover", "fields": {"speed": 9}}]}],
      "components": [{"type": "ContentTest.Leader", "fields": {"targetMover": {"ref": "Gate/Model"},
                                                              "gate": {"ref": "Gate"}}}]})");
  // Two kinds of path meet in this tree. The override's "Model" starts at the root of the nested
  // instance, while the reference "Gate/Model" starts at the root of the outer template. The
  // instance has no name of its own, so its step in the path is the nested template's name,
  // "Gate".
  EXPECT_NE(ok, nullptr);

  // Each row breaks one link of the valid tree above: the path, the component at that path, the
  // field, the type of the target or the asset named. The place always points into the outer
  // "t.json", even when the fault is found by looking inside the nested template.
  const struct {
    const char* name;
    std::string tree;
    std::vector<std::string> message;
  } cases[] = {
      {"override of a missing path",
       R"({"children": [{"template": "templates/Gate", "overrides": [{"path": "Nope"}]}]})",
       {"t.json: (root).children[0].overrides[0]", "no object at path \"Nope\" in the instance"}},
      {"override of a missing component",
       R"({"children": [{"template": "templates/Gate", "overrides": [{"path": "Model",
           "component": "ContentTest.Gate", "enabled": false}]}]})",
       {"overrides[0]", "object \"Model\" has no ContentTest.Gate"}},
      {"override fields without a component",
       R"({"children": [{"template": "templates/Gate",
           "overrides": [{"path": "Model", "fields": {"speed": 1}}]}]})",
       {"overrides[0].fields: fields need a \"component\" to write to"}},
      {"unknown field in an override",
       R"({"children": [{"template": "templates/Gate", "overrides": [{"path": "Model",
           "component": "ContentTest.Mover", "fields": {"sped": 1}}]}]})",
       {"overrides[0].fields.sped", "unknown field \"sped\" of ContentTest.Mover"}},
      {"reference to a component the target lacks",
       R"({"components": [{"type": "ContentTest.Leader", "fields": {"gate": {"ref": "Gate/Model"}}}],
           "children": [{"template": "templates/Gate"}]})",
       {"(root).components[0].fields.gate", "object \"Gate/Model\" has no ContentTest.Gate",
        "object '(root)', field 'gate'"}},
      {"missing nested template",
       R"({"children": [{"template": "templates/Nope"}]})",
       {"(root).children[0].template", "cannot load asset \"templates/Nope\"", "Nope.json"}},
      {"asset of the wrong type",
       R"({"components": [{"type": "ContentTest.Leader", "fields": {"tuning": {"asset": "templates/Gate"}}}]})",
       {"fields.tuning",
        "asset \"templates/Gate\" is a platform.Template, not a ContentTest.Tuning"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The template that Check would return is dropped at once, since a refusal is what counts here
    // and the message is the only result needed.
    const std::string message = ErrorOf([&] { Check(c.tree); });
    ASSERT_FALSE(message.empty()) << "accepted";
    for (const std::string& part : c.message)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
  }
  // Counted after all rows and without stepping the engine, so it also shows that no object was
  // made and then queued for removal.
  EXPECT_EQ(CountObjects(), 0);
}

// The cycle is Loop, then Via, then Loop again. Loading "Loop" needs "Via", and reading "Via" asks
// for "Loop" while it is still being loaded. Without this refusal the nesting would never end.
TEST_F(ObjectBuilderTest, TemplateInsideItselfIsRefused) {
  // A temporary folder with its own database keeps these two templates away from the fixture's
  // assets.
  TempAssets assets;
  assets.Write("templates/Loop",
               R"({"name": "Loop", "children": [{"template": "templates/Via"}]})");
  assets.Write("templates/Via", R"({"children": [{"template": "templates/Loop"}]})");
  const std::string message = ErrorOf([&] { assets.db().Load("templates/Loop"); });
  // The message names the file that closes the circle, not the one first asked for. In the text of
  // "Via", column 14 is the opening bracket, 15 the brace and 16 the quote that begins "template",
  // hence 1:16.
  EXPECT_NE(message.find("Via.json:1:16: (root).children[0].template"), std::string::npos)
      << message;
  EXPECT_NE(message.find("template \"templates/Loop\" contains itself"), std::string::npos)
      << message;
}

// ----- Building trees ------------------------------------------------------------------------

TEST_F(ObjectBuilderTest, BuildMakesEveryObjectBeforeWritingAnyField) {
  // The references are written ahead of the children they point to, and they point two levels
  // down. A single pass that wrote fields while creating objects would find no "Late/Deep" at that
  // moment. The same target appears twice in `movers`, and both entries must survive.
  auto tmpl = Check(R"({"name": "Root", "components": [{"type": "ContentTest.Leader", "fields": {
      "target": {"ref": "Late/Deep"}, "targetMover": {"ref": "Late/Deep"},
      "movers": [{"ref": "Late/Deep"}, {"ref": "Late/Deep"}]}}],
      "position": [5, 0, 0],
      "children": [{"name": "Late", "children": [{"name": "Deep", "components": [
          {"type": "ContentTest.Mover", "fields": {"speed": 2}}]}]}]})");
  SceneObject* parent = engine_.CreateObject("Parent");
  // A parent away from the origin makes local and world placement differ. If the builder took [5,
  // 0, 0] as a world position, the local one would come out as (5, 0, -100).
  parent->transform().SetPosition({0, 0, 100});
  SceneObject* root = content::BuildTemplate(*tmpl, &parent->transform(), nullptr, db());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), &parent->transform());
  EXPECT_EQ(root->transform().localPosition(), glm::vec3(5, 0, 0)) << "local placement kept";
  // This has to be checked before the Activate call below, which is what makes the callbacks run.
  EXPECT_TRUE(Journal().empty()) << "the builder does not activate what it made";

  auto* leader = root->GetComponent<Leader>();
  SceneObject* deep = Child(*root, "Late/Deep");
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(deep, nullptr);
  // One path serves two field types: `target` takes the object itself and `targetMover` the Mover
  // on that object.
  EXPECT_EQ(leader->target.get(), deep);
  EXPECT_EQ(leader->targetMover.get(), deep->GetComponent<Mover>());
  ASSERT_EQ(leader->movers.size(), 2u);
  EXPECT_EQ(leader->movers[1].get(), deep->GetComponent<Mover>());

  // Activation is a separate step that the caller takes after a successful build. The expected
  // entries fix the order as well, with the root's Leader before the Mover two levels below it,
  // and the Mover already sees the authored speed of 2.
  engine_.behaviours().Activate(*root);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Root.Leader target=Deep mover=Deep",
                                                 "Deep.Mover speed=2.000000"}))
      << "creation callbacks see every field";
}

// The template check and the field pass are separate gates, and this case passes the first and
// fails the second. By then the root and its child exist under `parent`, so the builder has to
// take them away again before the error reaches the caller.
TEST_F(ObjectBuilderTest, BuildRefusedInTheFieldPassRemovesWhatItMade) {
  // Picky.json refuses a limit above 10 only when it is written into a real component, so the
  // check at load passes and the build fails after the objects exist.
  auto& picky = dynamic_cast<Template&>(db().Load("templates/Picky"));
  SceneObject* parent = engine_.CreateObject("Parent");
  const std::string message =
      ErrorOf([&] { content::BuildTemplate(picky, &parent->transform(), nullptr, db()); });
  EXPECT_NE(
      message.find("Picky.json:2:89: (root).children[0].components[0].fields.limit: limit above "
                   "10"),
      std::string::npos)
      << message;
  // Removal takes effect at the end of a frame, so both the object count and the parent's child
  // count are read after one step.
  engine_.Step(0.02f);
  EXPECT_EQ(CountObjects(), 1) << "only the parent is left";
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_TRUE(Journal().empty());
}

// Calls the loading helper directly with a hand-made context. The context carries the place, which
// becomes the start of the message, and the referring object, field and component, which are added
// so that a reader can find who asked for the asset.
TEST_F(ObjectBuilderTest, LoadAssetForNamesTheFieldThatAsked) {
  platform::LoadContext context("t.json: (root).components[0].fields.tuning");
  context.referrerObject = "(root)";
  context.referrerField = "tuning";
  context.referrerComponent = "ContentTest.Leader";
  const platform::TypeInfo& tuning = *platform::TypeRegistry::Global().TypeOf<Tuning>();
  // The good path comes first, showing that the context and the expected type are valid, so the
  // two failures below are due to the path alone.
  EXPECT_NE(content::LoadAssetFor(db(), "data/Tuning", tuning, context), nullptr);
  const std::string wrongType =
      ErrorOf([&] { content::LoadAssetFor(db(), "templates/Gate", tuning, context); });
  // The asset exists and loads, but its type does not match the one requested. The message gives
  // both types, the one found and the one wanted.
  EXPECT_NE(wrongType.find("t.json: (root).components[0].fields.tuning: asset \"templates/Gate\" "
                           "is a platform.Template, not a ContentTest.Tuning"),
            std::string::npos)
      << wrongType;
  EXPECT_NE(wrongType.find("field 'tuning' of ContentTest.Leader"), std::string::npos) << wrongType;
  // Here nothing can be loaded, so besides the asset path as authored the message has to name the
  // file that was looked for, "Gone.json".
  const std::string missing =
      ErrorOf([&] { content::LoadAssetFor(db(), "data/Gone", tuning, context); });
  EXPECT_NE(missing.find("cannot load asset \"data/Gone\""), std::string::npos) << missing;
  EXPECT_NE(missing.find("Gone.json"), std::string::npos) << missing;
}

}  // namespace
}  // namespace content_test
