/*
 * Builds CLI11 validators that check an option's text, returning an empty string to accept it and
 * a message naming the allowed values to refuse it; each gets an empty description so that nothing
 * of it shows in the help.
 */
#include "cli/OptionHelp.h"

#include "core/common/Parse.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kavelto::cli {

namespace {

std::string Lower(std::string text) {
    // Characters go to tolower as unsigned char, since a negative char value is outside its
    // domain.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

CLI::Validator InRange(std::int32_t lo, std::int32_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) {
            const auto v = ParseIntTrimmed(text);
            if (v && *v >= lo && *v <= hi)
                return std::string();
            return "Value " + text + " not in range " + std::to_string(lo) + " to " + std::to_string(hi);
        },
        "");
}

CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& text) {
            const auto v = ParseRealTrimmed(text);
            if (v && std::isfinite(*v) && *v > 0)
                return std::string();
            return "Value " + text + " is not a number greater than 0";
        },
        "");
}

CLI::Validator Choice(const std::map<std::string, std::int32_t>& words) {
    // The allowed list follows the map's key order, so {"fill":0,"cut":1} reads "cut (1), fill
    // (0)" in the error message.
    std::string allowed;
    for (const auto& [word, value] : words)
        allowed += (allowed.empty() ? "" : ", ") + word + " (" + std::to_string(value) + ")";
    return CLI::Validator(
        [words, allowed](std::string& text) {
            // A word matches regardless of case and is replaced by its number, so "FILL" becomes
            // "0"; a number equal to one of the values is accepted and left as typed.
            const auto it = words.find(Lower(text));
            if (it != words.end()) {
                text = std::to_string(it->second);
                return std::string();
            }
            const auto number = ParseIntTrimmed(text);
            for (const auto& entry : words)
                if (number && *number == entry.second)
                    return std::string();
            return "Value " + text + " is none of " + allowed;
        },
        "");
}

} // namespace kavelto::cli
