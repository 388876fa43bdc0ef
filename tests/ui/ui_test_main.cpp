// Runs the window tests inside one QApplication. Test discovery runs this program during the
// build, where there may be no display: the offscreen platform is chosen unless the caller
// asked for another.
#include <cstdlib>

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "ui/app/AppSetup.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's settings (the plan view's choices, the page setup) come from a test
    // location, never from the settings of the user who runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    kavelto::ui::SetupApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
