#pragma once
#include "toolkit/core/x.h"
#include "game/crowd/crowd.h"
