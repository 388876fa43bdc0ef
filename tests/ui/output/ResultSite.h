#pragma once

// The result windows are tested on the site of the core's result tables and reports.

#include "core/output/ResultSite.h"

namespace kavelto::ui::test {

using kavelto::test::MakeResultSite;

} // namespace kavelto::ui::test
