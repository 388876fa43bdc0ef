// kavelto-cli haul FILE.msh [-o OUT.msh] [--json OUT.json] [--control X,Y] [--no-manual]
//                            [--no-inblock] [--exact]
// Plans the haulage of a project: routes between every cut and fill block, then the least-work
// assignment, and prints the haul table with the least possible work under it. --exact takes
// the exact least-work plan instead of the improvement search.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

namespace kavelto::cli {

namespace {

using json = nlohmann::ordered_json;

struct THaulOptions {
    std::string File;
    std::string Output;
    std::string Json;
    std::string Control;
    bool NoManual = false;
    bool NoInBlock = false;
    bool Exact = false;
};

// A block number as the haul tables show it: the adjustment point has none.
std::string BlockLabel(std::int32_t num) {
    return num > 0 ? std::to_string(num) : "調整点";
}

// Work of one haul in m⁴, whole, halves away from zero: 125 m³ over 80.004 m is 10,001.
std::int64_t HaulWork(const TCarrySoilData& h) {
    return static_cast<std::int64_t>(RoundToDecimals(h.Lng * double(h.Vol[0]), 0));
}

void PrintHaulTable(const TInputData& doc, std::ostream& out) {
    out << "切土No\t盛土No\t距離(m)\t土量(m³)\t仕事量(m⁴)\n";
    std::int64_t sumVol = 0;
    std::int64_t sumWork = 0;
    for (std::int32_t i = 0; i < doc.CarryCount(); ++i) {
        const TCarrySoilData* h = doc.GetCarryData(i, -99);
        const std::int64_t work = HaulWork(*h);
        sumVol += h->Vol[0];
        sumWork += work;
        out << BlockLabel(h->CNo) << '\t' << BlockLabel(h->BNo) << '\t' << FormatNumber("%.3n", h->Lng)
            << '\t' << FormatNumber("%.0n", std::int64_t(h->Vol[0])) << '\t' << FormatNumber("%.0n", work)
            << '\n';
    }
    // With nothing hauled there is no average distance to show.
    const std::string average =
        sumVol == 0 ? "" : FormatNumber("(%.3n)", RoundToDecimals(double(sumWork) / double(sumVol), 3));
    out << "合計(平均)\t\t" << average << '\t' << FormatNumber("%.0n", sumVol) << '\t'
        << FormatNumber("%.0n", sumWork) << '\n';
}

json PointsJson(const std::vector<TDoublePoint>& points) {
    json list = json::array();
    for (const TDoublePoint& p : points) {
        list.push_back({{"X", p.X}, {"Y", p.Y}});
    }
    return list;
}

json HaulsJson(const std::vector<const TCarrySoilData*>& hauls) {
    json list = json::array();
    for (const TCarrySoilData* h : hauls) {
        list.push_back({{"BNo", h->BNo},
                        {"CNo", h->CNo},
                        {"Vol", h->Vol},
                        {"Lng", h->Lng},
                        {"Bx", h->Bx},
                        {"By", h->By},
                        {"Cx", h->Cx},
                        {"Cy", h->Cy},
                        {"LineList", PointsJson(h->LineList)}});
    }
    return list;
}

// The least possible work and the plan's gap to it; null when it is not known.
json LeastWorkJson(const TInputData& doc) {
    const THaulLeastWork& least = doc.HaulLeastWork();
    if (!least.Known) {
        return nullptr;
    }
    return {{"LeastWork", least.LeastWork()},
            {"PlanWork", least.PlanWork()},
            {"GapPercent", least.GapPercent()},
            {"Optimal", least.Optimal()},
            {"Text", LeastWorkText(least)}};
}

json HaulListsJson(const TInputData& doc) {
    json fills = json::array();
    for (std::int32_t i = 0; const TCarryBankData* f = doc.GetCarryBankData(i); ++i) {
        fills.push_back({{"Num", f->Num}, {"BV", f->BV}, {"Bx", f->Bx}, {"By", f->By}});
    }
    json cuts = json::array();
    for (std::int32_t i = 0; const TCarryCutData* c = doc.GetCarryCutData(i); ++i) {
        cuts.push_back({{"Num", c->Num}, {"CV", c->CV}, {"Cx", c->Cx}, {"Cy", c->Cy}});
    }
    std::vector<const TCarrySoilData*> routes;
    for (std::int32_t c = 0; c < doc.CutBlockCount(); ++c) {
        for (std::int32_t f = 0; f < doc.BankBlockCount(); ++f) {
            if (const TCarrySoilData* r =
                    doc.GetCarryData(doc.GetBlockNumber(c, 1), doc.GetBlockNumber(f, 0))) {
                routes.push_back(r);
            }
        }
    }
    std::vector<const TCarrySoilData*> plan;
    for (std::int32_t i = 0; i < doc.CarryCount(); ++i) {
        plan.push_back(doc.GetCarryData(i, -99));
    }
    json phases = json::array();
    for (int i = 0; i <= 9; ++i) {
        phases.push_back(doc.GetPhase(i));
    }
    return {{"Phases", phases},
            {"CarryBankList", fills},
            {"CarryCutList", cuts},
            {"AllCarryList", HaulsJson(routes)},
            {"CarryList", HaulsJson(plan)},
            {"LeastWork", LeastWorkJson(doc)}};
}

void SetControlPoint(TInputData& doc, const std::string& text) {
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : ParseRealTrimmed(text.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : ParseRealTrimmed(text.substr(comma + 1));
    if (!x || !y) {
        throw CLI::ValidationError("--control", "expected X,Y in metres, e.g. 50,80");
    }
    doc.SetBlockControlPosX(*x);
    doc.SetBlockControlPosY(*y);
}

void WriteJson(const std::string& path, const json& data) {
    std::ofstream out(path, std::ios::binary);
    out << data.dump(2) << '\n';
    out.flush();
    if (!out) {
        RaiseWriteError(path, "");
    }
}

} // namespace

void RegisterHaul(CLI::App& app) {
    auto options = std::make_shared<THaulOptions>();
    CLI::App* cmd =
        app.add_subcommand("haul", "Compute the haul routes and the least-work haul plan of a project");
    cmd->add_option("file", options->File, "Project file (.msh)")->required();
    cmd->add_option("-o,--output", options->Output, "Save the project with its haul plan to this file");
    cmd->add_option("--json", options->Json, "Write the haul lists as JSON to this file");
    cmd->add_option("--control", options->Control,
                    "Adjustment point X,Y in metres (instead of the stored one)");
    cmd->add_flag("--no-manual", options->NoManual, "Ignore the stored block corrections");
    cmd->add_flag("--no-inblock", options->NoInBlock, "Do not haul inside blocks first");
    cmd->add_flag("--exact", options->Exact,
                  "Take the exact least-work plan instead of the improvement search");
    cmd->callback([options] {
        TFixedPrompter prompter(TMsgButton::Cancel, std::cerr);
        TNullProgress progress;
        TInputData doc;
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        doc.FileLoad(options->File);
        if (!options->Control.empty()) {
            SetControlPoint(doc, options->Control);
        }
        if (options->NoManual) {
            doc.SetBlockManualEdit(false);
        }
        if (options->NoInBlock) {
            doc.SetBlockInNotCarry(true);
        }
        // A project saved before its volumes were computed has no blocks to haul between.
        if (!doc.GetPhase(3)) {
            doc.Calcrate();
        }
        if (!doc.CalcCarry()) {
            throw CLI::RuntimeError(1);
        }
        // Nobody is here to answer the program's question about a long search: say it, and
        // what would be quicker.
        const bool exact = options->Exact || doc.ExactHaulPlan();
        if (!exact && doc.HaulSearchSeconds() > kHaulSearchAskSeconds) {
            std::cerr << FormatNumber("運土計算に時間がかかります（約%d分）。",
                                      std::int64_t(HaulSearchMinutes(doc.HaulSearchSeconds())))
                      << "--exact を付けると最小仕事量の厳密解で計算します。\n";
        }
        doc.CalcEfficiency(options->Exact ? THaulPlanChoice::Exact : THaulPlanChoice::NeverAsk);
        PrintHaulTable(doc, std::cout);
        if (const std::string least = doc.HaulLeastWorkText(); !least.empty()) {
            std::cout << least << '\n';
        }
        if (!options->Output.empty()) {
            doc.FileSave(options->Output);
        }
        if (!options->Json.empty()) {
            WriteJson(options->Json, HaulListsJson(doc));
        }
    });
}

} // namespace kavelto::cli
