/*
 * Helpers for tests that work on project files byte by byte. They find and read projects under the
 * test data folder, write bytes back, and read or patch 32-bit little-endian integers at an
 * offset. A scratch folder lasts as long as its object. The byte helpers index with vector::at, so
 * an offset past the end throws std::out_of_range.
 */
#pragma once

// Fixture projects under tests/data/projects/ are made by
// tests/data/make_projects.py, field by field and apart from our own writer;
// the values checked by the tests are the ones written there.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "core/common/FileSizeLimit.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>


namespace kavelto::test {

inline std::string FixturePath(const std::string& name) {
    // KAVELTO_TEST_DATA_DIR must expand to a string; the name is joined below its projects folder
    // with '/'.
    return std::string(KAVELTO_TEST_DATA_DIR) + "/projects/" + name;
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    // If the file cannot be opened, the result is an empty vector and no error is raised.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
    return ReadFileBytes(FixturePath(name));
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The file is truncated first, so shorter bytes leave no old tail behind; failures go
    // unreported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The byte at `at` is the lowest. For example, bytes 01 00 00 80 give 0x80000001, which reads
    // back as -2147483647.
    return std::int32_t(std::uint32_t(b.at(at)) | (std::uint32_t(b.at(at + 1)) << 8) |
                        (std::uint32_t(b.at(at + 2)) << 16) | (std::uint32_t(b.at(at + 3)) << 24));
}

inline void PutInt32At(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    // This is the inverse of Int32At: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        b.at(at + std::size_t(i)) = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavelto-test-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the writable buffer of
        // `pattern` is passed.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TTempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(FPath, ec);
    }
    const std::filesystem::path& Path() const { return FPath; }
    // Only file names are returned, in the order directory_iterator yields them.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FPath))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path FPath;
};

// Offsets in a file of the current version.
inline constexpr std::size_t kSoilTableAt = 513;
inline constexpr std::size_t kSoilEntryBytes = 80;
// This is seven soil entries past the table: 513 + 7 * 80 = 1073.
inline constexpr std::size_t kMeshCountAt = kSoilTableAt + 7 * kSoilEntryBytes;

} // namespace kavelto::test
