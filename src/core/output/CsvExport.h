#pragma once

// Writing the result tables as CSV text files for spreadsheets.

#include <string>
#include <vector>

namespace kavelto {

enum class TCsvEncoding {
    Cp932,   // what spreadsheets on the engineers' systems open directly
    Utf8Bom, // UTF-8 with a byte-order mark, for other systems
};

// The file's bytes: every line, the last one too, ends with CR LF.
std::string CsvBytes(const std::vector<std::string>& lines, TCsvEncoding encoding = TCsvEncoding::Cp932);

// Replaces the file at path by the lines, safely (ReplaceFile): a file that
// cannot be written raises the program's file error with the system's reason
// and the old file stays as it was.
void WriteCsvFile(const std::string& path, const std::vector<std::string>& lines,
                  TCsvEncoding encoding = TCsvEncoding::Cp932);

} // namespace kavelto
