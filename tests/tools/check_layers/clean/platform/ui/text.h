#pragma once
#include "platform/input/input.h"
#include "text_layout.h"
