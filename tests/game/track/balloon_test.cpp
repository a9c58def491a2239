// Balloons: one shape shown, chosen uniformly (seeded); the coloured slot; the special material
// or a palette colour on the renderer's own instance; the sway against the motion; the shipped
// template.
#include "game/track/balloon.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/crowd_scene.h"
#include "platform/scene/transform.h"

namespace crowd_test {
namespace {

using platform::Color;
using platform::Material;

// Builds balloons by hand so that a test can set the shapes, materials and tuning before the
// component wakes. It keeps the materials alive itself, since the renderers receive plain pointers
// to them.
class BalloonTest : public EngineTest {
 protected:
  Material& MakeMaterial(const std::string& pName) {
    // Each material has its own allocation, so references handed out earlier stay valid when a
    // later call makes the vector grow.
    materials_.push_back(std::make_unique<Material>());
    materials_.back()->SetName(pName);
    return *materials_.back();
  }
  // A balloon with one shape per entry of pShapes, each a renderer with those materials.
  Balloon& Make(const std::vector<std::vector<Material*>>& pShapes,
                const std::function<void(Balloon&)>& pAuthor = nullptr) {
    platform::SceneObject* root = engine().CreateObject("Balloon");
    for (size_t i = 0; i < pShapes.size(); ++i) {
      platform::SceneObject* shape = engine().CreateObject("Shape" + std::to_string(i));
      shape->transform().SetParent(&root->transform(), false);
      shape->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(pShapes[i]);
    }
    // The root is inactive while the component is added and its fields are set, so the balloon
    // first wakes at SetActive(true) with its shapes already parented and its values final.
    root->SetActive(false);
    Balloon* balloon = root->AddComponent<Balloon>();
    // The sway tests count on these values: a movement of 0.1 per frame times 100 gives 10
    // degrees, and anything above 0.2 per frame is held at 20.
    balloon->rotationSpeed = 5;
    balloon->angleRatio = 100;
    balloon->maxAngle = 20;
    balloon->balloonColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    balloon->prideBalloonMat = &MakeMaterial("Pride");
    // Runs after the defaults and before waking, so a test can override any field set above.
    if (pAuthor) pAuthor(*balloon);
    root->SetActive(true);
    return *balloon;
  }
  // Gives the index of the active shape, or -1 if none is active. A second active shape fails the
  // test, but the scan goes on and returns the last one.
  static int ShownShape(const Balloon& pBalloon) {
    int shown = -1;
    for (size_t i = 0; i < pBalloon.balloons().size(); ++i)
      if (pBalloon.balloons()[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "more than one shape shown";
        shown = static_cast<int>(i);
      }
    return shown;
  }

 private:
  std::vector<std::unique_ptr<Material>> materials_;
};

TEST_F(BalloonTest, ExactlyOneShapeIsShownAndEveryShapeComesUp) {
  Material& body = MakeMaterial("BalloonBody");
  std::set<int> seen;
  // With three equally likely shapes, the chance that 40 balloons miss one is about 3 in ten
  // million.
  for (int i = 0; i < 40; ++i) {
    Balloon& balloon = Make({{&body}, {&body}, {&body}});
    const int shown = ShownShape(balloon);
    ASSERT_GE(shown, 0);
    seen.insert(shown);
    EXPECT_EQ(
        balloon.meshRenderer(),
        balloon.balloons()[static_cast<size_t>(shown)]->GetComponent<platform::MeshRenderer>());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "uniform over the three shapes";
}

// A slot counts when its material's name contains "Balloon", whether at the start or the end. With
// body, string, shine both 0 and 2 match and the later one wins; with no match the slot is 0, and
// a null entry is passed over.
TEST_F(BalloonTest, TheColouredSlotIsTheLastNamedBalloon) {
  Material& body = MakeMaterial("BalloonBody");
  Material& shine = MakeMaterial("ShinyBalloon");
  Material& string = MakeMaterial("String");
  const struct {
    std::vector<Material*> slots;
    int coloured;
  } cases[] = {{{&body, &string}, 0},
               {{&string, &body}, 1},
               {{&body, &string, &shine}, 2},
               {{&string, &string}, 0},
               {{&string, nullptr, &body}, 2}};
  for (const auto& c : cases) {
    Balloon& balloon = Make({c.slots});
    EXPECT_EQ(balloon.colouredSlot(), c.coloured);
  }
}

TEST_F(BalloonTest, APaletteColourGoesToTheRenderersOwnMaterial) {
  Material& body = MakeMaterial("BalloonBody");
  Material& string = MakeMaterial("String");
  // White is not in the palette, so a tint written to the shared material would show in the last
  // check.
  body.SetMainColor(Color(1, 1, 1, 1));
  std::set<std::string> colours;
  for (int i = 0; i < 30; ++i) {
    // At 0 percent the special material is never drawn, which leaves the palette as the only
    // source of colour.
    Balloon& balloon = Make({{&string, &body}}, [](Balloon& b) { b.prideMaterialPercentage = 0; });
    const platform::MeshRenderer& r = *balloon.meshRenderer();
    ASSERT_EQ(r.GetSharedMaterial(1), &body) << "the slot keeps the shared material";
    const Material* drawn = r.DrawnMaterial(1);
    ASSERT_NE(drawn, &body) << "coloured on an instance of its own";
    const Color c = drawn->color();
    // The channels are joined as text to give the set something it can order; the three palette
    // colours give three different strings.
    colours.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b));
    EXPECT_EQ(r.DrawnMaterial(0), &string) << "other slots untouched";
  }
  EXPECT_EQ(colours.size(), 3u) << "each palette colour comes up";
  EXPECT_EQ(body.color(), Color(1, 1, 1, 1)) << "the shared asset is never changed";
}

TEST_F(BalloonTest, AtAHundredPercentTheSpecialMaterialAndNoPaletteColour) {
  Material& body = MakeMaterial("BalloonBody");
  Material& string = MakeMaterial("String");
  for (int i = 0; i < 10; ++i) {
    Balloon& balloon =
        Make({{&body, &string}}, [](Balloon& b) { b.prideMaterialPercentage = 100; });
    const platform::MeshRenderer& r = *balloon.meshRenderer();
    EXPECT_EQ(r.materialCount(), 2);
    // The drawn material is the special asset itself, not a tinted copy, and it replaces only the
    // coloured slot: the count stays 2 and the string keeps its own.
    EXPECT_EQ(r.DrawnMaterial(0), balloon.prideBalloonMat);
    EXPECT_EQ(r.DrawnMaterial(1), &string);
  }
}

// Covers three kinds of emptiness: no shapes at all, a shape without material slots, and a
// material with no palette to colour it from, which is then drawn as it is.
TEST_F(BalloonTest, NothingToShowOrColourIsNoFault) {
  Balloon& bare = Make({});
  EXPECT_TRUE(bare.balloons().empty());
  EXPECT_EQ(bare.meshRenderer(), nullptr);
  Balloon& plain = Make({{}}, [](Balloon& b) { b.balloonColors.clear(); });
  EXPECT_EQ(ShownShape(plain), 0);
  Material& body = MakeMaterial("BalloonBody");
  Balloon& grey = Make({{&body}}, [](Balloon& b) {
    b.balloonColors.clear();
    b.prideMaterialPercentage = 0;
  });
  EXPECT_EQ(grey.meshRenderer()->DrawnMaterial(0), &body);
  // The per-frame sway has to cope with these balloons too, including the one without a renderer.
  Frames(3);
}

TEST_F(BalloonTest, ItLeansAwayFromItsMotionAndRightsItselfAtRest) {
  Material& body = MakeMaterial("BalloonBody");
  Balloon& balloon = Make({{&body}});
  // The first frame measures from the origin: a large movement, the clamped tilt.
  balloon.transform().SetPosition(glm::vec3(3, 0, 5));
  Frame();
  // Moves of 3 in x and 5 in z would ask for 300 and 500 degrees, so both stop at 20. Motion along
  // +z tilts negatively about x, motion along +x positively about z.
  EXPECT_EQ(balloon.angleVector(), glm::vec3(-20, 0, 20));

  // Carried along +z by 0.1 per frame: tilt -10 about x (top lags behind), none about z.
  for (int i = 1; i <= 60; ++i) {
    balloon.transform().SetPosition(glm::vec3(3, 0, 5 + 0.1f * static_cast<float>(i)));
    Frame();
  }
  // Subtracting two float positions and multiplying by 100 enlarges the rounding error, hence the
  // tolerance; x did not move at all, so z can be compared exactly.
  EXPECT_NEAR(balloon.angleVector().x, -10.0f, 1e-3f);
  EXPECT_EQ(balloon.angleVector().z, 0.0f);
  const glm::quat lean = platform::EulerToQuat(glm::vec3(-10, 0, 0));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(balloon.transform().rotation(), lean)), 1.0f, 1e-4f);
  EXPECT_LT((balloon.transform().rotation() * glm::vec3(0, 1, 0)).z, 0.0f)
      << "leaning away from the motion in the engine's left-handed axes";

  // Carried to the right: it leans about z.
  for (int i = 1; i <= 60; ++i) {
    // z stays at 11, where the previous loop ended (5 + 60 * 0.1), so only the sideways motion
    // counts: 0.05 * 100 = 5 degrees.
    balloon.transform().SetPosition(glm::vec3(3 + 0.05f * static_cast<float>(i), 0, 11));
    Frame();
  }
  EXPECT_NEAR(balloon.angleVector().z, 5.0f, 1e-3f);

  // At rest it rights itself.
  Frames(120);
  EXPECT_EQ(balloon.angleVector(), glm::vec3(0.0f));
  EXPECT_NEAR(std::abs(balloon.transform().rotation().w), 1.0f, 1e-5f);
}

// The sway aims at a world rotation, so whatever turns above the balloon between frames (its
// parent, one higher up, a new parent) shows in the next frame: at rest it stands upright in the
// world again.
TEST_F(BalloonTest, AtRestItStandsUprightWhateverTurnsAboveIt) {
  Material& body = MakeMaterial("BalloonBody");
  Balloon& balloon = Make({{&body}});
  platform::SceneObject* top = engine().CreateObject("Top");
  platform::SceneObject* middle = engine().CreateObject("Middle");
  platform::SceneObject* other = engine().CreateObject("Other");
  middle->transform().SetParent(&top->transform(), false);
  other->transform().SetLocalRotation(platform::EulerToQuat(glm::vec3(0, 0, 70)));
  balloon.transform().SetParent(&middle->transform(), false);
  Frames(5);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes build on each other in this order: the last one turns the parent that the one
  // before it attached, and the earlier turns stay in place.
  const std::vector<Change> changes = {
      {"the parent turns",
       [&] { middle->transform().SetLocalRotation(platform::EulerToQuat(glm::vec3(30, 0, 0))); }},
      {"one higher up turns",
       [&] { top->transform().SetLocalRotation(platform::EulerToQuat(glm::vec3(0, 45, 10))); }},
      {"the parent only moves", [&] { middle->transform().SetLocalPosition(glm::vec3(1, 2, 0)); }},
      {"a turned new parent", [&] { balloon.transform().SetParent(&other->transform(), true); }},
      {"the new parent turns back",
       [&] { other->transform().SetLocalRotation(glm::quat(1, 0, 0, 0)); }},
  };
  for (const Change& change : changes) {
    change.make();
    // Gives the rotation time to settle after the turn or jump before it is measured.
    Frames(240);
    const glm::vec3 up = balloon.transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << change.what;
    // The up vector alone would miss a turn about the vertical axis: a leftover 45 degrees keeps
    // up.y at 1 but brings w down to about 0.92.
    EXPECT_NEAR(std::abs(balloon.transform().rotation().w), 1.0f, 1e-4f) << change.what;
  }
}

TEST_F(BalloonTest, TheShippedBalloonShowsOneShapeInAPaletteColourOrStripes) {
  const platform::Template& original = ShippedTemplate("templates/balloons/Balloon");
  int stripes = 0;
  for (int i = 0; i < 50; ++i) {
    Balloon* balloon = Spawn<Balloon>(original, glm::vec3(0, 1, 0));
    ASSERT_NE(balloon, nullptr);
    ASSERT_EQ(balloon->balloons().size(), 3u);
    ASSERT_GE(ShownShape(*balloon), 0);
    ASSERT_NE(balloon->meshRenderer(), nullptr);
    const Material* drawn = balloon->meshRenderer()->DrawnMaterial(balloon->colouredSlot());
    ASSERT_NE(drawn, nullptr);
    // Comparing pointers tells the two cases apart, as the special material is drawn directly
    // while a palette colour sits on an instance of the renderer's own.
    if (drawn == balloon->prideBalloonMat) {
      ++stripes;
      EXPECT_EQ(drawn->shader, "Stripes");
    } else {
      const auto& palette = balloon->balloonColors;
      EXPECT_NE(std::find(palette.begin(), palette.end(), drawn->color()), palette.end());
    }
  }
  // Allows at most 14 of the 50 balloons, a share below 30 percent.
  EXPECT_LT(stripes, 15) << "the special material is the rare case";
}

}  // namespace
}  // namespace crowd_test
