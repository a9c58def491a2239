// Transforms and lookups: world and local values through parents, parent changes that keep world
// or local values, sibling order, and component lookups on the object, descendants and ancestors.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "recorder.h"

namespace platform {
namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  // The tolerance applies to x, y and z separately, not to the distance between the points.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  // The echo switch is static, so it outlives a test; TearDown restores it even when an ASSERT
  // ends the test body early.
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  Transform& parent = engine.CreateObject("p")->transform();
  Transform& child = engine.CreateObject("c")->transform();
  child.SetParent(&parent, false);
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0), and the
  // parent's position brings it to (12, 0, 0).
  child.SetLocalPosition({0, 0, 1});
  // Parent turned 90 degrees about y: its forward (+z) points along +x.
  EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));
  child.SetPosition({10, 0, 4});
  // The reverse path: the world offset (0, 0, 4) turns back to (-4, 0, 0), and dividing by the
  // scale of 2 gives (-2, 0, 0).
  EXPECT_TRUE(Near(child.localPosition(), {-2, 0, 0}));
  EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), child.localPosition()));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
  Transform& parent = engine.CreateObject("p")->transform();
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalEulerAngles({0, 180, 0});
  parent.SetLocalScale({2, 1, 1});

  Transform& keepWorld = engine.CreateObject("w")->transform();
  keepWorld.SetLocalPosition({1, 2, 3});
  // Keeping the world values means new local ones: the offset (-4, 2, 3) turns back by 180 degrees
  // to (4, 2, -3), and halving x for the parent's scale gives a local position of (2, 2, -3).
  keepWorld.SetParent(&parent, true);
  EXPECT_TRUE(Near(keepWorld.position(), {1, 2, 3}));
  EXPECT_TRUE(Near(keepWorld.eulerAngles(), {0, 0, 0}));
  EXPECT_TRUE(Near(keepWorld.lossyScale(), {1, 1, 1}));

  Transform& keepLocal = engine.CreateObject("l")->transform();
  keepLocal.SetLocalPosition({1, 2, 3});
  keepLocal.SetParent(&parent, false);
  EXPECT_TRUE(Near(keepLocal.localPosition(), {1, 2, 3}));
  // Here the world position moves instead: x doubles to (2, 2, 3), the half turn gives (-2, 2,
  // -3), and adding 5 to x ends at (3, 2, -3).
  EXPECT_TRUE(Near(keepLocal.position(), {5 - 2, 2, -3}));
}

// The world matrix is kept between reads: every kind of change above a transform must reach it,
// however deep, including a change of parent.
TEST_F(TransformTest, AKeptWorldMatrixFollowsEveryChangeAbove) {
  struct Change {
    const char* what;
    std::function<void(Transform& top, Transform& other)> apply;
  };
  const Change changes[] = {
      {"local position",
       [](Transform& t, Transform&) {
         t.SetLocalPosition({1, 2, 3});
       }},
      {"local rotation",
       [](Transform& t, Transform&) {
         t.SetLocalRotation(EulerToQuat({0, 90, 0}));
       }},
      {"local scale",
       [](Transform& t, Transform&) {
         t.SetLocalScale({2, 3, 4});
       }},
      {"local euler angles",
       [](Transform& t, Transform&) {
         t.SetLocalEulerAngles({30, 0, 0});
       }},
      {"world position",
       [](Transform& t, Transform&) {
         t.SetPosition({-5, 0, 5});
       }},
      {"world rotation",
       [](Transform& t, Transform&) {
         t.SetRotation(EulerToQuat({0, 0, 45}));
       }},
      {"new parent, local values kept", [](Transform& t, Transform& o) { t.SetParent(&o, false); }},
      {"new parent, world values kept", [](Transform& t, Transform& o) { t.SetParent(&o, true); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Transform& other = engine.CreateObject("other")->transform();
    other.SetLocalPosition({0, 7, 0});
    other.SetLocalEulerAngles({0, 45, 0});
    Transform& top = engine.CreateObject("top")->transform();
    Transform& middle = engine.CreateObject("middle")->transform();
    Transform& leaf = engine.CreateObject("leaf")->transform();
    middle.SetParent(&top, false);
    leaf.SetParent(&middle, false);
    middle.SetLocalPosition({0, 0, 2});
    leaf.SetLocalPosition({1, 0, 0});
    const glm::vec3 before = leaf.position();  // reads, and keeps, the matrices
    c.apply(top, other);
    // From the local values alone (`other` is a root): the leaf sits at (1, 0, 2) in `top`.
    const auto local = [](const Transform& t) {
      return glm::translate(glm::mat4(1.0f), t.localPosition()) *
             glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    };
    const glm::mat4 topWorld = top.parent() ? local(*top.parent()) * local(top) : local(top);
    EXPECT_TRUE(Near(leaf.position(), glm::vec3(topWorld * glm::vec4(1, 0, 2, 1))))
        << "before the change (" << before.x << ", " << before.y << ", " << before.z << ")";
  }
  // A parent detached from its own parent.
  Transform& top = engine.CreateObject("top")->transform();
  Transform& leaf = engine.CreateObject("leaf")->transform();
  Transform& base = engine.CreateObject("base")->transform();
  top.SetParent(&base, false);
  leaf.SetParent(&top, false);
  base.SetLocalPosition({100, 0, 0});
  leaf.SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(Near(leaf.position(), {101, 0, 0}));
  top.SetParent(nullptr, false);
  EXPECT_TRUE(Near(leaf.position(), {1, 0, 0}));
}

// Invalidating skips the children of a transform none of whose children computed a world matrix
// since its last change: a matrix read between two changes, on any child or deeper, must still
// follow the second change, and one never read must come out right when first read.
TEST_F(TransformTest, KeptWorldMatricesFollowRepeatedMovesWhicheverWereRead) {
  // Before each move of the top, the world matrices of these are read (indices into `all`).
  const std::vector<std::vector<int>> rounds[] = {
      {{1}, {2}, {1, 2}},        // one sibling, then the other, then both
      {{3}, {3}, {}},            // a grandchild alone, twice, then nothing
      {{1, 3}, {}, {2}, {3}},    // a gap between reads
      {{0}, {0, 1, 2, 3}, {3}},  // the top itself, then everything
  };
  for (size_t r = 0; r < std::size(rounds); ++r) {
    SCOPED_TRACE(r);
    Transform& top = engine.CreateObject("top")->transform();
    Transform& a = engine.CreateObject("a")->transform();
    Transform& b = engine.CreateObject("b")->transform();
    Transform& a1 = engine.CreateObject("a1")->transform();
    a.SetParent(&top, false);
    b.SetParent(&top, false);
    a1.SetParent(&a, false);
    a.SetLocalPosition({1, 0, 0});
    b.SetLocalPosition({0, 0, 1});
    a1.SetLocalPosition({0, 2, 0});
    Transform* all[] = {&top, &a, &b, &a1};
    const glm::vec3 local[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 2, 0}};  // in top's space
    const auto expectFollows = [&](int i, float x) {
      EXPECT_TRUE(Near(glm::vec3(all[i]->localToWorldMatrix()[3]), local[i] + glm::vec3(x, 0, 0)))
          << "transform " << i << " with the top at x = " << x;
    };
    float x = 0;
    for (const std::vector<int>& reads : rounds[r]) {
      for (int i : reads) all[i]->localToWorldMatrix();
      x += 10;
      top.SetLocalPosition({x, 0, 0});
      for (int i : reads) expectFollows(i, x);
    }
    for (int i = 0; i < 4; ++i) expectFollows(i, x);
  }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {0, 90, 0}, {80, 10, 5}};
  for (const glm::vec3& e : cases) {
    glm::vec3 back = QuatToEuler(EulerToQuat(e));
    // Different angle triples can describe the same rotation, so the check compares where both
    // rotations send a test vector, not the angles themselves. Its three unequal components make
    // swapped axes show up.
    EXPECT_TRUE(Near(glm::vec3(glm::mat3_cast(EulerToQuat(back)) * glm::vec3(0.3f, 0.5f, 0.7f)),
                     glm::vec3(glm::mat3_cast(EulerToQuat(e)) * glm::vec3(0.3f, 0.5f, 0.7f))))
        << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformTest, CannotParentToOwnDescendant) {
  Transform& a = engine.CreateObject("a")->transform();
  Transform& b = engine.CreateObject("b")->transform();
  b.SetParent(&a);
  LogCapture capture;
  // Accepting this would close a loop, a under b under a, so the request must leave a at the top
  // and log one error.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
  Transform& root = engine.CreateObject("root")->transform();
  Transform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = &engine.CreateObject("k" + std::to_string(i))->transform();
    kids[i]->SetParent(&root);
  }
  // The order becomes k2, k0, k1, which pushes k0 from index 0 to 1.
  kids[2]->SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), kids[2]);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  kids[2]->SetAsLastSibling();
  EXPECT_EQ(root.GetChild(2), kids[2]);
  Transform& deep = engine.CreateObject("deep")->transform();
  deep.SetParent(kids[1]);
  // The path starts below root, so root's own name is not part of it.
  EXPECT_EQ(root.Find("k1/deep"), &deep);
  EXPECT_EQ(root.Find("k1/none"), nullptr);
}

struct Marker : Behaviour {};

TEST_F(TransformTest, LookupsInDescendantsAreDepthFirst) {
  // root
  //   a (inactive) - a1
  //   b            - b1
  SceneObject* root = engine.CreateObject("root");
  // Root itself gets no Marker, so the results below can hold descendants alone.
  auto child = [&](SceneObject* parent, const char* name) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetParent(&parent->transform());
    o->AddComponent<Marker>();
    return o;
  };
  SceneObject* a = child(root, "a");
  SceneObject* a1 = child(a, "a1");
  SceneObject* b = child(root, "b");
  SceneObject* b1 = child(b, "b1");
  // This also makes a1 inactive in the hierarchy, although its own flag is untouched.
  a->SetActive(false);

  auto names = [](const std::vector<Marker*>& v) {
    std::vector<std::string> out;
    for (auto* m : v) out.push_back(m->name());
    return out;
  };
  EXPECT_EQ(names(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"b", "b1"}));
  EXPECT_EQ(names(root->GetComponentsInChildren<Marker>(true)),
            (std::vector<std::string>{"a", "a1", "b", "b1"}));
  // Depth-first order would meet a first, but the inactive branch is passed over, leaving b.
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->name(), "b");
  // The upward search begins at the object itself, so b1 finds its own Marker before b's.
  EXPECT_EQ(b1->GetComponentInParent<Marker>(), b1->GetComponent<Marker>());
  EXPECT_EQ(a1->GetComponentInParent<Marker>(), nullptr) << "inactive ancestors are skipped";
  EXPECT_EQ(a1->GetComponentInParent<Marker>(true), a1->GetComponent<Marker>());
  // The two are b1 and b, as root carries none.
  EXPECT_EQ(b1->GetComponentsInParent<Marker>().size(), 2u);
}

}  // namespace
}  // namespace platform
