#pragma once

// Everything the program can print, as the report selection dialog offers
// it: five tabs, each with its printouts, every printout needing a
// calculation phase. The dialog, the batch export and the report builders
// all read this one list, so a new figure is one line here and one case in
// the figure drawing.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kavelto {

class TInputData;
class TListDocument;

enum class TPrintoutTab : int {
    Reports = 0,
    MeshFigures = 1,
    BlockFigures = 2,
    CentroidFigures = 3,
    HaulFigures = 4
};
inline constexpr int kPrintoutTabCount = 5;
// Captions of the tabs, in tab order.
inline constexpr std::array<std::string_view, kPrintoutTabCount> kPrintoutTabCaptions = {
    "計算書", "メッシュ図", "ブロック図", "重心図", "運土図"};

enum class TPrintoutId : int {
    // reports (tab 計算書)
    VolumeSummary,
    MeshVolumeList,
    BlockVolumes,
    InBlockHaul,
    OutBlockHaul,
    DistanceClasses,
    // figures
    MeshInputFigure,
    MeshVolumeFigure,
    BlockVolumeFigure,
    BlockCentroidFigure,
    InBlockHaulFigure,
    OutBlockHaulFigure,
    AllHaulFigure,
    ClassHaulFigure,
    DepthMapFigure,
    // report (tab 計算書), kept apart from the figures' numbering
    TinVolumeReport,
};

struct TPrintout {
    TPrintoutId Id;
    TPrintoutTab Tab;
    std::string_view Caption; // the check box
    int Phase;                // offered when this calculation phase is set
    std::string_view Name;    // for the command line: ASCII, no blanks
};

// Every printout, tab by tab, in the order the dialog lists them.
std::span<const TPrintout> Printouts();
const TPrintout* FindPrintout(TPrintoutId id);
const TPrintout* FindPrintout(std::string_view name);
bool IsFigure(const TPrintout& p);
// Whether the project can print it: its phase is set (and, for the TIN volume comparison, the
// project holds a check to print).
bool PrintoutReady(const TPrintout& p, const TInputData& doc);

// Appends a table report (a printout of the tab 計算書) to a list document.
void AddReport(TListDocument& list, const TInputData& doc, TPrintoutId id);

} // namespace kavelto
