#pragma once
#include "platform/engine/internal/registry.h"
#include "platform/ui/text.h"
