#pragma once
#include "platform/engine/engine.h"
#include "backends/app/session.h"
