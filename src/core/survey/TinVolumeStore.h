#pragma once
// The last TIN volume check of a project, kept with the project: where its surfaces came from
// (so that the command need not ask for them again) and its totals (for the printed page).
// Stored in a section of its own, tag "TINV", little-endian, version byte first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavelto {
class TInputData;
class TListDocument;
} // namespace kavelto

namespace kavelto::survey {

struct TTinVolumeResult;

inline constexpr const char* kTinVolumeTag = "TINV";

struct TTinVolumeRecord {
    std::string Ground; // "PATH" or "PATH#NAME", as typed
    std::string Plan;
    double Cut = 0;
    double Fill = 0;
    double MeshCellCut = 0;
    double MeshCellFill = 0;
    std::int64_t Cells = 0;
    std::int64_t UncoveredCells = 0;
    std::int64_t MeshCut = 0;
    std::int64_t MeshFill = 0;
    std::int32_t CalcType = 0;

    friend bool operator==(const TTinVolumeRecord&, const TTinVolumeRecord&) = default;
};

TTinVolumeRecord RecordOf(const TTinVolumeResult& result, const std::string& ground, const std::string& plan);

std::vector<std::uint8_t> EncodeTinVolume(const TTinVolumeRecord& record);
// nullopt for bytes of another version or cut short (a section from a later program).
std::optional<TTinVolumeRecord> DecodeTinVolume(const std::vector<std::uint8_t>& bytes);

std::optional<TTinVolumeRecord> StoredTinVolume(const TInputData& doc);
void StoreTinVolume(TInputData& doc, const TTinVolumeRecord& record);

// The printed page: both methods, the difference and the surfaces, from the stored check; a
// project without one gets a line saying so.
void AddTinVolumeReport(TListDocument& list, const TInputData& doc);

} // namespace kavelto::survey
