// A block row: blocks created, sized, coloured, placed side by side and shuffled at creation;
// destroyed as a whole when one block breaks.
#include "game/track/block_row.h"

#include <algorithm>
#include <string>

#include "game/track/block.h"
#include "game/support/content_checks.h"
#include "game/support/crowd_random.h"
#include "game/flow/game_manager.h"
#include "game/crowd/player_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "game/presentation/game_sounds.h"
#include "platform/reflection/type_registry.h"

namespace {
std::string HitPointsProblemText() {
  return "a block row needs at least one entry in blocksHP (its largest hit points set the "
         "blocks' heights)";
}

// Hit points a block can have, or the text that refuses them.
std::string HitPointsRangeProblem(const char* pField, int pValue) {
  if (pValue >= 1 && pValue <= BlockRow::MAX_HIT_POINTS) return {};
  return std::string("a block's hit points in ") + pField + " must be from 1 to " +
         std::to_string(BlockRow::MAX_HIT_POINTS) + " (got " + std::to_string(pValue) + ")";
}
}  // namespace

std::string BlockRow::HitPointsProblem() const {
  return blocksHP.empty() ? HitPointsProblemText() : std::string();
}

std::string BlockRow::PaletteProblem() const {
  if (static_cast<int>(blockColors.size()) >= blocksCount) return {};
  return "a block row of " + std::to_string(blocksCount) + " blocks needs as many colours in " +
         "blockColors, each block taking a different one (got " +
         std::to_string(blockColors.size()) + ")";
}

std::string BlockRow::Problem() const {
  std::string problem = HitPointsProblem();
  return problem.empty() ? PaletteProblem() : problem;
}

void BlockRow::Awake() {
  _destroyFX = gameObject().GetComponentInChildren<platform::ParticleSystem>(true);
  _availableColors = blockColors;

  // The block authored inside the row is a placeholder for editing.
  if (Block* placeholder = gameObject().GetComponentInChildren<Block>(true))
    platform::engine().Destroy(&placeholder->gameObject());

  // Rows whose fields were never written get here unchecked; they are refused as the loader
  // refuses authored ones, and stand empty.
  if (const std::string problem = Problem(); !problem.empty()) {
    platform::Log::Error("BlockRow '" + ContentPlace(gameObject()) + "': " + problem +
                         "; no blocks are made");
    return;
  }
  if (blocksCount <= 0 || !blockPrefab) return;

  const float width = ROW_WIDTH / static_cast<float>(blocksCount);
  const int maxHP = *std::max_element(blocksHP.begin(), blocksHP.end());

  for (int j = 0; j < blocksCount; ++j) {
    Block* block = platform::Instantiate(blockPrefab, &transform());
    if (!block) break;
    const int hp =
        j < static_cast<int>(blocksHP.size()) ? blocksHP[static_cast<size_t>(j)] : defaultBlockHP;
    const float factor =
        maxHP > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHP), 0.0f, 1.0f)
                  : 0.0f;
    const float height = minBlockYScale + (maxBlockYScale - minBlockYScale) * factor;
    block->SetupHP(hp, maxHP);
    block->SetupScale(glm::vec3(width, height, 1.0f), minBlockYScale, maxBlockYScale);
    if (!_availableColors.empty()) {
      const int pick = CrowdRandom::Range(0, static_cast<int>(_availableColors.size()));
      const platform::Color color = _availableColors[static_cast<size_t>(pick)];
      block->SetupColor(color);
      _availableColors.erase(std::find(_availableColors.begin(), _availableColors.end(), color));
    }
    _blocks.emplace_back(block);
  }

  // Slots side by side from the centre out: 0, -w, +w, -2w, ... for an odd count, -w/2, +w/2,
  // -3w/2, ... for an even one.
  std::vector<glm::vec3> slots;
  const bool odd = blocksCount % 2 == 1;
  for (size_t k = 0; k < _blocks.size(); ++k) {
    float x;
    if (odd) {
      const int step = static_cast<int>((k + 1) / 2);
      x = static_cast<float>(step) * width * (k % 2 == 1 ? -1.0f : 1.0f);
    } else {
      const int step = static_cast<int>(k / 2);
      x = (static_cast<float>(step) + 0.5f) * width * (k % 2 == 0 ? -1.0f : 1.0f);
    }
    Block& block = *_blocks[k];
    block.SetupLocalXPos(x);
    slots.push_back(block.transform().localPosition());
  }
  for (auto& handle : _blocks) {
    const int pick = CrowdRandom::Range(0, static_cast<int>(slots.size()));
    handle->transform().SetLocalPosition(slots[static_cast<size_t>(pick)]);
    slots.erase(slots.begin() + pick);
  }
}

void BlockRow::Destroy() {
  if (_destroyed) return;
  _destroyed = true;
  GameSounds::Play(VantoraTools::AudioManager::SFX::BlockBreak);
  if (platform::ParticleSystem* fx = _destroyFX.get()) fx->Play();
  for (auto& handle : _blocks)
    if (Block* block = handle.get()) platform::engine().Destroy(&block->gameObject());
  if (PlayerController* crowd = PlayerController::instance()) crowd->StopBlock();
  if (GameManager* game = GameManager::instance())
    game->Vibrate(platform::HapticPattern::LightImpact);
}

THRONG_REFLECT(BlockRow, "BlockRow", platform::Behaviour) {
  using R = BlockRow;
  // An empty hit-point list is refused on its own, at load. The palette is compared with the block
  // count once both were written into the row being built, in whichever content part (template or
  // level override) each came from.
  const auto paletteCheck = [](R& row) -> std::string {
    if ((row._authored & (R::COUNT | R::COLORS)) != (R::COUNT | R::COLORS)) return {};
    return row.PaletteProblem();
  };
  type.Field("blocksCount", &R::blocksCount);
  RefuseOnLoad<R, int>(type, &R::blocksCount, [](const int& count) -> std::string {
    if (count >= 1) return {};
    return "a block row needs blocksCount of 1 or more (got " + std::to_string(count) + ")";
  });
  RefuseOnBuild<R>(type, [paletteCheck](R& row) {
    row._authored |= R::COUNT;
    return paletteCheck(row);
  });
  type.Field("minBlockYScale", &R::minBlockYScale)
      .Field("maxBlockYScale", &R::maxBlockYScale)
      .Field("defaultBlockHP", &R::defaultBlockHP);
  RefuseOnLoad<R, int>(type, &R::defaultBlockHP, [](const int& hp) {
    return HitPointsRangeProblem("defaultBlockHP", hp);
  });
  type.Field("blocksHP", &R::blocksHP);
  RefuseOnLoad<R, std::vector<int>>(type, &R::blocksHP, [](const std::vector<int>& hp) {
    if (hp.empty()) return HitPointsProblemText();
    for (const int value : hp)
      if (std::string problem = HitPointsRangeProblem("blocksHP", value); !problem.empty())
        return problem;
    return std::string();
  });
  type.Field("blockColors", &R::blockColors);
  RefuseOnBuild<R>(type, [paletteCheck](R& row) {
    row._authored |= R::COLORS;
    return paletteCheck(row);
  });
  type.Field("blockPrefab", &R::blockPrefab);
}
