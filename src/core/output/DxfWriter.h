#pragma once

// The vector drawing written as a DXF file of release 12 ("AC1009"), the form
// every CAD program on the sites reads. The file is a fixed template (header
// variables, line types, a dimension style, the text style and the two
// standard blocks) around the layers and entities of the drawing:
//   - each item a group code right-aligned in three characters and a value,
//     every line ending in CR LF;
//   - reals with fifteen decimals and "." whatever the locale;
//   - layer names and texts in CP932, declared as "ANSI_932" in the header;
//   - colour 256 ("by layer") for a part that has no colour of its own.
// The file is written as a stream: a drawing of a million parts never exists
// as one string.

#include "core/common/Error.h"
#include "core/document/ProjectFileStream.h"
#include "core/output/VectorToImage.h"

#include <string>
#include <string_view>

namespace kavelto {

// A number that is no finite double has no form in the file. A plan's
// coordinates grow with its drawing scale, so only a scale too small to draw
// (1/0.000…1) makes them: the engineer is asked for another scale.
inline constexpr std::string_view kDxfScaleErrorText = "作図スケールを正しく入力してください。";
class EDxfScaleError : public EKaveltoError {
public:
    EDxfScaleError() : EKaveltoError(std::string(kDxfScaleErrorText)) {}
};

class TDXFToImage : public TVectorToImage {
public:
    // Factor of the line types' dash lengths (times BaseScale).
    double LineScale = 1;

    // The file last written by SaveToDXF.
    const std::string& FileName() const { return FFileName; }

    // Writes the drawing to a file. The previous file is replaced only once
    // the new one is complete on disk; on failure it stays as it was and the
    // error carries the system's reason. A coordinate that is not a finite
    // number raises EDxfScaleError and writes nothing.
    void SaveToDXF(const std::string& FileName);

    // The same bytes to a sink, in chunks.
    void WriteDXF(const TByteWriter::TFlush& Sink) const;

private:
    std::string FFileName;
};

} // namespace kavelto
