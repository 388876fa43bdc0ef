#pragma once

// What the mesh data editor computes without a window: which cells of the
// input row are open, what the row shows for a point and what it stores, the
// columns of the point list with their texts and order, and the CSV export of
// the points.

#include "core/document/Records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kavelto {

class TInputData;

// The input row: ＸNo, ＹNo, 計画高, 地盤高, 表土厚, four layer values, 踏込沈下, 圧密沈下.
inline constexpr int kMeshInputColumns = 11;
using TMeshInputRow = std::array<std::string, kMeshInputColumns>;

// Headers of the input row for thickness (0) or elevation (1) input; the
// units stand on a second line.
TMeshInputRow MeshInputHeaders(std::int32_t solidType);

// Whether a column of the input row is used by the project: X, Y and both
// heights always, the rest only when the project enters them.
bool IsMeshInputColumnOpen(const TInputData& doc, int column);
// The next open column after `column`, or -1 after the last one.
int NextOpenMeshInputColumn(const TInputData& doc, int column);

// Fills the input row from a looked-up point. A found point (Index > 0) shows
// its indices and heights; for any record the remaining columns show its
// values, so a point not found shows the standard values of a new point
// under the indices the user typed.
void FillMeshInputRow(TMeshInputRow& row, const TGridData& data);

// The point the input row describes, read leniently (not a number: 0), every
// column included, for the point at list position index - 1 (0: a new point).
TGridData ReadMeshInputRow(const TMeshInputRow& row, std::int32_t index);

// The list position + 1 of the point that registering the input row stores,
// 0 for a new point. The row names its point by the X and Y it shows when the
// user registers: the point shown before (shownIndex) while those are still
// its indices, else the live point at those indices.
std::int32_t MeshRegisterIndex(const TInputData& doc, std::int32_t shownIndex, std::int32_t x,
                               std::int32_t y);

// What a column of the point list shows.
enum class TMeshValue { Index, X, Y, FH, GH, Topsoil, Layer1, Layer2, Layer3, Layer4, CSink, BSink };

struct TMeshListColumn {
    std::string Title;
    int Width = 0;
    int MinWidth = 0;
    int MaxWidth = 0;
    TMeshValue Value = TMeshValue::Index;
};

// The columns of the point list for the project's settings, in order.
std::vector<TMeshListColumn> MeshListColumns(const TInputData& doc);

// The text of a point in a list column: "" for the index column, "%d" for
// the indices, "%.3f" for the values.
std::string MeshListText(const TGridData& data, TMeshValue value);

// Order of two points when the list is sorted by a column, as a sign: by X
// then Y, by Y then X, by Index, or by a value where two values within half
// a millimetre count as equal.
int CompareMeshRows(const TGridData& a, const TGridData& b, TMeshValue by);

// The points as the editor exports them: title line, empty line, header and
// one line per live point in list order; Shift-JIS, lines ended by CR LF.
std::string MeshDataCsvText(const TInputData& doc);
// Writes MeshDataCsvText to a file; a failure raises the write error.
void WriteMeshDataCsv(const TInputData& doc, const std::string& fileName);

} // namespace kavelto
