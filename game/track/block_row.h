// BlockRow: a wall of blocks across the track, 13.5 units wide, each block with its own hit
// points, height and palette colour, placed at shuffled slots. The row breaks as a whole when any
// one of its blocks reaches 0 hit points, which releases the crowd. Owned by its level; it owns
// the blocks it creates.
#pragma once

#include <string>
#include <vector>

#include "platform/content/template.h"
#include "platform/base/color.h"
#include "platform/presentation/particle_system.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"

class Block;

class BlockRow : public platform::Behaviour {
 public:
  static constexpr float ROW_WIDTH = 13.5f;
  // The most hit points a block may have: each one costs a follower, so more could never break.
  static constexpr int MAX_HIT_POINTS = 100000;

  // ---- Authored (no built-in defaults) ----------------------------------------------------------
  // A count below 1, an empty blocksHP, hit points outside [1, MAX_HIT_POINTS] are refused when
  // the row's template or level is checked at load; a palette with fewer colours than blocks when
  // the row is built from its template or level.
  int blocksCount = 0;
  float minBlockYScale = 0;  // height for 0 hit points
  float maxBlockYScale = 0;  // height for the row's largest hit points
  int defaultBlockHP = 0;    // hit points of the blocks beyond the entries of blocksHP
  std::vector<int> blocksHP;
  std::vector<platform::Color> blockColors;  // each block takes a different entry
  platform::TemplateRef<Block> blockPrefab;

  // Plays the row's effect, destroys its blocks (the row object stays) and releases the crowd.
  void Destroy();

  // What is wrong with the authored values, or empty when the row can be built.
  std::string Problem() const;
  std::string HitPointsProblem() const;  // an empty blocksHP
  std::string PaletteProblem() const;    // fewer colours than blocks

  // ---- Readings ----
  // The created blocks in creation order (empty handles once destroyed).
  const std::vector<platform::Handle<Block>>& blocks() const { return _blocks; }
  const std::vector<platform::Color>& availableColors() const { return _availableColors; }
  platform::ParticleSystem* destroyFX() const { return _destroyFX.get(); }
  bool destroyed() const { return _destroyed; }

 protected:
  void Awake() override;

 private:
  THRONG_REFLECT_FRIEND;
  // Which of the checked fields were written on this object (load-time checks compare them).
  enum Authored : unsigned { COUNT = 1, COLORS = 2 };

  platform::Handle<platform::ParticleSystem> _destroyFX;
  std::vector<platform::Handle<Block>> _blocks;
  std::vector<platform::Color> _availableColors;
  unsigned _authored = 0;
  bool _destroyed = false;
};
