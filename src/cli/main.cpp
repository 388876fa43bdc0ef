/*
 * Builds the command-line application, registers each subcommand on it, then leaves parsing,
 * dispatch and the exit code to RunCommandLine.
 */
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"

int main(int argc, char** argv) {
    CLI::App app{"Kavelto batch tool: mesh-method earthwork projects without a window", "kavelto-cli"};
    app.set_version_flag("--version", std::string("kavelto-cli ") + KAVELTO_VERSION);
    // Zero or one subcommand: a run with none is accepted, and a second subcommand on the same
    // line is rejected by CLI11.
    app.require_subcommand(0, 1);

    // Subcommands: kavelto::cli::Register*(app) for each of Commands.h.
    kavelto::cli::RegisterInfo(app);
    kavelto::cli::RegisterCalc(app);
    kavelto::cli::RegisterExportCsv(app);
    kavelto::cli::RegisterPlan(app);
    kavelto::cli::RegisterHaul(app);
    kavelto::cli::RegisterImportCsv(app);
    kavelto::cli::RegisterImportSurface(app);
    kavelto::cli::RegisterDxf(app);
    kavelto::cli::RegisterTinVolume(app);

    // Exit codes and the help command: ExitCodes.h.
    return kavelto::cli::RunCommandLine(app, argc, argv);
}
