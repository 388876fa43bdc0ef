#include <QFont>
#include <QFontInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/app/AppSetup.h"
#include "ui/app/MainUnit.h"

namespace kavelto::ui {
namespace {

TEST(MainForm, CaptionOfAProjectWithoutFileNameAndEmptyMdiArea) {
    TMainForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Kavelto []");
    ASSERT_NE(form.MdiArea(), nullptr);
    EXPECT_EQ(form.centralWidget(), form.MdiArea());
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

TEST(AppSetup, WindowsFontNamesResolveToIpaGothic) {
    InstallFontSubstitutes();
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic"}) {
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(name))).family(), QStringLiteral("IPAGothic")) << name;
    }
}

TEST(AppSetup, MessageBoxButtonsSpeakJapanese) {
    // The test program runs SetupApplication like the real one.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(2), QStringLiteral("はい"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(3), QStringLiteral("いいえ"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

} // namespace
} // namespace kavelto::ui
