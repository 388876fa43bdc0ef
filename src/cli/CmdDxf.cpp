// kavelto-cli dxf FILE.msh --scale 500 [--pattern 0..8] [--classes 0,2] [--areas] -o OUT.dxf
// One plan of a project as a DXF drawing, the same drawing as the program's DXF export. A plan
// that shows results the file does not hold yet (volumes, blocks, hauls) has them computed
// first, and says so on stderr; the project file itself is left as it is.

#include "cli/Commands.h"

#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/output/DxfWriter.h"
#include "core/output/PlanVector.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace kavelto::cli {

namespace {

struct TDxfOptions {
    std::string File;
    std::string Output;
    std::int32_t Pattern = 0;
    double Scale = 0;
    std::vector<std::int32_t> Classes;
    bool Areas = false;
};

// Brings the project as far as the plan needs: volumes and blocks, the hauls inside blocks
// (and the routes), the least-work plan.
void ComputeWhatThePlanNeeds(TInputData& doc, std::int32_t phase, const std::string& file) {
    if (phase >= 2 && !doc.GetPhase(phase >= 3 ? 3 : 2)) {
        std::cerr << file << ": no volumes stored; computing volumes and blocks first\n";
        doc.Calcrate();
    }
    if (phase >= 4 && !doc.GetPhase(4)) {
        std::cerr << file << ": no hauls stored; computing the hauls inside blocks and the routes first\n";
        if (!doc.CalcCarry())
            throw CLI::RuntimeError(1);
    }
    if (phase >= 6 && !doc.GetPhase(6)) {
        std::cerr << file << ": no haul plan stored; computing the least-work haul plan first\n";
        doc.CalcEfficiency();
    }
}

std::int32_t LengthFlags(const TInputData& doc, const std::vector<std::int32_t>& classes) {
    const std::int32_t count = std::min(doc.LengthGroupCount(), 30);
    if (classes.empty())
        return (std::int32_t(1) << count) - 1;
    std::int32_t flags = 0;
    for (std::int32_t c : classes) {
        if (c < 0 || c >= count)
            throw CLI::ValidationError("--classes", "the project has distance classes 0 to " +
                                                        std::to_string(count - 1) + " only");
        flags |= std::int32_t(1) << c;
    }
    return flags;
}

void ExportDxf(const TDxfOptions& o) {
    TFixedPrompter prompter(TMsgButton::Cancel, std::cerr);
    TNullProgress progress;
    TInputData doc;
    doc.SetPrompter(&prompter);
    doc.SetProgress(&progress);
    doc.FileLoad(o.File);
    const std::int32_t lengthFlg = LengthFlags(doc, o.Classes);
    ComputeWhatThePlanNeeds(doc, kDxfPlanTypes[std::size_t(o.Pattern)].Phase, o.File);

    const TDxfPlanCounts counts = SaveDxfPlan(doc, o.Output, o.Pattern, 1000 / o.Scale, lengthFlg, o.Areas);
    std::cout << o.Output << ": " << kDxfPlanTypes[std::size_t(o.Pattern)].Name << ", 1/" << o.Scale << ", "
              << counts.Layers << " layers, " << counts.Parts << " parts\n";
}

std::string PatternHelp() {
    std::string help = "Plan type (default 0):";
    for (std::size_t i = 0; i < kDxfPlanTypes.size(); ++i)
        help += " " + std::to_string(i) + " " + std::string(kDxfPlanTypes[i].Name) + ",";
    help.pop_back();
    return help;
}

} // namespace

void RegisterDxf(CLI::App& app) {
    auto o = std::make_shared<TDxfOptions>();
    CLI::App* cmd = app.add_subcommand("dxf", "Write one plan of a project as a DXF drawing (release 12)");
    cmd->add_option("file", o->File, "Project file (.msh)")->required();
    cmd->add_option("-o,--output", o->Output, "DXF file to write")->required();
    cmd->add_option("--scale", o->Scale, "Drawing scale 1/SCALE, e.g. 500 for 1:500 (paper in millimetres)")
        ->required()
        ->check(CLI::PositiveNumber);
    cmd->add_option("--pattern", o->Pattern, PatternHelp())->check(CLI::Range(0, kDxfPlanTypeCount - 1));
    cmd->add_option("--classes", o->Classes,
                    "Pattern 8: the distance classes drawn, by number from 0, e.g. 0,2 (default all)")
        ->delimiter(',');
    cmd->add_flag("--areas", o->Areas, "Draw the impassable areas");
    cmd->callback([o] { ExportDxf(*o); });
}

} // namespace kavelto::cli
