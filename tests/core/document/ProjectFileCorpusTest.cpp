// Replays the fuzzer's corpus (tests/data/fuzz-corpus/, grown by
// scripts/fuzz.sh): every file either loads or is refused with the program's
// message, and a refused document is still a usable new project.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"

#include "core/document/ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kavelto::test {
namespace {

TEST(ProjectFileCorpus, EveryFileLoadsOrIsRefusedCleanly) {
    const std::filesystem::path corpus = std::string(KAVELTO_TEST_DATA_DIR) + "/fuzz-corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(corpus))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    int loaded = 0;
    for (const auto& file : files) {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
        TInputData doc;
        try {
            doc.LoadFromBytes(bytes);
            ++loaded;
        } catch (const EKaveltoError&) {
            // Refused with a message for the user: fine.
        }
        // Whatever happened, the document can be saved and read back.
        std::vector<std::uint8_t> saved;
        doc.SaveToBytes(saved);
        TInputData again;
        EXPECT_NO_THROW(again.LoadFromBytes(saved)) << file.filename();
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
} // namespace kavelto::test
