// The game's props and its look's registration: every prop well-formed with one index range per
// material slot, and the program's start-up putting the props and the pose rules where the
// renderer looks for them.
#include "game/presentation/props.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/presentation/presentation_registry.h"
#include "support/mesh_checks.h"
#include "support/scratch_folder.h"

namespace {

TEST(Props, EveryPropIsWellFormed) {
  ASSERT_EQ(PropNames().size(), 17u);
  for (const std::string& name : PropNames()) {
    SCOPED_TRACE(name);
    const std::optional<platform::MeshData> mesh = BuildProp(name);
    ASSERT_TRUE(mesh.has_value());
    test_support::ExpectWellFormedMesh(*mesh);
  }
  EXPECT_FALSE(BuildProp("Cube").has_value()) << "the renderer's own shapes are not props";
  EXPECT_FALSE(BuildProp("gate").has_value()) << "names are case-sensitive";
}

TEST(Props, OneRangePerMaterialSlot) {
  const struct {
    const char* name;
    size_t ranges;
  } cases[] = {{"Gate", 2}, {"Sign", 2},    {"Balloon", 2},   {"Hat", 2},        {"Heart", 1},
               {"Star", 1}, {"Wing", 1},    {"Megaphone", 1}, {"Headphones", 1}, {"Tree", 2},
               {"Pine", 3}, {"Snowman", 3}, {"Lollipop", 2},  {"Cactus", 1}};
  for (const auto& c : cases) EXPECT_EQ(BuildProp(c.name)->subMeshes.size(), c.ranges) << c.name;
}

// Props stand on their origin: nothing of a gate, hat or sign reaches below the ground.
TEST(Props, StandOnTheirOrigin) {
  for (const char* name : {"Gate", "Hat", "Sign", "Heart", "Tree", "Pine", "Cactus", "Lollipop"}) {
    SCOPED_TRACE(name);
    const platform::MeshData mesh = *BuildProp(name);
    float lowest = 1e9f;
    for (const platform::MeshVertex& v : mesh.vertices) lowest = std::min(lowest, v.position.y);
    EXPECT_NEAR(lowest, 0.0f, 0.02f);
  }
}

TEST(GameLook, StartUpRegistersThePropsAndThePoseRules) {
  // The start-up steps write the service SDK's files to the data folder: a scratch one, not the
  // folder the test runs in.
  const std::filesystem::path data = test_support::ScratchFolder("game-look");
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{data};
  platform::Engine engine(platform::EngineConfig{data, {}});
  platform::RunStartupSteps(engine);
  for (const std::string& name : PropNames()) {
    SCOPED_TRACE(name);
    const platform::RegisteredMesh* registered = platform::FindRegisteredMesh(name);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->data.indices, BuildProp(name)->indices);
  }
  for (const char* controller : {"Character", "EndCharacter"})
    EXPECT_NE(platform::FindPoseRule(controller), nullptr) << controller;
}

}  // namespace
