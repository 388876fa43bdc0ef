#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace kavelto::ui {

// The file pickers of the main window. Behind an interface so that tests can answer them.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The project file to open; empty when the user cancelled.
    virtual QString OpenProject() = 0;
    // Where to save the project; empty when the user cancelled. With `start` the picker opens
    // in its folder with its file name filled in; without, it keeps folder and name of its
    // last use. It asks before overwriting an existing file.
    virtual QString SaveProject(const std::optional<QString>& start) = 0;
    // A background image; empty when the user cancelled.
    virtual QString OpenPicture() = 0;
};

// The filters of the pickers, written as "description|patterns|description|patterns".
inline constexpr const char* kProjectFilter = "土配システムデータ|*.msh|全データ|*.*";
inline constexpr const char* kPictureFilter =
    "すべて "
    "(*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;"
    "*.tiff;*.ico;*.emf;*.wmf|GIF 画像 (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|JPEG "
    "イメージファイル "
    "(*.jpg)|*.jpg|JPEG イメージファイル (*.jpeg)|*.jpeg|ビットマップ (*.bmp)|*.bmp|TIFF 画像 "
    "(*.tif)|*.tif|TIFF 画像 "
    "(*.tiff)|*.tiff|アイコン (*.ico)|*.ico|エンハンスメタファイル (*.emf)|*.emf|メタファイル (*.wmf)|*.wmf";

// Qt name filters from "description|patterns|...": "description (p1 p2)". "*.*" becomes "*",
// since here a file name need not contain a dot to be a file of any kind.
QStringList NameFilters(const QString& filter);

// The pickers as Qt file dialogs. Each dialog is kept between uses, so it remembers its
// folder and file name.
class TQtFileDialogs : public IFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent);
    ~TQtFileDialogs() override;

    QString OpenProject() override;
    QString SaveProject(const std::optional<QString>& start) override;
    QString OpenPicture() override;

private:
    QFileDialog& Dialog(QPointer<QFileDialog>& slot, bool project, bool save);

    QPointer<QWidget> parent_;
    QPointer<QFileDialog> open_;
    QPointer<QFileDialog> save_;
    QPointer<QFileDialog> picture_;
};

} // namespace kavelto::ui
