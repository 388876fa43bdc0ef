#pragma once

// Writing a file without putting the previous one at risk. Project files and
// DXF drawings both go through here: the new content goes to a hidden file in
// the same folder, reaches the disk, and only then takes the old file's name
// in one step. Defined in ProjectFileDisk.cpp.

#include "core/document/ProjectFileStream.h"

#include <functional>
#include <string>

namespace kavelto {

// Calls write with the sink of the new file's bytes, then replaces fileName by
// the new file (through a symbolic link to the file it names, keeping the old
// file's permissions). When the file cannot be created, written, synced or
// renamed, the new file is removed, the old one stays as it was and the error
// "ファイル「%s」を書き込めません。" carries the system's reason. An exception
// thrown by write also removes the new file and passes on unchanged.
void ReplaceFile(const std::string& fileName,
                 const std::function<void(const TByteWriter::TFlush& sink)>& write);

} // namespace kavelto
