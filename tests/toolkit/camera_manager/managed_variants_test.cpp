// Every managed variant holds its virtual camera as its own kind and can be switched to.
#include "camera_manager_fixture.h"

namespace camera_manager_test {
namespace {

// Makes an object carrying virtual camera V and managed variant M at `x`; returns the variant and
// whether its typed property found the camera.
template <class V, class M, class Get>
std::pair<CM::ManagedCamera*, bool> Make(platform::Engine& engine, float x, Get get) {
  platform::SceneObject* o = engine.CreateObject("Variant");
  o->SetActive(false);
  o->transform().SetPosition({x, 0, 0});
  V* v = o->AddComponent<V>();
  M* m = o->AddComponent<M>();
  o->SetActive(true);
  return {m, (m->*get)() == v && m->VirtualCameraBase() == v};
}

TEST_F(CameraManagerTest, EachVariantHoldsItsKindAndIsSwitchedTo) {
  std::vector<std::pair<CM::ManagedCamera*, bool>> made = {
      Make<platform::VirtualCamera, CM::ManagedVirtualCamera>(
          engine, 1, &CM::ManagedVirtualCamera::VirtualCamera),
      Make<platform::FreeLookCamera, CM::ManagedFreeLook>(engine, 2,
                                                          &CM::ManagedFreeLook::FreeLook),
      Make<platform::ClearShotCamera, CM::ManagedClearShot>(engine, 3,
                                                            &CM::ManagedClearShot::ClearShot),
      Make<platform::MixingCamera, CM::ManagedMixingCamera>(engine, 4,
                                                            &CM::ManagedMixingCamera::MixingCamera),
      Make<platform::StateDrivenCamera, CM::ManagedStateDrivenCamera>(
          engine, 5, &CM::ManagedStateDrivenCamera::StateDrivenCamera),
      Make<platform::BlendListCamera, CM::ManagedBlendListCamera>(
          engine, 6, &CM::ManagedBlendListCamera::BlendListCamera),
  };
  for (size_t i = 0; i < made.size(); ++i) {
    auto [managed, typed] = made[i];
    EXPECT_TRUE(typed) << "variant " << i;
    managed->Transition(0.0f);
    Step();
    EXPECT_EQ(manager->CurrentManagedCamera(), managed);
    EXPECT_EQ(brain->ActiveVirtualCamera(), managed->VirtualCameraBase()) << "variant " << i;
    EXPECT_NEAR(camera->transform().position().x, static_cast<float>(i + 1), 1e-5f)
        << "a group without children shows its own pose";
  }
}

}  // namespace
}  // namespace camera_manager_test
