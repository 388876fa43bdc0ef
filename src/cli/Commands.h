#pragma once

#include <CLI/CLI.hpp>

namespace kavelto::cli {

// Each subcommand lives in its own file (CmdSomething.cpp) with a function
//     void RegisterSomething(CLI::App& app);
// that adds the subcommand, its options and its callback; main() calls every Register*
// function listed here. A callback signals failure by throwing; ExitCodes.h tells which
// exception gives which exit status (0 done, 1 refused or stopped, 2 wrong usage). JSON output
// goes through TJsonWriter (JsonWriter.h); help texts follow OptionHelp.h.

// kavelto-cli info FILE.msh [--json OUT.json]
void RegisterInfo(CLI::App& app);
// kavelto-cli calc FILE.msh [-o OUT.msh] [--json OUT.json]
void RegisterCalc(CLI::App& app);
// kavelto-cli plan FILE.msh --svg OUT.svg [--page 0..4] [--tab 0|1] [--carry-view 0..3]
//     [--classes BITS] [--width W --height H] [--no-areas]
void RegisterPlan(CLI::App& app);
// kavelto-cli haul FILE.msh [-o OUT.msh] [--json OUT.json] [--control X,Y] [--no-manual] [--no-inblock]
void RegisterHaul(CLI::App& app);
// kavelto-cli import-csv FILE.msh POINTS.csv (-o OUT.msh | --in-place)
// kavelto-cli import-csv --new POINTS.csv -o OUT.msh [base settings]
void RegisterImportCsv(CLI::App& app);
// kavelto-cli import-surface [FILE.msh] [--new [base settings]] [--origin E,N] [--angle DEG]
//     [--ground SRC] [--plan SRC] [--layer N=SRC ...] [--extent E0,N0,E1,N1] (-o OUT.msh | --in-place)
void RegisterImportSurface(CLI::App& app);
// kavelto-cli export-csv FILE.msh [--summary OUT.csv] [--detail OUT.csv] [--utf8] [--calc]
void RegisterExportCsv(CLI::App& app);
// kavelto-cli dxf FILE.msh --scale 500 [--pattern 0..8] [--classes 0,2] [--areas] -o OUT.dxf
void RegisterDxf(CLI::App& app);
// kavelto-cli tin-volume FILE.msh --ground SRC --plan SRC [--json OUT.json] [--csv CELLS.csv]
void RegisterTinVolume(CLI::App& app);

} // namespace kavelto::cli
