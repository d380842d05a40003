#include "font_setup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// After fontconfig's and FreeType's own headers, which it needs.
#include <fontconfig/fcfreetype.h>

#include <QChar>
#include <QFontDatabase>
#include <QResource>
#include <QString>
#include <QTextBoundaryFinder>

#include "platform/system/file_slot.h"
#include "platform/system/paths.h"
#include "platform/system/text_encoding.h"

namespace forms {

namespace {

// The fonts compiled into the program.
constexpr const char* ProgramFontFiles[] = {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"};
// A setup file longer than this is not read ahead, whatever the menu's own
// limit: it is read when it is opened.
constexpr std::int64_t LongestFileReadAhead = 1 << 20;

// A font compiled into the program. It is stored uncompressed, so it is used in
// place: FreeType reads the tables it needs and nothing is copied.
void AddProgramFont(const QString& path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
    } else {
        QFontDatabase::addApplicationFont(path);
    }
}

// Words of the fontconfig properties that change how a face is drawn, and of
// an include, through which the user's and the machine's own files come.
constexpr const char* RenderingWords[] = {"antialias", "hinting",   "hintstyle", "autohint",
                                          "rgba",      "lcdfilter", "embolden",  "embeddedbitmap",
                                          "matrix",    "dpi",       "<include"};
// A rules file longer than this is taken whole, unread.
constexpr off_t LongestRulesFile = 1 << 20;

// Whether a rules file of conf.d, of `size` bytes, may change how a face is
// drawn: it names a rendering property, includes other files, or cannot be
// read here.
bool SetsRendering(const std::string& path, off_t size) {
    if (size > LongestRulesFile) return true;
    std::ifstream file(path, std::ios::binary);
    if (!file) return true;
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return std::any_of(std::begin(RenderingWords), std::end(RenderingWords),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

} // namespace

std::vector<std::string> RenderingRuleFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name[0] != '.' && name.compare(name.size() - 5, 5, ".conf") == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && SetsRendering(path, status.st_size))
            files.push_back(path);
    }
    return files;
}

namespace {

// The includes of the desktop's rendering rules, from the conf.d that
// fontconfig reads. The files that only name families and their aliases,
// most of conf.d, stay out: a configuration of the program's fonts alone has
// no use for them, and fontconfig would read them first and then apply them
// to every face the program opens.
std::string RenderingIncludes(FcConfig* config) {
    FcChar8* found = FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("conf.d"));
    if (!found) return {};
    const std::string folder(reinterpret_cast<const char*>(found));
    FcStrFree(found);
    std::string includes;
    for (const std::string& path : RenderingRuleFiles(folder))
        includes += "  <include ignore_missing=\"yes\">" + QString::fromStdString(path).toHtmlEscaped().toStdString() +
                    "</include>\n";
    return includes;
}

// The program's own configuration: the desktop's rendering rules (above) and
// no font folder, so that Qt's font database, which lists every face of the
// configuration at the first font look-up, holds the program's fonts and the
// faces its texts need alone. A folder that the rules name all the same is
// read but none of its faces is taken.
std::string OwnRules(FcConfig* config) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n" +
           RenderingIncludes(config) +
           "  <selectfont><rejectfont><glob>*</glob></rejectfont></selectfont>\n</fontconfig>\n";
}

FcConfig* MakeOwnConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    const std::string rules = OwnRules(config);
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    // Nothing of it changes on disk: fontconfig never reloads it.
    FcConfigSetRescanInterval(config, 0);
    return config;
}

// A thread kept off the processor it was started from, where the scheduler
// would otherwise leave it to take turns with the main thread; none on a
// machine with one processor.
template <typename Work>
std::thread OnAnotherProcessor(Work work) {
    cpu_set_t others;
    CPU_ZERO(&others);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof others, &others) != 0) return {};
    CPU_CLR(here, &others);
    if (CPU_COUNT(&others) == 0) return {};
    std::thread thread(std::move(work));
    pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    return thread;
}

// Calls `each` with every code point of UTF-8 text above ASCII; a broken
// sequence is skipped a byte at a time.
template <typename Each>
void ForEachBeyondAscii(const std::string& text, Each each) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length == 1 || i + length > size) {
            ++i;
            continue;
        }
        char32_t code = lead & (0x7F >> length);
        std::size_t k = 1;
        for (; k < length && (bytes[i + k] & 0xC0) == 0x80; ++k) code = (code << 6) | (bytes[i + k] & 0x3F);
        if (k < length) {
            ++i;
            continue;
        }
        i += length;
        each(code);
    }
}

// A character that a font draws: not a control, format or separator code,
// which Qt lays out without a glyph.
bool Drawn(char32_t code) {
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
    }
}

const char* StringOf(FcPattern* face, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(face, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int IntegerOf(FcPattern* face, const char* object) {
    int value = 0;
    return FcPatternGetInteger(face, object, 0, &value) == FcResultMatch ? value : 0;
}

// The faces of `fonts` that have any character of `chars`: fontconfig then
// sorts these few rather than every face of the desktop, in the same order.
FcFontSet* FacesWithAnyOf(const FcFontSet* fonts, FcCharSet* chars) {
    FcFontSet* faces = fonts ? FcFontSetCreate() : nullptr;
    for (int i = 0; faces && i < fonts->nfont; ++i) {
        FcPattern* face = fonts->fonts[i];
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch || FcCharSetIntersectCount(chars, has) == 0)
            continue;
        FcPatternReference(face);
        if (!FcFontSetAdd(faces, face)) FcPatternDestroy(face);
    }
    return faces;
}

// Qt finds the line and word breaks of Thai text with libthai's dictionary,
// which it loads whole at the first Thai text it lays out, in some 10 ms: here,
// beside other work, before the first Thai text is laid out.
void LoadThaiBreaks() {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line,
                               QStringLiteral(u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"));
    breaks.toNextBoundary();
}

bool Ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// `set` becomes `replacement`, and the set it was is destroyed.
void Replace(FcCharSet*& set, FcCharSet* replacement) {
    if (!replacement) return;
    FcCharSetDestroy(set);
    set = replacement;
}

// The characters of a font compiled into the program; none when it cannot be read.
FcCharSet* CharactersOf(FT_Library library, const char* path) {
    const QByteArray data = QResource(QString::fromLatin1(path)).uncompressedData();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.constData()), data.size(), 0, &face) != 0)
        return FcCharSetCreate();
    FcCharSet* chars = FcFreeTypeCharSet(face, nullptr);
    FT_Done_Face(face);
    return chars ? chars : FcCharSetCreate();
}

// The characters that every one of the program's fonts has: a character
// counts as drawn only then, since the titles are bold and the texts are not.
FcCharSet* ProgramFontCharacters() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return FcCharSetCreate();
    FcCharSet* common = nullptr;
    for (const char* path : ProgramFontFiles) {
        FcCharSet* chars = CharactersOf(library, path);
        if (!common) common = chars;
        else {
            Replace(common, FcCharSetIntersect(common, chars));
            FcCharSetDestroy(chars);
        }
    }
    FT_Done_FreeType(library);
    return common;
}

} // namespace

void AddProgramFonts() {
    for (const char* path : ProgramFontFiles) AddProgramFont(QString::fromLatin1(path));
}

struct FontSetup::State {
    // The thread that makes the program's configuration and reads the setup
    // file ahead while Qt starts.
    std::thread worker;
    FcConfig* own = nullptr;
    // The thread that reads the desktop's configuration: only when a text
    // needs a face beyond the program's fonts, so that a medium they cover
    // never pays for the desktop's faces, in time or in memory.
    std::thread desktopReader;
    FcConfig* desktop = nullptr;
    bool desktopRead = false;
    // The thread that loads Qt's Thai word breaks, once a file read after the
    // start holds Thai text; joined before a Thai text given to a control is
    // laid out.
    std::thread thaiWorker;
    bool thaiBreaksLoaded = false;
    // The characters that need no more faces: those the program's fonts and
    // the faces added cover, and those no face of the desktop's has.
    FcCharSet* settled = nullptr;
    // The characters of the Basic Multilingual Plane already looked at.
    std::vector<bool> seen = std::vector<bool>(0x10000);
    // The faces added, by file and index.
    std::set<std::pair<std::string, int>> added;
    // The medium's setup file, read while Qt starts.
    std::optional<os::ReadAhead> ahead;

    ~State() {
        if (worker.joinable()) worker.join();
        if (desktopReader.joinable()) desktopReader.join();
        if (thaiWorker.joinable()) thaiWorker.join();
        if (desktop) FcConfigDestroy(desktop);
        if (settled) FcCharSetDestroy(settled);
    }

    // Starts reading the desktop's configuration on another processor, where
    // there is one, unless it is read already.
    void BeginDesktopRead() {
        if (desktopRead) return;
        desktopReader = OnAnotherProcessor([this] { desktop = FcInitLoadConfigAndFonts(); });
        desktopRead = desktopReader.joinable();
    }

    // Starts loading Qt's Thai word breaks on another processor, where there
    // is one, unless they are loaded.
    void BeginThaiBreaks() {
        if (!thaiBreaksLoaded && !thaiWorker.joinable()) thaiWorker = OnAnotherProcessor(LoadThaiBreaks);
    }

    // Qt's Thai word breaks, loaded before a Thai text is laid out.
    void HaveThaiBreaks() {
        if (thaiWorker.joinable()) thaiWorker.join();
        else if (!thaiBreaksLoaded) LoadThaiBreaks();
        thaiBreaksLoaded = true;
    }

    // Adds to `missing` (made at the first) the characters of `text` that the
    // faces so far do not draw; true when the text holds Thai letters. With
    // `remember`, its characters count as looked at for the texts after it.
    bool Look(const std::string& text, bool remember, FcCharSet*& missing) {
        bool thai = false;
        ForEachBeyondAscii(text, [&](char32_t code) {
            if (code < 0x10000) {
                if (seen[code]) return;
                if (remember) seen[code] = true;
            }
            thai = thai || QChar::script(code) == QChar::Script_Thai;
            if (!Drawn(code) || FcCharSetHasChar(settled, code)) return;
            if (!missing) missing = FcCharSetCreate();
            FcCharSetAddChar(missing, code);
        });
        return thai;
    }

    // Reads the medium's setup file ahead, as the menu will read it, and
    // starts reading the desktop's configuration on another processor when
    // its characters need faces beyond the program's fonts; true when it holds
    // Thai letters. A Windows-1252 file is left alone: the program's fonts
    // draw that code page.
    bool LookAhead(FcCharSet*& missing) {
        ahead = os::ReadFileAhead(os::FindMediumRoot(os::CurrentDirectory()).setupFile, LongestFileReadAhead);
        const os::Encoding encoding = ahead ? os::DetectEncoding(ahead->bytes) : os::Encoding::Windows1252;
        if (encoding == os::Encoding::Windows1252) return false;
        const bool thai = Look(os::HeldText(ahead->bytes, encoding), false, missing);
        if (missing) BeginDesktopRead();
        return thai;
    }

    // Makes the program's configuration (while Qt starts, where another
    // processor takes it), with what the setup file read ahead needs (above):
    // the faces its characters need are in the configuration before Qt lists
    // its faces, so that no text of the file waits for them, and Qt's Thai
    // word breaks are loaded. A file with sections of other languages may
    // bring a face that no control then shows. All of it is done when this
    // returns, so that the program changes the environment only after
    // fontconfig and libthai have read it.
    void MakeOwnConfigurationAndLookAhead() {
        FcCharSet* missing = nullptr;
        bool thai = false;
        try {
            settled = ProgramFontCharacters();
            thai = LookAhead(missing);
        } catch (const std::exception&) {
            // Nothing more is read ahead: the menu reads the setup file itself
            // and says what stands in its way, a current folder gone, say.
        }
        own = MakeOwnConfiguration();
        // Here, after the configuration, while the desktop's is read on
        // another processor: on a thread of their own beside those two, the
        // breaks slowed Qt's start on the main thread by some 4 ms more.
        if (thai) HaveThaiBreaks();
        if (missing) {
            FcConfig* config = Desktop();
            if (own) AddFacesFor(config, missing);
            FcCharSetDestroy(missing);
        }
        // Without the program's configuration the fonts take in no text.
        if (!own && settled) {
            FcCharSetDestroy(settled);
            settled = nullptr;
        }
    }

    FcConfig* Desktop() {
        if (desktopReader.joinable()) desktopReader.join();
        if (!desktopRead) desktop = FcInitLoadConfigAndFonts();
        desktopRead = true;
        return desktop;
    }

    void AddFace(FcPattern* face) {
        if (!added.emplace(StringOf(face, FC_FILE), IntegerOf(face, FC_INDEX)).second) return;
        FcFontSetAdd(FcConfigGetFonts(own, FcSetSystem), FcPatternDuplicate(face));
    }

    // The bold face of a face's family, for the bold titles, as the desktop has it.
    void AddBoldOf(FcPattern* face, const FcFontSet& sorted) {
        if (IntegerOf(face, FC_WEIGHT) >= FC_WEIGHT_DEMIBOLD) return;
        const std::string family = StringOf(face, FC_FAMILY);
        FcPattern* bold = nullptr;
        for (int i = 0; i < sorted.nfont; ++i) {
            FcPattern* other = sorted.fonts[i];
            const int weight = IntegerOf(other, FC_WEIGHT);
            if (weight < FC_WEIGHT_BOLD || family != StringOf(other, FC_FAMILY) ||
                IntegerOf(other, FC_SLANT) != IntegerOf(face, FC_SLANT))
                continue;
            if (!bold || weight < IntegerOf(bold, FC_WEIGHT)) bold = other;
        }
        if (bold) AddFace(bold);
    }

    // Adds the desktop's faces that cover `missing`, fewest first as the
    // desktop's configuration sorts them for a sans-serif text; true when one
    // was added.
    bool AddFacesFor(FcConfig* config, FcCharSet* missing) {
        FcCharSet* remaining = FcCharSetSubtract(missing, settled);
        bool any = false;
        if (config && remaining) {
            FcPattern* request = FcPatternCreate();
            FcPatternAddCharSet(request, FC_CHARSET, missing);
            FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
            FcConfigSubstitute(config, request, FcMatchPattern);
            FcDefaultSubstitute(request);
            FcResult result = FcResultNoMatch;
            FcFontSet* candidates = FacesWithAnyOf(FcConfigGetFonts(config, FcSetSystem), remaining);
            FcFontSet* sorted =
                candidates ? FcFontSetSort(config, &candidates, 1, request, FcFalse, nullptr, &result) : nullptr;
            if (candidates) FcFontSetDestroy(candidates);
            FcPatternDestroy(request);
            for (int i = 0; sorted && i < sorted->nfont && FcCharSetCount(remaining) > 0; ++i) {
                FcPattern* face = sorted->fonts[i];
                FcCharSet* chars = nullptr;
                if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch ||
                    FcCharSetIntersectCount(remaining, chars) == 0)
                    continue;
                AddFace(face);
                AddBoldOf(face, *sorted);
                Replace(remaining, FcCharSetSubtract(remaining, chars));
                Replace(settled, FcCharSetUnion(settled, chars));
                any = true;
            }
            if (sorted) FcFontSetDestroy(sorted);
        }
        if (remaining) {
            Replace(settled, FcCharSetUnion(settled, remaining));
            FcCharSetDestroy(remaining);
        }
        return any;
    }
};

FontSetup::FontSetup() : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.worker = OnAnotherProcessor([&state] { state.MakeOwnConfigurationAndLookAhead(); });
}

FontSetup::~FontSetup() = default;

void FontSetup::UseOwnConfiguration() {
    State& state = *state_;
    // Without another processor, the work of the start is done here.
    if (state.worker.joinable()) state.worker.join();
    else state.MakeOwnConfigurationAndLookAhead();
    if (!state.own) return;
    FcConfigSetCurrent(state.own);
    // The current configuration holds it from now on, and Qt ends it.
    FcConfigDestroy(state.own);
}

std::optional<os::ReadAhead> FontSetup::TakeReadAhead() { return std::exchange(state_->ahead, std::nullopt); }

void FontSetup::Expect(const std::string& text) {
    State& state = *state_;
    if (!state.settled || Ascii(text)) return;
    FcCharSet* missing = nullptr;
    if (state.Look(text, false, missing)) state.BeginThaiBreaks();
    if (!missing) return;
    state.BeginDesktopRead();
    FcCharSetDestroy(missing);
}

void FontSetup::Cover(const std::string& text) {
    State& state = *state_;
    if (!state.settled || Ascii(text)) return;
    FcCharSet* missing = nullptr;
    const bool thai = state.Look(text, true, missing);
    // The desktop's configuration is read while the Thai breaks load.
    if (missing) state.BeginDesktopRead();
    if (thai) state.HaveThaiBreaks();
    if (!missing) return;
    const bool added = state.AddFacesFor(state.Desktop(), missing);
    FcCharSetDestroy(missing);
    if (!added) return;
    // Qt's font database has listed the configuration's faces already: taking
    // the application's fonts out makes it list them afresh, with the faces
    // added, at its next look-up, and forget the fallbacks it found before.
    QFontDatabase::removeAllApplicationFonts();
    AddProgramFonts();
}

} // namespace forms
