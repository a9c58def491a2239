// Copies of live objects: authored fields copied, references inside the copied tree moved to the
// copy, references outside kept, run-time state not copied, and refused copies leave nothing.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/template.h"
#include "platform/scene/transform.h"

namespace content_test {
namespace {

using platform::Instantiate;
using platform::SceneObject;

class InstantiateLiveTest : public ContentTest {
 protected:
  // Root (Leader) with children A (Mover) and B (Mover, disabled); A has an inactive child C;
  // X is a separate root the leader also refers to.
  void SetUp() override {
    // The base set-up must be called by hand, since this override replaces it.
    ContentTest::SetUp();
    root = engine_.CreateObject("Root");
    root->transform().SetPosition({1, 2, 3});
    root->layer = 4;
    root->tag = "Team";
    a = engine_.CreateObject("A");
    a->transform().SetParent(&root->transform(), false);
    a->transform().SetLocalPosition({0, 0, 5});
    b = engine_.CreateObject("B");
    b->transform().SetParent(&root->transform(), false);
    c = engine_.CreateObject("C");
    c->transform().SetParent(&a->transform(), false);
    c->SetActive(false);
    x = engine_.CreateObject("X");
    aMover = a->AddComponent<Mover>();
    aMover->speed = 1.5f;
    bMover = b->AddComponent<Mover>();
    bMover->speed = 2.5f;
    bMover->count = 9;
    bMover->SetEnabled(false);
    xMover = x->AddComponent<Mover>();
    leader = root->AddComponent<Leader>();
    leader->target = b;
    leader->targetMover = bMover;
    // One mover inside the copied tree, one outside and one empty: the three ways a reference in a
    // list can be treated.
    leader->movers = {aMover, xMover, nullptr};
    leader->outside = x;
    leader->gate = nullptr;
    leader->tuning = platform::Assets().Find<Tuning>("data/Tuning");
    leader->runtimeOnly = 5;
    // Adding the components above may have recorded callbacks of its own. Clearing last makes
    // every later entry belong to the copy under test.
    Journal().clear();
  }

  SceneObject *root, *a, *b, *c, *x;
  Mover *aMover, *bMover, *xMover;
  Leader* leader;
};

TEST_F(InstantiateLiveTest, ReferencesInsideMoveToTheCopyOutsideStay) {
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Leader>();
  ASSERT_NE(copied, nullptr);
  SceneObject* copyB = Child(*copy, "B");
  ASSERT_NE(copyB, nullptr);
  EXPECT_NE(copyB, b);
  // Compared by address, because the copy's B has the same name as the original and a name could
  // not tell them apart.
  EXPECT_EQ(copied->target.get(), copyB);
  EXPECT_EQ(copied->targetMover.get(), copyB->GetComponent<Mover>());
  ASSERT_EQ(copied->movers.size(), 3u);
  EXPECT_EQ(copied->movers[0].get(), Child(*copy, "A")->GetComponent<Mover>());
  EXPECT_EQ(copied->movers[1].get(), xMover) << "outside the copied tree: kept";
  EXPECT_EQ(copied->movers[2].get(), nullptr);
  EXPECT_EQ(copied->outside.get(), x);
  EXPECT_EQ(copied->tuning, leader->tuning);
  // The original holds 5; the copy must have the member's default of 0.
  EXPECT_EQ(copied->runtimeOnly, 0) << "run-time state is not copied";
  // The original is untouched.
  EXPECT_EQ(leader->target.get(), b);
  // Redirecting references must work on the copy's own list, not write through to the original's.
  EXPECT_EQ(leader->movers[0].get(), aMover);
}

TEST_F(InstantiateLiveTest, TreeFlagsAndPlacementAreCopied) {
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(Child(*copy, "A")->name(), "A") << "only the root is renamed";
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->layer, 4);
  EXPECT_EQ(copy->tag, "Team");
  EXPECT_EQ(Child(*copy, "A")->transform().localPosition(), glm::vec3(0, 0, 5));
  ASSERT_NE(Child(*copy, "A/C"), nullptr);
  // An inactive object is copied and can be found by path, and it stays inactive.
  EXPECT_FALSE(Child(*copy, "A/C")->activeSelf());
  auto* copyB = Child(*copy, "B")->GetComponent<Mover>();
  EXPECT_FALSE(copyB->enabled());
  EXPECT_EQ(copyB->speed, 2.5f);
  EXPECT_EQ(copyB->count, 9);
}

TEST_F(InstantiateLiveTest, CallbacksRunOnceTheCopyIsComplete) {
  ASSERT_NE(Instantiate(*root), nullptr);
  ASSERT_FALSE(Journal().empty());
  // The leader's callback comes first and already sees both references. Had it run before the
  // references were filled in, the line would say null.
  EXPECT_EQ(Journal().front(), "Root(Clone).Leader target=B mover=B");
}

TEST_F(InstantiateLiveTest, UnderAParentAndInsideItsOwnTree) {
  SceneObject* holder = engine_.CreateObject("Holder");
  holder->transform().SetPosition({0, 10, 0});
  SceneObject* copy = Instantiate(*a, &holder->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0, 0, 5));
  // The local position is kept and the world position follows the new parent: (0, 10, 0) plus (0,
  // 0, 5). Under its old parent A stood at (1, 2, 8).
  EXPECT_EQ(copy->transform().position(), glm::vec3(0, 10, 5));

  // The parent lies inside the original: the copy is of the tree as it was before the call.
  const int before = CountObjects();
  SceneObject* inner = Instantiate(*root, &a->transform());
  ASSERT_NE(inner, nullptr);
  // Root, A, B and C make four. A copy that walked the tree after being attached to A would meet
  // itself and add more.
  EXPECT_EQ(CountObjects(), before + 4);
  EXPECT_EQ(inner->transform().parent(), &a->transform());
}

TEST_F(InstantiateLiveTest, ComponentCopyReturnsTheMatchingComponent) {
  // A now has two Movers, the first with speed 1.5, so a lookup by type alone would return the
  // wrong one.
  auto* second = a->AddComponent<Mover>();
  second->speed = 8;
  Mover* copied = Instantiate(*second);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, second);
  EXPECT_EQ(copied->gameObject().name(), "A(Clone)");
  EXPECT_EQ(copied->speed, 8.0f) << "the second Mover's copy, not the first's";
}

TEST_F(InstantiateLiveTest, DestroyedTargetsCopyAsEmpty) {
  // This destroys X's Mover too, so xMover must not be used from here on.
  engine_.DestroyImmediate(x);
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Leader>()->outside.get(), nullptr);
  // The list keeps its length: the entry of the destroyed mover stays in place as an empty one.
  EXPECT_EQ(copy->GetComponent<Leader>()->movers[1].get(), nullptr);
}

// It has no reflection registration, so a copy has no field list to work from.
class Unregistered : public platform::Behaviour {};

TEST_F(InstantiateLiveTest, UnregisteredComponentRefusesTheCopy) {
  // It sits on the deepest object, so the refusal must cover the whole tree and not just the root.
  c->AddComponent<Unregistered>();
  const int before = CountObjects();
  platform::LogCapture log;
  EXPECT_EQ(Instantiate(*root), nullptr);
  // An unchanged count shows that no half-made copy stays in the scene.
  EXPECT_EQ(CountObjects(), before);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("'Root/A/C'"), std::string::npos) << log.lines()[0].message;
  // No Awake of a copied component may have run before the refusal.
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace content_test
