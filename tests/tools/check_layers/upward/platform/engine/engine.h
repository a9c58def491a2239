#pragma once
#include "platform/physics/world.h"
