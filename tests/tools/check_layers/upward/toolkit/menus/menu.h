#pragma once
#include "platform/engine/internal/registry.h"
