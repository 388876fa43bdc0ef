#pragma once

// The base settings of a project as the settings dialog holds them: the
// texts of its fields and grids and the choices of its buttons, loaded from
// the document and written back through the document's setters.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kavelto {

class TInputData;

struct TBaseInputValues {
    std::string Title;
    std::string Layer;    // layer-count combo text
    std::string MeshSpan; // "%6.2f"
    std::array<std::string, 6> SoilNames;
    std::array<std::string, 6> SoilRates;      // "%5.3f"
    std::array<std::string, 7> StandardValues; // topsoil, layers 1..4, trampling, consolidation
    bool Hyoudo = false;
    bool Fumikomi = false;
    bool Atumitu = false;
    std::int32_t RoundType = 0;
    std::int32_t CalcType = 0;
    std::int32_t SolidType = 0;
    std::int32_t RateType = 0;
    std::int32_t ArrowStyle = 0;
    std::int32_t GridDirect = 0; // the orientation button that is down, -1: none
    std::string BlockXSize;
    std::string BlockYSize;
    std::string BlockXPoint;
    std::string BlockYPoint;
};

TBaseInputValues LoadBaseInput(const TInputData& doc);

// Writes the values into the document, each through its setter, in the
// order the settings depend on each other: the layer count first (a count
// outside 1..5 raises the document's message and nothing after it is
// applied), the names, rates and standard values before the input mode (a
// change of mode converts the entered points with those values in place),
// and last the phases: the volume results are outdated and the main window
// always hears that the base settings were confirmed.
void RenewBaseData(TInputData& doc, const TBaseInputValues& values);

// The layer count the dialog works with while it is open: the combo text as
// a number, 0 when it is not one.
std::int32_t DialogLayerCount(const std::string& text);

// What the dialog's choices are while it is open; decides which grid cells can be edited.
struct TBaseInputChoices {
    std::int32_t Layers = 0;
    std::int32_t RateType = 0; // 1: the fill is corrected
    std::int32_t SolidType = 0;
    bool Hyoudo = false;
    bool Fumikomi = false;
    bool Atumitu = false;
};

// Soil grid: column 0 numbers, 1 names, 2 change rates; row 0 headers, rows
// 1..6 the fill and soil layers 1..5.
inline constexpr int kSoilGridCols = 3;
inline constexpr int kSoilGridRows = 7;
bool IsSoilCellEditable(const TBaseInputChoices& c, int col, int row);

// Standard-value grid: column 0 item names, 1 values; row 0 headers, rows
// 1..7 the standard values 0..6.
inline constexpr int kStandardGridCols = 2;
inline constexpr int kStandardGridRows = 8;
bool IsStandardCellEditable(const TBaseInputChoices& c, int col, int row);

// Where Enter takes the cursor of a grid: the next editable cell to the
// right, then on the following rows, from the last row back to the first.
// Wrapped tells that the search went past the last row, in which case the
// dialog also moves the focus on. Found is false when no cell is editable.
struct TCellStep {
    bool Found = false;
    int Col = 0;
    int Row = 0;
    bool Wrapped = false;
};
TCellStep NextEditableCell(int col, int row, int colCount, int rowCount, int fixedCols, int fixedRows,
                           const std::function<bool(int col, int row)>& editable);

} // namespace kavelto
