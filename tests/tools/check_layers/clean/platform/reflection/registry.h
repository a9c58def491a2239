#pragma once
#include "platform/scene/object.h"
