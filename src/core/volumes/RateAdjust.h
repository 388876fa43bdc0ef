#pragma once

// Change-rate adjustment: from a target for the converted volumes, the change
// rates that reach it. In cut correction the rates of the chosen soil layers
// are scaled together; in fill correction the fill rate is derived. The
// arithmetic lives here so that the dialog only shows and forwards.

#include "core/document/Records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

class TInputData;

// What the target field states.
enum class TRateTarget : int {
    None = -1,      // no selection: the other side's converted volume
    Volume = 0,     // "目標土量": the converted volume itself
    Difference = 1, // "目標切盛差": cut shall exceed fill by this much
    Change = 2,     // "目標増減": the converted volume shall change by this much
};

// What the adjustment works on, copied from the project at opening.
struct TRateAdjustInput {
    TGridCalcData Sum;             // project totals of the last calculation
    std::int32_t RateType = 0;     // 0 cut correction, 1 fill correction
    std::int32_t Layer = 1;        // soil layers in use, 1..5
    std::array<double, 6> Rates{}; // [0] fill, [1..5] soil layers
};

TRateAdjustInput RateAdjustInputOf(const TInputData& doc);

class TRateAdjust {
public:
    // Fills the adjustment as the dialog opens: current values, the preset
    // target, every used layer selected, and a first amendment.
    explicit TRateAdjust(const TRateAdjustInput& input);

    bool CutCorrection() const { return FIn.RateType != 1; }
    std::int32_t LayerCount() const { return FLayers; }

    double CurrentRate() const { return FCurrentRate; }
    std::int32_t CurrentVolume() const { return FCurrentVolume; }
    // The target field as it is filled at opening ("%13.0n").
    const std::string& InitialTargetText() const { return FInitialTarget; }

    // Cut correction only: layer k (1..5) can be chosen when it is in use.
    bool LayerEnabled(int k) const { return CutCorrection() && k >= 1 && k <= FLayers; }
    bool LayerSelected(int k) const { return k >= 1 && k <= 5 && FSelected[std::size_t(k - 1)]; }

    // Each change recomputes the amendment. A target that cannot be reached,
    // or text that is no number, keeps the amendment of the last one that could.
    void SetTarget(TRateTarget mode, std::string_view text);
    // Whether the target text states a number ("1,500" as the field shows
    // volumes, or plain digits) or is empty (the mode's default).
    bool TargetReadable() const;
    void SetLayerSelected(int k, bool selected);

    double AmendedRate() const { return FAmendedRate; }
    double AmendedVolume() const { return FAmendedVolume; }
    // The rates applying writes: [k-1] for layer k in cut correction, [0] for
    // the fill in fill correction.
    const std::array<double, 5>& Rates() const { return FRate; }

    // The texts of the dialog's read-only fields.
    std::string CurrentRateText() const;
    std::string CurrentVolumeText() const;
    std::string AmendedRateText() const;
    std::string AmendedVolumeText() const;

    // Writes the amended rates into the project; unchanged rates stay
    // untouched and raise no notification.
    void Apply(TInputData& doc) const;

private:
    void Amend();
    void AmendCut();
    void AmendFill();
    double Target() const;

    TRateAdjustInput FIn;
    std::int32_t FLayers = 1;
    TRateTarget FMode = TRateTarget::Volume;
    std::string FTargetText;
    std::array<bool, 5> FSelected{};
    double FCurrentRate = 1.0;
    std::int32_t FCurrentVolume = 0;
    std::string FInitialTarget;
    double FAmendedRate = 1.0;
    double FAmendedVolume = 0;
    std::array<double, 5> FRate{};
};

} // namespace kavelto
