#pragma once
#include "platform/scene/object.h"
#include "platform/engine/engine.h"
