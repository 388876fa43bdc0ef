/*
 * Checks the text lines of the about box and the dialog built from them. The free and total memory
 * lines pick Byte, KB or MB from the raw byte count. The system and version lines wrap their
 * inputs in fixed text. The last test builds the dialog on the running machine, then overrides its
 * system values with fixed ones.
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/app/AboutUnit.h"

namespace kavelto::ui {
namespace {

TEST(AboutBox, MemoryInTheUnitThatSuitsIt) {
    struct TCase {
        std::uint64_t bytes;
        const char* text;
    };
    // The unit follows the byte count, not the rounded figure: 1,048,575 bytes is 1023.999 KB.
    // That rounds to "1,024.0 KB" and still stays in KB because it is below 1 MB.
    const TCase cases[] = {
        {0, "空きメモリー容量 :    0.0 Byte"},
        {1023, "空きメモリー容量 : 1,023.0 Byte"},
        {1024, "空きメモリー容量 :    1.0 KB"},
        {1536, "空きメモリー容量 :    1.5 KB"},
        {1024 * 1024 - 1, "空きメモリー容量 : 1,024.0 KB"},
        {1024 * 1024, "空きメモリー容量 :    1.0 MB"},
        {std::uint64_t{6} << 30, "空きメモリー容量 : 6,144.0 MB"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FreeMemoryLine(c.bytes), c.text) << c.bytes;
    }
    EXPECT_EQ(TotalMemoryLine(std::uint64_t{16} << 30), "全メモリー容量　 : 16,384.0 MB");
    EXPECT_EQ(TotalMemoryLine(std::uint64_t{512} << 20), "全メモリー容量　 :  512.0 MB");
}

TEST(AboutBox, SystemAndVersionLines) {
    EXPECT_EQ(SystemLine("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", ""),
              "OS : Debian GNU/Linux 12 (bookworm) (Build:6.1.0-18-amd64)");
    EXPECT_EQ(VersionLine("0.1.0"), "0.1.0 （64bit版）");
}

// Real memory varies by machine, so only its bounds and the fixed prefixes of the lines are
// checked here.
TEST(AboutBox, ShowsTheRunningSystem) {
    const TMemoryStatus memory = ReadMemoryStatus();
    EXPECT_GT(memory.Total, 0u);
    EXPECT_LE(memory.Free, memory.Total);

    TAboutBox box;
    EXPECT_EQ(box.windowTitle().toStdString(), "バージョン情報");
    EXPECT_EQ(box.ProductName()->text().toStdString(), "Kavelto");
    EXPECT_EQ(box.Version()->text().toStdString(), VersionLine(ProgramVersion()));
    EXPECT_EQ(box.SystemText()->text().toStdString().rfind("OS : ", 0), 0u);
    EXPECT_EQ(box.TotalMemory()->text().toStdString().rfind("全メモリー容量　 : ", 0), 0u);

    // The brace pair is total then free: 2 << 30 is 2,048 MB, and 3 << 10 is 3 KB.
    box.SetSystem(QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("6.1.0"),
                  {2u << 30, 3u << 10});
    EXPECT_EQ(box.SystemText()->text().toStdString(),
              "OS : Debian GNU/Linux 12 (bookworm) (Build:6.1.0)");
    EXPECT_EQ(box.TotalMemory()->text().toStdString(), "全メモリー容量　 : 2,048.0 MB");
    EXPECT_EQ(box.FreeMemory()->text().toStdString(), "空きメモリー容量 :    3.0 KB");

    // The dialog holds exactly one push button, the OK.
    const auto buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text().toStdString(), "OK");
}

} // namespace
} // namespace kavelto::ui
