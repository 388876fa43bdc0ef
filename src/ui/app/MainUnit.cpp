#include "ui/app/MainUnit.h"

#include <QMdiArea>

#include "ui/app/AppSetup.h"

namespace kavelto::ui {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setCentralWidget(mdiArea_);
    setWindowTitle(QString::fromLatin1(kAppTitle) + QStringLiteral(" []"));
    resize(1024, 768);
}

} // namespace kavelto::ui
