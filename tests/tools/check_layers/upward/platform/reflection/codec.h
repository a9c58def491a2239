#pragma once
#include "platform/scene/asset.h"
