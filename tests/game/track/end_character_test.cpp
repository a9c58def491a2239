// End characters: dancers hide their headphones and dance, the disc jockey keeps them and plays,
// each with a variant drawn from its count.
#include "game/track/end_character.h"

#include <gtest/gtest.h>

#include "game/game_scene.h"
#include "platform/presentation/animator.h"

namespace game_test {
namespace {

class EndCharacterTest : public GameTest {
 protected:
  // An end character with an animation controller on a child and headphones, created after its
  // fields are set, after its first frame.
  EndCharacter& Make(bool isDJ, int danceCount, int djCount) {
    platform::SceneObject* root = engine->CreateObject("Character");
    root->SetActive(false);
    platform::SceneObject* body = engine->CreateObject("Body");
    body->transform().SetParent(&root->transform(), false);
    auto* animator = body->AddComponent<platform::Animator>();
    for (const char* name : {"DJ", "Dance"})
      animator->parameters.push_back({name, platform::AnimatorParameterType::Bool});
    for (const char* name : {"DJState", "DanceState"})
      animator->parameters.push_back({name, platform::AnimatorParameterType::Float});
    platform::SceneObject* headphones = engine->CreateObject("Headphones");
    headphones->transform().SetParent(&root->transform(), false);
    auto* character = root->AddComponent<EndCharacter>();
    character->isDJ = isDJ;
    character->danceAnimCount = danceCount;
    character->djAnimCount = djCount;
    character->heaphones = headphones;
    root->SetActive(true);
    engine->Step(0.02f);
    return *character;
  }
};

TEST_F(EndCharacterTest, DancersHideTheirHeadphonesAndDance) {
  for (int i = 0; i < 20; ++i) {
    EndCharacter& dancer = Make(false, 3, 2);
    platform::Animator* animator = dancer.animator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Dance"));
    EXPECT_FALSE(animator->GetBool("DJ"));
    const float variant = animator->GetFloat("DanceState");
    EXPECT_TRUE(variant == 0.0f || variant == 1.0f || variant == 2.0f) << variant;
    EXPECT_FALSE(dancer.heaphones->activeSelf());
  }
}

TEST_F(EndCharacterTest, TheDiscJockeyKeepsTheHeadphones) {
  EndCharacter& dj = Make(true, 3, 2);
  EXPECT_TRUE(dj.animator()->GetBool("DJ"));
  EXPECT_FALSE(dj.animator()->GetBool("Dance"));
  const float variant = dj.animator()->GetFloat("DJState");
  EXPECT_TRUE(variant == 0.0f || variant == 1.0f) << variant;
  EXPECT_TRUE(dj.heaphones->activeSelf());
}

TEST_F(EndCharacterTest, ASingleVariantIsAlwaysZero) {
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Make(false, 1, 1).animator()->GetFloat("DanceState"), 0.0f);
}

}  // namespace
}  // namespace game_test
