#include <QApplication>

#include "ui/app/AppSetup.h"
#include "ui/app/MainUnit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kavelto::ui::SetupApplication(app);

    kavelto::ui::TMainForm mainForm;
    mainForm.showMaximized();
    return QApplication::exec();
}
