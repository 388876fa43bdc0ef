#pragma once

// The printed volume reports: the volume summary "土量集計表", the mesh volume
// list "メッシュ土量計算一覧表" and the block volume table "ブロック土量集計表".
// Each appends its table to a list document.

namespace kavelto {

class TInputData;
class TListDocument;

void AddVolumeSummaryReport(TListDocument& list, const TInputData& doc);
void AddMeshVolumeReport(TListDocument& list, const TInputData& doc);
void AddBlockVolumeReport(TListDocument& list, const TInputData& doc);

} // namespace kavelto
