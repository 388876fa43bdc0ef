#pragma once

// Reading and writing the .msh project file. TProjectFile is a friend of
// TInputData: the file holds the document's fields one by one.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kavelto {

class TInputData;
class TByteReader;
class TByteWriter;

class TProjectFile {
public:
    // Writes the whole document, always as the current file version.
    static void Write(const TInputData& d, TByteWriter& w);
    // Reads a project of any supported version into a document that has just
    // been reset; stops with the program's error at the first fault, leaving
    // what was read so far.
    static void Read(TInputData& d, TByteReader& r);
    // Resets the document and runs read (which calls Read). A load that fails
    // leaves a new project, not half a plan, and raises only the program's own
    // error: a library's failure while reading (a size no allocation can have,
    // say) means the file is not what it claims, except that memory really
    // running out is said as such. CDT_AllData is raised either way.
    static void Load(TInputData& d, const std::function<void()>& read);

    // The first phase whose stored results contradict the lists that hold them (no
    // results, totals that are not the sums, blocks or hauls that name blocks that do not
    // exist), with what is wrong; Phase -1 when the results agree with phases.
    struct TResultsFault {
        int Phase = -1;
        std::string Reason;
    };
    static TResultsFault CheckStoredResults(const TInputData& d, const std::array<bool, 10>& phases);
    // What the engineer is told when those phases are cleared on loading.
    static std::string ResultsFaultMessage(const TResultsFault& fault);
};

} // namespace kavelto
