// The sound switch of the in-game screen: mutes or unmutes every channel of the scene's audio
// manager and keeps the choice in the stored settings ("SoundMuted": 1 muted, 0 or absent not),
// so the next run starts as the player left it. Its label reads "SOUND ON" or "SOUND OFF".
#pragma once

#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/text.h"

class SoundToggle : public platform::Behaviour {
 public:
  static constexpr const char* SOUND_MUTED = "SoundMuted";

  // Authored.
  platform::Handle<platform::Text> label;

  // For the button: flips the choice, stores it and applies it.
  void Toggle();
  bool muted() const { return _muted; }

 protected:
  // Applies the stored choice once the scene's objects exist.
  void Start() override;

 private:
  THRONG_REFLECT_FRIEND;
  void Apply();
  bool _muted = false;
};
