/*
 * Compares the picture files on a medium with the pictures the window draws and turns each
 * mismatch into a finding. CheckPictures asks the Pictures object for its list of files, passes
 * each one that has a path to CheckFile, adds one note that counts what the medium brings, and
 * then lets CheckEntries walk the folder itself for entries the list does not account for. The
 * list holds a picture once for each density, also when no file was taken, and an empty path marks
 * that. Findings are only appended to the caller's vector.
 */
#include "picture_check.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "colour_check.h"
#include "platform/system/languages.h"
#include "platform/system/paths.h"

namespace pellomire {

namespace {

using Severity = Finding::Severity;

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string DensityWords(int density) { return density == 1 ? "at the design's size" : "at twice the design's size"; }

// Finds the entry of the same picture at the other density. The pointer leads into `files`, so it
// holds only while that vector is unchanged; an entry is returned even when its path is empty, so
// callers must look at the path too.
const forms::MediumPicture* Twin(const std::vector<forms::MediumPicture>& files, const forms::MediumPicture& file) {
    for (const forms::MediumPicture& other : files)
        if (other.name.file == file.name.file && other.density != file.density) return &other;
    return nullptr;
}

// What may be wrong with one file of the medium that names a picture.
void CheckFile(const std::vector<forms::MediumPicture>& files, const forms::MediumPicture& file,
               std::vector<Finding>& findings) {
    const forms::MediumPicture* twin = Twin(files, file);
    const std::string designSize = SizeText(file.designWidth, file.designHeight);
    if (!file.failure.empty()) {
        // What the window shows in its place: the twin, or the program's own.
        const std::string instead =
            !twin || !twin->Shown() ? "so the window shows the program's own " + file.name.file + " picture"
            : file.density == 1     ? "so the window shows " + FileName(twin->path) + " scaled down in its place"
                                : "so a screen of twice the pixel density shows " + FileName(twin->path) + " blown up";
        findings.push_back({Severity::Warning, file.path, 0,
                            "the menu cannot show it: " + file.failure + ", " + instead,
                            "Save it as a PNG or JPEG picture of " + designSize + " pixels"});
        // A file that cannot be decoded has no size to compare, and its missing twin is not
        // reported either: one finding for each such file.
        return;
    }
    if (file.width != file.designWidth || file.height != file.designHeight) {
        findings.push_back({Severity::Warning, file.path, 0,
                            "it is " + SizeText(file.width, file.height) + " pixels, not " + designSize +
                                ": the window shows it at " + designSize + ", cut off or stretched",
                            "Draw it at " + designSize + " pixels"});
    }
    // A twin with an empty path is known to the window but has no file on the medium. One that has
    // a file and cannot be shown gets its own finding when its turn comes.
    if (twin && twin->path.empty()) {
        const std::string twinName = forms::Pictures::FileNames(twin->name, twin->density).front();
        // The design size counts the pixels of the file's own density. A file meant to be 100 x 40
        // at density 1 asks for a twin of 200 x 80, and one meant to be 200 x 80 at density 2 for
        // one of 100 x 40.
        const std::string twinSize = file.density == 1 ? SizeText(2 * file.designWidth, 2 * file.designHeight)
                                                       : SizeText(file.designWidth / 2, file.designHeight / 2);
        findings.push_back({Severity::Warning, file.path, 0,
                            "it has no twin " + DensityWords(twin->density) + ", " + twinName +
                                (file.density == 1 ? ", so a screen of twice the pixel density shows this one blown up"
                                                   : ", so a screen of ordinary density shows this one scaled down"),
                            "Add " + twinName + " of " + twinSize + " pixels (pellomire-skin draws both)"});
    }
}

// The names of the pictures' files at the design's size, for an author.
std::string PictureFileNames(const std::vector<forms::MediumPicture>& files) {
    std::string names;
    // Taking density 1 alone names each picture once, though the list holds it at both densities.
    for (const forms::MediumPicture& file : files)
        if (file.density == 1) names += (names.empty() ? "" : ", ") + file.name.file;
    return names;
}

// The folder's entries that the menu does not take for a picture.
void CheckEntries(forms::Pictures& pictures, const std::string& folder, const std::vector<forms::MediumPicture>& files,
                  std::vector<Finding>& findings) {
    // With an error code, a folder that cannot be opened gives an empty walk and no findings
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (IsSkinFileBesidePictures(entry.path().filename().string())) continue; // checked on its own
        // A language's folder of pictures (skin/de/) is read for its users only.
        const std::vector<std::string> language = os::LanguagesOf(entry.path().filename().string());
        // The name must equal the first language read from it letter for letter, so a folder whose
        // name is merely understood as a language in another spelling goes on to the checks below.
        if (entry.is_directory(error) && !language.empty() && language.front() == entry.path().filename().string())
            continue;
        const auto picture = pictures.PictureOfFile(entry.path().filename().string());
        if (!picture) {
            findings.push_back({Severity::Warning, path, 0,
                                "it names none of the window's pictures, so the menu does not use it",
                                "The pictures are " + PictureFileNames(files) +
                                    ", each a .png or .jpg file, with @2x before the suffix at twice the size"});
            continue;
        }
        const auto used = std::find_if(files.begin(), files.end(), [&](const forms::MediumPicture& file) {
            return file.name.file == picture->first.file && file.density == picture->second;
        });
        // A file of a language's folder stands before the folder's own.
        if (used == files.end() || used->path == path ||
            (!used->path.empty() && std::filesystem::path(used->path).parent_path() != entry.path().parent_path()))
            continue;
        // The name and density fit a picture, yet no file was taken for it, so the reason must lie
        // in the entry itself. is_regular_file follows links: a link to a regular file that was
        // still refused is reported as leading out.
        if (used->path.empty()) {
            // Not taken: no regular file, or a link to one outside the medium.
            const bool leadsOut = entry.is_symlink(error) && entry.is_regular_file(error);
            findings.push_back({Severity::Warning, path, 0,
                                leadsOut ? "the menu does not use it: it is a link that leads out of the medium"
                                         : "the menu does not use it: it is no regular file",
                                leadsOut ? "Put the picture itself into the folder" : "Put a picture file there"});
            continue;
        }
        // What is left is a second file for one picture and density in the same folder, such as a
        // .png beside a .jpg; the finding names the one that won.
        findings.push_back({Severity::Warning, path, 0, "the menu does not use it, but " + FileName(used->path),
                            "Keep one file for each picture and density"});
    }
}

} // namespace

void CheckPictures(forms::Pictures& pictures, std::vector<Finding>& findings) {
    const std::optional<std::string> folder = pictures.MediumFolder();
    if (!folder) return;
    const std::vector<forms::MediumPicture> files = pictures.MediumPictures();
    std::string brought;
    int count = 0, shown = 0;
    for (const forms::MediumPicture& file : files) {
        // Counting density 1 alone gives the number of pictures, not of files, as `shown` does
        // below, so the two can be compared.
        if (file.density == 1) ++count;
        if (!file.path.empty()) CheckFile(files, file, findings);
        const forms::MediumPicture* twin = Twin(files, file);
        // Each picture once, at its first density the window can show.
        if (file.Shown() && !(file.density == 2 && twin && twin->Shown())) {
            brought += (brought.empty() ? "" : ", ") + file.name.file;
            ++shown;
        }
    }
    // With none shown, `brought` is empty and the colon is left out: "the medium brings 0 of the
    // window's 12 pictures; the others are the program's own".
    const std::string what = shown == count
                                 ? "the medium brings all " + std::to_string(count) + " of the window's pictures"
                                 : "the medium brings " + std::to_string(shown) + " of the window's " +
                                       std::to_string(count) + " pictures" + (brought.empty() ? "" : ": " + brought) +
                                       "; the others are the program's own";
    findings.push_back({Severity::Note, *folder, 0, what, ""});
    CheckEntries(pictures, *folder, files, findings);
}

} // namespace pellomire
