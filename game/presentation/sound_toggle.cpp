// The stored sound choice applied to the scene's audio manager.
#include "game/presentation/sound_toggle.h"

#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/services/stored_settings.h"
#include "toolkit/audio_manager/audio_manager.h"

void SoundToggle::Start() {
  // A missing entry reads as 0, so sound is on by default; any other number counts as muted.
  _muted = platform::engine().settings().GetInt(SOUND_MUTED, 0) != 0;
  Apply();
}

void SoundToggle::Toggle() {
  _muted = !_muted;
  platform::engine().settings().SetInt(SOUND_MUTED, _muted ? 1 : 0);
  Apply();
}

void SoundToggle::Apply() {
  using VantoraTools::AudioManager::AudioManager;
  // The audio manager and the label are handled separately, so the label shows the choice even
  // when a scene has no audio manager.
  if (auto* audio = platform::engine().FindObjectOfType<AudioManager>())
    audio->MuteAllChannels(_muted);
  if (platform::Text* text = label.get()) text->text = _muted ? "SOUND OFF" : "SOUND ON";
}

THRONG_REFLECT(SoundToggle, "SoundToggle", platform::Behaviour) {
  type.Field("label", &SoundToggle::label);
  type.Method("Toggle", &SoundToggle::Toggle);
  // Not serialised, because Start takes the value from the stored settings.
  type.Field("_muted", &SoundToggle::_muted).Private().NotSerialised();
}
