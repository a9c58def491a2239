// Keeping a damaged file's text before anything is written over it: the copy goes beside the
// file as "<name>.damaged-<UTC time>" (with "-2", "-3", ... after the time when copies of the
// same second exist), and only the newest few copies of a file are kept.
#pragma once

#include <filesystem>

namespace platform {

constexpr int kDamagedCopiesKept = 3;

// The name the next copy of `file` gets. With lookBeside the folder is searched for copies made
// in the same second, so that a newer copy never sorts before an older one; without (the text is
// not kept in files) the plain time is used.
std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, bool lookBeside = true);

// Removes all but the newest kDamagedCopiesKept copies beside `file` (by the time in their names).
void PruneDamagedCopies(const std::filesystem::path& file);

}  // namespace platform
