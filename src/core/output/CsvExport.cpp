#include "core/output/CsvExport.h"

#include "core/common/Error.h"
#include "core/common/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kavelto {

std::string CsvBytes(const std::vector<std::string>& lines, TCsvEncoding encoding) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (encoding == TCsvEncoding::Utf8Bom)
        return "\xEF\xBB\xBF" + ToValidUtf8(text);
    return Utf8ToSjis(text);
}

void WriteCsvFile(const std::string& path, const std::vector<std::string>& lines, TCsvEncoding encoding) {
    const std::string bytes = CsvBytes(lines, encoding);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        RaiseWriteError(path, std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeError = errno;
    // A full disk may show only when the buffered rest is flushed.
    if (std::fclose(f) != 0 || !written)
        RaiseWriteError(path, std::strerror(written ? errno : writeError));
}

} // namespace kavelto
