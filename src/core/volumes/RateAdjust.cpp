#include "core/volumes/RateAdjust.h"

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

#include <algorithm>

namespace kavelto {

namespace {

constexpr std::string_view kRateFormat = "%7.3f";
constexpr std::string_view kVolumeFormat = "%13.0n";

} // namespace

TRateAdjustInput RateAdjustInputOf(const TInputData& doc) {
    TRateAdjustInput in;
    in.Sum = doc.GetCalcSumVolume();
    in.RateType = doc.RateType();
    in.Layer = doc.Layer();
    for (int k = 0; k <= 5; ++k)
        in.Rates[std::size_t(k)] = doc.GetLayerRate(k, 0);
    return in;
}

TRateAdjust::TRateAdjust(const TRateAdjustInput& input)
    : FIn(input), FLayers(std::clamp<std::int32_t>(input.Layer, 0, 5)) {
    const auto& s = FIn.Sum;
    if (CutCorrection()) {
        for (int k = 1; k <= 5; ++k) {
            FSelected[std::size_t(k - 1)] = k <= FLayers;
            FRate[std::size_t(k - 1)] = FIn.Rates[std::size_t(k)];
        }
        FCurrentVolume = s.CV[1][0];
        // All layers together: the average rate over the whole cut.
        FCurrentRate = s.CV[0][0] > 0 ? double(s.CV[1][0]) / double(s.CV[0][0]) : 1.0;
        FInitialTarget = FormatNumber(kVolumeFormat, s.BV[1]);
    } else {
        FCurrentVolume = s.BV[1];
        FCurrentRate = s.BV[0] > 0 ? double(s.BV[1]) / double(s.BV[0]) : 1.0;
        FInitialTarget = FormatNumber(kVolumeFormat, s.CV[1][0]);
        FRate[0] = FIn.Rates[0];
    }
    // Until a target can be reached, applying leaves every rate as it is.
    FAmendedRate = CutCorrection() ? FCurrentRate : FRate[0];
    FAmendedVolume = CutCorrection() ? double(FCurrentVolume) : rnd(double(s.BV[0]) * FRate[0]);
    FTargetText = FInitialTarget;
    Amend();
}

void TRateAdjust::SetTarget(TRateTarget mode, std::string_view text) {
    FMode = mode;
    FTargetText = std::string(text);
    Amend();
}

void TRateAdjust::SetLayerSelected(int k, bool selected) {
    if (k < 1 || k > 5)
        return;
    FSelected[std::size_t(k - 1)] = selected;
    Amend();
}

bool TRateAdjust::TargetReadable() const {
    return TrimBlanks(FTargetText).empty() || ParseGroupedIntTrimmed(FTargetText).has_value();
}

// The wanted converted volume of the corrected side. The field is read as it
// shows a volume, "1,500" with its separators; an empty field gives the
// mode's default.
double TRateAdjust::Target() const {
    const auto& s = FIn.Sum;
    const std::optional<std::int32_t> n = ParseGroupedIntTrimmed(FTargetText);
    const double fill = s.BV[1];
    const double cut = s.CV[1][0];
    if (CutCorrection()) {
        switch (FMode) {
        case TRateTarget::Volume:
            return n ? double(*n) : fill;
        case TRateTarget::Difference:
            return fill + double(n.value_or(0));
        case TRateTarget::Change:
            return cut + double(n.value_or(0));
        case TRateTarget::None:
            break;
        }
        return fill;
    }
    switch (FMode) {
    case TRateTarget::Volume:
        return n ? double(*n) : cut;
    case TRateTarget::Difference:
        return cut - double(n.value_or(0));
    case TRateTarget::Change:
        return fill + double(n.value_or(0));
    case TRateTarget::None:
        break;
    }
    return cut;
}

void TRateAdjust::Amend() {
    // Text that is no number states no target: the last amendment stays
    // until the user has typed one.
    if (!TargetReadable())
        return;
    if (CutCorrection())
        AmendCut();
    else
        AmendFill();
}

void TRateAdjust::AmendCut() {
    const auto& s = FIn.Sum;
    double target = Target();
    double selected = 0;
    for (int k = 1; k <= FLayers; ++k) {
        if (FSelected[std::size_t(k - 1)])
            selected += s.CV[1][std::size_t(k)];
        else
            target -= s.CV[1][std::size_t(k)]; // an unselected layer keeps its volume
    }
    if (!(target > 0 && selected > 0))
        return;
    const double f = target / selected;
    std::array<double, 5> rate = FRate;
    double volume = 0;
    for (int k = 1; k <= FLayers; ++k) {
        const double r = FIn.Rates[std::size_t(k)];
        rate[std::size_t(k - 1)] = FSelected[std::size_t(k - 1)] ? round3(r * f) : r;
        // An estimate from the rounded layer volumes; the recalculation after
        // applying gives the exact one.
        volume += rate[std::size_t(k - 1)] * double(s.CV[0][std::size_t(k)]);
    }
    FRate = rate;
    FAmendedVolume = volume;
    if (s.CV[0][0] > 0)
        FAmendedRate = round3(volume / double(s.CV[0][0]));
}

void TRateAdjust::AmendFill() {
    const auto& s = FIn.Sum;
    if (s.BV[0] > 0) {
        // A fill of nothing or less has no rate: keep the last amendment, as
        // cut correction does with an unreachable target.
        const double fill = Target();
        if (!(fill > 0))
            return;
        FRate[0] = round3(fill / double(s.BV[0]));
    } else {
        // Without fill before conversion there is nothing to derive a rate from.
        FRate[0] = 1.0;
    }
    FAmendedRate = FRate[0];
    FAmendedVolume = rnd(double(s.BV[0]) * FRate[0]);
}

std::string TRateAdjust::CurrentRateText() const {
    return FormatNumber(kRateFormat, FCurrentRate);
}

std::string TRateAdjust::CurrentVolumeText() const {
    return FormatNumber(kVolumeFormat, FCurrentVolume);
}

std::string TRateAdjust::AmendedRateText() const {
    return FormatNumber(kRateFormat, FAmendedRate);
}

std::string TRateAdjust::AmendedVolumeText() const {
    return FormatNumber(kVolumeFormat, FAmendedVolume);
}

void TRateAdjust::Apply(TInputData& doc) const {
    if (!CutCorrection()) {
        doc.SetLayerRate(0, 0, FRate[0]);
        return;
    }
    for (int k = 1; k <= FLayers; ++k)
        doc.SetLayerRate(k, 0, FRate[std::size_t(k - 1)]);
}

} // namespace kavelto
