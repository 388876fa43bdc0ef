// kavelto-cli import-surface [FILE.msh] [--new [base settings]] --origin E,N [--angle DEG]
//     [--ground SRC] [--plan SRC] [--layer N=SRC ...] [--extent E0,N0,E1,N1] (-o OUT.msh | --in-place)
// Takes 地盤高, 計画高 and layer elevations from survey files (LandXML TINs, DEM rasters, point
// text, LAS) at the mesh points and saves the project. A project without mesh points (and
// every --new project) gets a point at each mesh intersection all surfaces cover.

#include "cli/BaseSettingsOptions.h"
#include "cli/Commands.h"

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/entry/BaseInput.h"
#include "core/survey/SurfaceImport.h"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kavelto::cli {

namespace {

// Holds the options CLI11 fills from the command line; the callback reads them after parsing.
// Origin and Extent stay text here: the Reals check validates them at parse time, and the callback
// parses them again. Each entry of Layers is one repeated --layer value, "N=SRC". Angle's default
// of 0 is used only when --angle was given.
struct TImportSurfaceOptions {
    std::string File;
    std::string Output;
    bool InPlace = false;
    bool New = false;
    std::string Origin;
    double Angle = 0;
    std::string Ground;
    std::string Plan;
    std::vector<std::string> Layers; // "N=SRC"
    std::string Extent;
    TBaseSettingsOptions Base;
};

// n comma-separated reals, or nothing.
std::optional<std::vector<double>> ParseReals(const std::string& text, std::size_t n) {
    // Splits the text at each comma and parses every piece with ParseRealTrimmed. One piece that
    // does not parse rejects the whole text, and so does a count other than n. For example, "1000,
    // 2000" with n = 2 gives {1000, 2000}, while "1,2,3" with n = 2 gives nothing.
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        // With no further comma, npos makes the piece run to the end of the text, and the loop
        // stops after parsing it.
        const std::size_t comma = text.find(',', start);
        const std::optional<double> v = ParseRealTrimmed(std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!v)
            return std::nullopt;
        out.push_back(*v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The count is checked only after every piece is read, so a surplus value rejects the text
    // just as a missing one does.
    if (out.size() != n)
        return std::nullopt;
    return out;
}

// Wraps ParseReals as a CLI11 validator. An empty string accepts the value; otherwise "expected "
// plus the example becomes the error. The empty description keeps the help text free of any
// validator label.
CLI::Validator Reals(std::size_t n, const std::string& example) {
    return CLI::Validator(
        [n, example](std::string& text) {
            return ParseReals(text, n) ? std::string() : "expected " + example;
        },
        "");
}

// Runs first in the callback. It rejects the combinations that parsing lets through: --new with
// FILE.msh or with --in-place, no FILE.msh without --new, base settings for an existing project,
// and a run with no surface at all.
void CheckUsage(TImportSurfaceOptions& o) {
    if (o.New) {
        if (!o.File.empty())
            throw CLI::ValidationError("--new", "a new project reads no project file; leave FILE.msh out");
        if (o.InPlace)
            throw CLI::ValidationError("--in-place",
                                       "a new project has no file to write over; give -o OUT.msh");
    } else {
        if (o.File.empty())
            throw CLI::ValidationError("import-surface", "give FILE.msh, or --new for a new project");
        if (const std::string option = o.Base.FirstGiven(); !option.empty())
            throw CLI::ValidationError(option,
                                       "base settings go with --new; an existing project keeps its own");
    }
    // This is true both when --in-place and -o are given together and when neither is given.
    if (o.InPlace == !o.Output.empty())
        throw CLI::ValidationError("import-surface",
                                   o.InPlace ? "give -o OUT.msh or --in-place, not both"
                                             : "give -o OUT.msh, or --in-place to write over FILE.msh");
    if (o.Ground.empty() && o.Plan.empty() && o.Layers.empty())
        throw CLI::ValidationError("import-surface", "give at least one of --ground, --plan, --layer N=SRC");
}

// Builds one request per surface, in this order: ground, plan, then the --layer values in the
// order given. Each source text goes through ParseSurfaceSource.
std::vector<survey::TSurfaceRequest> Surfaces(const TImportSurfaceOptions& o) {
    using survey::TSurfaceTarget;
    std::vector<survey::TSurfaceRequest> out;
    if (!o.Ground.empty())
        out.push_back({TSurfaceTarget::Ground, survey::ParseSurfaceSource(o.Ground)});
    if (!o.Plan.empty())
        out.push_back({TSurfaceTarget::Plan, survey::ParseSurfaceSource(o.Plan)});
    for (const std::string& l : o.Layers) {
        const std::size_t eq = l.find('=');
        // N is the text before the first '='. A value with no '=' has no N and is rejected below.
        const std::optional<std::int32_t> n =
            eq == std::string::npos ? std::nullopt : ParseInt(l.substr(0, eq));
        // For example, "2=rock.xml" gives eq = 1, N = 2 and source "rock.xml". "6=x" is rejected
        // because N is out of range, and "2=" is rejected because nothing follows the '='.
        if (!n || *n < 2 || *n > 5 || eq + 1 == l.size())
            throw CLI::ValidationError("--layer",
                                       "expected N=SRC with N the layer 2..5 whose top the surface is");
        // The layer number is cast straight to TSurfaceTarget, so N becomes the enum value with
        // that number.
        out.push_back({TSurfaceTarget(*n), survey::ParseSurfaceSource(l.substr(eq + 1))});
    }
    return out;
}

// Elevations are printed with three decimals.
std::string Metres(double v) {
    return FormatNumber("%.3f", v);
}

} // namespace

void RegisterImportSurface(CLI::App& app) {
    // Shared so that the callback keeps the options alive after registration returns.
    auto o = std::make_shared<TImportSurfaceOptions>();
    CLI::App* cmd = app.add_subcommand(
        "import-surface",
        "Take 地盤高, 計画高 and layer elevations from survey files (LandXML, GeoTIFF/ASCII grid, XYZ text, "
        "LAS) at the mesh points and save the project");
    cmd->add_option("FILE.msh", o->File, "Project to fill (left out with --new)")->type_name("");
    CLI::App* output = cmd->add_option_group("Output", "Where the project goes");
    output->add_option("-o,--output", o->Output, "Save the project to this file")->type_name("OUT.msh");
    output->add_flag("--in-place", o->InPlace, "Write over FILE.msh");
    // CLI11 requires exactly one option of this group, either -o or --in-place.
    output->require_option(1);
    cmd->add_flag("--new", o->New,
                  "Start from a new project with the base settings below; mesh points are made at every "
                  "intersection all surfaces cover");
    cmd->add_option("--origin", o->Origin,
                    "Easting,northing of mesh point (0,0) on the site, metres (default: the project's, kept "
                    "by its last import)")
        ->type_name("E,N")
        ->check(Reals(2, "E,N in metres, e.g. -12000.5,35000"));
    // The Option pointer is kept so that the callback can ask whether --angle was given. Its
    // default of 0 is also a valid angle, so the value alone cannot tell.
    CLI::Option* angle = cmd->add_option("--angle", o->Angle,
                                         "Rotation of the mesh's axes on the site, counter-clockwise, "
                                         "degrees (default: the project's, or 0)")
                             ->type_name("DEG");
    cmd->add_option("--ground", o->Ground,
                    "Surface for 地盤高: a file, with #NAME after a LandXML file to choose its surface")
        ->type_name("SRC");
    cmd->add_option("--plan", o->Plan, "Surface for 計画高")->type_name("SRC");
    cmd->add_option("--layer", o->Layers,
                    "Surface for the top of soil layer N (2..5), e.g. 2=rock.xml; the project must enter "
                    "layers as elevations (a --new project does)")
        ->type_name("N=SRC");
    cmd->add_option("--extent", o->Extent, "Make points only within this site rectangle (with a new project)")
        ->type_name("E0,N0,E1,N1")
        ->check(Reals(4, "E0,N0,E1,N1 in metres"));
    o->Base.Register(*cmd);
    cmd->footer(
        "The mesh lies on the site as the plan shows it with north up: the project's orientation "
        "(--orientation, --axes) gives the directions of +X and +Y, --angle turns both.\n"
        "Examples:\n"
        "  kavelto-cli import-surface --new --mesh-span 10 --origin 1000,2000 --ground survey.xml#現況 "
        "--plan design.tif -o site.msh\n"
        "  kavelto-cli import-surface site.msh --origin 1000,2000 --ground drone.las --in-place");
    // The surfaces are parsed before the project is loaded, so a malformed --layer fails before
    // any file is read.
    cmd->callback([o, angle] {
        CheckUsage(*o);
        const std::vector<survey::TSurfaceRequest> surfaces = Surfaces(*o);
        TInputData doc;
        if (o->New)
            // Layer targets need the layers entered as elevations, unless --layer-input says
            // otherwise (and the import then refuses them).
            o->Base.MakeNewProject(doc, [&](TBaseInputValues& v) {
                if (!o->Layers.empty())
                    v.SolidType = 1;
            });
        else
            doc.FileLoad(o->File);
        survey::TSurveyImportRequest request;
        request.Surfaces = surfaces;
        const std::optional<survey::TSurveySettings> stored = survey::LoadSurveySettings(doc);
        // With no stored survey settings, --origin is the only source of a georeference, so it is
        // required.
        if (o->Origin.empty() && !stored)
            throw CLI::ValidationError("--origin", "the project has no georeference yet: give --origin E,N");
        // Stored values are defaults that the options below override one by one. For example,
        // stored origin 1000,2000 and angle 15, run with only --origin 0,0, gives origin 0,0 and
        // angle 15.
        if (stored) {
            request.Geo.OriginE = stored->OriginE;
            request.Geo.OriginN = stored->OriginN;
            request.Geo.AngleDeg = stored->AngleDeg;
        }
        if (!o->Origin.empty()) {
            // The text has already passed Reals(2, ...) at parse time, so this parses to two
            // values.
            const std::vector<double> origin = *ParseReals(o->Origin, 2);
            request.Geo.OriginE = origin[0];
            request.Geo.OriginN = origin[1];
        }
        if (angle->count() > 0)
            request.Geo.AngleDeg = o->Angle;
        // Mesh span and orientation always come from the project itself, never from the stored
        // survey settings.
        request.Geo.MeshSpan = doc.MeshSpan();
        request.Geo.Orientation = doc.OrientationCode();
        if (!o->Extent.empty()) {
            const std::vector<double> e = *ParseReals(o->Extent, 4);
            // The corners may be given in either order. For example, 10,50,0,20 becomes min 0,20
            // and max 10,50.
            request.Extent = survey::TSiteExtent{std::min(e[0], e[2]), std::min(e[1], e[3]),
                                                 std::max(e[0], e[2]), std::max(e[1], e[3])};
        }
        TConsoleProgress progress;
        // The whole import is planned first and only then applied to the document. The summary
        // printed below comes from the plan.
        const survey::TSurveyImportPlan plan = survey::PlanSurveyImport(doc, request, &progress);
        survey::ApplySurveyImport(doc, plan);
        for (const survey::TTargetSummary& s : plan.Summary) {
            std::cout << survey::TargetName(s.Target) << '\t' << s.Source << '\n'
                      << "  filled\t" << s.Filled << '\n'
                      << "  not covered\t" << s.NotCovered << '\n';
            // The height range is printed only when at least one point was filled.
            if (s.Filled > 0)
                std::cout << "  heights\t" << Metres(s.Min) << " .. " << Metres(s.Max) << '\n';
        }
        // CreatePoints tells whether the import made new mesh points or filled existing ones.
        std::cout << (plan.CreatePoints ? "mesh points made\t" : "mesh points filled\t") << plan.Points
                  << '\n'
                  << "mesh points\t" << doc.GetInputMeshCount() << '\n';
        // --in-place saves over the loaded file; otherwise the project goes to the -o path.
        doc.FileSave(o->InPlace ? o->File : o->Output);
    });
}

} // namespace kavelto::cli
