// Runs the window tests inside one QApplication. Test discovery runs this program during the
// build, where there may be no display: the offscreen platform is chosen unless the caller
// asked for another.
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "ui/app/AppSetup.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kavelto::ui::SetupApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
