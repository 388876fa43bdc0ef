#pragma once

// The printed list of the mesh points as entered (the mesh data editor's
// 印刷 and the main window's データ印刷): one row per live point, by Y and
// then X.

namespace kavelto {

class TInputData;
class TListDocument;

void AddMeshDataList(TListDocument& list, const TInputData& doc);

} // namespace kavelto
