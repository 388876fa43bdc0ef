#pragma once

// The plans for CAD written as a DXF file of release 12 ("AC1009"), the form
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
#include "core/output/CadDrawing.h"

#include <memory>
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

// A drawing kept in memory, as DXF to a sink in chunks, or to a file: the
// previous file is replaced only once the new one is complete on disk; on
// failure it stays as it was and the error carries the system's reason. A
// coordinate that is not a finite number raises EDxfScaleError and writes
// nothing.
void WriteDxf(const TCadDrawing& Drawing, const TByteWriter::TFlush& Sink);
void SaveDxf(const TCadDrawing& Drawing, const std::string& FileName);

// The canvas that writes the DXF as the plan is drawn: each part becomes its
// entity at once and waits, as bytes in a scratch file, for the rest of its
// layer (the file lists the entities layer by layer); the header, which needs
// the extents of the whole drawing, and the tables, which need every layer,
// are written by Finish, followed by the entities. Memory stays small however
// large the plan: a part is gone once written. Parts cannot be changed after
// they are added. A coordinate that is not finite raises EDxfScaleError.
class TDxfStream final : public TCadCanvas {
public:
    TDxfStream();
    ~TDxfStream() override;

    void ClearAll() override;
    void AreaAllReset() override;
    // The whole file to the sink, in chunks.
    void Finish(const TByteWriter::TFlush& Sink);
    // The parts written so far.
    std::size_t PartsCount() const;

protected:
    void Put(std::unique_ptr<TBaseParts> Parts) override;

private:
    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace kavelto
