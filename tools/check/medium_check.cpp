#include "medium_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <tuple>

#include "check_run.h"
#include "colour_check.h"
#include "config/medium_limits.h"
#include "config/setup_reader.h"
#include "config/text_loaders.h"
#include "picture_check.h"
#include "platform/forms/window_picture.h"
#include "platform/system/file_slot.h"
#include "platform/system/languages.h"
#include "platform/system/paths.h"
#include "platform/system/process_starter.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"

namespace pellomire {

namespace {

using Severity = Finding::Severity;
using os::ErrorKind;
using os::Quoted;

// A text file as the runtime's file slot reads it, within the menu's limit
// for it. Its lines are walked in its content, not kept one by one.
struct TextFile {
    std::string path;
    std::int64_t length = 0;
    std::string content; // as the file slot holds it
    os::Encoding encoding = os::Encoding::Utf8;
    bool utf8Mark = false; // it starts with a UTF-8 byte-order mark, which is not held

    // Calls `each` with the number (1-based) and the bytes of each line in turn,
    // until it returns false.
    void ForEachLine(const std::function<bool(int, const std::string&)>& each) const {
        std::size_t position = 0;
        for (int number = 1; position < content.size(); ++number)
            if (!each(number, os::NextLine(content, position))) return;
    }
    // The bytes of line `number`; nullopt when the file has fewer lines.
    std::optional<std::string> Line(int number) const {
        std::optional<std::string> found;
        ForEachLine([&](int at, const std::string& line) {
            if (at == number) found = line;
            return at < number;
        });
        return found;
    }
    std::string Decoded(const std::string& line) const { return os::DecodeToUtf8(line, encoding); }
};

std::optional<TextFile> ReadText(const std::string& path, const os::FileLimits& limits) {
    if (!os::IsRegularFile(path)) return std::nullopt;
    os::FileSlot slot;
    try {
        slot.Open(path, limits);
    } catch (const os::RuntimeError&) {
        return std::nullopt;
    }
    TextFile text{path, slot.Length(), slot.Input(slot.Length()), slot.FileEncoding(), slot.HasUtf8Mark()};
    slot.Close();
    return text;
}

// The header of the section of `language` ("" for [Pellomire]).
std::string HeaderOf(const std::string& language) { return language.empty() ? SetupHeader : LanguageHeader(language); }

// Where the reader finds the lines of the section of `language`: after the
// first line that is exactly its header.
SectionLines FindSection(const std::optional<TextFile>& setup, const std::string& language) {
    SectionLines section;
    if (!setup) return section;
    const std::string header = HeaderOf(language);
    setup->ForEachLine([&](int number, const std::string& line) {
        if (line == header) section.header = number;
        return section.header == 0;
    });
    return section;
}

// The languages of the sections of the file, as the menu finds them ("" for
// [Pellomire]).
std::vector<std::string> SectionLanguages(const std::string& path) {
    std::vector<std::string> languages;
    os::FileSlot slot;
    try {
        slot.Open(path, SetupFileLimits);
    } catch (const os::RuntimeError&) {
        return languages;
    }
    for (const SetupSection& section : FindSections(slot)) languages.push_back(section.language);
    slot.Close();
    return languages;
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
    {ErrorKind::NotAFile, "Put a regular file there, not a pipe or a device, nor a link to one"},
    {ErrorKind::Outside, "Put the file itself in the program's folder: a symbolic link may not lead out of it"},
    {ErrorKind::TooLarge, "Shorten the file: the menu reads no file beyond its limit"},
    {ErrorKind::LineTooLong, "Shorten the line: the menu reads no line beyond its limit"},
    {ErrorKind::NoSetup, PutSetupAdvice.c_str()},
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
    {ErrorKind::NotRunnable,
     "Put a program for this kind of computer there, or a script with #! and its interpreter on its first line; "
     "a program built statically needs execute bits"},
};

// The start-up failure that stops the menu, at the file and line the error
// names; at the medium's folder when it names no file.
Finding StartUpFailure(const os::RuntimeError& error, const std::string& root, const std::string& setup,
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
    failure.advice = std::string("Add the section: a line ") + SetupHeader + ", then its lines. " + SectionAdvice;
    setup.ForEachLine([&](int number, const std::string& line) {
        if (!NearMiss(line, SetupHeader)) return true;
        failure.line = number;
        if (line.rfind(ByteOrderMark, 0) == 0 && line.substr(3) == SetupHeader) {
            failure.what += "; this line holds it after a byte-order mark";
            failure.advice = "Save the file without a byte-order mark";
        } else {
            failure.what += "; this line reads " + Quoted(setup.Decoded(line));
            failure.advice = std::string("Write the header exactly ") + SetupHeader +
                             ", in these capitals and with nothing before or after it on its line";
        }
        return false;
    });
}

// The first character of the text that is not printable, with its line.
void CheckPrintable(const TextFile& text, std::vector<Finding>& findings) {
    const bool windows1252 = text.encoding == os::Encoding::Windows1252;
    text.ForEachLine([&](int number, const std::string& line) {
        const std::string decoded = text.Decoded(line);
        if (os::IsPrintableText(decoded)) return true;
        // The decoded text is valid UTF-8: a character starts at every byte that
        // is not a continuation byte. A Windows-1252 byte is one character.
        int column = 0;
        std::size_t start = 0;
        while (start < decoded.size()) {
            std::size_t end = start + 1;
            while (end < decoded.size() && (static_cast<unsigned char>(decoded[end]) & 0xC0) == 0x80) ++end;
            ++column;
            if (!os::IsPrintableText(decoded.substr(start, end - start))) break;
            start = end;
        }
        const std::string bytes =
            windows1252 ? line.substr(static_cast<std::size_t>(column - 1), 1) : decoded.substr(start, 1);
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[0]));
        const std::string character = "character " + std::to_string(column) + " of the line (byte " + hex + ")";
        const std::string what = windows1252 ? "the file is not UTF-8, so the menu reads it as Windows-1252, where " +
                                                   character + " is no printable character"
                                             : character + " is a control character";
        findings.push_back({Severity::Warning, text.path, number, what,
                            "Save the file as UTF-8 or Windows-1252 text without control characters"});
        return false;
    });
}

// A name that the menu finds only by ignoring letter case: `name` as the
// author wrote it, `path` the path it names, `found` the file it resolves to.
void CheckLetterCase(const std::string& name, const std::string& path, const std::string& found,
                     const std::string& root, const std::string& file, int line, std::vector<Finding>& findings) {
    if (path == found) return;
    findings.push_back(
        {Severity::Warning, file, line,
         Quoted(name) + " is found only by ignoring letter case, as " + os::Bounded(OnMedium(found, root)),
         "Write the name as the medium spells it"});
}

// How the menu will start each program, as its start service plans it.
void CheckCommands(const MainModule& m, const std::string& prefix, const std::string& root, const std::string& setup,
                   const SectionLines& section, std::vector<Finding>& findings) {
    for (long i = 0; i < m.ProgramCount; ++i) {
        const std::string& command = m.ProgramCommands[i];
        const int line = section.header ? section.Command(i, m.LiftMode) : 0;
        const std::string program = "program " + Quoted(m.ProgramTitles[i]);
        os::StartPlan plan;
        try {
            // The menu starts in the medium's root, and so does what it starts.
            plan = os::PlanStart(command, prefix.size(), root);
        } catch (const os::RuntimeError& error) {
            findings.push_back({Severity::Error, setup, line, program + " will not start: " + error.what(),
                                AdviceFor(error.Kind(), StartAdvice)});
            continue;
        }

        const std::vector<std::string> words = os::SplitCommandLine(command.substr(prefix.size()));
        if (!words.empty())
            CheckLetterCase(words[0], prefix + os::WithSlashes(words[0]), plan.commandFile, root, setup, line,
                            findings);

        std::error_code ignored;
        const std::string real = std::filesystem::weakly_canonical(plan.commandFile, ignored).string();
        if (real.rfind(prefix, 0) != 0) {
            findings.push_back({Severity::Warning, setup, line,
                                program + " starts " + os::Bounded(real) + ", which is not on the medium",
                                "Put the program on the medium: other systems may not have it there"});
        }

        const std::string file = os::Bounded(OnMedium(plan.commandFile, root));
        const std::string runner = os::Bounded(plan.program);
        const char* const viaAdvice =
            "That works on a disc mounted without execute bits; give the file execute "
            "bits (chmod +x) to have it started directly where they are kept";
        switch (plan.via) {
        case os::StartPlan::Via::Direct: break;
        case os::StartPlan::Via::Interpreter:
        case os::StartPlan::Via::DynamicLoader: {
            const char* const through =
                plan.via == os::StartPlan::Via::Interpreter ? "its interpreter " : "the dynamic loader ";
            findings.push_back(
                {Severity::Warning, setup, line,
                 program + " is started through " + through + runner + ": " + file + " has no execute bits",
                 viaAdvice});
            break;
        }
        case os::StartPlan::Via::DesktopOpen:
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
    const auto path = os::ResolveBelow(root, m.InfoFileName);
    if (!path) {
        findings.push_back({Severity::Warning, setup, line,
                            "the information file " + name + " would lie outside the program's folder " +
                                os::Bounded(root) +
                                " (by its name, or by a symbolic link), so the information panel stays empty",
                            "Name a file in that folder or below it, not a link that leads out of it, or write None"});
        return;
    }
    if (!os::IsRegularFile(*path)) {
        const std::optional<std::string> written = setupText && line > 0 ? setupText->Line(line) : std::nullopt;
        const bool meantNone = written && NearMiss(*written, "None");
        std::error_code ignored;
        const auto status = std::filesystem::status(*path, ignored);
        const char* const what = std::filesystem::is_directory(status) ? " is a folder"
                                 : std::filesystem::exists(status)     ? " is no regular file (a pipe or a device)"
                                                                       : " is missing";
        findings.push_back({Severity::Warning, setup, line,
                            "the information file " + name + what + ", so the information panel stays empty",
                            meantNone ? "Write None exactly, in these capitals and with nothing around it, for a "
                                        "medium without an information text"
                                      : "Put the file in the program's folder, the medium's root, or write None"});
        return;
    }
    CheckLetterCase(m.InfoFileName, os::Joined(root, os::RelativeName(m.InfoFileName)), *path, root, setup, line,
                    findings);
    if (const auto text = ReadText(*path, InfoTextLimits)) CheckPrintable(*text, findings);
}

// The help text of the section's language (HelpFileFor).
void CheckHelpFile(const std::string& root, const std::string& language, std::vector<Finding>& findings) {
    const std::string name = HelpFileFor(root, language);
    const auto path = os::ResolveBelow(root, name);
    // A help text that is missing, or cannot be read, stops the start-up, which reports it.
    const auto text = path ? ReadText(*path, HelpTextLimits) : std::nullopt;
    if (!text) return;
    CheckLetterCase(name, os::Joined(root, name), text->path, root, text->path, 0, findings);
    if (text->length == 0) {
        findings.push_back({Severity::Warning, text->path, 0, name + " is empty, so the help panel shows no text",
                            "Write the help text into it"});
    }
    CheckPrintable(*text, findings);
}

// A near miss of the effect line selects the shadow effect, and the next line
// becomes the first title.
void CheckEffectLine(const TextFile& setup, const SectionLines& section, std::vector<Finding>& findings) {
    const int line = section.Effect();
    if (!section.header) return;
    const std::optional<std::string> effect = setup.Line(line);
    if (!effect || !NearMiss(*effect, "Lift")) return;
    findings.push_back({Severity::Warning, setup.path, line,
                        "the effect line reads " + Quoted(setup.Decoded(*effect)) +
                            ", which selects the shadow effect and makes the next line the first title line",
                        "Write Lift exactly, in these capitals and with nothing around it, for the lift effect"});
}

// A header of a language's section that no user's language names: a name
// that is no language's (such as de.UTF-8), or one in other letters than the
// environment writes it (the language in small letters, the country in
// capitals: de, pt_BR).
void CheckLanguageHeaders(const TextFile& setup, std::vector<Finding>& findings) {
    const std::string prefix = "[Pellomire.";
    setup.ForEachLine([&](int number, const std::string& line) {
        if (line.size() <= prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != ']')
            return true;
        const std::string name = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        const std::vector<std::string> named = os::LanguagesOf(name);
        const std::size_t underscore = name.find('_');
        const std::string language = name.substr(0, underscore);
        const std::string country = underscore == std::string::npos ? "" : name.substr(underscore + 1);
        const bool small = std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        const bool capitals = std::all_of(country.begin(), country.end(),
                                          [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
        if (!named.empty() && named.front() == name && small && capitals) return true;
        findings.push_back({Severity::Warning, setup.path, number,
                            "the header " + Quoted(setup.Decoded(line)) +
                                " names no language as a user's environment does, so no user reads its section",
                            "Name the language in small letters and its country in capitals, such as "
                            "[Pellomire.de] or [Pellomire.pt_BR]"});
        return true;
    });
}

// A title or command line as the reader takes it: its first six characters
// are the key and its last one closes it, whatever they are.
struct ValueLine {
    const char* kind;   // "title", "command"
    const char* key;    // the key it is meant to begin with
    std::string taken;  // what the menu makes of it: the title it shows, the command it starts
    const char* effect; // "shows the title", "starts"
};

// A line whose key or closing character differ from the ones meant: the menu
// still reads it, and shows or starts something else than its author wrote.
void CheckValueLine(const TextFile& setup, int line, const ValueLine& value, std::vector<Finding>& findings) {
    const std::optional<std::string> bytes = setup.Line(line);
    if (!bytes) return;
    // In the units the reader counts: characters of a UTF-16 file, bytes of any other.
    const bool characters = os::CountsCharacters(setup.encoding);
    const std::string text = characters ? setup.Decoded(*bytes) : *bytes;
    const std::size_t length = characters ? os::CharacterCount(text) : text.size();
    const auto keyLength = static_cast<std::size_t>(ValueKeyLength);
    const std::string key = characters ? os::CharacterPart(text, 1, keyLength) : text.substr(0, keyLength);
    const std::string last = characters ? os::CharacterPart(text, length, 1) : text.substr(length - 1);
    const std::string taken = std::string(value.effect) + " " + Quoted(value.taken);
    if (key != value.key) {
        findings.push_back({Severity::Warning, setup.path, line,
                            std::string("the ") + value.kind + " line begins with " + Quoted(setup.Decoded(key)) +
                                ", not " + value.key + ": the menu takes its first six characters as the key and " +
                                taken,
                            std::string("Begin the line with ") + value.key + " exactly, such as " + value.key +
                                (value.key[0] == 'T' ? "Sound Studio;" : "setup.sh;")});
    }
    if (last != ";") {
        findings.push_back({Severity::Warning, setup.path, line,
                            std::string("the ") + value.kind +
                                " line does not end in ;: the menu takes its last "
                                "character, " +
                                Quoted(setup.Decoded(last)) + ", as the closing one and " + taken,
                            "End the line with ;"});
    }
}

// The title and command lines of the programs the count names, and the title
// lines after them, which the menu never reads.
void CheckProgramLines(const MainModule& m, const std::string& prefix, const TextFile& setup,
                       const SectionLines& section, std::vector<Finding>& findings) {
    if (!section.header) return;
    for (long i = 0; i < m.ProgramCount; ++i) {
        CheckValueLine(setup, section.Title(i, m.LiftMode), {"title", "Title=", m.ProgramTitles[i], "shows the title"},
                       findings);
        CheckValueLine(setup, section.Command(i, m.LiftMode),
                       {"command", "Start=", m.ProgramCommands[i].substr(prefix.size()), "starts"}, findings);
    }
    const int after = section.Title(m.ProgramCount, m.LiftMode);
    long more = 0;
    for (std::optional<std::string> line; (line = setup.Line(after + 2 * static_cast<int>(more)));) {
        if (Loosely(*line).rfind("title", 0) != 0) break;
        ++more;
    }
    if (more == 0) return;
    const std::string count = std::to_string(m.ProgramCount);
    findings.push_back({Severity::Warning, setup.path, after,
                        "after the " + count + " program" + (m.ProgramCount == 1 ? "" : "s") +
                            " that the count names, the section goes on with " + std::to_string(more) +
                            " more title line" + (more == 1 ? "" : "s") + ", from " +
                            Quoted(setup.Decoded(*setup.Line(after))) + ": the menu never shows " +
                            (more == 1 ? "it" : "them"),
                        "Raise the count on line " + std::to_string(section.Count()) + " to " +
                            std::to_string(m.ProgramCount + more) + ", or remove the lines"});
}

const char* SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : severity == Severity::Warning ? "warning" : "note";
}

// A text as a JSON string: its control characters and the bytes that are not
// UTF-8 escaped first (\xNN, as a finding's line shows them), then quotes and
// backslashes.
std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : os::EscapeControls(text)) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

std::string Canonical(const std::string& folder) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(folder, error);
    return error ? folder : canonical.string();
}

// What a run as a user of one language finds in the section it reads and in
// the files of its language: its failure into `stops`, the rest into
// `findings`; the first run looks at the whole of autorun.inf too. Returns
// whether the menu starts for that user.
bool CheckSection(CheckRun& run, const std::string& root, bool first, std::vector<Finding>& stops,
                  std::vector<Finding>& findings) {
    const std::optional<os::RuntimeError> failure = run.Start();
    const os::MediumSearch search = os::FindMediumRoot(root);
    const std::string prefix = search.Prefix();
    const std::string setupPath = search.setupFile.empty() ? os::Joined(search.root, "autorun.inf") : search.setupFile;
    const std::optional<TextFile> setup = ReadText(setupPath, SetupFileLimits);
    const std::string& language = run.m.SetupLanguage;
    const SectionLines section = FindSection(setup, language);
    if (failure) {
        const std::string help =
            os::ResolveBelow(root, HelpFileFor(root, language)).value_or(os::Joined(root, HelpFileFor(root, language)));
        Finding stop = StartUpFailure(*failure, root, setupPath, help);
        if (setup && first && failure->Kind() == ErrorKind::NoHeader) ExplainMissingHeader(stop, *setup);
        stops.push_back(stop);
    }
    if (first && !search.setupFile.empty() && search.root != root) {
        findings.push_back({Severity::Warning, root, 0,
                            "the folder holds no autorun.inf, so the menu reads " + setupPath, PutSetupAdvice});
    }
    if (first && setup && setup->utf8Mark) {
        findings.push_back({Severity::Note, setupPath, 1,
                            "the file starts with a UTF-8 byte-order mark, which the menu reads as the mark of UTF-8 "
                            "text, not as a part of the first line",
                            ""});
    }
    if (setup) {
        CheckEffectLine(*setup, section, findings);
        if (first) CheckPrintable(*setup, findings);
        if (first) CheckLanguageHeaders(*setup, findings);
    }
    if (!failure) {
        if (setup) CheckProgramLines(run.m, prefix, *setup, section, findings);
        CheckCommands(run.m, prefix, root, setupPath, section, findings);
        CheckInfoFile(run.m, root, setupPath, setup, section, findings);
    }
    CheckHelpFile(root, language, findings);
    return !failure;
}

// The findings in the lines of a language's section begin with its header.
void NameSection(std::vector<Finding>& findings, const std::string& setupPath, const std::string& language) {
    if (language.empty()) return;
    for (Finding& finding : findings)
        if (finding.file == setupPath && finding.line > 0) finding.what = HeaderOf(language) + ": " + finding.what;
}

} // namespace

MediumReport CheckMedium(const std::string& medium, const std::string& previewPath, const std::string& language) {
    MediumReport report;
    const std::string root = Canonical(medium);
    CheckRun run(root, os::LanguagesOf(language));
    std::vector<Finding> findings;
    report.menuStarts = CheckSection(run, root, true, report.findings, findings);

    const os::MediumSearch search = os::FindMediumRoot(root);
    const std::string setupPath = search.setupFile.empty() ? os::Joined(search.root, "autorun.inf") : search.setupFile;
    NameSection(report.findings, setupPath, run.m.SetupLanguage);
    NameSection(findings, setupPath, run.m.SetupLanguage);
    // Every other section, as its users start the menu.
    for (const std::string& other : SectionLanguages(setupPath)) {
        if (other == run.m.SetupLanguage) continue;
        CheckRun languageRun(root, {other});
        std::vector<Finding> stops, more;
        CheckSection(languageRun, root, false, stops, more);
        more.insert(more.begin(), stops.begin(), stops.end());
        NameSection(more, setupPath, other);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    CheckPictures(run.runtime.Pictures(), findings);
    CheckSkinColours(run.m, findings);

    // After the failure that stops the menu, the rest file by file, line by
    // line, each once (two sections may name one file).
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    std::set<std::tuple<Severity, std::string, int, std::string>> seen;
    for (const Finding& finding : findings)
        if (seen.insert({finding.severity, finding.file, finding.line, finding.what}).second)
            report.findings.push_back(finding);

    if (report.menuStarts && !previewPath.empty())
        report.previewWritten = run.exposed && forms::SaveWindowPicture(run.m.MainForm, previewPath);
    return report;
}

std::string FindingLine(const Finding& finding) {
    std::string line = finding.file;
    if (finding.line > 0) line += ":" + std::to_string(finding.line);
    line += std::string(": ") + SeverityName(finding.severity) + ": ";
    line += finding.what;
    if (!finding.advice.empty()) {
        const bool sentenceEnded = finding.what.empty() || finding.what.back() == '.';
        line += (sentenceEnded ? " " : ". ") + finding.advice;
    }
    // Names of the medium's files and its commands reach the terminal without
    // their control characters.
    return os::EscapeControls(line);
}

long CountOf(const MediumReport& report, Severity severity) {
    return static_cast<long>(std::count_if(report.findings.begin(), report.findings.end(),
                                           [severity](const Finding& f) { return f.severity == severity; }));
}

std::string SummaryLine(const MediumReport& report) {
    std::string counts;
    const auto add = [&counts](long n, const char* noun) {
        if (n == 0) return;
        counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
    };
    add(CountOf(report, Severity::Error), "error");
    add(CountOf(report, Severity::Warning), "warning");
    return std::string(report.menuStarts ? "the menu will start" : "the menu will not start") +
           (counts.empty() ? "" : " (" + counts + ")");
}

bool Passes(const MediumReport& report, bool strict) {
    return CountOf(report, Severity::Error) == 0 && (!strict || CountOf(report, Severity::Warning) == 0);
}

std::string ReportJson(const MediumReport& report) {
    std::string json = std::string("{\"menuStarts\": ") + (report.menuStarts ? "true" : "false") +
                       ", \"errors\": " + std::to_string(CountOf(report, Severity::Error)) +
                       ", \"warnings\": " + std::to_string(CountOf(report, Severity::Warning)) +
                       ", \"notes\": " + std::to_string(CountOf(report, Severity::Note)) + ", \"findings\": [";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const Finding& f = report.findings[i];
        json += std::string(i ? ", " : "") + "{\"severity\": \"" + SeverityName(f.severity) +
                "\", \"file\": " + JsonString(f.file);
        if (f.line > 0) json += ", \"line\": " + std::to_string(f.line);
        json += ", \"message\": " + JsonString(f.what);
        if (!f.advice.empty()) json += ", \"advice\": " + JsonString(f.advice);
        json += "}";
    }
    return json + "]}";
}

} // namespace pellomire
