// LAS point clouds, versions 1.0-1.4, point formats 0-10, uncompressed. Every point format
// begins with X, Y, Z as 32-bit integers scaled and offset by the header; the rest of a record
// (intensity, returns, class, GPS time, colour, waveform) does not concern heights and is
// skipped by the record length. The header's counts and offsets are checked against the file
// size before anything is allocated for the points, so a damaged header cannot ask for memory
// the file does not justify.

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <string>

namespace kavelto::survey {

namespace {

// Assembles sizeof(T) bytes little-endian into a 64-bit value. A double takes those bits as they
// are. For an integer type, the cast keeps the low bits, so 0xFFFFFFFF read as int32 gives -1.
template <typename T>
T Get(const std::uint8_t* p) {
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= std::uint64_t(p[i]) << (8 * i);
    if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<double>(u);
    else
        return static_cast<T>(u);
}

// The shortest record of each point format.
constexpr std::array<std::uint16_t, 11> kMinRecordLength = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};

} // namespace

std::vector<TSurfacePoint> ReadLasPoints(std::istream& in, std::uint64_t size, const std::string& fileName,
                                         IProgress* progress) {
    // 375 bytes is the LAS 1.4 header. Older files read only as much as the file holds.
    std::array<std::uint8_t, 375> h{};
    const std::uint64_t headerRead = std::min<std::uint64_t>(size, h.size());
    // 227 bytes is the shortest header (versions 1.0 to 1.2), so every field read below lies
    // inside what was read.
    if (size < 227 || !in.read(reinterpret_cast<char*>(h.data()), std::streamsize(headerRead)))
        RefuseSurfaceFile(fileName, "LAS ファイルとしては短すぎます。");
    if (std::memcmp(h.data(), "LASF", 4) != 0)
        RefuseSurfaceFile(fileName, "LAS ファイルではありません（先頭が LASF ではありません）。");
    const int major = h[24];
    const int minor = h[25];
    if (major != 1 || minor > 4)
        RefuseSurfaceFile(fileName, "LAS " + std::to_string(major) + "." + std::to_string(minor) +
                                        " には対応していません（1.0～1.4 を読みます）。");
    const std::uint16_t headerSize = Get<std::uint16_t>(&h[94]);
    const std::uint32_t pointOffset = Get<std::uint32_t>(&h[96]);
    const std::uint8_t formatByte = h[104];
    const std::uint16_t recordLength = Get<std::uint16_t>(&h[105]);
    const std::uint32_t legacyCount = Get<std::uint32_t>(&h[107]);
    // The header must be at least the size its version defines: 375 for 1.4, 235 for 1.3, and 227
    // otherwise.
    const std::uint16_t minHeader = minor >= 4 ? 375 : minor == 3 ? 235 : 227;
    if (headerSize < minHeader || headerSize > size)
        RefuseSurfaceFile(fileName, "LAS ヘッダーの長さ（" + std::to_string(headerSize) +
                                        " バイト）がバージョンまたはファイルの大きさと合いません。");
    if (pointOffset < headerSize || pointOffset > size)
        RefuseSurfaceFile(fileName, "LAS ヘッダーの点データの位置（" + std::to_string(pointOffset) +
                                        " バイト目）がファイルの大きさと合いません。");
    // A format byte with either of the two high bits set marks compressed point data.
    if ((formatByte & 0xC0) != 0)
        RefuseSurfaceFile(fileName, "圧縮された点データ（LAZ）には対応していません。");
    const int format = formatByte;
    if (format >= int(kMinRecordLength.size()))
        RefuseSurfaceFile(fileName, "LAS の点形式 " + std::to_string(format) +
                                        " には対応していません（0～10 を読みます）。");
    if (recordLength < kMinRecordLength[std::size_t(format)])
        RefuseSurfaceFile(fileName, "LAS の点の長さ（" + std::to_string(recordLength) + " バイト）が点形式 " +
                                        std::to_string(format) + " に足りません。");
    std::uint64_t count = legacyCount;
    // In 1.4, the 64-bit count at byte 247 replaces the 32-bit one. Either may be zero, but two
    // non-zero counts must agree.
    if (minor >= 4) {
        const std::uint64_t count64 = Get<std::uint64_t>(&h[247]);
        if (legacyCount != 0 && count64 != 0 && count64 != legacyCount)
            RefuseSurfaceFile(fileName, "LAS ヘッダーの点の数が二通り（" + std::to_string(legacyCount) +
                                            " と " + std::to_string(count64) + "）あります。");
        if (count64 != 0)
            count = count64;
    }
    if (count == 0)
        RefuseSurfaceFile(fileName, "点がありません。");
    // Dividing avoids overflow. recordLength is at least 20, so it is never zero. Example: a file
    // of 1,000,000 bytes with an offset of 375 and 20-byte records can hold at most 49,981 points.
    if (count > (size - pointOffset) / recordLength)
        RefuseSurfaceFile(fileName, "LAS ヘッダーの点の数（" + std::to_string(count) + " 点 × " +
                                        std::to_string(recordLength) +
                                        " バイト）がファイルの大きさと合いません。");
    double scale[3], offset[3];
    for (int k = 0; k < 3; ++k) {
        // The three scales start at byte 131 and the three offsets at byte 155. A zero scale would
        // collapse every point onto the offset, so it is refused.
        scale[k] = Get<double>(&h[131 + 8 * k]);
        offset[k] = Get<double>(&h[155 + 8 * k]);
        if (!std::isfinite(scale[k]) || scale[k] == 0 || !std::isfinite(offset[k]))
            RefuseSurfaceFile(fileName, "LAS ヘッダーの縮尺または原点が数値として正しくありません。");
    }

    std::vector<TSurfacePoint> points;
    points.reserve(count);
    // Stream flags are cleared so that a flag left by the header read cannot stop the seek.
    in.clear();
    in.seekg(std::streamoff(pointOffset));
    if (!in)
        RefuseSurfaceFile(fileName, "点データの位置へ移れません。");
    ProgressTitle(progress, "点群を読み込んでいます");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    constexpr std::size_t kChunkRecords = 1 << 15;
    // The buffer holds 32768 records. With 20-byte records, that is 655,360 bytes, and it is
    // reused for every chunk.
    std::vector<std::uint8_t> buffer(kChunkRecords * recordLength);
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunkRecords, count - done));
        if (!in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(n * recordLength)))
            RefuseSurfaceFile(fileName, "点データが途中で終わっています。");
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* r = buffer.data() + i * recordLength;
            // The integers are turned into coordinates. For example, a raw 123456 with scale 0.01
            // and offset 500000 gives 501234.56.
            const double x = Get<std::int32_t>(r) * scale[0] + offset[0];
            const double y = Get<std::int32_t>(r + 4) * scale[1] + offset[1];
            const double z = Get<std::int32_t>(r + 8) * scale[2] + offset[2];
            if (!PlausibleCoordinate(x) || !PlausibleCoordinate(y) || !PlausibleCoordinate(z))
                RefuseSurfaceFile(fileName, std::to_string(done + i + 1) + " 番目の点の座標が大きすぎます。");
            points.push_back({x, y, z});
        }
        done += n;
        if (progress != nullptr) {
            // Progress runs in thousandths. Reading 50,000 of 200,000 points sets the position to
            // 250; cancellation is checked only when a progress object is given.
            progress->SetPosition(int(done * 1000 / count));
            CheckCancel(progress);
        }
    }
    return points;
}

} // namespace kavelto::survey
