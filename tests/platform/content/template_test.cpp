// Templates from the fixtures folder: loading, nested instances with overrides, references
// inside the copy, asset references, and callbacks that run only once every field is set.
#include "platform/content/template.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/asset_database.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/transform.h"

namespace content_test {
namespace {

using platform::Assets;
using platform::Instantiate;
using platform::SceneObject;
using platform::Template;

// Most tests start from the "Crowd" fixture, a template with followers and nested gates. The
// helper fetches it through the global asset access, so the tests see it as game code does.
class TemplateTest : public ContentTest {
 protected:
  const Template& Crowd() {
    auto* t = Assets().Find<Template>("templates/Crowd");
    EXPECT_NE(t, nullptr);
    return *t;
  }
};

// Checks the copy against what the fixture file says. The "(Clone)" suffix goes on the root alone,
// and the children keep their authored names, which is why paths such as "Followers/Second" work
// in every copy.
TEST_F(TemplateTest, CopyHasTheAuthoredTreeAndPlacement) {
  SceneObject* root = Instantiate(Crowd());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Crowd(Clone)");
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->transform().position(), glm::vec3(1, 2, 3));
  // The angle is read back from a stored rotation, so it is compared with a tolerance, unlike the
  // positions, which are kept as written.
  EXPECT_NEAR(root->transform().eulerAngles().y, 90.0f, 1e-3f);
  ASSERT_EQ(root->transform().childCount(), 3);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "Followers");
  EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "FirstGate");
  // An instance without a name takes the nested template's.
  SceneObject& third = root->transform().GetChild(2)->gameObject();
  EXPECT_EQ(third.name(), "Gate");
  EXPECT_FALSE(third.activeSelf());
  EXPECT_EQ(third.transform().localPosition(), glm::vec3(0, 0, 10)) << "the nested root's own";
  EXPECT_EQ(Child(*root, "FirstGate")->transform().localPosition(), glm::vec3(0, 0, 20))
      << "the instance's override";
  EXPECT_EQ(Child(*root, "Followers/Second")->transform().localScale(), glm::vec3(2));
}

// References are resolved afresh for each copy by path within that copy. If they were resolved
// once for the template, the second copy's Leader would point at the first copy's objects.
TEST_F(TemplateTest, ReferencesPointInsideTheCopy) {
  SceneObject* root = Instantiate(Crowd());
  ASSERT_NE(root, nullptr);
  auto* leader = root->GetComponent<Leader>();
  ASSERT_NE(leader, nullptr);
  SceneObject* second = Child(*root, "Followers/Second");
  EXPECT_EQ(leader->target.get(), second);
  EXPECT_EQ(leader->targetMover.get(), second->GetComponent<Mover>());
  ASSERT_EQ(leader->movers.size(), 3u);
  EXPECT_EQ(leader->movers[0].get(), Child(*root, "Followers/First")->GetComponent<Mover>());
  EXPECT_EQ(leader->movers[1].get(), second->GetComponent<Mover>());
  // An empty entry in the authored list keeps its slot, so the list has three entries and the
  // indexes of the others do not shift.
  EXPECT_EQ(leader->movers[2].get(), nullptr);
  ASSERT_TRUE(leader->gate);
  EXPECT_EQ(&leader->gate->gameObject(), Child(*root, "FirstGate"));

  // A second copy refers to its own objects.
  SceneObject* other = Instantiate(Crowd());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetComponent<Leader>()->target.get(), Child(*other, "Followers/Second"));
  // Checked again after the second copy was made, since building it must not redirect the first
  // copy's references.
  EXPECT_EQ(leader->target.get(), second);
}

TEST_F(TemplateTest, OverridesAndEnabledFlags) {
  SceneObject* root = Instantiate(Crowd());
  ASSERT_NE(root, nullptr);
  // Overrides are merged field by field. The instance sets `value` to 5 and the label keeps the
  // nested template's "x2". The third child overrides neither and shows the template's own value
  // of 2.
  EXPECT_EQ(Child(*root, "FirstGate")->GetComponent<Gate>()->value, 5);
  EXPECT_EQ(Child(*root, "FirstGate")->GetComponent<Gate>()->label, "x2") << "not overridden";
  EXPECT_FALSE(Child(*root, "FirstGate/Model")->GetComponent<Mover>()->enabled());
  EXPECT_EQ(root->transform().GetChild(2)->gameObject().GetComponent<Gate>()->value, 2);
  auto* second = Child(*root, "Followers/Second")->GetComponent<Mover>();
  EXPECT_FALSE(second->enabled());
  EXPECT_EQ(second->speed, 2.5f);
  EXPECT_EQ(second->count, 4);
}

TEST_F(TemplateTest, CreationCallbacksRunAfterEveryFieldIsSet) {
  ASSERT_NE(Instantiate(Crowd()), nullptr);
  ASSERT_FALSE(Journal().empty());
  // The root's Leader comes first and already names its targets, although both of them lie deeper
  // in the tree.
  EXPECT_EQ(Journal().front(), "Crowd(Clone).Leader target=Second mover=Second");
  // The inactive nested instance's behaviours are not created yet.
  int modelMovers = 0;
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test. Each match adds 1. Both gates have a "Model", but one gate is inactive, so the
  // sum must be 1 and not 2.
  for (const std::string& line : Journal()) modelMovers += line.rfind("Model.Mover", 0) == 0;
  EXPECT_EQ(modelMovers, 1) << "only the active gate's model";
}

TEST_F(TemplateTest, UnderAParentKeepsLocalPlacement) {
  SceneObject* holder = engine_.CreateObject("Holder");
  // With the holder at (10, 0, 0) and an authored position of (1, 2, 3), the local position stays
  // (1, 2, 3) and the world position becomes (11, 2, 3).
  holder->transform().SetPosition({10, 0, 0});
  SceneObject* root = Instantiate(Crowd(), &holder->transform());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), &holder->transform());
  EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(root->transform().position(), glm::vec3(11, 2, 3));

  // This overload replaces the authored root position instead of adding to it. The glm constructor
  // takes w first, so (1, 0, 0, 0) is no rotation, whereas quaternions in content files put w
  // last.
  SceneObject* placed = Instantiate(Crowd(), {5, 5, 5}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), glm::vec3(5, 5, 5));
}

TEST_F(TemplateTest, AssetAndTemplateReferences) {
  SceneObject* root = Instantiate(Crowd());
  ASSERT_NE(root, nullptr);
  auto* leader = root->GetComponent<Leader>();
  auto* tuning = Assets().Find<Tuning>("data/Tuning");
  ASSERT_NE(tuning, nullptr);
  // Compared by address: every copy refers to the one loaded asset, so a change to it is seen by
  // all of them.
  EXPECT_EQ(leader->tuning, tuning) << "assets are shared, not copied";
  EXPECT_EQ(tuning->speed, 2.5f);
  EXPECT_EQ(tuning->mode, Mode::Fast);
  EXPECT_EQ(tuning->steps, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(tuning->fallback.get(), tuning) << "an asset may refer to itself";
  EXPECT_EQ(tuning->name(), "Tuning");
  EXPECT_EQ(tuning->assetPath(), "data/Tuning");
  ASSERT_TRUE(tuning->gate);
  EXPECT_EQ(tuning->gate.asset(), Assets().Find<Template>("templates/Gate"));

  // A typed template reference copies its template and hands back the root's component.
  Gate* spawned = Instantiate(leader->spawn);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->gameObject().name(), "Gate(Clone)");
  EXPECT_EQ(spawned->value, 2);
}

// Registration order, not chance, decides which setter runs first, and classes whose setters
// depend on each other rely on that.
TEST_F(TemplateTest, FieldsAreWrittenInRegistrationOrder) {
  // Loading checks the values without making components (these setters need their object).
  auto* t = Assets().Find<Template>("templates/Ordered");
  ASSERT_NE(t, nullptr);
  SceneObject* root = Instantiate(*t);
  ASSERT_NE(root, nullptr);
  auto* ordered = root->GetComponent<Ordered>();
  EXPECT_EQ(ordered->second(), 2);
  // The result 1 rules out both other outcomes: -1 is the initial value if nothing was recorded,
  // and 0 is what `first` holds before it is set.
  EXPECT_EQ(ordered->firstWhenSecondWasSet, 1) << "first is registered first, written first";
  EXPECT_EQ(ordered->ownerWhenSet, "Ordered");

  // This copies the live object rather than the template, which is a different source for the
  // field values, and the order has to hold there too.
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Ordered>()->firstWhenSecondWasSet, 1) << "copies keep the order";
}

// Instantiate turns a failed build into null and one logged message, where the builder beneath it
// throws. The caller gets no partly built copy to clean up.
TEST_F(TemplateTest, CopyRefusedWhileBuildingLeavesNothing) {
  auto* t = Assets().Find<Template>("templates/Picky");
  ASSERT_NE(t, nullptr) << "the value passes the check at load";
  SceneObject* holder = engine_.CreateObject("Holder");
  // Counted after the holder is made, so the holder is part of the baseline.
  const int before = CountObjects();
  platform::LogCapture log;
  EXPECT_EQ(Instantiate(*t, &holder->transform()), nullptr);
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_EQ(CountObjects(), before);
  EXPECT_TRUE(Journal().empty()) << "no creation callbacks for a refused copy";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(
      log.lines()[0].message.find("Picky.json:2:89: (root).children[0].components[0].fields.limit: "
                                  "limit above 10"),
      std::string::npos)
      << log.lines()[0].message;
  // A second attempt from the same template, this time without a parent. It must fail again and
  // name the same place, so whatever is kept from the first reading has to keep the places for
  // messages as well.
  EXPECT_EQ(Instantiate(*t), nullptr);
  EXPECT_EQ(CountObjects(), before) << "nor as a root";
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].message, log.lines()[0].message) << "the same place named again";
}

// A build reads the template's nodes once and keeps what it read for the next copies: every
// later copy must be the first one again (objects, placement, components, enabled flags, fields
// written by the copy, nested instances and their overrides).
TEST_F(TemplateTest, EveryCopyIsTheFirstOneAgain) {
  // Turns a copy into text, one line for each object, so that two copies can be compared as
  // strings and a failure prints both. For the "Pair" root the Mover part reads "speed 0.500000
  // count 3". A property that is not written here is not compared, so a new one has to be added to
  // the text.
  auto describe = [](SceneObject& root) {
    std::string out;
    root.VisitDepthFirst(true, [&](const SceneObject& o) {
      const platform::Transform& t = o.transform();
      out += o.name() + (o.activeSelf() ? "" : " (inactive)") + " layer " +
             std::to_string(o.layer) + " " + o.tag + " at " + std::to_string(t.localPosition().x) +
             "," + std::to_string(t.localPosition().y) + "," + std::to_string(t.localPosition().z) +
             " scale " + std::to_string(t.localScale().x) + " children " +
             std::to_string(t.childCount()) + ":";
      for (auto& c : o.components()) {
        out += " " + platform::TypeRegistry::Global().FullNameOf(*c);
        // Not every component is a behaviour, and only behaviours have an enabled flag, so the
        // pointer is tested first.
        if (const platform::Behaviour* b = c->AsBehaviour(); b && !b->enabled()) out += " (off)";
        if (auto* m = dynamic_cast<const Mover*>(c.get()))
          out += " speed " + std::to_string(m->speed) + " count " + std::to_string(m->count);
        if (auto* g = dynamic_cast<const Gate*>(c.get()))
          out += " value " + std::to_string(g->value) + " label " + g->label;
      }
      out += "\n";
      return true;
    });
    return out;
  };
  // Templates of their own, never copied before: the crowd fixture, and nodes that carry two
  // components with fields each (each component keeps its own fields), with an override.
  struct Case {
    const char* what;
    platform::Json tree;
    // Text that the first copy's description must contain. Equality alone would also hold if every
    // copy lacked the override. In the second case 9 can come only from the override, since the
    // pair's own Gate has 7.
    const char* shows;
  };
  const Case cases[] = {
      {"crowd", Crowd().tree(), "FirstGate"},
      {"two components with fields", platform::Json::parse(R"({"name": "Pair", "components": [
          {"type": "ContentTest.Mover", "fields": {"count": 3, "speed": 0.5}},
          {"type": "ContentTest.Gate", "fields": {"label": "two", "value": 7}}],
        "children": [{"template": "templates/Gate", "overrides": [
          {"path": "", "component": "ContentTest.Gate", "fields": {"value": 9}},
          {"path": "Model", "component": "ContentTest.Mover", "fields": {"count": 6}}]}]})"),
       "value 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new template is made from the tree for each case, even for the crowd, so that the first
    // copy really is the one that reads the nodes. The crowd's file name is passed along for use
    // in messages.
    const auto original = Template::FromJson(c.tree, Crowd().file(), Assets());
    SceneObject* first = Instantiate(*original);
    ASSERT_NE(first, nullptr);
    const std::string expected = describe(*first);
    EXPECT_NE(expected.find(c.shows), std::string::npos) << expected;
    // Two further copies are compared with the first. The third one would show a case where making
    // the second had changed what was kept.
    for (int copy = 2; copy <= 3; ++copy) {
      SceneObject* again = Instantiate(*original);
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(describe(*again), expected) << "copy " << copy;
    }
  }
}

// Loading by name is a question that may be answered with null: both a missing name and an asset
// of another type give null without a log line. The capture therefore spans the whole test.
TEST_F(TemplateTest, ResourcesByName) {
  platform::LogCapture log;
  auto* settings = platform::Resources::Load<Tuning>("GameSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->speed, 9.0f);
  EXPECT_EQ(platform::Resources::Load<Tuning>("GameSettings"), settings) << "cached";
  EXPECT_EQ(platform::Resources::Load<Tuning>("Missing"), nullptr);
  EXPECT_EQ(platform::Resources::Load<Template>("GameSettings"), nullptr) << "not a template";
  EXPECT_TRUE(log.lines().empty()) << "a missing resource is not an error";
}

TEST_F(TemplateTest, CopiedAssetIsOwnedAndIndependent) {
  auto* tuning = Assets().Find<Tuning>("data/Tuning");
  ASSERT_NE(tuning, nullptr);
  // The copy belongs to the caller through the unique_ptr and ends with it. Its own values, the
  // list included, are duplicated, while `gate` still refers to the same template as the original.
  std::unique_ptr<Tuning> copy = platform::CopyAsset(*tuning);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->speed, 2.5f);
  EXPECT_EQ(copy->steps, tuning->steps);
  EXPECT_EQ(copy->gate, tuning->gate) << "references to other assets are shared";
  // Changing the copy to 7 must leave the original at 2.5, because every object that refers to the
  // original shares it.
  copy->speed = 7;
  EXPECT_EQ(tuning->speed, 2.5f);
  EXPECT_EQ(copy->assetPath(), "");
}

}  // namespace
}  // namespace content_test
