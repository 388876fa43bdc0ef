#pragma once

// Records every notification a document raises, in order, as text such as
// "phase 2 0" or "data 2", so tests can compare whole sequences.

#include "core/document/DataUnit.h"

#include <memory>
#include <string>
#include <vector>

namespace kavelto::test {

// The events live as long as the subscriptions, so a document destroyed
// after its log (it announces its reset) never writes to a dead object.
struct TNotificationLog {
    std::shared_ptr<std::vector<std::string>> Store = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& Events = *Store;

    void Attach(TInputData& doc) {
        doc.OnPhaseChange = [store = Store](TInputData&, int phase, bool value) {
            store->push_back("phase " + std::to_string(phase) + (value ? " 1" : " 0"));
        };
        doc.OnDataChange = [store = Store](TInputData&, TChangeDataType kind) {
            store->push_back("data " + std::to_string(int(kind)));
        };
    }
};

inline TGridData Point(std::int32_t x, std::int32_t y, double gh = 10, double fh = 9) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = gh;
    d.FH = fh;
    return d;
}

} // namespace kavelto::test
