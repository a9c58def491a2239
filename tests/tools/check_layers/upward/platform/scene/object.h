#pragma once
#include "platform/engine/engine.h"
