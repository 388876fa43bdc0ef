#pragma once

// Writing a file without putting the previous one at risk. Project files, DXF
// drawings, PDF reports, CSV tables, SVG plans and the batch tool's JSON all
// go through here: the new content goes to a hidden file in
// the same folder, reaches the disk, and only then takes the old file's name
// in one step. Defined in ProjectFileDisk.cpp.

#include "core/document/ProjectFileStream.h"

#include <functional>
#include <string>
#include <string_view>

namespace kavelto {

// Calls write with the sink of the new file's bytes, then replaces fileName by
// the new file (through a symbolic link to the file it names, keeping the old
// file's permissions). When the file cannot be created, written, synced or
// renamed, the new file is removed, the old one stays as it was and the error
// "ファイル「%s」を書き込めません。" carries the system's reason. An exception
// thrown by write also removes the new file and passes on unchanged.
// Before it starts, the hidden files that killed saves left in the folder are
// removed once their process is gone.
void ReplaceFile(const std::string& fileName,
                 const std::function<void(const TByteWriter::TFlush& sink)>& write);

// ReplaceFile with content that is already in memory.
void ReplaceFileBytes(const std::string& fileName, std::string_view bytes);

} // namespace kavelto
