// kavelto-cli tin-volume FILE.msh --ground SRC --plan SRC [--json OUT.json] [--csv CELLS.csv]:
// the TIN method's cut and fill between two survey surfaces over the mesh cells, beside the
// mesh method's totals and the difference in per cent.

#include <cstdint>
#include <iostream>
#include <memory>
#include <span>
#include <string>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/JsonWriter.h"
#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/document/ReplaceFile.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/TinVolume.h"
#include "core/survey/TinVolumeSite.h"

namespace kavelto::cli {

namespace {

struct TTinVolumeOptions {
    std::string File;
    std::string Ground;
    std::string Plan;
    std::string Json;
    std::string Csv;
};

// Each row shows the TIN volume, the mesh volume over the same cells, their difference (TIN minus
// mesh), that difference in per cent, and the summary table's total. The per cent comes from
// DifferencePercent with the same-cell mesh value.
void PrintResult(const survey::TTinVolumeResult& r, std::ostream& out) {
    // The difference is taken over the same cells; the summary table's totals also hold the
    // partial cells at the edge of the mesh that the four-point methods count.
    out << "\tTIN法\tメッシュ法(同じセル)\t差\t差率\tメッシュ法(集計表)\n";
    auto row = [&](const char* label, double tin, double mesh, std::int64_t total) {
        out << label << '\t' << FormatNumber("%.3n", tin) << '\t' << FormatNumber("%.3n", mesh) << '\t'
            << FormatNumber("%.3n", tin - mesh) << '\t'
            << FormatNumber("%.2f", survey::DifferencePercent(tin, mesh)) << "%\t"
            << FormatNumber("%.0n", total) << '\n';
    };
    row("切土量", r.Cut, r.MeshCellCut, r.MeshCut);
    row("盛土量", r.Fill, r.MeshCellFill, r.MeshFill);
    out << "セル数\t" << FormatNumber("%.0n", std::int64_t(r.Cells.size())) << '\n';
    // The uncovered cell count is printed only when it is above zero.
    if (r.UncoveredCells > 0)
        out << "面が覆わないセル\t" << FormatNumber("%.0n", r.UncoveredCells) << '\n';
}

} // namespace

void RegisterTinVolume(CLI::App& app) {
    auto options = std::make_shared<TTinVolumeOptions>();
    CLI::App* cmd = app.add_subcommand(
        "tin-volume",
        "Cut and fill between a ground and a plan surface (TIN method) over the mesh cells, beside "
        "the mesh method's totals");
    cmd->add_option("file", options->File, "Project file (.msh)")->required()->type_name("FILE.msh");
    cmd->add_option("--ground", options->Ground,
                    "Ground surface: a LandXML, point (CSV/TXT/LAS) or raster file; PATH#NAME "
                    "picks a surface of a LandXML file")
        ->required()
        ->type_name("SRC");
    cmd->add_option("--plan", options->Plan, "Plan (formation) surface, as --ground")
        ->required()
        ->type_name("SRC");
    cmd->add_option("--json", options->Json,
                    "Write the totals (cut, fill, cells, mesh_cut, mesh_fill, ...) as JSON")
        ->type_name("OUT.json");
    cmd->add_option("--csv", options->Csv, "Write the volumes of every cell as CSV")->type_name("CELLS.csv");
    cmd->callback([options] {
        TInputData doc;
        doc.FileLoad(options->File);
        // Progress goes to stderr, so stdout carries only the result table.
        TConsoleProgress progress(std::cerr);
        // The mesh's site extent is passed to both surface loads.
        const survey::TSiteExtent extent = survey::MeshSiteExtent(doc);
        const survey::TTinSurface ground =
            survey::LoadTinSurface(survey::ParseSurfaceSource(options->Ground), &progress, &extent);
        const survey::TTinSurface plan =
            survey::LoadTinSurface(survey::ParseSurfaceSource(options->Plan), &progress, &extent);
        // The warning applies when phase 2 is not set. The command never saves the project, so the
        // file stays as it was.
        if (!doc.GetPhase(2))
            std::cerr << options->File
                      << ": no volumes stored; the mesh method is computed for "
                         "the comparison (the file is left as it is)\n";
        // The volume calculation runs without progress output.
        TNullProgress quiet;
        const survey::TTinVolumeResult r =
            survey::CalcTinVolume(doc, ground, plan, survey::MeshToSiteOf(doc), &quiet);
        // An empty cell list stops the command. The message depends on the cause: some cells the
        // surfaces did not fully cover, or no usable cell at all.
        if (r.Cells.empty())
            throw ERefused(r.UncoveredCells > 0
                               ? "the surfaces do not cover any mesh cell completely; check the "
                                 "georeference and the surfaces' extent"
                               : "the project has no mesh cell with four live corners");
        PrintResult(r, std::cout);
        if (!options->Json.empty())
            WriteJsonFile(options->Json, [&](TJsonWriter& w) {
                w.Object([&] {
                    w.Member("cut", r.Cut);
                    w.Member("fill", r.Fill);
                    w.Member("cells", std::int64_t(r.Cells.size()));
                    w.Member("uncovered_cells", r.UncoveredCells);
                    w.Member("mesh_cut", r.MeshCut);
                    w.Member("mesh_fill", r.MeshFill);
                    w.Member("mesh_cell_cut", r.MeshCellCut);
                    w.Member("mesh_cell_fill", r.MeshCellFill);
                    // Both per cent values compare against the mesh volumes over the same cells,
                    // not against the summary table's totals.
                    w.Member("cut_difference_percent", survey::DifferencePercent(r.Cut, r.MeshCellCut));
                    w.Member("fill_difference_percent", survey::DifferencePercent(r.Fill, r.MeshCellFill));
                    w.Member("calc_type", r.CalcType);
                });
            });
        if (!options->Csv.empty()) {
            // The CSV text is built whole and handed to ReplaceFile as one byte span in a single
            // flush.
            const std::string text = survey::TinVolumeCsv(r);
            ReplaceFile(options->Csv, [&](const TByteWriter::TFlush& sink) {
                sink(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
            });
        }
    });
}

} // namespace kavelto::cli
