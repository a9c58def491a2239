// ScriptingSymbolManaged: the settings asset through which the authoring tools keep the build's
// scripting symbols; shipped as "ScriptingSymbolManaged" and loaded before the first scene. It
// has no members of its own.
#pragma once

#include "toolkit/core/design_patterns/singleton_settings_asset.h"

namespace VantoraTools::Core::Attributes {

class ScriptingSymbolManaged
    : public DesignPatterns::SingletonSettingsAsset<ScriptingSymbolManaged> {};

}  // namespace VantoraTools::Core::Attributes
