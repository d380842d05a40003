#pragma once
// The author's check of a medium. The menu's own start-up runs on the medium,
// with services that show, start and request nothing; what it reports decides
// whether the menu starts. Then each command is planned as the menu would start
// it, and the names, texts and pictures the menu reads are looked at for what
// works but is likely not meant.
#include <string>
#include <vector>

namespace pellomire {

struct Finding {
    // A note tells what the medium brings; it is neither wrong nor likely unmeant.
    enum class Severity { Error, Warning, Note };
    Severity severity = Severity::Warning;
    std::string file;   // the file (or the medium's folder) concerned
    int line = 0;       // 1-based; 0 when no single line is concerned
    std::string what;   // what the menu does or fails at
    std::string advice; // what the author can do about it; may be empty
};

struct MediumReport {
    std::vector<Finding> findings;
    bool menuStarts = false;
    bool previewWritten = false;
};

// Checks the medium in the folder `medium` as the menu finds it when it is
// started from that folder with its program file there (the medium's root),
// by a user of `language` ("de", "pt_BR"; "": of none the medium has a
// section for), and then the section of every other language the medium
// holds, its lines, commands, information text and help text; a finding in
// such a section's lines begins with its header. Needs the toolkit's
// application object, on Qt's offscreen platform, with the program's fonts.
// With a `previewPath`, and when the menu starts, writes the window as it
// first appears to that PNG file, at the screen's scale.
MediumReport CheckMedium(const std::string& medium, const std::string& previewPath = {},
                         const std::string& language = {});

// "FILE:LINE: error: what. Advice" (without ":LINE" when no line is concerned;
// "warning" or "note" in place of "error").
std::string FindingLine(const Finding& finding);
// "the menu will start (2 warnings)", "the menu will not start (1 error)".
std::string SummaryLine(const MediumReport& report);

// Whether the medium passes the check: no error, and with `strict` no warning
// either. Notes never fail it.
bool Passes(const MediumReport& report, bool strict);

// The report as one JSON object: {"menuStarts": true, "errors": 1, "warnings":
// 2, "notes": 0, "findings": [{"severity": "error", "file": "...", "line": 9,
// "message": "...", "advice": "..."}, ...]}, "line" only where a line is
// concerned, "advice" only where there is some; every text with its control
// characters escaped as FindingLine escapes them.
std::string ReportJson(const MediumReport& report);

} // namespace pellomire
