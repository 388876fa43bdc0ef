// Fixture for the Qt-free check: standard headers only, must pass.
#pragma once
#include <queue>
#include <string>
#include "core/common/Text.h"
