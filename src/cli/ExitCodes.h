#pragma once

// How kavelto-cli ends, the same for every command, so that a script can tell
// a finished job from a project that needs the engineer and from a mistyped
// command line:
//
//   0  done: every file the command was asked for is written.
//   1  refused or stopped: the project or an input file was refused (cannot be
//      read, wrong version, no results where results are needed), a file could
//      not be written, or a calculation stopped (unbalanced cut and fill). The
//      reason is on stderr: the program's own Japanese message where it has
//      one, then the tool's hint.
//   2  wrong usage: unknown command or option, a missing or malformed
//      argument, options that do not go together. CLI11's message and a
//      pointer to the help are on stderr; nothing was read or written.
//
// A command signals these by throwing from its callback; RunCommandLine turns
// the exception into the status:
//   - kavelto::EKaveltoError (the core's errors)         -> 1, message printed
//   - kavelto::cli::ERefused (the tool's own refusals)   -> 1, "kavelto-cli CMD: " + message
//   - CLI::ValidationError and every other CLI11 error   -> 2
//   - any other std::exception                           -> 1, "kavelto-cli: " + what()

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace kavelto::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// The command cannot do its work with this project or these files; the text
// (English, one line) tells the engineer what to change. When the core has
// already printed its own message (through the prompter), ERefused carries
// the tool's follow-up line.
class ERefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the command line and runs the chosen command. Without any argument
// the usage with the list of commands goes to stderr (status 2); --help,
// "help" and "help CMD" print to stdout (status 0).
int RunCommandLine(CLI::App& app, int argc, char** argv);

} // namespace kavelto::cli
