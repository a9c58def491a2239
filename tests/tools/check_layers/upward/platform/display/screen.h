#pragma once
#include "platform/base/log.h"
#include "platform/ui/rect.h"
