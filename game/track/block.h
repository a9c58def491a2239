// Block: one block of a block row, with hit points shown on its label and a height relative to
// the strongest block of its row. The crowd controller spends one follower per hit on it; the
// block that reaches 0 hit points breaks the whole row. Created and owned by its row.
#pragma once

#include <glm/glm.hpp>

#include "platform/base/color.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {
class Canvas;
class MeshRenderer;
class Text;
}  // namespace platform

class BlockRow;

class Block : public platform::Behaviour {
 public:
  // ---- Authored ---------------------------------------------------------------------------------
  // The visible body: its x and y scale are the block's width and height.
  platform::Handle<platform::SceneObject> gfx;

  // ---- Set up by the row ------------------------------------------------------------------------
  // Local position (pXLocalPos, 0, 0) in the row.
  void SetupLocalXPos(float pXLocalPos);
  // Body scale (x, y) = pScale's, z unchanged; the row's height range; the label at half height.
  void SetupScale(const glm::vec3& pScale, float pMinYScale, float pMaxYScale);
  void SetupHP(int pHP, int pMaxHP);
  // The colour "_BaseColor" of the body's own material instance.
  void SetupColor(const platform::Color& pColor);

  // One hit: fewer hit points, a shrink over the crowd's block interval, and the row's Destroy
  // when nothing is left.
  void TakeDamage(int pDamage);

  // ---- Readings ----
  int hp() const { return _hp; }
  int maxHP() const { return _maxHP; }
  float minYScale() const { return _minYScale; }
  float maxYScale() const { return _maxYScale; }
  BlockRow* blockRow() const { return _currentBlockRow.get(); }
  platform::Canvas* canvas() const { return _canvas.get(); }
  platform::Text* hpText() const { return _hpText.get(); }
  platform::MeshRenderer* meshRenderer() const { return _mr.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  // Height for hp hit points: lerp(min, max, hp / maxHP) with the factor clamped to [0, 1].
  float HeightFor(int pHP) const;

  platform::Transform* _transform = nullptr;
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Text> _hpText;
  platform::Handle<platform::MeshRenderer> _mr;
  platform::Handle<BlockRow> _currentBlockRow;
  int _hp = 0;
  int _maxHP = 0;
  float _minYScale = 0;
  float _maxYScale = 0;
};
