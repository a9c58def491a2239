#pragma once
#include "platform/reflection/registry.h"
