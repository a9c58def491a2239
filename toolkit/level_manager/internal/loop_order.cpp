/*
 * Maps an ever-growing level index onto a finite list and checks the two values this needs, the
 * list and the reset index. LoopEntry relies on those limits without testing them; LoopLimitsFault
 * reports a breach as text, while the two reading checks refuse the asset at the field just read.
 */
#include "toolkit/level_manager/internal/loop_order.h"

#include <stdexcept>

namespace VantoraTools::LevelManager::Internal {

namespace {
// The count is made signed first, so 0 would print as -1 instead of wrapping to a huge number.
std::string Range(size_t count) {
  return "0 ... " + std::to_string(static_cast<int64_t>(count) - 1);
}
}  // namespace

int32_t LoopEntry(int32_t index, int32_t count, int32_t resetIndex) {
  if (index < 0)
    throw std::out_of_range("level index " + std::to_string(index) +
                            " is negative; this sequence starts at 0");
  if (index < count) return index;
  // index >= count >= 1 and count > resetIndex >= 0, so nothing here can overflow.
  return resetIndex + (index - count) % (count - resetIndex);
}

std::string LoopLimitsFault(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex) {
  if (levels.empty()) return "m_levelsData is empty; a sequence needs at least one level";
  for (size_t i = 0; i < levels.size(); ++i)
    if (!levels[i]) return "m_levelsData[" + std::to_string(i) + "] names no level data";
  // This limit guards LoopEntry's modulo: a reset index equal to the size would divide by zero.
  if (resetIndex < 0 || static_cast<size_t>(resetIndex) >= levels.size())
    return "m_resetIndex " + std::to_string(resetIndex) + " lies outside " + Range(levels.size()) +
           ", the entries of m_levelsData";
  return {};
}

void CheckLevelsWhileReading(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex,
                             const platform::LoadContext& context) {
  if (levels.empty()) context.Fail("an empty list; a sequence needs at least one level");
  for (size_t i = 0; i < levels.size(); ++i)
    if (!levels[i]) context.Fail("entry " + std::to_string(i) + " names no level data");
  // If the list is read before m_resetIndex, it is compared with the value that field held until
  // then.
  if (resetIndex < 0 || static_cast<size_t>(resetIndex) >= levels.size())
    context.Fail(std::to_string(levels.size()) + " levels leave m_resetIndex " +
                 std::to_string(resetIndex) + " outside " + Range(levels.size()));
}

void CheckResetIndexWhileReading(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex,
                                 const platform::LoadContext& context) {
  if (resetIndex < 0)
    context.Fail(std::to_string(resetIndex) +
                 " is negative; it must name an entry of m_levelsData");
  // The list may come later in the file; its own check then compares the two.
  if (!levels.empty() && static_cast<size_t>(resetIndex) >= levels.size())
    context.Fail(std::to_string(resetIndex) + " lies outside " + Range(levels.size()) +
                 ", the entries of m_levelsData");
}

}  // namespace VantoraTools::LevelManager::Internal
