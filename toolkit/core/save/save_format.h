// The kinds of save file the toolkit knows. Only Json is written; Binary is declared for
// callers that record a preference.
#pragma once

#include <cstdint>

namespace VantoraTools::Core::Save {

enum class SaveFormat : std::int32_t { Json = 0, Binary = 1 };

}  // namespace VantoraTools::Core::Save
