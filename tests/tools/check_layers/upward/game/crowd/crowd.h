#pragma once
#include "monetisation/ads.h"
#include "backends/app/window.h"
