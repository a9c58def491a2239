// Prototype<T>: the original hides itself, clones are placed beside it, handed-back clones are
// reused last-in first-out, chains of clones return to the root original, and the rectangle of an
// interface object is copied.
#include "toolkit/core/design_patterns/prototype.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/core/design_patterns/scratch_engine.h"

namespace prototype_stand_ins {

// Exercises clone pooling on a live engine. The fixture builds one original row under a parent
// object and lets it run a frame, so tests start with a hidden original. Tests then clone it, hand
// clones back and step the engine when a first frame or a destruction has to take effect. Row
// reports its callbacks through a static pointer into the running fixture, which gives a single
// ordered list for the original and its clones.
class Row : public VantoraTools::Core::DesignPatterns::Prototype<Row> {
 public:
  // Static because the prototype makes the clones itself and no test could hand each one a
  // recorder. Null means nothing is recorded.
  static inline std::vector<std::string>* calls = nullptr;
  int label = 0;

  using Prototype::clonedFrom;  // read by the tests

 protected:
  void OnClone() override {
    if (calls) calls->push_back("clone " + std::to_string(label));
  }
  void OnUnclone() override {
    if (calls) calls->push_back("unclone " + std::to_string(label));
  }
};

}  // namespace prototype_stand_ins

// Registers label as a field of the type; the first-clone test expects its value 7 to reach the
// copy.
THRONG_REFLECT(prototype_stand_ins::Row, "PrototypeStandIns.Row", platform::Behaviour) {
  type.Field("label", &prototype_stand_ins::Row::label);
}

namespace {

using platform::SceneObject;
using prototype_stand_ins::Row;

class PrototypeTest : public patterns_test::ScratchEngineTest {
 protected:
  // The base must run first, because e() dereferences the engine it makes. The recorder is set
  // before the row exists, so no callback is missed.
  void SetUp() override {
    ScratchEngineTest::SetUp();
    Row::calls = &calls;
    parent = e().CreateObject("list");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* object = e().CreateObject("row");
    object->transform().SetParent(&parent->transform(), false);
    // Position, scale and rotation all differ from the identity, so a clone that lost one of them
    // would show. With the parent at x 10, local x 1 is world x 11, which also reveals a mix-up of
    // local and world values.
    object->transform().SetLocalPosition({1, 2, 3});
    object->transform().SetLocalScale({2, 2, 2});
    object->transform().SetLocalEulerAngles({0, 90, 0});
    original = object->AddComponent<Row>();
    original->label = 7;
    // Runs the original's first frame; it is inactive from here on.
    e().Step(0.02f);
  }
  // The pointer is cleared first, so rows destroyed along with the engine record nothing and the
  // next test does not inherit a pointer to a dead vector.
  void TearDown() override {
    Row::calls = nullptr;
    ScratchEngineTest::TearDown();
  }
  SceneObject* parent = nullptr;
  Row* original = nullptr;
  std::vector<std::string> calls;
};

TEST_F(PrototypeTest, TheOriginalHidesBeforeItsFirstFrame) {
  EXPECT_FALSE(original->gameObject().activeSelf());
  EXPECT_TRUE(original->IsOriginal());
  EXPECT_EQ(original->Original(), original);
}

TEST_F(PrototypeTest, AFirstCloneIsANewCopyBesideTheOriginal) {
  Row* clone = original->Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, original);
  EXPECT_TRUE(clone->gameObject().activeSelf());
  EXPECT_EQ(clone->transform().parent(), &parent->transform());
  EXPECT_EQ(clone->transform().localPosition(), original->transform().localPosition());
  EXPECT_EQ(clone->transform().localRotation(), original->transform().localRotation());
  EXPECT_EQ(clone->transform().localScale(), original->transform().localScale());
  EXPECT_EQ(clone->label, 7) << "authored fields are copied";
  EXPECT_FALSE(clone->IsOriginal());
  EXPECT_EQ(clone->Original(), original);
  EXPECT_EQ(calls, (std::vector<std::string>{"clone 7"}));
  // The first frame is when a clone that took itself for an original would hide.
  e().Step(0.02f);
  EXPECT_TRUE(clone->gameObject().activeSelf()) << "a clone does not hide itself";
}

TEST_F(PrototypeTest, CloneAfterUncloneReturnsTheSameObjectActiveAgain) {
  Row* clone = original->Clone();
  clone->Unclone();
  EXPECT_FALSE(clone->gameObject().activeSelf());
  EXPECT_EQ(original->Clone(), clone);
  EXPECT_TRUE(clone->gameObject().activeSelf());
  // The third entry shows that OnClone also runs for a reused clone, not just for a new copy.
  EXPECT_EQ(calls, (std::vector<std::string>{"clone 7", "unclone 7", "clone 7"}));
}

TEST_F(PrototypeTest, PooledClonesComeBackInReverseOrderOfTheirReturn) {
  Row* a = original->Clone();
  Row* b = original->Clone();
  Row* c = original->Clone();
  // Returned as b, c, a, the pool has a on top, so it gives a, c, b. The fourth Clone finds it
  // empty and has to make a new row.
  b->Unclone();
  c->Unclone();
  a->Unclone();
  EXPECT_EQ(original->Clone(), a);
  EXPECT_EQ(original->Clone(), c);
  EXPECT_EQ(original->Clone(), b);
  Row* fresh = original->Clone();
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_NE(fresh, c);
}

TEST_F(PrototypeTest, UncloningTwicePoolsTheCloneTwice) {
  Row* clone = original->Clone();
  clone->Unclone();
  clone->Unclone();
  EXPECT_EQ(original->Clone(), clone);
  EXPECT_EQ(original->Clone(), clone);
  // Both entries were taken by the two calls above, so the pool is empty and an original put into
  // it would be the very next result.
  original->Unclone();
  EXPECT_NE(original->Clone(), original) << "an original is never pooled";
}

TEST_F(PrototypeTest, AChainOfClonesReturnsToTheRootOriginal) {
  Row* clone = original->Clone();
  Row* grandchild = clone->Clone();
  EXPECT_EQ(grandchild->clonedFrom, clone) << "made from the clone's own, empty pool";
  EXPECT_EQ(grandchild->Original(), original);
  // The clone goes to the pool of the root, not to that of the clone it was made from, so the
  // root's next Clone finds it.
  grandchild->Unclone();
  EXPECT_EQ(original->Clone(), grandchild) << "handed back to the root original";
}

TEST_F(PrototypeTest, DestroyingTheOriginalTakesThePooledClonesOnly) {
  Row* pooled = original->Clone();
  Row* out = original->Clone();
  pooled->Unclone();
  // Handles are used because the raw pointers may not be read after destruction; a handle simply
  // tests false once its object is gone.
  platform::Handle<SceneObject> pooledObject(&pooled->gameObject());
  platform::Handle<SceneObject> outObject(&out->gameObject());
  e().Destroy(&original->gameObject());
  e().Step(0.02f);
  e().Step(0.02f);
  EXPECT_FALSE(pooledObject);
  EXPECT_TRUE(outObject);
}

TEST_F(PrototypeTest, APooledCloneDestroyedMeanwhileIsSkipped) {
  Row* gone = original->Clone();
  gone->Unclone();
  e().Destroy(&gone->gameObject());
  // The destruction has to be complete before the next Clone, whose pool now holds just this dead
  // entry.
  e().Step(0.02f);
  Row* clone = original->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->gameObject().activeSelf());
}

TEST_F(PrototypeTest, AnInterfaceObjectKeepsItsRectangle) {
  SceneObject* object = e().CreateObject("entry");
  auto* rect = object->AddComponent<platform::RectTransform>();
  rect->SetAnchorMin({0, 1});
  // The four rectangle values all differ from each other, so a copy that swapped two of them would
  // fail.
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({-20, 80});
  Row* entry = object->AddComponent<Row>();
  e().Step(0.02f);
  Row* clone = entry->Clone();
  ASSERT_NE(clone, nullptr);
  auto* copied = clone->gameObject().GetComponent<platform::RectTransform>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->anchorMin(), glm::vec2(0, 1));
  EXPECT_EQ(copied->anchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(copied->pivot(), glm::vec2(0.5f, 1));
  EXPECT_EQ(copied->sizeDelta(), glm::vec2(-20, 80));
}

}  // namespace
