/*
 * Records a file's size and modification time in nanoseconds using POSIX stat. A failed stat
 * yields a default stamp with Exists false.
 */
#include "core/document/FileStamp.h"

#include <sys/stat.h>

namespace kavelto {

TFileStamp ReadFileStamp(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Size = std::int64_t(st.st_size);
    stamp.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + std::int64_t(st.st_mtim.tv_nsec);
    return stamp;
}

bool ChangedOnDisk(const std::string& path, const TFileStamp& known) {
    const TFileStamp now = ReadFileStamp(path);
    // A missing file never counts as changed.
    return now.Exists && now != known;
}

} // namespace kavelto
