#pragma once
#include "monetisation/ads/ads.h"
#include "build_info.h"
#include <glm/glm.hpp>
