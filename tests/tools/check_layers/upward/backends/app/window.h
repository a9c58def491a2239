#pragma once
#include "platform/engine/engine.h"
#include "toolkit/core/x.h"
