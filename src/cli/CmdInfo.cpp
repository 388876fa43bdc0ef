// kavelto-cli info FILE.msh [--json OUT.json]: what a project holds.

#include "cli/Commands.h"
#include "cli/ProjectJson.h"

#include "core/document/DataUnit.h"

#include <iostream>
#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

struct TInfoOptions {
    std::string File;
    std::string Json;
};

// Returns the name at index value in the list, or "?" for a negative or too-large code. For
// example, RoundType 1 gives 切り捨て, and 3 gives "?".
const char* Choice(std::int32_t value, std::initializer_list<const char*> names) {
    if (value < 0 || std::size_t(value) >= names.size())
        return "?";
    return names.begin()[value];
}

const char* YesNo(bool v) {
    return v ? "yes" : "no";
}

void PrintInfo(const TInputData& doc, std::ostream& out) {
    out << "title: " << doc.Title() << '\n';
    out << "mesh span: " << doc.MeshSpan() << " m\n";
    out << "calc type: " << doc.CalcType() << ' '
        << Choice(doc.CalcType(), {"１点法（点高法）", "４点柱状法", "４点平均標高法"}) << '\n';
    out << "round type: " << doc.RoundType() << ' '
        << Choice(doc.RoundType(), {"四捨五入", "切り捨て", "切り上げ"}) << '\n';
    out << "layer input: " << doc.SolidType() << ' ' << Choice(doc.SolidType(), {"層厚", "標高"}) << '\n';
    out << "rate type: " << doc.RateType() << ' ' << Choice(doc.RateType(), {"切土補正", "盛土補正"}) << '\n';
    out << "layers: " << doc.Layer() << '\n';
    out << "soils:";
    // Prints six soils, indices 0 to 5. Each shows its name and GetLayerRate with second argument
    // 0.
    for (int i = 0; i <= 5; ++i)
        out << ' ' << doc.GetLayerName(i) << '=' << doc.GetLayerRate(i, 0);
    out << '\n';
    out << "topsoil: " << YesNo(doc.Hyoudo()) << ", trampling settlement: " << YesNo(doc.Fumikomi())
        << ", consolidation settlement: " << YesNo(doc.Atumitu()) << '\n';
    out << "block size: " << doc.BlockXSize() << " x " << doc.BlockYSize()
        << ", block origin: " << doc.BlockXPoint() << ", " << doc.BlockYPoint() << '\n';
    out << "adjustment point: ";
    // A coordinate at or above 1e90 on either axis is printed as "not set" instead of as a
    // position.
    if (doc.BlockControlPosX() >= 1e90 || doc.BlockControlPosY() >= 1e90)
        out << "not set\n";
    else
        out << doc.BlockControlPosX() << ", " << doc.BlockControlPosY() << '\n';

    out << "mesh points: " << doc.GetInputMeshCount() << '\n';
    out << "meshes with volumes: " << doc.CalcMeshCount() << '\n';
    out << "blocks: " << doc.CalcBlocCount() << '\n';
    out << "impassable areas: " << doc.NotPassageAreaCount() << '\n';
    out << "block corrections: " << doc.BlockEditDataCount() << '\n';
    out << "fill blocks / cut blocks of the haul calculation: " << doc.BankBlockCount() << " / "
        << doc.CutBlockCount() << '\n';
    out << "hauls: " << doc.CarryCount() << '\n';
    out << "distance classes: " << doc.LengthGroupCount() << '\n';
    out << "background image: ";
    // An image is sized only when it is readable; otherwise "none" is printed.
    if (doc.Raster().IsReadable())
        out << doc.Raster().Width() << " x " << doc.Raster().Height() << '\n';
    else
        out << "none\n";
    out << "phases set:";
    // Lists the indices 0 to 9 of the phases that GetPhase reports as set.
    for (int i = 0; i < 10; ++i)
        if (doc.GetPhase(i))
            out << ' ' << i;
    out << '\n';
}

} // namespace

void RegisterInfo(CLI::App& app) {
    auto options = std::make_shared<TInfoOptions>();
    CLI::App* cmd = app.add_subcommand("info", "Show the title, settings, counts and phases of a project");
    cmd->add_option("file", options->File, "Project file (.msh)")->required()->type_name("FILE.msh");
    cmd->add_option("--json", options->Json, "Also write the whole project as JSON to this file")
        ->type_name("OUT.json");
    // Loads the project, prints the summary to stdout, and writes the JSON only when --json names
    // a file.
    cmd->callback([options] {
        TInputData doc;
        doc.FileLoad(options->File);
        PrintInfo(doc, std::cout);
        if (!options->Json.empty())
            WriteJsonFile(options->Json, [&](TJsonWriter& w) { WriteDocumentJson(w, doc); });
    });
}

} // namespace kavelto::cli
