#pragma once
#include "toolkit/menus/menu.h"
