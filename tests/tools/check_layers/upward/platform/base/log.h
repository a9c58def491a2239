#pragma once
#include <string>
#include "platform/scene/object.h"
