#pragma once
#include "platform/base/log.h"
