// The example panel's buttons, each one call of the audio manager.
#include "toolkit/audio_manager/example/example_ui_manager.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/audio_manager/audio_enums.h"
#include "toolkit/audio_manager/audio_manager.h"

namespace VantoraTools::AudioManager::Example {
namespace {

// Looked up on each use instead of being kept, and the callers test the result, so without a
// manager a button sends no sound command and raises no error.
AudioManager* Manager() {
  return AudioManager::Instance();
}

}  // namespace

void ExampleUIManager::Start() {
  platform::Slider* slider = volumeSlider.get();
  if (!slider) return;
  // The silent setter shows the starting volume without telling listeners already on the slider
  // that the user changed it.
  if (AudioManager* manager = Manager()) slider->SetValueWithoutNotify(manager->globalVolume);
  // The listener captures a handle rather than a bare this, because the slider may outlive this
  // panel. The test inside turns a late slider event into nothing.
  platform::Handle<ExampleUIManager> self(this);
  slider->onValueChanged.AddListener([self](float value) {
    if (self) self->ChangeVolume(value);
  });
}

void ExampleUIManager::ChangeVolume(float pVolume) {
  if (AudioManager* manager = Manager()) manager->ChangeVolume(pVolume);
}

void ExampleUIManager::ToggleMuteMusic() {
  // The panel keeps its own flag and sends the resulting state, not a toggle: the first press
  // sends true, the second false. The flag flips even when there is no manager to tell.
  _muteMusic = !_muteMusic;
  if (AudioManager* manager = Manager()) manager->Mute(Channels::Music, _muteMusic);
}

void ExampleUIManager::ToggleMuteSFX() {
  // Separate from the music flag, so muting one channel leaves the other as it was.
  _muteSFX = !_muteSFX;
  if (AudioManager* manager = Manager()) manager->Mute(Channels::SFX, _muteSFX);
}

void ExampleUIManager::PlayMusic1() {
  if (AudioManager* manager = Manager()) manager->Play(Music::Music_1);
}
void ExampleUIManager::PauseMusic1() {
  if (AudioManager* manager = Manager()) manager->Pause(Music::Music_1);
}
void ExampleUIManager::ResumeMusic1() {
  if (AudioManager* manager = Manager()) manager->Resume(Music::Music_1);
}
void ExampleUIManager::PlayMusic2() {
  if (AudioManager* manager = Manager()) manager->Play(Music::Music_2);
}
void ExampleUIManager::PauseMusic2() {
  if (AudioManager* manager = Manager()) manager->Pause(Music::Music_2);
}
void ExampleUIManager::ResumeMusic2() {
  if (AudioManager* manager = Manager()) manager->Resume(Music::Music_2);
}

void ExampleUIManager::PlayPowerUp() {
  if (AudioManager* manager = Manager()) manager->Play(SFX::PowerUp);
}

void ExampleUIManager::PlayLaser() {
  // Replays the source's current sound directly, with no manager lookup. 999 for volume and pitch
  // stands for the sound's own values.
  if (AudioObject* source = spatializedAudioObject.get()) source->Play(999, 999);
}

}  // namespace VantoraTools::AudioManager::Example

THRONG_REFLECT(VantoraTools::AudioManager::Example::ExampleUIManager,
               "VantoraTools.AudioManager.Example.ExampleUIManager", platform::Behaviour) {
  using VantoraTools::AudioManager::Example::ExampleUIManager;
  type.Field("spatializedAudioObject", &ExampleUIManager::spatializedAudioObject)
      .Field("volumeSlider", &ExampleUIManager::volumeSlider);
  // The scene's buttons refer to the operations by these strings, so renaming one here also means
  // changing the buttons that use it.
  type.Method("ToggleMuteMusic", &ExampleUIManager::ToggleMuteMusic);
  type.Method("ToggleMuteSFX", &ExampleUIManager::ToggleMuteSFX);
  type.Method("PlayMusic1", &ExampleUIManager::PlayMusic1);
  type.Method("PauseMusic1", &ExampleUIManager::PauseMusic1);
  type.Method("ResumeMusic1", &ExampleUIManager::ResumeMusic1);
  type.Method("PlayMusic2", &ExampleUIManager::PlayMusic2);
  type.Method("PauseMusic2", &ExampleUIManager::PauseMusic2);
  type.Method("ResumeMusic2", &ExampleUIManager::ResumeMusic2);
  type.Method("PlayPowerUp", &ExampleUIManager::PlayPowerUp);
  type.Method("PlayLaser", &ExampleUIManager::PlayLaser);
  type.Method("ChangeVolume", &ExampleUIManager::ChangeVolume, {"pVolume"});
}
