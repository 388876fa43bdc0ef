/*
 * Tests of TQtPrompter, which puts questions and notices up as message boxes, and of NameFilters,
 * which turns the program's file filter strings into Qt name filters. A message box blocks the
 * calling test, so each test first queues a zero-delay timer. The timer fires inside the box's own
 * event loop, records what the box shows, and answers with a click or Escape so that the call
 * returns.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/app/FileDialogs.h"
#include "ui/app/QtPrompter.h"

namespace kavelto::ui {
namespace {

// What the open message box showed, and the button or key the test pressed on it.
struct TSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box by clicking `button`, or with Escape when it is NoButton.
void AnswerNextBox(TSeen& seen, QMessageBox::StandardButton button) {
    // Capturing seen by reference holds because the call under test blocks until this lambda has
    // answered the box.
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << box->standardButton(b);
        }
        if (box->defaultButton() != nullptr) {
            seen.defaultButton = box->standardButton(box->defaultButton());
        }
        // Escape leaves the choice to the box's escape button. That gives Cancel when Cancel is
        // offered and No otherwise, as the cases below check.
        if (button == QMessageBox::NoButton) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else {
            box->button(button)->click();
        }
    });
}

TEST(QtPrompter, AsksWithTheButtonsOfTheQuestion) {
    struct TCase {
        const char* what;
        TMsgButtons buttons;
        QMessageBox::StandardButton press; // NoButton: Escape
        TMsgButton answer;
        QMessageBox::StandardButton defaultButton;
    };
    const TMsgButtons yesNoCancel = TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel;
    // The default button is Yes whenever Yes is offered, and Ok when Ok is offered.
    const TCase cases[] = {
        {"clicked No", yesNoCancel, QMessageBox::No, TMsgButton::No, QMessageBox::Yes},
        {"Escape is Cancel", yesNoCancel, QMessageBox::NoButton, TMsgButton::Cancel, QMessageBox::Yes},
        {"Escape without Cancel is No", TMsgButton::Yes | TMsgButton::No, QMessageBox::NoButton,
         TMsgButton::No, QMessageBox::Yes},
        {"OK is the default", TMsgButton::Ok | TMsgButton::Cancel, QMessageBox::Ok, TMsgButton::Ok,
         QMessageBox::Ok},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TQtPrompter prompter;
        TSeen seen;
        AnswerNextBox(seen, c.press);
        // The Windows line break "\r\n" must reach the box as a plain "\n".
        EXPECT_EQ(prompter.Ask("line 1\r\nline 2", "確認", TMsgIcon::Question, c.buttons), c.answer);
        EXPECT_EQ(seen.title.toStdString(), "確認");
        EXPECT_EQ(seen.text.toStdString(), "line 1\nline 2");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        // One button per flag set, for example three for Yes, No and Cancel.
        EXPECT_EQ(seen.buttons.size(), qsizetype(c.buttons.List().size()));
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(QtPrompter, NotifiesWithOkAndTheIcon) {
    TQtPrompter prompter;
    TSeen seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    prompter.Notify("保存をキャンセルしました。", "確認", TMsgIcon::Error);
    EXPECT_EQ(seen.text.toStdString(), "保存をキャンセルしました。");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

TEST(FileDialogs, FiltersInQtsWordsWithAnyFileForStarDotStar) {
    // A filter of *.* becomes Qt's "*", so every file is matched.
    EXPECT_EQ(NameFilters(QString::fromUtf8(kProjectFilter)),
              (QStringList{QStringLiteral("土配システムデータ (*.msh)"), QStringLiteral("全データ (*)")}));
    const QStringList pictures = NameFilters(QString::fromUtf8(kPictureFilter));
    ASSERT_EQ(pictures.size(), 11);
    EXPECT_TRUE(pictures[0].endsWith(
        QStringLiteral("(*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)")));
    // This entry's label already holds the pattern in parentheses, and the pattern is still
    // appended, so it shows twice.
    EXPECT_EQ(pictures[10].toStdString(), "メタファイル (*.wmf) (*.wmf)");
}

} // namespace
} // namespace kavelto::ui
