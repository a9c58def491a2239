#pragma once
#include "platform/base/log.h"
#include "platform/display/screen.h"
