// kavelto-cli export-csv FILE.msh [--summary OUT.csv] [--detail OUT.csv] [--utf8] [--calc]
// (at least one of the tables):
// writes the volume tables as the result windows export them.

#include "cli/Commands.h"
#include "cli/ExitCodes.h"

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "core/output/CsvExport.h"
#include "core/output/ResultTables.h"

#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

struct TExportCsvOptions {
    std::string File;
    std::string Summary;
    std::string Detail;
    bool Utf8 = false;
    bool Calc = false;
};

} // namespace

void RegisterExportCsv(CLI::App& app) {
    auto options = std::make_shared<TExportCsvOptions>();
    CLI::App* cmd =
        app.add_subcommand("export-csv", "Write the volume summary and the per-mesh volumes as CSV");
    cmd->add_option("file", options->File, "Project file (.msh)")->required()->type_name("FILE.msh");
    // The tables to write: at least one, and the help says so.
    CLI::App* tables = cmd->add_option_group("Tables", "The tables to write");
    tables
        ->add_option("--summary", options->Summary, "Write the volume summary (土量計算集計表) to this file")
        ->type_name("OUT.csv");
    tables
        ->add_option("--detail", options->Detail,
                     "Write the volume of every mesh (土量計算一覧表) to this file")
        ->type_name("OUT.csv");
    tables->require_option(1, 0);
    cmd->add_flag("--utf8", options->Utf8, "UTF-8 with a byte-order mark instead of Shift-JIS (CP932)");
    cmd->add_flag("--calc", options->Calc, "Compute the volumes first instead of using the saved results");
    cmd->callback([options] {
        TInputData doc;
        doc.FileLoad(options->File);
        if (options->Calc)
            doc.Calcrate();
        // Without volumes the tables hold nothing but zeros: almost always a
        // project that was never calculated, which the engineer should hear.
        if (!doc.GetPhase(2))
            throw ERefused("the project has no volume results; calculate it or add --calc");
        const TCsvEncoding encoding = options->Utf8 ? TCsvEncoding::Utf8Bom : TCsvEncoding::Cp932;
        if (!options->Summary.empty())
            WriteCsvFile(options->Summary, SummaryCsvLines(BuildSummaryTable(doc, doc.GetCalcSumVolume())),
                         encoding);
        if (!options->Detail.empty())
            WriteCsvFile(options->Detail, DetailCsvLines(doc), encoding);
    });
}

} // namespace kavelto::cli
