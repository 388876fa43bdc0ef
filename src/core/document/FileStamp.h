#pragma once

// What a project file looked like when it was opened or last saved, so that a
// save over it can tell when another program (a colleague on a shared folder,
// a copy from a backup) replaced it in the meantime.

#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

struct TFileStamp {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; // modification time, nanoseconds since the epoch

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file now; Exists is false when there is none.
TFileStamp ReadFileStamp(const std::string& path);

// True when the file at path exists and its size or modification time differ
// from known. A file that has gone is no change worth asking about: saving
// loses nothing there.
bool ChangedOnDisk(const std::string& path, const TFileStamp& known);

// The question before 上書き保存 over such a file; %s: the file.
inline constexpr std::string_view kChangedOnDiskQuestion =
    "「%s」は開いた後に他のプログラムで変更されています。上書きしますか？";

} // namespace kavelto
