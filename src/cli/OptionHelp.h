#pragma once

// Checks for option values whose help says what the value means instead of
// CLI11's "INT:INT in [0 - 4]". The conventions of every command's help:
//   - a value is named by what it is (type_name "FILE.msh", "OUT.csv", "N", "X,Y", "M");
//   - its description tells the meaning of each choice and the default ("(default 2)");
//   - required positionals and options are marked ->required() (CLI11 prints REQUIRED);
//   - a choice among options ("one of", "at least one of") is an option group with
//     require_option(), which CLI11 prints above the group's options;
//   - a check's own text stays out of the help (these validators have none) but its error
//     message names the allowed values.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace kavelto::cli {

// An integer from lo to hi.
CLI::Validator InRange(std::int32_t lo, std::int32_t hi);

// A number as the program reads it from a field (plain decimal, blanks around allowed),
// greater than 0.
CLI::Validator PositiveNumber();

// A word of the table or the number it stands for; the value becomes the number.
CLI::Validator Choice(const std::map<std::string, std::int32_t>& words);

} // namespace kavelto::cli
