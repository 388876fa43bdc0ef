#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "core/common/Error.h"

int main(int argc, char** argv) {
    CLI::App app{"Kavelto batch tool: mesh-method earthwork projects without a window", "kavelto-cli"};
    app.set_version_flag("--version", std::string("kavelto-cli ") + KAVELTO_VERSION);
    app.require_subcommand(0, 1);

    // Subcommands: kavelto::cli::Register*(app) for each of Commands.h.
    kavelto::cli::RegisterInfo(app);
    kavelto::cli::RegisterCalc(app);
    kavelto::cli::RegisterExportCsv(app);
    kavelto::cli::RegisterPlan(app);
    kavelto::cli::RegisterHaul(app);
    kavelto::cli::RegisterImportCsv(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const kavelto::EKaveltoError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << kavelto::UserMessage(e) << '\n'; // Japanese, not the library's text
        return 1;
    }
    return 0;
}
