#include "cli/ExitCodes.h"

#include "core/common/Error.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

// The command being parsed when the error came, if any: its help is the one to read.
const CLI::App* ParsedCommand(const CLI::App& app) {
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    return parsed.empty() ? nullptr : parsed.front();
}

std::string UsageHint(const CLI::App& app) {
    const CLI::App* cmd = ParsedCommand(app);
    if (cmd != nullptr && cmd->get_name() != "help")
        return "Run '" + app.get_name() + " " + cmd->get_name() + " --help' for its options.\n";
    return "Run '" + app.get_name() + " --help' for the list of commands.\n";
}

// "help" and "help CMD": the same texts as --help and CMD --help.
void AddHelpCommand(CLI::App& app) {
    auto name = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("help", "Show the usage of kavelto-cli, or of one command");
    cmd->add_option("command", *name, "Command whose options to show");
    cmd->callback([&app, name] {
        if (name->empty()) {
            // app.help() would show the help of the command being run: this one.
            std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
            return;
        }
        const CLI::App* target = nullptr;
        for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            if (sub->get_name() == *name)
                target = sub;
        if (target == nullptr)
            throw CLI::ValidationError("help", "there is no command '" + *name + "'");
        std::cout << target->help(app.get_name());
    });
}

} // namespace

int RunCommandLine(CLI::App& app, int argc, char** argv) {
    AddHelpCommand(app);
    app.footer("Run '" + app.get_name() +
               " help COMMAND' (or COMMAND --help) for the options of a command.\n"
               "Exit status: 0 done; 1 the project or a file was refused, or a calculation stopped (the "
               "reason is on stderr); 2 wrong usage.");
    app.failure_message(
        [](const CLI::App* a, const CLI::Error& e) { return std::string(e.what()) + "\n" + UsageHint(*a); });
    if (argc <= 1) {
        // Nothing asked: show what can be asked, as a usage error so that a script notices.
        std::cerr << app.help();
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        // A command that stopped after showing its own message.
        return e.get_exit_code() == 0 ? kExitDone : kExitRefused;
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with CLI11's status 0.
        return app.exit(e) == 0 ? kExitDone : kExitUsage;
    } catch (const EKaveltoError& e) {
        std::cerr << e.what() << '\n';
        return kExitRefused;
    } catch (const ERefused& e) {
        const CLI::App* cmd = ParsedCommand(app);
        std::cerr << app.get_name() << (cmd ? " " + cmd->get_name() : std::string()) << ": " << e.what()
                  << '\n';
        return kExitRefused;
    } catch (const std::exception& e) {
        // Japanese, as the program says it, not the library's text.
        std::cerr << app.get_name() << ": " << UserMessage(e) << '\n';
        return kExitRefused;
    }
    return kExitDone;
}

} // namespace kavelto::cli
