#pragma once
// Holds back a document's data-change notification for the length of a bulk edit (an import of
// many points) and raises it once at the end, however the edit ends: the plan view and the
// editor then rebuild once, not once per point.

#include "core/document/DataUnit.h"

#include <exception>
#include <utility>

namespace kavelto {

class TDataChangeHold {
public:
    TDataChangeHold(TInputData& doc, TChangeDataType kind)
        : FDoc(doc), FKind(kind), FHeld(std::move(doc.OnDataChange)) {
        FDoc.OnDataChange = nullptr;
    }
    // The subscriber may fail; its error reaches the caller, unless the edit itself failed:
    // then the edit's error is the one the user needs to read.
    ~TDataChangeHold() noexcept(false) {
        FDoc.OnDataChange = std::move(FHeld);
        if (!FDoc.OnDataChange)
            return;
        if (std::uncaught_exceptions() == 0) {
            FDoc.OnDataChange(FDoc, FKind);
            return;
        }
        try {
            FDoc.OnDataChange(FDoc, FKind);
        } catch (...) {
        }
    }
    TDataChangeHold(const TDataChangeHold&) = delete;
    TDataChangeHold& operator=(const TDataChangeHold&) = delete;

private:
    TInputData& FDoc;
    TChangeDataType FKind;
    TInputData::TDataChange FHeld;
};

} // namespace kavelto
