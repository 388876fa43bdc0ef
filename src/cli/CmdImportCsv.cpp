// kavelto-cli import-csv FILE.msh POINTS.csv [-o OUT.msh]: reads mesh points
// from a survey CSV file into a project, with the columns its settings ask
// for, and saves it (over FILE.msh unless -o names another file).

#include "cli/Commands.h"

#include "core/document/DataUnit.h"
#include "core/entry/CsvImport.h"

#include <iostream>
#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

struct TImportCsvOptions {
    std::string File;
    std::string Csv;
    std::string Output;
};

} // namespace

void RegisterImportCsv(CLI::App& app) {
    auto options = std::make_shared<TImportCsvOptions>();
    CLI::App* cmd =
        app.add_subcommand("import-csv", "Read mesh points from a CSV file into a project and save it");
    cmd->add_option("file", options->File, "Project file (.msh)")->required();
    cmd->add_option("csv", options->Csv, "CSV file of mesh points")->required();
    cmd->add_option("-o,--output", options->Output, "Save the project to this file instead of FILE.msh");
    cmd->callback([options] {
        TInputData doc;
        doc.FileLoad(options->File);
        const TCsvLayout layout = MakeCsvLayout(doc);
        const std::vector<TCsvFields> rows = LoadCsvFile(options->Csv, layout);
        const TCsvImportResult result = ImportGridData(doc, layout, rows);
        std::cout << "columns";
        for (int k = 0; k < layout.ColCount; ++k)
            std::cout << (k == 0 ? '\t' : ',') << layout.ColumnTitle(k);
        std::cout << '\n'
                  << "rows imported\t" << result.Imported << '\n'
                  << "rows without data\t" << result.Skipped << '\n'
                  << "mesh points\t" << doc.GetInputMeshCount() << '\n';
        doc.FileSave(options->Output.empty() ? options->File : options->Output);
    });
}

} // namespace kavelto::cli
