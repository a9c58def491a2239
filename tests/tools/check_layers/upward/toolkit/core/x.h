#pragma once
#include "platform/engine/engine.h"
#include "game/crowd/crowd.h"
