#include "core/output/CsvExport.h"

#include "core/common/Text.h"
#include "core/document/ReplaceFile.h"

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
    // A full disk or a killed program must not leave half a table under the old name.
    ReplaceFileBytes(path, CsvBytes(lines, encoding));
}

} // namespace kavelto
