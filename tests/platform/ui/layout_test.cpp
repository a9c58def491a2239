// Grid and stacked layouts, content fitting, and the immediate rebuild.
#include <gtest/gtest.h>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "ui_test_scene.h"

namespace platform {
namespace {

using testing::UiTestScene;

// A child's rectangle in its parent's space, the parent's lower-left corner at the origin.
Rect InParent(SceneObject& child) {
  // Corner 0 is the lower-left and corner 2 the upper-right, so these two are enough to describe
  // an unrotated rectangle.
  const auto corners = child.GetComponent<RectTransform>()->GetWorldCorners();
  // The child must have a parent that carries a RectTransform, since neither lookup is checked for
  // null.
  const auto origin =
      child.transform().parent()->gameObject().GetComponent<RectTransform>()->GetWorldCorners()[0];
  return Rect::MinMaxRect(corners[0].x - origin.x, corners[0].y - origin.y, corners[2].x - origin.x,
                          corners[2].y - origin.y);
}

// Each case lays out its own grid and compares the children in creation order. With two fitting
// per row, 990 units remain after the left padding: two cells and their gap take 810, while a
// third would need 1220. The first row sits at y = 600 - 20 - 200 = 380 and the next one 210
// lower, at 170. A fixed column count isn't cut to the width, so the third column ends at 1230,
// beyond the container.
TEST(GridLayoutTest, PlacesCellsFromTheStartCorner) {
  using G = GridLayoutGroup;
  struct Case {
    const char* name;
    G::Constraint constraint;
    int count;
    G::Corner corner;
    G::Axis axis;
    // Moves the block as a whole, while the corner only sets the filling order inside it. Centred,
    // the 810 x 200 block leaves 180 x 380 of the padded area free, so x = 10 + 90 = 100 and y =
    // 600 - 20 - 190 - 200 = 190.
    TextAnchor alignment;
    int children;
    // Must not list more rectangles than there are children, because the checking loop indexes the
    // cells by this list's size.
    std::vector<Rect> expected;  // the first children
  };
  // Container 1000 x 600, padding left 10 and top 20, cells 400 x 200, spacing 10.
  const Case cases[] = {
      {"two fit per row",
       G::Constraint::Flexible,
       0,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       3,
       {{10, 380, 400, 200}, {420, 380, 400, 200}, {10, 170, 400, 200}}},
      {"three fixed columns",
       G::Constraint::FixedColumnCount,
       3,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       4,
       {{10, 380, 400, 200}, {420, 380, 400, 200}, {830, 380, 400, 200}, {10, 170, 400, 200}}},
      {"from the upper right",
       G::Constraint::FixedColumnCount,
       2,
       G::Corner::UpperRight,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       2,
       {{420, 380, 400, 200}, {10, 380, 400, 200}}},
      {"column by column",
       G::Constraint::FixedRowCount,
       2,
       G::Corner::UpperLeft,
       G::Axis::Vertical,
       TextAnchor::UpperLeft,
       3,
       {{10, 380, 400, 200}, {10, 170, 400, 200}, {420, 380, 400, 200}}},
      {"centred block",
       G::Constraint::FixedColumnCount,
       2,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       TextAnchor::MiddleCenter,
       2,
       {{100, 190, 400, 200}, {510, 190, 400, 200}}},
  };
  // A new scene for each case keeps objects and layout state from carrying over to the next.
  for (const Case& c : cases) {
    UiTestScene ui;
    SceneObject* holder = ui.Place("Holder", {0, 0, 1000, 600});
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->cellSize = {400, 200};
    grid->spacing = {10, 10};
    grid->padding.left = 10;
    grid->padding.top = 20;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    std::vector<SceneObject*> cells;
    // The cells start at 50 x 50, so the expected 400 x 200 can only come from the group resizing
    // them.
    for (int i = 0; i < c.children; ++i)
      cells.push_back(ui.Place("Cell" + std::to_string(i), {0, 0, 50, 50}, holder));
    // Lays the holder out within the call, so the rectangles can be read without stepping the
    // engine.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*holder->GetComponent<RectTransform>());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const Rect r = InParent(*cells[i]);
      EXPECT_EQ(r, c.expected[i]) << c.name << " cell " << i << ": (" << r.x << ", " << r.y << ", "
                                  << r.width << ", " << r.height << ")";
    }
  }
}

TEST(GridLayoutTest, FitterTakesThePreferredHeightAndInactiveChildrenAreSkipped) {
  UiTestScene ui;
  SceneObject* holder = ui.Place("Holder", {0, 0, 1000, 100});
  auto* grid = holder->AddComponent<GridLayoutGroup>();
  grid->cellSize = {400, 200};
  grid->spacing = {10, 10};
  grid->padding.top = 20;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  auto* fitter = holder->AddComponent<ContentSizeFitter>();
  // Only the vertical fit is set here; it replaces the placed height of 100 with 20 + 3 * 210 - 10
  // = 640.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 6; ++i) ui.Place("Cell", {0, 0, 10, 10}, holder);
  holder->transform().GetChild(5)->gameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*holder->GetComponent<RectTransform>());
  // Five active cells: three rows.
  EXPECT_FLOAT_EQ(holder->GetComponent<RectTransform>()->rect().height, 20 + 3 * 210 - 10);
  // Axis 0 is the width: two columns of 400 with one gap of 10 make 810, whatever the holder's
  // actual width of 1000.
  EXPECT_FLOAT_EQ(grid->PreferredSize(0), 2 * 410 - 10);
}

TEST(StackLayoutTest, VerticalStackFromTheTopStretchedAcross) {
  UiTestScene ui;
  SceneObject* list = ui.Place("List", {0, 0, 500, 1000});
  auto* stack = list->AddComponent<VerticalLayoutGroup>();
  stack->spacing = 5;
  // The order is left, right, top, bottom: the children get 500 - 10 - 20 = 470 across, and the
  // first one starts 30 below the top edge.
  stack->padding = {10, 20, 30, 0};
  auto* fitter = list->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  SceneObject* a = ui.Place("A", {0, 0, 100, 100}, list);
  SceneObject* b = ui.Place("B", {0, 0, 100, 50}, list);
  ui.engine.Step(0.02f);  // the frame's layout pass
  // The list shrinks from 1000 to 185, and the children are placed against that new height: A at
  // 185 - 30 - 100 = 55, B at 55 - 5 - 50 = 0.
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->rect().height, 30 + 100 + 5 + 50);
  EXPECT_EQ(InParent(*a), Rect(10, 55, 470, 100));
  EXPECT_EQ(InParent(*b), Rect(10, 0, 470, 50));
}

// The frame's layout pass skips canvases without layout components; one added later, a subtree
// with one moved in, or a canvas that stops being a root is seen at the next frame.
TEST(StackLayoutTest, TheFramesPassFollowsLayoutComponentsAndCanvasesAsTheyChange) {
  UiTestScene ui;
  SceneObject* list = ui.Place("List", {0, 0, 500, 1000});
  SceneObject* a = ui.Place("A", {0, 0, 100, 100}, list);
  ui.engine.Step(0.02f);
  EXPECT_EQ(InParent(*a), Rect(0, 0, 100, 100)) << "nothing lays it out yet";

  list->AddComponent<VerticalLayoutGroup>();
  ui.engine.Step(0.02f);
  // The child keeps its height of 100 and goes to the top, at 1000 - 100 = 900, stretched to the
  // list's 500.
  EXPECT_EQ(InParent(*a), Rect(0, 900, 500, 100)) << "the group added later is laid out";

  // A second canvas with its own group, first on its own, then moved under the first canvas.
  Canvas* other = ui.MakeCanvas("Other", 0);
  SceneObject* column = ui.Place("Column", {0, 0, 300, 600}, &other->gameObject());
  SceneObject* b = ui.Place("B", {0, 0, 50, 50}, column);
  // This frame runs before the column has a group, so the second canvas has already been through a
  // pass with nothing to lay out.
  ui.engine.Step(0.02f);
  column->AddComponent<VerticalLayoutGroup>()->padding.left = 7;
  ui.engine.Step(0.02f);
  EXPECT_EQ(InParent(*b), Rect(7, 550, 293, 50));
  other->transform().SetParent(&ui.canvas->transform(), false);
  EXPECT_FALSE(other->isRootCanvas());
  // A new padding makes the next result differ from the last one: the width becomes 300 - 11 =
  // 289, so a rectangle left over from the earlier pass would fail the check.
  column->GetComponent<VerticalLayoutGroup>()->padding.left = 11;
  ui.engine.Step(0.02f);
  EXPECT_EQ(InParent(*b), Rect(11, 550, 289, 50)) << "laid out by the canvas it moved under";
  other->transform().SetParent(nullptr, false);
  EXPECT_TRUE(other->isRootCanvas());
  // Switching the first canvas off and on again must leave it a root, now that the other one has
  // moved out from under it.
  ui.canvas->SetEnabled(false);
  ui.canvas->SetEnabled(true);
  EXPECT_TRUE(ui.canvas->isRootCanvas());
}

}  // namespace
}  // namespace platform
