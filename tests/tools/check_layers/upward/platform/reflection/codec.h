#pragma once
#include "platform/content/asset.h"
