// Tables, drawings and mesh lists are written like project files: a full disk or a killed
// program leaves the previous file whole under its name.

#include <gtest/gtest.h>

#include "core/display/SvgCanvas.h"
#include "core/document/ProjectFileTestSupport.h"
#include "core/document/ReplaceFile.h"
#include "core/entry/MeshEntry.h"
#include "core/output/CsvExport.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kavelto {
namespace {

using test::ReadFileBytes;
using test::TFileSizeLimit;
using test::TTempFolder;
using test::WriteFileBytes;

struct TWriterCase {
    const char* Name;
    const char* File;
    // Writes something well beyond the size limit below to path.
    std::function<void(const std::string& path)> Write;
};

std::vector<std::string> ManyLines() {
    return std::vector<std::string>(2000, "\"盛　土　量\",\"12,345\",\"\",\"12,345\"");
}

const std::vector<TWriterCase>& WriterCases() {
    static const std::vector<TWriterCase> cases = {
        {"result table CSV", "table.csv", [](const std::string& path) { WriteCsvFile(path, ManyLines()); }},
        {"result table CSV in UTF-8", "table-utf8.csv",
         [](const std::string& path) { WriteCsvFile(path, ManyLines(), TCsvEncoding::Utf8Bom); }},
        {"mesh point CSV", "points.csv",
         [](const std::string& path) {
             TInputData doc;
             for (int i = 0; i < 500; ++i) {
                 TGridData g = doc.GetXYToData(i, 0);
                 g.X = i;
                 g.GH = 10;
                 g.FH = 12;
                 doc.SetMeshData(g);
             }
             WriteMeshDataCsv(doc, path);
         }},
        {"SVG plan", "plan.svg",
         [](const std::string& path) {
             TSvgCanvas svg(400, 300);
             for (int i = 0; i < 300; ++i)
                 svg.TextOut(10, i, "盛土 12,345 m3");
             svg.SaveToFile(path);
         }},
    };
    return cases;
}

// The disk fills up after 1000 bytes: the writer reports it, the old file is as it was and
// no partial file is left beside it.
TEST(SafeWriters, AFullDiskKeepsTheOldFile) {
    for (const TWriterCase& c : WriterCases()) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        const auto path = folder.Path() / c.File;
        const std::vector<std::uint8_t> old = {'o', 'l', 'd', ',', '1', '\r', '\n'};
        WriteFileBytes(path, old);
        std::string message;
        {
            TFileSizeLimit limit(1000);
            try {
                c.Write(path.string());
            } catch (const EKaveltoError& e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message.rfind("ファイル「" + path.string() + "」を書き込めません。\n", 0), 0u) << message;
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{c.File});
        // Without the limit the same writer replaces it.
        c.Write(path.string());
        EXPECT_GT(ReadFileBytes(path).size(), 1000u);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{c.File});
    }
}

// A writer killed half-way leaves the old file whole; its hidden partial file goes with the
// next save of any file into that folder.
TEST(SafeWriters, AKilledWriterLeavesTheOldFileAndItsLeftoverGoesWithTheNextSave) {
    TTempFolder folder;
    const auto path = folder.Path() / "table.csv";
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteFileBytes(path, old);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplaceFile(path.string(), [](const TByteWriter::TFlush& sink) {
            const std::string part(4096, 'x');
            sink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(part.data()),
                                               part.size()));
            ::kill(::getpid(), SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(ReadFileBytes(path), old);
    const std::string leftover = ".table.csv.saving-" + std::to_string(child) + "-";
    std::vector<std::string> entries = folder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].rfind(leftover, 0) == 0 || entries[1].rfind(leftover, 0) == 0);

    // Another file saved into the folder.
    WriteCsvFile((folder.Path() / "other.csv").string(), {"a"});
    entries = folder.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"other.csv", "table.csv"}));
}

} // namespace
} // namespace kavelto
