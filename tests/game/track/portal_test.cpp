// Gates: label and materials per type, the one-time use, and operands refused at load.
#include "game/track/portal.h"

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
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

}  // namespace
}  // namespace crowd_test
