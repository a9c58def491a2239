// Fresh identifiers for store elements and save names.
#pragma once

#include <string>
#include <string_view>

namespace VantoraTools::Core::DesignPatterns::Datastores {

// A random (version 4) GUID: 32 lower-case hexadecimal digits in groups 8-4-4-4-12 joined by
// hyphens, e.g. "3f2b8c1e-9a4d-4e7f-b012-6c5d4e3f2a10". Main thread only.
std::string NewGuid();

// Whether text has that form (any hexadecimal digits, lower case, hyphens in place).
bool IsGuidText(std::string_view text);

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
