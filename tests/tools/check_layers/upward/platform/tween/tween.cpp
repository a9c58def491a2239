#include "platform/tween/tween.h"
#include "toolkit/core/x.h"
