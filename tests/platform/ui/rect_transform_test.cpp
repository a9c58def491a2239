// Rectangle arithmetic: anchors, offsets, pivot, size delta and the transform they drive.
#include "platform/ui/rect_transform.h"

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// Gives each test its own engine and short ways to build and measure rectangles. The pointers
// handed out belong to objects made by that engine; tests use them but never delete them.
class RectTransformTest : public ::testing::Test {
 protected:
  // The object is parented before it gets its RectTransform, and with false, so that the move does
  // not try to preserve a world position. The new rectangle keeps its defaults, a centred pivot
  // and centred point anchors, which several tests rely on without setting them.
  RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o->AddComponent<RectTransform>();
  }
  // A parent of the given size whose lower-left corner is at the origin of its own space.
  RectTransform* Parent(glm::vec2 size) {
    // With the pivot at (0, 0) the rectangle runs from its own origin to the given size, so
    // expected numbers can be written without half-sizes.
    RectTransform* p = Make("Parent");
    p->SetPivot(glm::vec2(0));
    p->SetSizeDelta(size);
    p->SetAnchoredPosition(glm::vec2(0));
    return p;
  }
  // The child's rectangle in the parent's space (parent lower-left at the origin).
  static Rect InParent(const RectTransform& child) {
    // Corners 0 and 2 are the lower-left and upper-right ones in world units. Only the parent's
    // position is subtracted, so this suits parents that are neither scaled nor rotated.
    const auto corners = child.GetWorldCorners();
    const auto origin = child.parentRectTransform()->GetWorldCorners()[0];
    return Rect::MinMaxRect(corners[0].x - origin.x, corners[0].y - origin.y,
                            corners[2].x - origin.x, corners[2].y - origin.y);
  }
  Engine engine;
};

// Compares each component with a float tolerance rather than exactly. A failure is reported at
// these lines and not at the caller's, so the label is what tells which check it was.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// For the centred pivot, the offset (40, 150) first gives a size delta of (-40, -150) and an
// anchored position of (20, 75). Setting the size delta to (-80, -150) then keeps the centre at x
// = 540 + 20 = 560 and makes the width 1000, so the left edge lands on 60 and not on 40. With the
// pivot at the bottom, as in the notch case, the lower edge stays at 150 and only the upper one
// moves.
TEST_F(RectTransformTest, StretchedRectanglesFromOffsetsAndSizeDelta) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, offsetMin, sizeDelta;
    Rect expected;
  };
  const Case cases[] = {
      // The safe area above a 150-pixel banner on a full-screen 1080 x 1920 area.
      {"banner", {0, 0}, {1, 1}, {0, 0}, {0, 150}, {0, -150}, {0, 150, 1080, 1770}},
      {"full", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"notch and banner", {0, 0}, {1, 1}, {0, 0}, {0, 150}, {0, -250}, {0, 150, 1080, 1670}},
      // The size delta changes after the offset: the centre stays, so both edges move.
      {"centred pivot",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {40, 150},
       {-80, -150},
       {60, 150, 1000, 1770}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}, {0, 0, 1080, 200}},
  };
  for (const Case& c : cases) {
    RectTransform* parent = Parent({1080, 1920});
    RectTransform* child = Make(c.name, parent);
    child->SetAnchoredPosition(glm::vec2(0));
    child->SetSizeDelta(glm::vec2(0));
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    // This order matters: the offset setter changes position and size delta together, and the size
    // delta setter then resizes about the pivot. Swapped, the centred case would end in another
    // rectangle. The pivot has to be in place before both.
    child->SetOffsetMin(c.offsetMin);
    child->SetSizeDelta(c.sizeDelta);
    const Rect r = InParent(*child);
    EXPECT_EQ(r, c.expected) << c.name << ": got (" << r.x << ", " << r.y << ", " << r.width << ", "
                             << r.height << ")";
    // The rectangle in the child's own space must agree in size with the one measured from world
    // corners, as the parent is unscaled.
    EXPECT_FLOAT_EQ(child->rect().width, c.expected.width) << c.name;
    EXPECT_FLOAT_EQ(child->rect().height, c.expected.height) << c.name;
  }
}

// Checks that position with size delta and the pair of offsets describe the same rectangle. In the
// third case the position (0, -25), size delta (-50, 200) and pivot (0.5, 1) give offsets of (25,
// -225) and (-25, -25).
TEST_F(RectTransformTest, OffsetsAnchoredPositionAndSizeDeltaRoundTrip) {
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {300, 120}},
      {{0, 0}, {1, 1}, {0, 0}, {0, 150}, {0, -150}},
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, -25}, {-50, 200}},
      {{0.2f, 0.1f}, {0.8f, 0.3f}, {0.25f, 0.75f}, {-7.5f, 3.25f}, {12, -4}},
  };
  for (const Case& c : cases) {
    RectTransform* parent = Parent({800, 600});
    RectTransform* a = Make("a", parent);
    a->SetAnchorMin(c.anchorMin);
    a->SetAnchorMax(c.anchorMax);
    a->SetPivot(c.pivot);
    a->SetAnchoredPosition(c.anchoredPosition);
    a->SetSizeDelta(c.sizeDelta);
    const glm::vec2 offsetMin = a->offsetMin(), offsetMax = a->offsetMax();
    ExpectVec(offsetMin, c.anchoredPosition - c.sizeDelta * c.pivot, "offsetMin");
    ExpectVec(offsetMax, c.anchoredPosition + c.sizeDelta * (glm::vec2(1) - c.pivot), "offsetMax");

    // The same rectangle built from its offsets.
    RectTransform* b = Make("b", parent);
    // Anchors and pivot must match those of the first rectangle before the offsets are set,
    // because the same offsets mean another rectangle under other anchors, and another anchored
    // position under another pivot.
    b->SetAnchorMin(c.anchorMin);
    b->SetAnchorMax(c.anchorMax);
    b->SetPivot(c.pivot);
    b->SetOffsetMin(offsetMin);
    b->SetOffsetMax(offsetMax);
    ExpectVec(b->anchoredPosition(), c.anchoredPosition, "anchoredPosition");
    ExpectVec(b->sizeDelta(), c.sizeDelta, "sizeDelta");
    EXPECT_EQ(InParent(*a), InParent(*b));

    // Moving one edge leaves the other where it was.
    b->SetOffsetMin(offsetMin + glm::vec2(5, -3));
    ExpectVec(b->offsetMax(), offsetMax, "offsetMax kept");
    b->SetOffsetMax(offsetMax + glm::vec2(-2, 9));
    ExpectVec(b->offsetMin(), offsetMin + glm::vec2(5, -3), "offsetMin kept");
  }
}

TEST_F(RectTransformTest, TransformFollowsAnchoredPositionAndParentRect) {
  RectTransform* parent = Make("Parent");
  // The child's anchor is the parent's upper-right corner, (100, 50) from the parent's pivot;
  // adding the anchored position (10, -5) gives (110, 45). At a width of 400 the corner is at x =
  // 200, hence 210.
  parent->SetSizeDelta({200, 100});  // centred pivot: rect (-100, -50, 200, 100)
  RectTransform* child = Make("Child", parent);
  child->SetAnchorMin({1, 1});
  child->SetAnchorMax({1, 1});
  child->SetAnchoredPosition({10, -5});
  EXPECT_EQ(child->transform().localPosition(), glm::vec3(110, 45, 0));

  parent->SetSizeDelta({400, 100});  // the corner moves, the anchored position stays
  EXPECT_EQ(child->transform().localPosition(), glm::vec3(210, 45, 0));
  ExpectVec(child->anchoredPosition(), {10, -5}, "anchoredPosition after resize");

  // Code that moves the transform moves the anchored position with it.
  child->transform().SetLocalPosition({200, 50, 3});
  // The new place (200, 50) is exactly the anchor corner, so nothing is left over. Depth is no
  // part of the anchored position and stays as given.
  ExpectVec(child->anchoredPosition(), {0, 0}, "anchoredPosition after a transform move");
  EXPECT_FLOAT_EQ(child->transform().localPosition().z, 3);
}

// The parent covers 540 x 960 units about (540, 960) and is doubled, so it fills 0 to 1080 by 0 to
// 1920 in the world. World corners run lower-left, upper-left, upper-right, lower-right, and the
// strip's 100 units become 200.
TEST_F(RectTransformTest, WorldCornersIncludeParentScaleAndPosition) {
  RectTransform* parent = Make("Parent");
  parent->transform().SetPosition({540, 960, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  parent->SetSizeDelta({540, 960});
  RectTransform* child = Make("Child", parent);
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 0});
  child->SetPivot({0.5f, 0});
  child->SetSizeDelta({0, 100});
  const auto corners = child->GetWorldCorners();
  EXPECT_EQ(corners[0], glm::vec3(0, 0, 0));
  EXPECT_EQ(corners[1], glm::vec3(0, 200, 0));
  EXPECT_EQ(corners[2], glm::vec3(1080, 200, 0));
  EXPECT_EQ(corners[3], glm::vec3(1080, 0, 0));
  // Local corners are measured from the child's pivot, here the middle of its lower edge, and
  // leave the parent's scale out.
  const auto local = child->GetLocalCorners();
  EXPECT_EQ(local[0], glm::vec3(-270, 0, 0));
  EXPECT_EQ(local[2], glm::vec3(270, 100, 0));
}

TEST_F(RectTransformTest, SizeAlongOneAxisAndInsetFromAnEdge) {
  RectTransform* parent = Parent({1000, 500});
  RectTransform* child = Make("Child", parent);
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 0});
  // The size delta is the wanted size less the span of the anchors: 600 - 1000 = -400 across,
  // where they stretch, and 200 - 0 = 200 upwards, where they meet in a point.
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200);
  ExpectVec(child->sizeDelta(), {-400, 200}, "sizeDelta");
  EXPECT_FLOAT_EQ(child->rect().width, 600);

  child->SetPivot({0.5f, 0.5f});
  // The top edge goes to 500 - 25 = 475, so the lower one is at 375. The size given is the final
  // one, also along the axis that was stretched until now.
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 25, 100);
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
  EXPECT_EQ(InParent(*child), Rect(10, 375, 50, 100));
}

class DimensionCounter : public Behaviour {
 public:
  int changes = 0;
  // Counts calls, not amounts, so a second notification for one resize would show up as 2.
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectTransformTest, DimensionChangesReachStretchedDescendantsOnly) {
  RectTransform* parent = Parent({100, 100});
  RectTransform* stretched = Make("Stretched", parent);
  stretched->SetAnchorMin({0, 0});
  stretched->SetAnchorMax({1, 1});
  RectTransform* fixed = Make("Fixed", parent);
  RectTransform* grandchild = Make("Grandchild", stretched);
  grandchild->SetAnchorMin({0, 0});
  grandchild->SetAnchorMax({1, 1});
  // Counters are added after the anchors are set, so building the tree does not count.
  auto* onStretched = stretched->gameObject().AddComponent<DimensionCounter>();
  auto* onFixed = fixed->gameObject().AddComponent<DimensionCounter>();
  auto* onGrandchild = grandchild->gameObject().AddComponent<DimensionCounter>();

  // The stretched child widens with its parent and passes the change on to the grandchild. The
  // fixed one keeps its point anchors and therefore its size.
  parent->SetSizeDelta({200, 100});
  EXPECT_EQ(onStretched->changes, 1);
  EXPECT_EQ(onGrandchild->changes, 1);
  EXPECT_EQ(onFixed->changes, 0);

  parent->SetSizeDelta({200, 100});  // no change, no notification
  parent->SetAnchoredPosition({30, 30});
  EXPECT_EQ(onStretched->changes, 1);

  // Being disabled silences only that behaviour: the resize still passes through its object to the
  // grandchild, whose count goes on to 2.
  onStretched->SetEnabled(false);  // disabled behaviours are not told
  parent->SetSizeDelta({300, 100});
  EXPECT_EQ(onStretched->changes, 1);
  EXPECT_EQ(onGrandchild->changes, 2);
}

// Told of its new size during a walk down a tree, a behaviour destroys a rectangle of the walk
// (its own, one above, one below): the walk goes on with what is left and never reads the
// destroyed ones.
class Destroyer : public Behaviour {
 public:
  std::function<void()> onChange;
  void OnRectTransformDimensionsChange() override {
    if (onChange) onChange();
  }
};

TEST_F(RectTransformTest, ABehaviourDestroyingPartOfTheWalkStopsOnlyWhatIsGone) {
  struct Case {
    const char* what;
    const char* destroyed;  // object destroyed by the middle rectangle's behaviour; null: none
    bool lowerTold;
  };
  const Case cases[] = {
      {"nothing destroyed", nullptr, true},  {"its own object", "Middle", false},
      {"the one below", "Lower", false},     {"the one above", "Upper", false},
      {"the top of the walk", "Big", false},
  };
  for (const Case& c : cases) {
    RectTransform* big = Parent({200, 100});
    RectTransform* small = Parent({100, 100});
    RectTransform* upper = Make("Upper", small);
    RectTransform* middle = Make("Middle", upper);
    RectTransform* lower = Make("Lower", middle);
    for (RectTransform* r : {upper, middle, lower}) {
      r->SetAnchorMin({0, 0});
      r->SetAnchorMax({1, 1});
      r->SetSizeDelta({0, 0});
    }
    small->ForceUpdateRectTransforms();
    auto* destroyer = middle->gameObject().AddComponent<Destroyer>();
    Handle<DimensionCounter> lowerCounter(lower->gameObject().AddComponent<DimensionCounter>());
    std::map<std::string, SceneObject*> objects = {{"Big", &big->gameObject()},
                                                   {"Upper", &upper->gameObject()},
                                                   {"Middle", &middle->gameObject()},
                                                   {"Lower", &lower->gameObject()}};
    destroyer->onChange = [&, destroyed = c.destroyed] {
      if (destroyed) engine.DestroyImmediate(objects[destroyed]);
    };
    // Moved under the wider parent: the walk from there finds every rectangle below resized.
    upper->transform().SetParent(&big->transform(), false);
    Handle<RectTransform> bigLeft(big);
    big->ForceUpdateRectTransforms();
    EXPECT_EQ(lowerCounter && lowerCounter->changes == 1, c.lowerTold) << c.what;
    if (lowerCounter) {
      EXPECT_FLOAT_EQ(lower->rect().width, 200) << c.what;
    }
    if (bigLeft) engine.DestroyImmediate(&big->gameObject());
    engine.DestroyImmediate(&small->gameObject());
  }
}

// Under the new parent the anchor is its centre, (1200, 200), so the kept world place (50, 50)
// becomes (-1150, -150). Shrinking that parent to 200 x 200 moves the centre to (1100, 100), and
// the child follows to (-50, -50).
TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndFollowsTheNewParent) {
  RectTransform* a = Parent({100, 100});
  RectTransform* b = Parent({400, 400});
  b->transform().SetPosition({1000, 0, 0});
  RectTransform* child = Make("Child", a);
  child->SetAnchoredPosition({0, 0});  // centre of a: (50, 50)
  child->transform().SetParent(&b->transform(), true);
  EXPECT_EQ(child->transform().position(), glm::vec3(50, 50, 0));
  ExpectVec(child->anchoredPosition(), {-1150, -150}, "anchoredPosition under the new parent");
  b->SetSizeDelta({200, 200});
  ExpectVec(child->anchoredPosition(), {-1150, -150}, "anchoredPosition after the parent's resize");
  EXPECT_EQ(child->transform().position(), glm::vec3(-50, -50, 0));
}

// Rectangles keep their parent's and children's rectangles between walks: after each change to
// the trees, a resize of "Top" (a stretched child "Kid" under it, read once before the change)
// must reach exactly the rectangles a fresh tree would.
TEST_F(RectTransformTest, KeptParentsAndChildrenFollowEveryChangeOfTheTrees) {
  struct Tree {
    RectTransform* top;
    RectTransform* kid;
    RectTransform* other;  // a second parent, 400 x 50
    SceneObject* plain;    // an object without a rectangle under "Top"
  };
  struct Case {
    const char* name;
    std::function<void(Tree&, Engine&)> change;
    std::function<RectTransform*(Tree&)> watched;  // whose size is checked after the resize
    glm::vec2 size;
    bool underTop = true;  // the resize moves it
  };
  auto stretch = [](RectTransform* r) {
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
  };
  const Case cases[] = {
      {"nothing changed", [](Tree&, Engine&) {}, [](Tree& t) { return t.kid; }, {200, 100}},
      {"the kid moved under the other parent",
       [](Tree& t, Engine&) { t.kid->transform().SetParent(&t.other->transform(), false); },
       [](Tree& t) { return t.kid; },
       {400, 50},
       false},
      {"a rectangle added to a plain child",
       [&](Tree& t, Engine&) { stretch(t.plain->AddComponent<RectTransform>()); },
       [](Tree& t) { return t.plain->GetComponent<RectTransform>(); },
       {200, 100}},
      {"the kid's rectangle destroyed and made again",
       [&](Tree& t, Engine& e) {
         SceneObject& kid = t.kid->gameObject();
         e.DestroyImmediate(t.kid);
         t.kid = kid.AddComponent<RectTransform>();
         stretch(t.kid);
       },
       [](Tree& t) { return t.kid; },
       {200, 100}},
      {"the kid put before its siblings",
       [](Tree& t, Engine&) { t.kid->transform().SetAsFirstSibling(); },
       [](Tree& t) { return t.kid; },
       {200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.top = Parent({100, 100});
    t.plain = engine.CreateObject("Plain");
    t.plain->transform().SetParent(&t.top->transform(), false);
    t.kid = Make("Kid", t.top);
    stretch(t.kid);
    t.other = Parent({400, 50});
    t.top->ForceUpdateRectTransforms();  // every rectangle read once
    t.kid->GetWorldCorners();
    c.change(t, engine);
    t.top->SetSizeDelta({200, 100});
    RectTransform* watched = c.watched(t);
    // The resize moved the watched rectangle's transform: its lower-left corner sits on its
    // parent's, read from the transform alone.
    const glm::vec3 corner = watched->transform().localPosition();
    if (c.underTop)
      ExpectVec(glm::vec2(corner) - watched->pivot() * c.size, glm::vec2(0), "lower-left corner");
    ExpectVec(watched->rect().size(), c.size, "size");
  }
}

}  // namespace
}  // namespace platform
