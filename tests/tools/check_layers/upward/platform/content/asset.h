#pragma once
#include "platform/reflection/codec.h"
