#pragma once

// The base settings of a new project as command-line options: what the
// engineer would choose in the program's 基本データ入力 before the first CSV
// import. Options left out keep the program's new-project values, and the
// values go into the project the way the dialog's OK puts them there, so a
// project made by `import-csv --new` equals one made in the program.

#include "core/entry/BaseInput.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kavelto::cli {

class TBaseSettingsOptions {
public:
    // Adds the options to the command, in a group of their own.
    void Register(CLI::App& cmd);

    // The name of the first option given, empty when none was.
    std::string FirstGiven() const;

    // The dialog's values of a new project with the given options put over them.
    void ApplyTo(TBaseInputValues& values) const;

    // Makes doc the program's new project with the base settings confirmed, as 基本データ入力
    // does on OK. `defaults` changes the new project's values before the options go over
    // them (a command that needs layer elevations asks for them unless an option says
    // otherwise).
    void MakeNewProject(TInputData& doc, const std::function<void(TBaseInputValues&)>& defaults = {}) const;

private:
    // Every option with what it sets in the dialog's values when it was given.
    std::vector<std::pair<CLI::Option*, std::function<void(TBaseInputValues&)>>> FOptions;
    std::string FTitle;
    std::string FMeshSpan;
    std::string FLayers;
    std::int32_t FLayerInput = 0;
    bool FTopsoil = false;
    bool FTrampling = false;
    bool FConsolidation = false;
    std::int32_t FCalcMethod = 0;
    std::int32_t FRateType = 0;
    std::int32_t FRounding = 0;
    std::int32_t FOrientation = 0;
    std::int32_t FAxes = 0;
    std::string FBlockSize;
    std::string FBlockOrigin;
    std::vector<std::string> FSoilNames; // "N=NAME"
    std::vector<std::string> FSoilRates; // "N=RATE"
};

} // namespace kavelto::cli
