// Names of damaged-file copies and their pruning.
#include "platform/base/damaged_copy.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

// Picks a name for a copy of a damaged file from the current UTC second, and deletes old copies by
// reading such names back. The two functions share only the name format, so a change to the stamp
// or the number after it must be made in both. Neither writes the copy itself.
std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, bool lookBeside) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = file.filename().string() + ".damaged-" + stamp;
  int highest = 0;
  if (lookBeside) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code ec;
    // A folder that cannot be listed sets ec and ends the loop without throwing, so the plain name
    // is used.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name == base) highest = std::max(highest, 1);
      if (name.size() > base.size() + 1 && name.starts_with(base + "-"))
        highest = std::max(highest, std::atoi(name.c_str() + base.size() + 1));
    }
  }
  // Goes past the highest number rather than filling gaps: if only "-3" is left of this second,
  // the next is "-4".
  return file.parent_path() / (highest == 0 ? base : base + "-" + std::to_string(highest + 1));
}

void PruneDamagedCopies(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".damaged-";
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  std::vector<std::filesystem::path> copies;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) copies.push_back(it->path());
  }
  if (static_cast<int>(copies.size()) <= kDamagedCopiesKept) return;
  // Oldest first: by the time in the name, then by the number after it ("...Z", "...Z-2").
  const auto order = [](const std::filesystem::path& copy) {
    const std::string name = copy.filename().string();
    const std::size_t z = name.rfind('Z');
    // The stamp has fixed-width fields, largest unit first, so comparing text compares times.
    const std::string stamp = name.substr(0, z == std::string::npos ? name.size() : z + 1);
    int number = 1;
    if (z != std::string::npos && z + 2 < name.size() && name[z + 1] == '-')
      number = std::atoi(name.c_str() + z + 2);
    // Compared as an integer, so "-10" sorts after "-2".
    return std::make_pair(stamp, number);
  };
  std::sort(copies.begin(), copies.end(),
            [&](const auto& a, const auto& b) { return order(a) < order(b); });
  // With five copies, indexes 0 and 1 go; a failed removal does not stop the rest.
  for (std::size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) {
    std::error_code removeError;
    std::filesystem::remove(copies[i], removeError);
  }
}

}  // namespace platform
