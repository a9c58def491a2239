// ground floor
#pragma once
#include <string>
