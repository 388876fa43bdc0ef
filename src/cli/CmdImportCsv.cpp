// kavelto-cli import-csv FILE.msh POINTS.csv (-o OUT.msh | --in-place)
// kavelto-cli import-csv --new POINTS.csv -o OUT.msh [base settings]
// Reads mesh points from a survey CSV file into a project, with the columns its settings ask
// for, and saves it. With --new the project starts as the program's new project with the base
// settings given, as if they had been confirmed in 基本データ入力.

#include "cli/BaseSettingsOptions.h"
#include "cli/Commands.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/entry/BaseInput.h"
#include "core/entry/CsvImport.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace kavelto::cli {

namespace {

struct TImportCsvOptions {
    std::string File;
    std::string Csv;
    std::string Output;
    bool InPlace = false;
    bool New = false;
    TBaseSettingsOptions Base;
};

// The command line as the import needs it, or the usage error that explains what is missing.
void CheckUsage(TImportCsvOptions& o) {
    if (o.New) {
        // Only the CSV is named; CLI11 gave it to the first positional.
        if (!o.Csv.empty())
            throw CLI::ValidationError("--new", "a new project reads no project file; give only POINTS.csv");
        o.Csv = std::exchange(o.File, std::string());
        if (o.Csv.empty())
            throw CLI::ValidationError("--new", "give the CSV file of mesh points");
        if (o.InPlace)
            throw CLI::ValidationError("--in-place",
                                       "a new project has no file to write over; give -o OUT.msh");
        if (o.Output.empty())
            throw CLI::ValidationError("--new", "give -o OUT.msh, the file of the new project");
        return;
    }
    if (o.Csv.empty())
        throw CLI::ValidationError("import-csv", "give FILE.msh and POINTS.csv, or --new POINTS.csv");
    if (const std::string option = o.Base.FirstGiven(); !option.empty())
        throw CLI::ValidationError(option, "base settings go with --new; an existing project keeps its own");
    if (o.InPlace == !o.Output.empty())
        throw CLI::ValidationError("import-csv",
                                   o.InPlace ? "give -o OUT.msh or --in-place, not both"
                                             : "give -o OUT.msh, or --in-place to write over " + o.File);
}

} // namespace

void RegisterImportCsv(CLI::App& app) {
    auto o = std::make_shared<TImportCsvOptions>();
    CLI::App* cmd = app.add_subcommand(
        "import-csv", "Read mesh points from a CSV file into a project, or into a new project, and save it");
    cmd->add_option("FILE.msh", o->File, "Project to read the points into (left out with --new)")
        ->type_name("");
    cmd->add_option("POINTS.csv", o->Csv,
                    "CSV file of mesh points, required: X, Y, 計画高, 地盤高, then the layer, topsoil and "
                    "settlement columns the project's settings ask for (the command prints them)")
        ->type_name("");
    CLI::App* output = cmd->add_option_group("Output", "Where the project goes");
    output->add_option("-o,--output", o->Output, "Save the project to this file")->type_name("OUT.msh");
    output->add_flag("--in-place", o->InPlace, "Write over FILE.msh");
    output->require_option(1);
    cmd->add_flag("--new", o->New,
                  "Start from a new project with the base settings below instead of FILE.msh");
    o->Base.Register(*cmd);
    cmd->footer("Examples:\n"
                "  kavelto-cli import-csv site.msh points.csv -o site-surveyed.msh\n"
                "  kavelto-cli import-csv site.msh points.csv --in-place\n"
                "  kavelto-cli import-csv --new points.csv -o site.msh --mesh-span 10 --layers 2 --topsoil");
    cmd->callback([o] {
        CheckUsage(*o);
        TInputData doc;
        if (o->New)
            o->Base.MakeNewProject(doc);
        else
            doc.FileLoad(o->File);
        const TCsvLayout layout = MakeCsvLayout(doc);
        const std::vector<TCsvFields> rows = LoadCsvFile(o->Csv, layout);
        const TCsvImportResult result = ImportGridData(doc, layout, rows);
        std::cout << "columns";
        for (int k = 0; k < layout.ColCount; ++k)
            std::cout << (k == 0 ? '\t' : ',') << layout.ColumnTitle(k);
        std::cout << '\n'
                  << "rows imported\t" << result.Imported << '\n'
                  << "rows without data\t" << result.Skipped << '\n'
                  << "mesh points\t" << doc.GetInputMeshCount() << '\n';
        doc.FileSave(o->InPlace ? o->File : o->Output);
    });
}

} // namespace kavelto::cli
