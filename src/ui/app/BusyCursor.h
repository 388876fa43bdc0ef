#pragma once

#include <QApplication>

namespace kavelto::ui {

// The busy mouse pointer for as long as it lives, also when the work ends in an error: for
// work of a few seconds that shows no progress of its own (reading a CSV file, building and
// writing a DXF drawing).
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace kavelto::ui
