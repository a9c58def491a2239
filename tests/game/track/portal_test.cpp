// Gates: label and materials per type, the one-time use, and operands refused at load.
#include "game/track/portal.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "platform/base/json_io.h"
#include "platform/physics/collider.h"
#include "platform/presentation/renderer.h"
#include "platform/ui/text.h"

namespace crowd_test {
namespace {

using PortalTypes = Portal::PortalTypes;

std::string GateOverride(const std::string& pFields) {
  return R"({"template": "templates/gates/Portal", "overrides": [{"path": "", "component": "Portal",
             "fields": )" +
         pFields + "}]}";
}

class PortalTest : public EngineTest {
 protected:
  Portal* Make(const std::string& pFields) {
    gate_ = TemplateFromText(GateOverride(pFields), "templates/gates/TestGate.json");
    return Spawn<Portal>(*gate_);
  }
  platform::Material* Material(const std::string& pPath) {
    return ShippedAssets().Find<platform::Material>(pPath);
  }

 private:
  std::unique_ptr<platform::Template> gate_;
};

TEST_F(PortalTest, LabelAndMaterialsFollowTheType) {
  struct Case {
    const char* type;
    int value;
    const char* label;
    bool positive;
  };
  const Case cases[] = {
      {"Addition", 10, "+10", true},       {"Substraction", 10, "-10", false},
      {"Multiplication", 2, "X2", true},   {"Division", 3, "/3", false},
      {"Multiplication", 10, "X10", true}, {"Division", 10, "/10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
    Portal* portal = Make(R"({"portalType": ")" + std::string(c.type) + R"(", "byValue": )" +
                          std::to_string(c.value) + "}");
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->valueText()->text, c.label);
    const std::string sign = c.positive ? "Positive" : "Negative";
    ASSERT_EQ(portal->meshRenderer()->materialCount(), 2);
    EXPECT_EQ(portal->meshRenderer()->GetSharedMaterial(0),
              Material("materials/gates/" + sign + "Door"));
    EXPECT_EQ(portal->meshRenderer()->GetSharedMaterial(1),
              Material("materials/gates/" + sign + "Border"));
  }
}

TEST_F(PortalTest, DeactivateDisablesTheTriggerShrinksAndPlaysTheEffectOfItsSign) {
  struct Case {
    const char* type;
    bool positiveFX;
  };
  for (const Case& c : {Case{"Division", false}, Case{"Multiplication", true},
                        Case{"Substraction", false}, Case{"Addition", true}}) {
    SCOPED_TRACE(c.type);
    Portal* portal = Make(R"({"portalType": ")" + std::string(c.type) + R"(", "byValue": 3})");
    ASSERT_TRUE(portal->trigger()->enabled());
    portal->Deactivate();
    EXPECT_FALSE(portal->trigger()->enabled());
    EXPECT_EQ(portal->positiveFX->isPlaying(), c.positiveFX);
    EXPECT_EQ(portal->negativeFX->isPlaying(), !c.positiveFX);
    Frames(5);
    EXPECT_NE(portal->gfx->transform().localScale(), glm::vec3(0.0f));
    Frames(10);  // 0.3 s: past the 0.25 s shrink
    EXPECT_EQ(portal->gfx->transform().localScale(), glm::vec3(0.0f));
  }
}

TEST_F(PortalTest, AGateWithoutTheEffectOfItsSignShrinksSilently) {
  Portal* portal = Make(R"({"portalType": "Division", "byValue": 3, "negativeFX": null})");
  portal->Deactivate();
  EXPECT_FALSE(portal->positiveFX->isPlaying());
  Frames(15);
  EXPECT_EQ(portal->gfx->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

TEST_F(PortalTest, ShippedGateTemplateLoads) {
  Portal* portal = Spawn<Portal>(ShippedTemplate("templates/gates/Portal"));
  ASSERT_NE(portal, nullptr);
  EXPECT_GE(portal->byValue, 1);
  EXPECT_NE(portal->trigger(), nullptr);
  EXPECT_TRUE(portal->trigger()->isTrigger);
  EXPECT_EQ(portal->gameObject().layer, 8);
}

// An operand outside [1, MAX_OPERAND] is refused while the content loads: in the gate's own
// template and in a level that sets it on an instance, naming the file and the gate.
TEST_F(PortalTest, OperandsOutOfRangeAreRefusedAtLoadNamingTheFileAndTheGate) {
  struct Case {
    const char* what;
    std::string text;
    std::string file;
    std::string gate;
  };
  const Case cases[] = {
      {"gate template", R"({"name": "Gate", "components": [{"type": "Portal", "fields":
           {"portalType": "Division", "byValue": 0}}]})",
       "templates/gates/BadGate.json", "(root)"},
      {"negative operand", R"({"name": "Gate", "components": [{"type": "Portal", "fields":
           {"portalType": "Multiplication", "byValue": -2}}]})",
       "templates/gates/BadGate.json", "(root)"},
      {"operand above the largest", R"({"name": "Gate", "components": [{"type": "Portal",
           "fields": {"portalType": "Multiplication", "byValue": 101}}]})",
       "templates/gates/BadGate.json", "(root)"},
      {"level override too large",
       R"({"name": "Level_08", "components": [{"type": "CustomLevel"}],
           "children": [{"name": "Track", "children": [)" +
           GateAt(30, "Addition", 100000, "Gate_Add") + "]}]}",
       "levels/Level_08.json", "Track/Gate_Add"},
      {"level override",
       R"({"name": "Level_07", "components": [{"type": "CustomLevel"}],
           "children": [{"name": "Track", "children": [)" +
           GateAt(30, "Division", 0, "Gate_Div") + "]}]}",
       "levels/Level_07.json", "Track/Gate_Div"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      TemplateFromText(c.text, c.file);
      ADD_FAILURE() << "accepted";
    } catch (const platform::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.file), std::string::npos) << message;
      EXPECT_NE(message.find("object '" + c.gate), std::string::npos) << message;
      EXPECT_NE(message.find("byValue"), std::string::npos) << message;
    }
  }
}

// A gate made without an operand (never written, so never checked) is switched off at creation
// with an error, and walking into it changes nothing.
TEST_F(PortalTest, AGateCreatedWithoutAnOperandIsSwitchedOff) {
  platform::SceneObject* o = engine().CreateObject("Loose");
  o->SetActive(false);
  o->AddComponent<platform::BoxCollider>()->isTrigger = true;
  Portal* portal = o->AddComponent<Portal>();
  portal->portalType = PortalTypes::Division;
  o->SetActive(true);
  EXPECT_FALSE(portal->trigger()->enabled());
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "Portal 'Loose'"));
}

// ---- Gates side by side: one choice ----------------------------------------------------------

// A pair of gates under one parent at z = 6, a gate's half-width either side of x = 0 (as the
// shipped levels place them), and the crowd walking straight down the divider between them.
struct PairCase {
  const char* leftType;
  int leftValue;
  const char* rightType;
  int rightValue;
  int before;
  int afterLeft;   // the head count when the left gate is the one taken
  int afterRight;  // ... the right one
};

class GatePairTest : public CrowdSceneTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  void LoadPair(const PairCase& c, float pLeaderX = 0.0f) {
    Load(R"({"name": "Gates1", "position": [0, 0, 6], "children": [)" +
         GateAt(0, c.leftType, c.leftValue, "Left", -3.1f) + ", " +
         GateAt(0, c.rightType, c.rightValue, "Right", 3.1f) + "]}");
    SetHeadCount(c.before);
    crowd->transform().SetPosition(glm::vec3(pLeaderX, 0.0f, 0.0f));
    left = InLevel<Portal>("Gates1/Left");
    right = InLevel<Portal>("Gates1/Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
  }
  Portal* left = nullptr;
  Portal* right = nullptr;
};

TEST_P(GatePairTest, WalkingDownTheDividerTakesOneGateOnly) {
  const PairCase& c = GetParam();
  LoadPair(c);
  Play();
  ASSERT_TRUE(FramesUntil([&] { return crowdZ() > 10.0f; }));
  ASSERT_LT(std::abs(crowd->transform().position().x), 0.5f) << "the crowd was not steered";
  // Both triggers are off: one used, the other closed by it, never both applied.
  EXPECT_FALSE(left->trigger()->enabled());
  EXPECT_FALSE(right->trigger()->enabled());
  EXPECT_NE(left->closed(), right->closed()) << "exactly one gate of the pair is closed";
  // On the divider the leader is as near one gate as the other: it takes the worse one, so not
  // steering never pays.
  EXPECT_EQ(headCount(), std::min(c.afterLeft, c.afterRight));
  EXPECT_EQ(left->closed(), c.afterLeft > c.afterRight) << "the better gate is the one closed";
  EXPECT_EQ(label(), std::to_string(headCount()));
  // The closed gate stays standing and is dimmed, door, frame and label.
  Portal* shut = left->closed() ? left : right;
  EXPECT_NE(shut->gfx.get()->transform().localScale().x, 0.0f);
  for (int slot = 0; slot < 2; ++slot) {
    const platform::Color drawn = shut->meshRenderer()->DrawnMaterial(slot)->color();
    const platform::Color shared = shut->meshRenderer()->GetSharedMaterial(slot)->color();
    EXPECT_FLOAT_EQ(drawn.a, shared.a * Portal::CLOSED_DIM) << "slot " << slot;
  }
  EXPECT_LT(shut->valueText()->color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, GatePairTest,
    ::testing::Values(PairCase{"Addition", 5, "Addition", 1, 1, 6, 2},
                      PairCase{"Addition", 2, "Multiplication", 2, 7, 9, 14},
                      PairCase{"Multiplication", 2, "Substraction", 3, 6, 12, 3},
                      PairCase{"Division", 2, "Addition", 4, 8, 4, 12}));

// Walking through one gate of the pair, well clear of the divider, takes that one and closes the
// other; gates placed alone under their level close nothing and each applies.
TEST_F(GatePairTest, TheGateTakenClosesItsSibling) {
  const PairCase c{"Addition", 5, "Multiplication", 3, 2, 7, 6};
  LoadPair(c, 3.1f);
  Play();
  ASSERT_TRUE(FramesUntil([&] { return crowdZ() > 10.0f; }));
  EXPECT_EQ(headCount(), 6);
  EXPECT_TRUE(left->closed());
  EXPECT_FALSE(right->closed());
  EXPECT_EQ(left->Siblings(), std::vector<Portal*>{right});
}

TEST_F(GatePairTest, GatesPlacedAloneUnderTheLevelAllApply) {
  Load(GateAt(4, "Addition", 2, "First") + ", " + GateAt(8, "Addition", 3, "Second"));
  EXPECT_TRUE(InLevel<Portal>("First")->Siblings().empty());
  Play();
  ASSERT_TRUE(FramesUntil([&] { return crowdZ() > 10.0f; }));
  EXPECT_EQ(headCount(), 6) << "both lone gates apply: 1 + 2 + 3";
  EXPECT_FALSE(InLevel<Portal>("Second")->closed());
}

// Every gate group of every shipped level, walked straight through at a range of x positions: the
// groups keep their gates, operands and places across the track, closer together along it and
// without the level's blocks and idle characters, so each walk meets every group of the level.
struct ShippedGroup {
  std::string name;
  std::vector<std::string> gates;  // JSON of each gate, at its shipped x
};

std::vector<std::pair<std::string, std::vector<ShippedGroup>>> ShippedGateGroups() {
  std::vector<std::pair<std::string, std::vector<ShippedGroup>>> levels;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "levels/templates"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const platform::Json level = platform::ReadJsonFile(file);
    std::vector<ShippedGroup> groups;
    for (const platform::Json& child : level.value("children", platform::Json::array())) {
      if (!child.contains("children")) continue;
      ShippedGroup group{child.value("name", ""), {}};
      for (const platform::Json& gate : child["children"])
        if (gate.value("template", "") == "templates/gates/Portal") {
          platform::Json placed = gate;
          placed["position"] = {gate["position"][0], 0, 0};
          group.gates.push_back(placed.dump());
        }
      if (!group.gates.empty()) groups.push_back(std::move(group));
    }
    levels.emplace_back(file.stem().string(), std::move(groups));
  }
  return levels;
}

class SweepRun : public CrowdSceneTest {
 public:
  using CrowdSceneTest::headCount;
  void TestBody() override {}
  // The groups placed 4 units apart from z = 4, a crowd of pHeadCount at pX walking through all.
  void Walk(const std::vector<ShippedGroup>& pGroups, float pX, int pHeadCount) {
    std::string children;
    for (size_t g = 0; g < pGroups.size(); ++g) {
      children += std::string(g ? ", " : "") + R"({"name": ")" + pGroups[g].name +
                  R"(", "position": [0, 0, )" + std::to_string(4.0f * (g + 1)) +
                  R"(], "children": [)";
      for (size_t i = 0; i < pGroups[g].gates.size(); ++i)
        children += (i ? ", " : "") + pGroups[g].gates[i];
      children += "]}";
    }
    Load(children);
    SetHeadCount(pHeadCount);
    crowd->transform().SetPosition(glm::vec3(pX, 0.0f, 0.0f));
    Play();
    const float past = 4.0f * (pGroups.size() + 1);
    ASSERT_TRUE(FramesUntil([&] { return crowdZ() > past; }));
    walkedX = crowd->transform().position().x;
  }
  float walkedX = 0.0f;  // where the crowd walked: pX within the track's limits
  std::vector<Portal*> Gates(const std::string& pGroup) {
    std::vector<Portal*> gates;
    for (const platform::Transform* child : LevelObject(pGroup)->transform().children())
      if (Portal* p = child->gameObject().GetComponent<Portal>()) gates.push_back(p);
    return gates;
  }
  // A gate the leader took: its trigger is off and it was not closed by another.
  static bool Used(const Portal* pGate) {
    return !pGate->trigger()->enabled() && !pGate->closed();
  }
};

TEST(GateSweepTest, WalkingStraightAtAnyXTakesAtMostOneGateOfEachShippedGroup) {
  const auto levels = ShippedGateGroups();
  ASSERT_EQ(levels.size(), 14u);
  // Across the whole road (half width 7), the divider and both sides of it, gate centres and
  // outer edges (the gates of a pair span x = -6.2 to 6.2).
  const std::vector<float> xs = {-6.9f, -6.0f, -4.5f, -3.1f, -1.5f, -0.3f, -0.02f, 0.0f,
                                 0.02f, 0.3f,  1.5f,  3.1f,  4.5f,  6.0f,  6.9f};
  int pairs = 0;
  for (const auto& [levelName, groups] : levels) {
    for (const ShippedGroup& g : groups) pairs += g.gates.size() > 1 ? 1 : 0;
    for (float steer : xs) {
      SCOPED_TRACE(levelName + " at x = " + std::to_string(steer));
      SweepRun run;
      run.Walk(groups, steer, 12);
      if (::testing::Test::HasFatalFailure()) return;
      const float x = run.walkedX;
      int expected = 12;
      for (const ShippedGroup& g : groups) {
        const std::vector<Portal*> gates = run.Gates(g.name);
        const long used = std::count_if(gates.begin(), gates.end(), SweepRun::Used);
        EXPECT_LE(used, 1) << g.name << ": two gates of one group applied";
        // Where the leader's line crosses a gate, one is taken.
        bool crosses = false;
        for (const Portal* p : gates) {
          const platform::Bounds b = p->trigger()->bounds();
          crosses = crosses || (x > b.min.x + 0.3f && x < b.max.x - 0.3f);
        }
        if (crosses) {
          EXPECT_EQ(used, 1) << g.name << ": the leader walked through no gate";
        }
        // On the divider of a pair (within its tolerance), the worse gate of the two.
        if (gates.size() == 2 && std::abs(x) < Portal::DIVIDER_TOLERANCE / 2) {
          const int a = Portal::HeadCountAfter(gates[0]->portalType, gates[0]->byValue, expected);
          const int b = Portal::HeadCountAfter(gates[1]->portalType, gates[1]->byValue, expected);
          if (a != b) {
            EXPECT_TRUE(SweepRun::Used(a < b ? gates[0] : gates[1])) << g.name << ": not the worse";
          }
        }
        for (const Portal* p : gates)
          if (SweepRun::Used(p)) expected = Portal::HeadCountAfter(p->portalType, p->byValue, expected);
      }
      EXPECT_EQ(run.headCount(), expected) << "the head count is not that of the gates used";
    }
  }
  EXPECT_GE(pairs, 40) << "the shipped levels' gate pairs were not all found";
}

}  // namespace
}  // namespace crowd_test
