// pellomire-check [--strict] [--json] [--preview FILE.png] [--previews FOLDER]
// [--scale N] [--language LL] MEDIUM: what the menu will find on a medium,
// one line per finding, and whether it will start; the previews as a user of
// that language sees the medium. Status 0 when nothing stands in the
// way, 1 when something does (an error; with --strict a warning too), 2 for a
// wrong call or a picture that cannot be written.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "medium_check.h"
#include "platform/forms/application.h"
#include "platform/forms/toolkit_notices.h"
#include "platform/system/languages.h"
#include "previews.h"

namespace {

const pellomire::Command Checker{"pellomire-check",
                                 "usage: pellomire-check [--strict] [--json] [--preview FILE.png] "
                                 "[--previews FOLDER] [--scale N] [--language LL] MEDIUM\n"};

// The screen scales a preview may be drawn at: device pixels to a pixel.
constexpr double LargestScale = 4;
// The smallest: the window still a hundred pixels wide.
constexpr double SmallestScale = 0.25;

int BadUsage(const std::string& problem) { return pellomire::BadUsage(Checker, problem); }

bool EndsInPng(const std::string& name) {
    if (name.size() < 5 || name[name.size() - 5] == '/') return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

} // namespace

int main(int argc, char** argv) {
    std::string medium, preview, previews, scale, language;
    bool havePreview = false, strict = false, json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--strict") {
            strict = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--previews") {
            if (!previews.empty()) return BadUsage("--previews is given twice");
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return BadUsage("--previews needs the name of a folder");
            previews = argv[++i];
        } else if (argument == "--language") {
            if (!language.empty()) return BadUsage("--language is given twice");
            if (i + 1 >= argc) return BadUsage("--language needs a language, such as de or pt_BR");
            language = argv[++i];
            const std::vector<std::string> named = os::LanguagesOf(language);
            if (named.empty() || named.front() != language)
                return BadUsage("--language needs a language, such as de or pt_BR, not " + language);
        } else if (argument == "--preview") {
            if (havePreview) return BadUsage("--preview is given twice");
            if (i + 1 >= argc) return BadUsage("--preview needs the name of a PNG file");
            preview = argv[++i];
            havePreview = true;
        } else if (argument == "--scale") {
            if (!scale.empty()) return BadUsage("--scale is given twice");
            if (i + 1 >= argc) return BadUsage("--scale needs a number, such as 2");
            scale = argv[++i];
            // Decimal digits with at most one point, as Qt reads its scale
            // factor: "0x4" or "1e1" would reach it as 1.
            const bool decimal = !scale.empty() && scale.find_first_not_of("0123456789.") == std::string::npos &&
                                 std::count(scale.begin(), scale.end(), '.') <= 1 && scale != ".";
            const double value = decimal ? std::strtod(scale.c_str(), nullptr) : 0;
            if (!(value >= SmallestScale && value <= LargestScale))
                return BadUsage("--scale needs a number from 0.25 to 4, such as 2, not " + scale);
        } else if (const std::optional<int> answer = pellomire::AnswerHelpOrVersion(Checker, argument)) {
            return *answer;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return BadUsage("unknown option " + argument);
        } else if (!medium.empty()) {
            return BadUsage("only one medium can be checked at a time");
        } else {
            medium = argument;
        }
    }
    if (medium.empty()) return BadUsage("the medium's folder is missing");
    std::error_code error;
    if (!std::filesystem::is_directory(medium, error)) return BadUsage(medium + " is not a folder");
    if (havePreview && preview.empty()) return BadUsage("--preview needs the name of a PNG file");
    // Only a picture's name: a slip of the hand must not replace the medium's
    // configuration or any other file with a picture.
    if (havePreview && !EndsInPng(preview))
        return BadUsage("--preview writes a PNG picture: its file name must end in .png, not " + preview);
    if (!scale.empty() && !havePreview && previews.empty())
        return BadUsage("--scale is the scale of the previews: give --preview or --previews");
    // The folder of previews is made when it is missing; its files are replaced
    // whole, each a new file renamed into place.
    if (!previews.empty() && !std::filesystem::is_directory(previews, error) &&
        !std::filesystem::create_directory(previews, error))
        return BadUsage("--previews needs a folder, and " + previews + " is none and cannot be made");

    // A command-line tool: the window is built and shown only offscreen, where
    // nothing appears on the desktop and no message box can wait for the user.
    // The offscreen platform with its options ("offscreen:configfile=...") is
    // kept; any other value, a misspelt one too, gives way to it.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string chosen = platform ? platform : "";
    if (chosen != "offscreen" && chosen.rfind("offscreen:", 0) != 0) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The preview's screen has the scale asked for, 1 unless --scale says otherwise.
    setenv("QT_SCALE_FACTOR", scale.empty() ? "1" : scale.c_str(), 1);
    // The toolkit sees only the program's name: the arguments are the checker's.
    int toolkitArgc = 1;
    forms::DropRuntimeFolderNotice();
    forms::Application application(toolkitArgc, argv, "pellomire-check", "pellomire-check");

    const pellomire::MediumReport report = pellomire::CheckMedium(medium, preview, language);
    if (json) {
        std::printf("%s\n", pellomire::ReportJson(report).c_str());
    } else {
        for (const pellomire::Finding& finding : report.findings)
            std::printf("%s\n", pellomire::FindingLine(finding).c_str());
        std::printf("%s\n", pellomire::SummaryLine(report).c_str());
    }
    std::fflush(stdout);
    bool picturesWritten = true;
    if ((havePreview || !previews.empty()) && !report.menuStarts)
        std::fprintf(stderr, "pellomire-check: no preview: the menu will not start\n");
    if (havePreview && report.menuStarts && !report.previewWritten) {
        // The call was right: no usage, only what failed.
        std::fprintf(stderr, "pellomire-check: the preview cannot be written to %s\n", preview.c_str());
        picturesWritten = false;
    }
    if (!previews.empty() && report.menuStarts) {
        for (const std::string& failure : pellomire::WritePreviews(medium, previews, language).failed) {
            std::fprintf(stderr, "pellomire-check: the preview %s/%s\n", previews.c_str(), failure.c_str());
            picturesWritten = false;
        }
    }
    if (!picturesWritten) return 2;
    return pellomire::Passes(report, strict) ? 0 : 1;
}
