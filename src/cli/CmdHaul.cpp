// kavelto-cli haul FILE.msh [-o OUT.msh] [--json OUT.json] [--control X,Y] [--no-manual]
//                            [--no-inblock] [--exact]
// Plans the haulage of a project: routes between every cut and fill block, then the least-work
// assignment, and prints the haul table with the least possible work under it. --exact takes
// the exact least-work plan instead of the improvement search. Long stages show how far they
// are on standard error.

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ProjectJson.h"
#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulTables.h"

namespace kavelto::cli {

namespace {

struct THaulOptions {
    std::string File;
    std::string Output;
    std::string Json;
    std::string Control;
    bool NoManual = false;
    bool NoInBlock = false;
    bool Exact = false;
};

// The haul table of the windows as tab-separated text: the same rows, work and totals.
void PrintHaulTable(const TInputData& doc, std::ostream& out) {
    out << "切土No\t盛土No\t距離(m)\t土量(m³)\t仕事量(m⁴)\n";
    const THaulTable table = HaulTable(doc);
    for (const THaulTableRow& row : table.Rows) {
        const TCarrySoilData& h = *row.Haul;
        out << HaulBlockLabel(h.CNo) << '\t' << HaulBlockLabel(h.BNo) << '\t' << FormatNumber("%.3n", h.Lng)
            << '\t' << FormatNumber("%.0n", std::int64_t(h.Vol[0])) << '\t' << FormatNumber("%.0n", row.Work)
            << '\n';
    }
    const std::string average = table.Average ? FormatNumber("(%.3n)", *table.Average) : "";
    out << "合計(平均)\t\t" << average << '\t' << FormatNumber("%.0n", table.SumVol) << '\t'
        << FormatNumber("%.0n", table.SumWork) << '\n';
}

// A haul calculation of a large site or of areas with many corners runs for minutes. A stage
// that has taken a few seconds is named on standard error, and from then on, every few
// seconds, how far it is and — while it goes steadily forward — how long the rest should take
// at the pace so far. The haul search's own estimate is in its title. Quick runs print
// nothing, so that the output stays the table alone.
class THaulConsoleProgress final : public TProgressBase {
public:
    explicit THaulConsoleProgress(std::ostream& out) : out_(out) {}

protected:
    void ShowTitle(const std::string& /*title*/) override {
        stageStart_ = Clock::now();
        lastShown_ = stageStart_;
        titleShown_ = false;
        steady_ = true;
        lastPosition_ = Position();
    }
    void ShowBar() override {
        const auto now = Clock::now();
        // A stage sets its range and start after its title; going back later (the haul search
        // starting again after an improvement) leaves the pace without meaning.
        if (now - stageStart_ >= kQuiet && Position() < lastPosition_) {
            steady_ = false;
        }
        lastPosition_ = Position();
        if (now - stageStart_ < kQuiet || now - lastShown_ < kEvery) {
            return;
        }
        lastShown_ = now;
        if (!titleShown_) {
            out_ << CurrentTitle() << '\n';
            titleShown_ = true;
        }
        const double elapsed = std::chrono::duration<double>(now - stageStart_).count();
        out_ << "  " << CounterText() << FormatNumber("（%d秒経過", std::int64_t(elapsed + 0.5));
        const double total = double(BarMaximum()) - BarMinimum();
        const double done = double(BarPosition()) - BarMinimum();
        if (steady_ && done > 0 && total > done) {
            out_ << FormatNumber("、残り約%d秒", std::int64_t(elapsed * (total - done) / done + 0.5));
        }
        out_ << "）" << std::endl;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kQuiet{3};
    static constexpr std::chrono::seconds kEvery{5};
    std::ostream& out_;
    Clock::time_point stageStart_ = Clock::now();
    Clock::time_point lastShown_ = stageStart_;
    bool titleShown_ = false;
    bool steady_ = true;
    int lastPosition_ = 0;
};

std::optional<TDoublePoint> ParseControlPoint(const std::string& text) {
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : ParseRealTrimmed(text.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : ParseRealTrimmed(text.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return TDoublePoint{*x, *y};
}

// Said after the program's stop message, which speaks of the dialog's correction volumes: what
// balances cut and fill from the command line.
constexpr const char* kStopHint =
    "cut and fill do not balance. Give an adjustment point that takes the difference with --control X,Y "
    "(metres), or balance the blocks with corrections stored in the project (運土計算 in the program; "
    "--no-manual leaves them out).";

} // namespace

void RegisterHaul(CLI::App& app) {
    auto options = std::make_shared<THaulOptions>();
    CLI::App* cmd =
        app.add_subcommand("haul", "Compute the haul routes and the least-work haul plan of a project");
    cmd->add_option("file", options->File, "Project file (.msh)")->required()->type_name("FILE.msh");
    cmd->add_option("-o,--output", options->Output, "Save the project with its haul plan to this file")
        ->type_name("OUT.msh");
    cmd->add_option("--json", options->Json, "Write the haul lists as JSON to this file")
        ->type_name("OUT.json");
    cmd->add_option("--control", options->Control,
                    "Adjustment point X,Y in metres that takes the difference of cut and fill (instead of "
                    "the stored one; also switches the balancing at the adjustment point on)")
        ->type_name("X,Y")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseControlPoint(text) ? std::string() : "expected X,Y in metres, e.g. 50,80";
            },
            ""));
    cmd->add_flag("--no-manual", options->NoManual, "Ignore the stored block corrections");
    cmd->add_flag("--no-inblock", options->NoInBlock, "Do not haul inside blocks first");
    cmd->add_flag("--exact", options->Exact,
                  "Take the exact least-work plan instead of the improvement search");
    cmd->callback([options] {
        TFixedPrompter prompter(TMsgButton::Cancel, std::cerr);
        THaulConsoleProgress progress(std::cerr);
        TInputData doc;
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        doc.FileLoad(options->File);
        if (!options->Control.empty()) {
            const TDoublePoint p = *ParseControlPoint(options->Control);
            doc.SetBlockControlPosX(p.X);
            doc.SetBlockControlPosY(p.Y);
            doc.SetBlockAutoEdit(true);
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
            throw ERefused(kStopHint);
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
            WriteJsonFile(options->Json, [&](TJsonWriter& w) { WriteHaulListsJson(w, doc); });
        }
    });
}

} // namespace kavelto::cli
