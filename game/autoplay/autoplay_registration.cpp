// Offers the game's built-in player to the headless front-end (throng --autoplay[=MODE]).
#include <memory>
#include <string>

#include "game/autoplay/autoplay.h"
#include "platform/engine/autoplay_hook.h"

namespace {

// Static initialisation registers a factory that turns a request into a player, or returns null
// with an error text for an unknown mode.
const bool kRegistered = platform::RegisterAutoplay(
    [](platform::Engine& pEngine, const platform::AutoplayRequest& pRequest,
       std::string& pError) -> std::unique_ptr<platform::AutoplayDriver> {
      AutoplayMode mode;
      if (!ParseAutoplayMode(pRequest.mode, mode)) {
        pError = "unknown mode '" + pRequest.mode + "' (the modes are best and worst)";
        return nullptr;
      }
      // Built only once the mode is accepted, since the constructor already replaces the engine's
      // input source and stores the starting level.
      auto player = std::make_unique<Autoplay>(pEngine, mode, pRequest.levelFrom,
                                               pRequest.levelTo, pRequest.report);
      // Both flags are first read while frames run, so setting them after construction is early
      // enough.
      player->authoredOnly = pRequest.authoredOnly;
      player->keepCurves = pRequest.keepCurves;
      return player;
    });

}  // namespace
