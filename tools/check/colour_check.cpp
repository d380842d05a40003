#include "colour_check.h"

#include <strings.h>

#include "config/medium_limits.h"
#include "config/skin_colours.h"
#include "platform/system/text_encoding.h"

namespace pellomire {

namespace {

using Severity = Finding::Severity;

// The record pellomire-skin keeps of the files it drew, as sha256sum writes one.
constexpr char SkinRecordFileName[] = "pellomire-skin.sha256";

} // namespace

void CheckSkinColours(const MainModule& m, std::vector<Finding>& findings) {
    os::FileSlot slot;
    // No file is no finding: the colours are optional.
    const SkinColoursFile file = ReadSkinColours(slot, m.Runtime.ProgramDirectory(), m.SetupLanguage);
    if (!file.found) return;
    if (!file.failure.empty()) {
        findings.push_back(
            {Severity::Warning, file.path, 0,
             "the menu does not read it (" + file.failure + "), so the window shows the design's colours",
             "Keep it a regular file in the folder of pictures, of at most " + std::to_string(SkinColoursLimits.bytes) +
                 " bytes"});
        // One warning covers a file that was not read; its lines and colours are not judged.
        return;
    }
    for (const IgnoredColourLine& line : file.ignored) {
        findings.push_back({Severity::Warning, file.path, line.line,
                            "the menu ignores the line " + os::Quoted(line.text) + ": " + line.why,
                            "Write one colour to a line as name = #rrggbb, the name one of " + SkinColourNameList()});
    }
    // The file may set just one of the two, so the module's colours are compared, not the file's;
    // a file that sets neither gets no warning.
    if ((file.colours.title || file.colours.hotTitle) && m.ProgramTextColor == m.ProgramHoverColor) {
        findings.push_back({Severity::Warning, file.path, 0,
                            "a title under the pointer keeps its colour (title and hot-title are one colour), so it "
                            "does not light up",
                            "Give hot-title another colour than title"});
    }
}

bool IsSkinFileBesidePictures(const std::string& fileName) {
    // Case is ignored but the whole name must match: "PELLOMIRE-SKIN.SHA256" does,
    // "pellomire-skin.sha256.bak" does not.
    for (const char* name : {SkinColoursFileName, SkinRecordFileName})
        if (strcasecmp(fileName.c_str(), name) == 0) return true;
    return false;
}

} // namespace pellomire
