// kavelto-cli calc FILE.msh [-o OUT.msh] [--json OUT.json]: computes the
// volumes of a project and prints the totals as the summary table shows them.

#include "cli/Commands.h"
#include "cli/ProjectJson.h"

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

struct TCalcOptions {
    std::string File;
    std::string Output;
    std::string Json;
};

std::string Volume(std::int64_t v) {
    return FormatNumber("%.0n", v);
}

// Label, volume and converted volume, tab-separated for scripts and eyes.
void Row(std::ostream& out, const std::string& label, const std::string& volume,
         const std::string& converted) {
    out << label << '\t' << volume << '\t' << converted << '\n';
}

void PrintTotals(const TInputData& doc, std::ostream& out) {
    const TGridCalcData v = doc.GetCalcSumVolume();
    Row(out, "", "土　　量", "補正土量");
    Row(out, "盛　土　量", Volume(v.BV[0]), Volume(v.BV[1]));
    Row(out, "切　土　量", Volume(v.CV[0][0]), Volume(v.CV[1][0]));
    for (int k = 1; k <= doc.Layer() && k <= 5; ++k)
        Row(out, "\u3000" + doc.GetLayerName(k), Volume(v.CV[0][std::size_t(k)]),
            Volume(v.CV[1][std::size_t(k)]));
    // In 64 bits: the difference of two 32-bit totals may not fit in one.
    const std::int64_t balance = std::int64_t(v.CV[1][0]) - std::int64_t(v.BV[1]);
    Row(out, v.BV[1] < v.CV[1][0] ? "残土量" : "不足土量", "", Volume(std::llabs(balance)));
    if (doc.Hyoudo())
        Row(out, "表　土　量", "", Volume(v.HV));
}

} // namespace

void RegisterCalc(CLI::App& app) {
    auto options = std::make_shared<TCalcOptions>();
    CLI::App* cmd =
        app.add_subcommand("calc", "Compute the volumes and blocks of a project and print the totals");
    cmd->add_option("file", options->File, "Project file (.msh)")->required()->type_name("FILE.msh");
    cmd->add_option("-o,--output", options->Output, "Save the computed project to this file")
        ->type_name("OUT.msh");
    cmd->add_option("--json", options->Json, "Write every result as JSON to this file")
        ->type_name("OUT.json");
    cmd->callback([options] {
        TInputData doc;
        doc.FileLoad(options->File);
        doc.Calcrate();
        PrintTotals(doc, std::cout);
        if (!options->Output.empty())
            doc.FileSave(options->Output);
        if (!options->Json.empty())
            WriteJsonFile(options->Json, [&](TJsonWriter& w) { WriteResultsJson(w, doc); });
    });
}

} // namespace kavelto::cli
