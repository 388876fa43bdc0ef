#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace kavelto::ui {

// The filter of the CSV save pickers, as "description|patterns|...".
// clang-format off
inline constexpr const char* kCsvFilter = "各種テキストファイル|*.csv;*.txt;*.doc|CSV形式(.csv)|*.csv|テキスト形式(.txt)|*.txt|ドキュメント形式(.doc)|*.doc|全てのファイル|*.*";
// clang-format on

// One save picker for a table's CSV export: default extension ".csv", asks
// before replacing a file, and keeps its folder and name between uses.
class TCsvSaveDialog {
public:
    explicit TCsvSaveDialog(QWidget* parent) : FParent(parent) {}
    ~TCsvSaveDialog();
    // The chosen path; empty when the user cancelled.
    QString Ask();

private:
    QPointer<QWidget> FParent;
    QPointer<QFileDialog> FDialog;
};

} // namespace kavelto::ui
