#include "checker/medium_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/menu_run.h"
#include "checker/picture_check.h"
#include "config/setup_reader.h"
#include "platform/file_slot.h"
#include "platform/paths.h"
#include "platform/process_starter.h"
#include "platform/quiet_services.h"
#include "platform/runtime_error.h"
#include "platform/text_encoding.h"
#include "platform/window_picture.h"

namespace pellomire {

namespace {

using Severity = Finding::Severity;
using forms::ErrorKind;
using forms::Quoted;

// One run of the menu from the medium's root, with its program file there:
// nothing is shown, started or requested; the error that ends it is kept.
struct CheckRun : forms::QuietServices, MenuRun {
    explicit CheckRun(const std::string& root)
        : MenuRun(ForRuntime(), SystemServices{processes, power, windows}, root, root) {
        processes.failWith = "the checker starts no program";
    }

    // Loads the main window as the program does at start and shows it. Returns
    // the error that ended the run, when it ended.
    std::optional<forms::RuntimeError> Start() {
        Load();
        if (!Ended()) exposed = forms::ShowUntilExposed(m.MainForm);
        if (!Ended()) return std::nullopt;
        if (errors.failures.empty()) return forms::RuntimeError("the menu ended while it started");
        return errors.failures.front();
    }

    bool exposed = false;  // the window was shown and exposed
};

// A text file as the runtime's file slot reads it.
struct TextFile {
    std::string path;  // as resolved
    std::int64_t length = 0;
    std::vector<std::string> lines;  // the bytes of each line, without its end
    forms::Encoding encoding = forms::Encoding::Utf8;

    std::string Decoded(std::size_t index) const { return forms::DecodeToUtf8(lines[index], encoding); }
};

std::optional<TextFile> ReadText(const std::string& path) {
    if (!forms::IsRegularFile(path)) return std::nullopt;
    forms::FileSlot slot;
    try {
        slot.Open(path);
    } catch (const forms::RuntimeError&) {
        return std::nullopt;
    }
    TextFile text{slot.Path(), slot.Length(), {}, slot.FileEncoding()};
    while (!slot.AtEnd()) text.lines.push_back(slot.LineInput());
    slot.Close();
    return text;
}

// Where the reader finds the lines of the section: after the first line that
// is exactly the header.
SectionLines FindSection(const std::optional<TextFile>& setup) {
    SectionLines section;
    if (!setup) return section;
    const auto found = std::find(setup->lines.begin(), setup->lines.end(), SetupHeader);
    if (found != setup->lines.end()) section.header = static_cast<int>(found - setup->lines.begin()) + 1;
    return section;
}

// U+FEFF in UTF-8, which some editors put at the start of a file.
const char* const ByteOrderMark = "\xEF\xBB\xBF";

// The line in lower case, without blanks around it and without a byte-order
// mark before it: how a near miss of an exact line looks.
std::string Loosely(std::string line) {
    if (line.rfind(ByteOrderMark, 0) == 0) line.erase(0, 3);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    for (char& c : line)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return line;
}

bool NearMiss(const std::string& line, const std::string& exact) {
    return line != exact && Loosely(line) == Loosely(exact);
}

// A path below the medium's root as the medium's author names it.
std::string OnMedium(const std::string& path, const std::string& root) {
    const std::string prefix = root == "/" ? root : root + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

// What to do about a failure of a kind.
struct Advice {
    ErrorKind kind;
    const char* text;
};

template <std::size_t N>
std::string AdviceFor(ErrorKind kind, const Advice (&table)[N]) {
    for (const Advice& advice : table)
        if (advice.kind == kind) return advice.text;
    return {};
}

const char* const SectionAdvice =
    "After the header the section needs the information file name (or None), the program count, the effect "
    "line (and the step after Lift), then a title line and a command line for each program";

const std::string PutSetupAdvice =
    std::string("Put autorun.inf, with a ") + SetupHeader + " section, in the medium's root";

// For the failures of the start-up.
const Advice StartUpAdvice[] = {
    {ErrorKind::EarlyEnd, SectionAdvice},
    {ErrorKind::ShortLine,
     "A title or command line is six key characters, the value and one closing character, such as "
     "Title=Sound Studio;"},
    {ErrorKind::CountTooLarge, "Put fewer programs in the list"},
    {ErrorKind::BadCount, "Write the number of programs alone on the line, a whole number such as 3"},
    {ErrorKind::BadLiftStep,
     "Write the step in twips alone on the line, such as 25, or an effect line other than Lift for the shadow "
     "effect"},
    {ErrorKind::Folder, "Put a file there in place of the folder"},
    {ErrorKind::Unreadable, "Make the file readable"},
};

// For the commands that cannot be started.
const Advice StartAdvice[] = {
    {ErrorKind::Missing,
     "Put the program on the medium or mend the command: it is written from the medium's root, with \\ or / "
     "between folders"},
    {ErrorKind::Folder, "Name a program in the folder, not the folder"},
    {ErrorKind::Unreadable, "Make the file readable"},
    {ErrorKind::NoInterpreter, "Name the interpreter after #!, such as #!/bin/sh"},
    {ErrorKind::BadInterpreter, "Name an interpreter that every system has, such as /bin/sh"},
    {ErrorKind::NoOpener,
     "Make the file a program (execute bits, or #! and an interpreter on its first line); a document needs "
     "xdg-open (Debian: xdg-utils) here to be checked"},
};

// The start-up failure that stops the menu, at the file and line the error
// names; at the medium's folder when it names no file.
Finding StartUpFailure(const forms::RuntimeError& error, const std::string& root, const std::string& setup,
                       const std::string& help) {
    Finding failure{Severity::Error, root, 0, error.what(), AdviceFor(error.Kind(), StartUpAdvice)};
    if (!error.File().empty()) {
        failure.file = error.File();
        failure.line = error.Line();
        failure.what = error.Text();
    }
    if (error.Kind() == ErrorKind::Missing) {
        if (failure.file == setup) failure.advice = PutSetupAdvice;
        if (failure.file == help)
            failure.advice = "Put Help.dat, the text of the help panel, in the medium's root beside the program";
    }
    return failure;
}

// The header is missing: a line that is the header but for letter case, blanks
// or a byte-order mark is likely the one meant.
void ExplainMissingHeader(Finding& failure, const TextFile& setup) {
    for (std::size_t i = 0; i < setup.lines.size(); ++i) {
        if (!NearMiss(setup.lines[i], SetupHeader)) continue;
        failure.line = static_cast<int>(i) + 1;
        if (setup.lines[i].rfind(ByteOrderMark, 0) == 0 && setup.lines[i].substr(3) == SetupHeader) {
            failure.what += "; this line holds it after a byte-order mark";
            failure.advice = "Save the file without a byte-order mark";
        } else {
            failure.what += "; this line reads " + Quoted(setup.Decoded(i));
            failure.advice = std::string("Write the header exactly ") + SetupHeader +
                             ", in these capitals and with nothing before or after it on its line";
        }
        return;
    }
    failure.advice = std::string("Add the section: a line ") + SetupHeader + ", then its lines. " + SectionAdvice;
}

// The first character of the text that is not printable, with its line.
void CheckPrintable(const TextFile& text, std::vector<Finding>& findings) {
    const bool windows1252 = text.encoding == forms::Encoding::Windows1252;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const std::string decoded = text.Decoded(i);
        if (forms::IsPrintableText(decoded)) continue;
        // The decoded text is valid UTF-8: a character starts at every byte that
        // is not a continuation byte. A Windows-1252 byte is one character.
        int column = 0;
        std::size_t start = 0;
        while (start < decoded.size()) {
            std::size_t end = start + 1;
            while (end < decoded.size() && (static_cast<unsigned char>(decoded[end]) & 0xC0) == 0x80) ++end;
            ++column;
            if (!forms::IsPrintableText(decoded.substr(start, end - start))) break;
            start = end;
        }
        const std::string bytes =
            windows1252 ? text.lines[i].substr(static_cast<std::size_t>(column - 1), 1) : decoded.substr(start, 1);
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[0]));
        const std::string character = "character " + std::to_string(column) + " of the line (byte " + hex + ")";
        const std::string what =
            windows1252 ? "the file is not UTF-8, so the menu reads it as Windows-1252, where " + character +
                              " is no printable character"
                        : character + " is a control character";
        findings.push_back({Severity::Warning, text.path, static_cast<int>(i) + 1, what,
                            "Save the file as UTF-8 or Windows-1252 text without control characters"});
        return;
    }
}

// A name that the menu finds only by ignoring letter case: `name` as the
// author wrote it, `path` the path it names, `found` the file it resolves to.
void CheckLetterCase(const std::string& name, const std::string& path, const std::string& found,
                     const std::string& root, const std::string& file, int line, std::vector<Finding>& findings) {
    if (path == found) return;
    findings.push_back({Severity::Warning, file, line,
                        Quoted(name) + " is found only by ignoring letter case, as " + OnMedium(found, root),
                        "Write the name as the medium spells it"});
}

// How the menu will start each program, as its start service plans it.
void CheckCommands(const MainModule& m, const std::string& prefix, const std::string& root, const std::string& setup,
                   const SectionLines& section, std::vector<Finding>& findings) {
    for (long i = 0; i < m.ProgramCount; ++i) {
        const std::string& command = m.ProgramCommands[i];
        const int line = section.header ? section.Command(i, m.LiftMode) : 0;
        const std::string program = "program " + Quoted(m.ProgramTitles[i]);
        forms::StartPlan plan;
        try {
            plan = forms::PlanStart(command, prefix.size());
        } catch (const forms::RuntimeError& error) {
            findings.push_back({Severity::Error, setup, line, program + " will not start: " + error.what(),
                                AdviceFor(error.Kind(), StartAdvice)});
            continue;
        }

        const std::vector<std::string> words = forms::SplitCommandLine(command.substr(prefix.size()));
        if (!words.empty())
            CheckLetterCase(words[0], forms::WithSlashes(prefix + words[0]), plan.commandFile, root, setup, line, findings);

        std::error_code ignored;
        const std::string real = std::filesystem::weakly_canonical(plan.commandFile, ignored).string();
        if (real.rfind(prefix, 0) != 0) {
            findings.push_back({Severity::Warning, setup, line,
                                program + " starts " + real + ", which is not on the medium",
                                "Put the program on the medium: other systems may not have it there"});
        }

        const std::string file = OnMedium(plan.commandFile, root);
        const char* const viaAdvice = "That works on a disc mounted without execute bits; give the file execute "
                                      "bits (chmod +x) to have it started directly where they are kept";
        switch (plan.via) {
        case forms::StartPlan::Via::Direct:
            break;
        case forms::StartPlan::Via::Interpreter:
            findings.push_back({Severity::Warning, setup, line,
                                program + " is started through its interpreter " + plan.program + ": " + file +
                                    " has no execute bits",
                                viaAdvice});
            break;
        case forms::StartPlan::Via::DynamicLoader:
            findings.push_back({Severity::Warning, setup, line,
                                program + " is started through the dynamic loader " + plan.program + ": " + file +
                                    " has no execute bits",
                                viaAdvice});
            break;
        case forms::StartPlan::Via::DesktopOpen:
            findings.push_back({Severity::Warning, setup, line,
                                program + " is opened with the desktop's default application for its type: " + file +
                                    " is no program and no script" +
                                    (words.size() > 1 ? "; the command's arguments are dropped" : ""),
                                "Fine for a document; a program needs execute bits, or #! and an interpreter on "
                                "its first line"});
            break;
        }
    }
}

// The information text named by the configuration, as LoadInfoText looks for it.
void CheckInfoFile(const MainModule& m, const std::string& root, const std::string& setup,
                   const std::optional<TextFile>& setupText, const SectionLines& section,
                   std::vector<Finding>& findings) {
    if (m.InfoFileName.empty()) return;
    const int line = section.header ? section.Info() : 0;
    const std::string name = Quoted(m.InfoFileName);
    const auto path = forms::ResolveBelow(root, m.InfoFileName);
    if (!path) {
        findings.push_back({Severity::Warning, setup, line,
                            "the information file " + name + " would lie outside the program's folder " + root +
                                ", so the information panel stays empty",
                            "Name a file in that folder or below it, or write None"});
        return;
    }
    if (!forms::IsRegularFile(*path)) {
        const bool meantNone = setupText && line > 0 && line <= static_cast<int>(setupText->lines.size()) &&
                               NearMiss(setupText->lines[line - 1], "None");
        std::error_code ignored;
        const bool folder = std::filesystem::is_directory(*path, ignored);
        findings.push_back({Severity::Warning, setup, line,
                            "the information file " + name + (folder ? " is a folder" : " is missing") +
                                ", so the information panel stays empty",
                            meantNone ? "Write None exactly, in these capitals and with nothing around it, for a "
                                        "medium without an information text"
                                      : "Put the file in the program's folder, the medium's root, or write None"});
        return;
    }
    CheckLetterCase(m.InfoFileName, forms::Joined(root, forms::WithSlashes(m.InfoFileName)), *path, root, setup, line, findings);
    if (const auto text = ReadText(*path)) CheckPrintable(*text, findings);
}

void CheckHelpFile(const std::string& root, std::vector<Finding>& findings) {
    const std::string written = forms::Joined(root, "Help.dat");
    const auto text = ReadText(written);
    if (!text) return;  // a missing help text stops the start-up, which reports it
    CheckLetterCase("Help.dat", written, text->path, root, text->path, 0, findings);
    if (text->length == 0) {
        findings.push_back({Severity::Warning, text->path, 0, "Help.dat is empty, so the help panel shows no text",
                            "Write the help text into it"});
    }
    CheckPrintable(*text, findings);
}

// A near miss of the effect line selects the shadow effect, and the next line
// becomes the first title.
void CheckEffectLine(const TextFile& setup, const SectionLines& section, std::vector<Finding>& findings) {
    const int line = section.Effect();
    if (!section.header || line > static_cast<int>(setup.lines.size())) return;
    if (!NearMiss(setup.lines[line - 1], "Lift")) return;
    findings.push_back({Severity::Warning, setup.path, line,
                        "the effect line reads " + Quoted(setup.Decoded(line - 1)) +
                            ", which selects the shadow effect and makes the next line the first title line",
                        "Write Lift exactly, in these capitals and with nothing around it, for the lift effect"});
}

std::string Canonical(const std::string& folder) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(folder, error);
    return error ? folder : canonical.string();
}

} // namespace

MediumReport CheckMedium(const std::string& medium, const std::string& previewPath) {
    MediumReport report;
    const std::string root = Canonical(medium);
    CheckRun run(root);
    const std::optional<forms::RuntimeError> failure = run.Start();
    report.menuStarts = !failure;

    const std::string prefix = forms::DrivePrefix(root);
    const std::string setupPath = forms::ResolvePath(prefix + "autorun.inf");
    const std::optional<TextFile> setup = ReadText(setupPath);
    const SectionLines section = FindSection(setup);
    std::vector<Finding> findings;

    if (failure) {
        Finding stop = StartUpFailure(*failure, root, setupPath, forms::ResolvePath(forms::Joined(root, "Help.dat")));
        if (setup && failure->Kind() == ErrorKind::NoHeader) ExplainMissingHeader(stop, *setup);
        report.findings.push_back(stop);
    }
    if (forms::MediumRoot(root) != root) {
        findings.push_back({Severity::Warning, root, 0,
                            "the folder holds no autorun.inf, so the menu reads " + setupPath,
                            PutSetupAdvice});
    }
    if (setup) {
        CheckEffectLine(*setup, section, findings);
        CheckPrintable(*setup, findings);
    }
    if (!failure) {
        CheckCommands(run.m, prefix, root, setupPath, section, findings);
        CheckInfoFile(run.m, root, setupPath, setup, section, findings);
    }
    CheckHelpFile(root, findings);
    CheckPictures(run.runtime.Pictures(), findings);

    // After the failure that stops the menu, the rest file by file, line by line.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    report.findings.insert(report.findings.end(), findings.begin(), findings.end());

    if (report.menuStarts && !previewPath.empty())
        report.previewWritten = run.exposed && forms::SaveWindowPicture(run.m.MainForm, previewPath);
    return report;
}

std::string FindingLine(const Finding& finding) {
    std::string line = finding.file;
    if (finding.line > 0) line += ":" + std::to_string(finding.line);
    line += finding.severity == Severity::Error     ? ": error: "
            : finding.severity == Severity::Warning ? ": warning: "
                                                    : ": note: ";
    line += finding.what;
    if (!finding.advice.empty()) {
        const bool sentenceEnded = finding.what.empty() || finding.what.back() == '.';
        line += (sentenceEnded ? " " : ". ") + finding.advice;
    }
    // Names of the medium's files and its commands reach the terminal without
    // their control characters.
    return forms::EscapeControls(line);
}

std::string SummaryLine(const MediumReport& report) {
    const auto count = [&report](Severity severity) {
        return static_cast<long>(std::count_if(report.findings.begin(), report.findings.end(),
                                               [severity](const Finding& f) { return f.severity == severity; }));
    };
    const long errors = count(Severity::Error), warnings = count(Severity::Warning);
    std::string counts;
    const auto add = [&counts](long n, const char* noun) {
        if (n == 0) return;
        counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
    };
    add(errors, "error");
    add(warnings, "warning");
    return std::string(report.menuStarts ? "the menu will start" : "the menu will not start") +
           (counts.empty() ? "" : " (" + counts + ")");
}

} // namespace pellomire
