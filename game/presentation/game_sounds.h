// The game's sounds: gate gain and loss, an idle character joining, block hits and a row breaking,
// win, loss and the music loop, played through the toolkit's audio manager of the loaded scenes.
// Without an audio manager in the scenes (most tests, tools) nothing plays and nothing is logged;
// sounds change nothing else of the game. Main thread only.
#pragma once

#include "toolkit/audio_manager/audio_enums.h"

namespace GameSounds {

void Play(VantoraTools::AudioManager::SFX pSound);
// Starts the music loop; the main scene's music channel (one source that does not restart the
// clip it plays) keeps a loop that already plays.
void StartMusic(VantoraTools::AudioManager::Music pMusic);

}  // namespace GameSounds
