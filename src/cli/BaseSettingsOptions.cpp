/*
 * Offers a new project's base settings as command-line options and carries the given ones into the
 * project. Register adds each option to its own group and pairs it, in FOptions, with a closure
 * that writes the option's value into TBaseInputValues. After the command line is parsed,
 * FirstGiven and ApplyTo use each option's count to tell which options were given. MakeNewProject
 * starts from the document's own values, lets the caller's defaults change them, puts the given
 * options over them, and then confirms them through RenewBaseData. The validators accept only
 * well-formed text, and the apply closures split that same text again without checking it.
 */
#include "cli/BaseSettingsOptions.h"

#include "cli/OptionHelp.h"

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"

#include <functional>
#include <optional>
#include <sstream>
#include <utility>

namespace kavelto::cli {

namespace {

// "X,Y" of two whole numbers; both at least `min`.
std::optional<std::pair<std::string, std::string>> SplitPair(const std::string& text, std::int32_t min) {
    // Only the first comma splits the text, so any later comma stays in y and must get past its
    // parse.
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    std::string x = text.substr(0, comma);
    std::string y = text.substr(comma + 1);
    const auto vx = ParseIntTrimmed(x);
    const auto vy = ParseIntTrimmed(y);
    if (!vx || !vy || *vx < min || *vy < min)
        return std::nullopt;
    // The trimmed text is returned rather than the parsed numbers because the dialog values are
    // strings; for example, " 2 , 3" gives "2" and "3".
    return std::pair{std::string(TrimBlanks(x)), std::string(TrimBlanks(y))};
}

CLI::Validator PairOfWholeNumbers(std::int32_t min) {
    return CLI::Validator(
        [min](std::string& text) {
            // CLI11 reads an empty string as success and any other string as the error message.
            // For example, with min 1 the value "0,2" gives "Value 0,2 is not X,Y of two whole
            // numbers from 1 on".
            if (SplitPair(text, min))
                return std::string();
            return "Value " + text + " is not X,Y of two whole numbers" +
                   (min > 0 ? " from " + std::to_string(min) + " on" : std::string());
        },
        "");
}

// "N=TEXT" for the soil table: N from 0 (the fill) to 5.
std::optional<std::pair<int, std::string>> SplitSoil(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    // The number is only the part before the first '='. The rest, including any further '=', is
    // the entry's text, so "2=a=b" gives (2, "a=b").
    const auto n = ParseIntTrimmed(text.substr(0, eq));
    if (!n || *n < 0 || *n > 5)
        return std::nullopt;
    return std::pair{int(*n), text.substr(eq + 1)};
}

CLI::Validator SoilEntry(bool number) {
    return CLI::Validator(
        [number](std::string& text) {
            const auto soil = SplitSoil(text);
            // A name may be any text, even an empty one, while a rate must also parse as a real
            // number.
            if (soil && (!number || ParseRealTrimmed(soil->second)))
                return std::string();
            return "Value " + text + " is not N=" + (number ? "RATE" : "NAME") + " with N from 0 to 5" +
                   (number ? " and a number" : "");
        },
        "");
}

// The choice of a radio group: the value shown in the help, then its caption in the program.
std::string Captions(std::initializer_list<std::pair<const char*, const char*>> items, int def) {
    std::string text;
    for (const auto& [word, caption] : items)
        text += (text.empty() ? "" : ", ") + std::string(word) + " " + caption;
    // For example, the layer-input items with def 1 give "thickness (層厚), elevation (標高 of the
    // layer tops); default elevation".
    return text + "; default " + items.begin()[def].first;
}

} // namespace

void TBaseSettingsOptions::Register(CLI::App& cmd) {
    // The help shows the program's new-project values as the defaults.
    TInputData fresh;
    // A freshly constructed document yields the new-project values, which the help texts show as
    // defaults.
    const TBaseInputValues d = LoadBaseInput(fresh);
    std::string soilNames;
    std::string soilRates;
    // There are six entries, from 0 for the fill to 5, each written as "N=value" and separated by
    // spaces, as in "0=… 1=…".
    for (int i = 0; i < 6; ++i) {
        soilNames += (i ? " " : "") + std::to_string(i) + "=" + d.SoilNames[std::size_t(i)];
        soilRates += (i ? " " : "") + std::to_string(i) + "=" + d.SoilRates[std::size_t(i)];
    }

    CLI::App* g = cmd.add_option_group(
        "Base settings of a new project (with --new; as in 基本データ入力, defaults as in a new project)");
    // Options are kept in the order they are registered, and FirstGiven and ApplyTo both walk them
    // in that order.
    auto add = [this](CLI::Option* o, std::function<void(TBaseInputValues&)> apply) {
        FOptions.push_back({o, std::move(apply)});
    };
    add(g->add_option("--title", FTitle, "工事名, the title of the project (default none)")
            ->type_name("TEXT"),
        [this](TBaseInputValues& v) { v.Title = FTitle; });
    add(g->add_option("--mesh-span", FMeshSpan,
                      "メッシュ間隔, the mesh spacing in metres (default " +
                          std::string(TrimBlanks(d.MeshSpan)) + ")")
            ->type_name("M")
            ->check(PositiveNumber()),
        [this](TBaseInputValues& v) { v.MeshSpan = FMeshSpan; });
    add(g->add_option("--layers", FLayers,
                      "地層数, the number of soil layers, 1 to 5 (default " + d.Layer +
                          "); n layers have n - 1 layer columns in the CSV")
            ->type_name("N")
            ->check(InRange(1, 5)),
        [this](TBaseInputValues& v) { v.Layer = FLayers; });
    add(g->add_option(
             "--layer-input", FLayerInput,
             "各層の入力, what the layer columns hold: " +
                 Captions({{"thickness", "(層厚)"}, {"elevation", "(標高 of the layer tops)"}}, d.SolidType))
            ->type_name("WORD")
            ->transform(Choice({{"thickness", 0}, {"elevation", 1}})),
        [this](TBaseInputValues& v) { v.SolidType = FLayerInput; });
    add(g->add_flag("--topsoil", FTopsoil, "表土厚 あり: a topsoil column after the layer columns"),
        [this](TBaseInputValues& v) { v.Hyoudo = FTopsoil; });
    add(g->add_flag("--trampling", FTrampling, "踏込沈下: a trampling settlement column after those"),
        [this](TBaseInputValues& v) { v.Fumikomi = FTrampling; });
    add(g->add_flag("--consolidation", FConsolidation, "圧密沈下: a consolidation settlement column, last"),
        [this](TBaseInputValues& v) { v.Atumitu = FConsolidation; });
    add(g->add_option("--calc-method", FCalcMethod,
                      "計算方法: " + Captions({{"point", "(１点法（点高法）)"},
                                               {"column", "(４点柱状法)"},
                                               {"average", "(４点平均標高法)"}},
                                              d.CalcType))
            ->type_name("WORD")
            ->transform(Choice({{"point", 0}, {"column", 1}, {"average", 2}})),
        [this](TBaseInputValues& v) { v.CalcType = FCalcMethod; });
    add(g->add_option("--rate-type", FRateType,
                      "補正方法: " + Captions({{"cut", "(切土補正)"}, {"fill", "(盛土補正)"}}, d.RateType))
            ->type_name("WORD")
            ->transform(Choice({{"cut", 0}, {"fill", 1}})),
        [this](TBaseInputValues& v) { v.RateType = FRateType; });
    add(g->add_option("--rounding", FRounding,
                      "丸め方法 of the volumes: " +
                          Captions({{"nearest", "(四捨五入)"}, {"down", "(切り捨て)"}, {"up", "(切り上げ)"}},
                                   d.RoundType))
            ->type_name("WORD")
            ->transform(Choice({{"nearest", 0}, {"down", 1}, {"up", 2}})),
        [this](TBaseInputValues& v) { v.RoundType = FRounding; });
    add(g->add_option("--orientation", FOrientation,
                      "メッシュの方向, where mesh (0, 0) lies on the plan: 0 lower left, 1 lower right, "
                      "2 upper right, 3 upper left (default " +
                          std::to_string(d.GridDirect) + ")")
            ->type_name("N")
            ->check(InRange(0, 3)),
        [this](TBaseInputValues& v) { v.GridDirect = FOrientation; });
    add(g->add_option(
             "--axes", FAxes,
             "座標軸, the axis of each arrow (① up or down, ② across): 0 ①=Y，②=X, 1 ①=X，②=Y (default " +
                 std::to_string(d.ArrowStyle) + ")")
            ->type_name("N")
            ->check(InRange(0, 1)),
        [this](TBaseInputValues& v) { v.ArrowStyle = FAxes; });
    add(g->add_option("--block-size", FBlockSize,
                      "ブロックサイズ in meshes (default " + d.BlockXSize + "," + d.BlockYSize + ")")
            ->type_name("X,Y")
            ->check(PairOfWholeNumbers(1)),
        [this](TBaseInputValues& v) {
            // The check above has already accepted this text with the same minimum, so the split
            // here succeeds and size holds a value.
            const auto size = SplitPair(FBlockSize, 1);
            v.BlockXSize = size->first;
            v.BlockYSize = size->second;
        });
    add(g->add_option("--block-origin", FBlockOrigin,
                      "ブロック基準, the mesh numbers X,Y where the block grid starts (default " +
                          d.BlockXPoint + "," + d.BlockYPoint + ")")
            ->type_name("X,Y")
            ->check(PairOfWholeNumbers(INT32_MIN)),
        [this](TBaseInputValues& v) {
            const auto origin = SplitPair(FBlockOrigin, INT32_MIN);
            v.BlockXPoint = origin->first;
            v.BlockYPoint = origin->second;
        });
    add(g->add_option("--soil-name", FSoilNames,
                      "層名称 of soil N, 0 the fill and 1 to 5 the layers from the top; may be repeated "
                      "(defaults " +
                          soilNames + ")")
            ->type_name("N=NAME")
            ->allow_extra_args(false)
            ->check(SoilEntry(false)),
        [this](TBaseInputValues& v) {
            // Entries are applied in the order they were given, so a later entry for the same N
            // replaces an earlier one. Names are stored exactly as typed after the '='.
            for (const std::string& entry : FSoilNames) {
                const auto soil = SplitSoil(entry);
                v.SoilNames[std::size_t(soil->first)] = soil->second;
            }
        });
    add(g->add_option("--soil-rate", FSoilRates,
                      "変化率, the change rate of soil N; may be repeated (defaults " + soilRates + ")")
            ->type_name("N=RATE")
            ->allow_extra_args(false)
            ->check(SoilEntry(true)),
        [this](TBaseInputValues& v) {
            for (const std::string& entry : FSoilRates) {
                const auto soil = SplitSoil(entry);
                // Rates are trimmed before they are stored, unlike names.
                v.SoilRates[std::size_t(soil->first)] = std::string(TrimBlanks(soil->second));
            }
        });
}

// The result follows registration order, not the order on the command line; with both --layers and
// --title given, it returns the name of --title.
std::string TBaseSettingsOptions::FirstGiven() const {
    for (const auto& entry : FOptions)
        if (entry.first->count() > 0)
            return entry.first->get_name();
    return {};
}

// An option that was not given leaves its field as it was, so the new-project values, or the
// caller's defaults, stay in place.
void TBaseSettingsOptions::ApplyTo(TBaseInputValues& values) const {
    for (const auto& [option, apply] : FOptions)
        if (option->count() > 0)
            apply(values);
}

void TBaseSettingsOptions::MakeNewProject(TInputData& doc,
                                          const std::function<void(TBaseInputValues&)>& defaults) const {
    // The values are read from doc itself, so a fresh document yields the program's new-project
    // values.
    TBaseInputValues values = LoadBaseInput(doc);
    if (defaults)
        defaults(values);
    // The options go on after the defaults so that an option the engineer gave wins over a
    // caller's default.
    ApplyTo(values);
    // Choosing elevations asks whether the entered points are to be converted; a new project
    // has none, and "yes" also names the display items after the elevations, as the engineer
    // who confirms it in the program gets them.
    std::ostringstream ignored;
    // This prompter answers Yes to every question, and the question text goes into a stream that
    // is thrown away.
    TFixedPrompter yes(TMsgButton::Yes, ignored);
    doc.SetPrompter(&yes);
    RenewBaseData(doc, values);
    // The prompter is cleared because yes is a local object, and the document must not keep
    // pointing at it after this method returns.
    doc.SetPrompter(nullptr);
}

} // namespace kavelto::cli
