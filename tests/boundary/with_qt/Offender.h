// Fixture for the Qt-free check: this file must be reported.
#pragma once
#include <queue>
#include <QString>
