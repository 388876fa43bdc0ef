/*
 * Moves the base settings between the document and the dialog and steers the dialog's grids.
 * LoadBaseInput formats the document's numbers into field texts, and RenewBaseData parses the
 * texts back and writes them in dependency order. The two editability tests feed NextEditableCell,
 * which finds where Enter moves the cursor.
 */
#include "core/entry/BaseInput.h"

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/document/DataUnit.h"

namespace kavelto {

namespace {

// A block is at least one mesh wide: a size below 1 would leave the block
// grid without blocks (or divide by zero in the aggregation), so such a size
// counts as not entered.
std::int32_t BlockSizeOrDefault(const std::string& text) {
    const std::int32_t v = IntOrDefault(text, 3);
    // A parsed 0 or -2 becomes 3; 5 stays 5.
    return v >= 1 ? v : 3;
}

} // namespace

TBaseInputValues LoadBaseInput(const TInputData& doc) {
    TBaseInputValues v;
    v.Title = doc.Title();
    v.Layer = FormatNumber("%d", doc.Layer());
    v.MeshSpan = FormatNumber("%6.2f", doc.MeshSpan());
    for (int i = 0; i < 6; ++i) {
        v.SoilNames[std::size_t(i)] = doc.GetLayerName(i);
        v.SoilRates[std::size_t(i)] = FormatNumber("%5.3f", doc.GetLayerRate(i, 0));
    }
    // Column 1 of the layer rates holds seven standard values, one more than the six soil rows of
    // column 0.
    for (int j = 0; j < 7; ++j)
        v.StandardValues[std::size_t(j)] = FormatNumber("%5.3f", doc.GetLayerRate(j, 1));
    v.Hyoudo = doc.Hyoudo();
    v.Fumikomi = doc.Fumikomi();
    v.Atumitu = doc.Atumitu();
    v.RoundType = doc.RoundType();
    v.RateType = doc.RateType();
    v.CalcType = doc.CalcType();
    v.SolidType = doc.SolidType();
    v.ArrowStyle = doc.ArrowStyle();
    v.GridDirect = doc.GridDirect();
    v.BlockXSize = FormatNumber("%d", doc.BlockXSize());
    v.BlockYSize = FormatNumber("%d", doc.BlockYSize());
    v.BlockXPoint = FormatNumber("%d", doc.BlockXPoint());
    v.BlockYPoint = FormatNumber("%d", doc.BlockYPoint());
    return v;
}

void RenewBaseData(TInputData& doc, const TBaseInputValues& v) {
    doc.SetTitle(v.Title);
    doc.SetLayer(IntOrDefault(v.Layer, 1));
    doc.SetMeshSpan(RealOrDefault(v.MeshSpan, 20));
    // Cells the current choices grey out are written too: they keep what
    // the project had, or what the engineer typed before switching.
    for (int i = 0; i < 6; ++i) {
        doc.SetLayerName(i, v.SoilNames[std::size_t(i)]);
        doc.SetLayerRate(i, 0, RealOrDefault(v.SoilRates[std::size_t(i)], 0));
    }
    for (int j = 0; j < 7; ++j)
        doc.SetLayerRate(j, 1, RealOrDefault(v.StandardValues[std::size_t(j)], 0));
    doc.SetHyoudo(v.Hyoudo);
    doc.SetFumikomi(v.Fumikomi);
    doc.SetAtumitu(v.Atumitu);
    doc.SetRoundType(v.RoundType);
    doc.SetCalcType(v.CalcType);
    doc.SetSolidType(v.SolidType);
    doc.SetRateType(v.RateType);
    doc.SetArrowStyle(v.ArrowStyle);
    doc.SetGridDirect(v.GridDirect);
    doc.SetBlockXSize(BlockSizeOrDefault(v.BlockXSize));
    doc.SetBlockYSize(BlockSizeOrDefault(v.BlockYSize));
    doc.SetBlockXPoint(IntOrDefault(v.BlockXPoint, 1));
    doc.SetBlockYPoint(IntOrDefault(v.BlockYPoint, 1));
    // Phase 0 is cleared before it is set, so setting it is a change on every confirm.
    doc.ArraySetPhase(2, false);
    doc.SetPhase(0, false);
    doc.SetPhase(0, true);
}

std::int32_t DialogLayerCount(const std::string& text) {
    return IntOrDefault(text, 0);
}

bool IsSoilCellEditable(const TBaseInputChoices& c, int col, int row) {
    if (row < 1 || row >= kSoilGridRows)
        return false;
    // Names: the fill row plus one row per layer, so 3 layers open rows 1 to 4.
    if (col == 1)
        return row <= c.Layers + 1;
    // Rates: with RateType 1 only the fill's row 1 is open; otherwise the layer rows are, so 2
    // layers open rows 2 and 3.
    if (col == 2)
        return c.RateType == 1 ? row == 1 : (row >= 2 && row <= c.Layers + 1);
    return false;
}

bool IsStandardCellEditable(const TBaseInputChoices& c, int col, int row) {
    if (col != 1)
        return false;
    switch (row) {
    case 1:
        return c.Hyoudo;
    // With 3 layers and SolidType 0, rows 2 and 3 are open; any other SolidType shuts rows 2 to 5.
    case 2:
    case 3:
    case 4:
    case 5:
        // Row r is the thickness of layer r - 1, which exists from r layers on.
        return c.SolidType == 0 && row <= c.Layers;
    case 6:
        return c.Fumikomi;
    case 7:
        return c.Atumitu;
    default:
        return false;
    }
}

TCellStep NextEditableCell(int col, int row, int colCount, int rowCount, int fixedCols, int fixedRows,
                           const std::function<bool(int, int)>& editable) {
    TCellStep step;
    // A grid of only fixed rows or columns has no cell to move to.
    if (colCount <= fixedCols || rowCount <= fixedRows)
        return step;
    int c = col;
    int r = row;
    // colCount * rowCount is at least the number of movable cells, so each of them is tried once,
    // the starting cell last, and a grid with none ends.
    const int cells = colCount * rowCount;
    for (int n = 0; n < cells; ++n) {
        ++c;
        // Standard grid from (1, 7): the column passes its last and returns to 1 on row 8, which
        // wraps to row 1, so (1, 1) is tested with Wrapped set.
        if (c >= colCount) {
            c = fixedCols;
            ++r;
            if (r >= rowCount) {
                r = fixedRows;
                step.Wrapped = true;
            }
        }
        if (editable(c, r)) {
            step.Found = true;
            step.Col = c;
            step.Row = r;
            return step;
        }
    }
    return step;
}

} // namespace kavelto
