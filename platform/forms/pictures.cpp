#include "pictures.h"

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include "picture_bytes.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"

namespace forms {

namespace {

// A medium's picture may have at most this many bytes, and at most this many
// times the width and the height of the program's own: a larger one would
// hold up the first frame.
constexpr qint64 MaxPictureBytes = 8 * 1024 * 1024;
constexpr int MaxSizeFactor = 4;
// The suffixes of a medium's picture files, in the order they are searched.
const char* const Suffixes[] = {".png", ".jpg", ".jpeg"};

// A picture's format from its first bytes. The program's own pictures carry
// no suffix, and without a format Qt loads every image plugin in turn to ask it.
QByteArray PictureFormat(QIODevice& device) {
    const QByteArray head = device.peek(4);
    if (head.startsWith("\xFF\xD8\xFF")) return "jpeg";
    if (head.startsWith("BM")) return "bmp";
    if (head == QByteArray("\0\0\1\0", 4)) return "ico";
    if (head == "\x89PNG") return "png";
    return {};
}

// Sets the reader to the picture that `device` holds, of the format its first bytes give.
void ReadFrom(QImageReader& reader, QIODevice& device) {
    const QByteArray format = PictureFormat(device);
    reader.setDevice(&device);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(format.isEmpty());
}

// Whether the bytes hold the end their format closes with: the IEND chunk of
// a PNG, the end-of-image marker of a JPEG. A cut-off JPEG decodes without an
// error, its missing rows grey.
bool EndsWhole(const QByteArray& bytes, const QByteArray& format) {
    if (format == "png") return bytes.endsWith(QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    return bytes.endsWith("\xFF\xD9");
}

std::string SizeText(const QSize& size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); }

std::string DensityName(const std::string& file, int density) {
    return density == 1 ? file : file + "@" + std::to_string(density) + "x";
}

QString BuiltInPath(const std::string& file, int density) {
    return QStringLiteral(":/pictures/") + QString::fromStdString(DensityName(file, density));
}

// The program's own picture. Each is decoded once for the process, however
// many runs and controls show it.
QPixmap BuiltIn(const std::string& file, int density) {
    const QString path = BuiltInPath(file, density);
    QPixmap picture;
    if (QPixmapCache::find(path, &picture)) return picture;
    QFile resource(path);
    if (resource.open(QIODevice::ReadOnly)) {
        QImageReader reader;
        ReadFrom(reader, resource);
        picture = QPixmap::fromImage(reader.read());
    }
    if (picture.isNull())
        throw os::RuntimeError("the picture " + DensityName(file, density) + " is missing from the program");
    QPixmapCache::insert(path, picture);
    return picture;
}

// The size of the program's own picture, from its header; invalid when it has none.
QSize BuiltInSize(const std::string& file, int density) {
    QFile resource(BuiltInPath(file, density));
    if (!resource.open(QIODevice::ReadOnly)) return {};
    QImageReader reader;
    ReadFrom(reader, resource);
    return reader.size();
}

// Decodes a medium's picture file as `report` names it, or says in `report`
// why it is not shown. The file is read whole only when its size is
// reasonable, decoded only when it is a complete PNG or JPEG whose header
// declares no more than MaxSizeFactor times the size of the program's own.
QPixmap ReadMediumPicture(MediumPicture& report) {
    const auto refuse = [&report](std::string why) {
        report.failure = std::move(why);
        return QPixmap();
    };
    QFile file(QString::fromStdString(report.path));
    if (!file.open(QIODevice::ReadOnly)) return refuse("it cannot be read");
    const qint64 length = file.size();
    if (length == 0) return refuse("it is empty");
    if (length > MaxPictureBytes)
        return refuse("it has " + std::to_string(length) + " bytes, more than the " + std::to_string(MaxPictureBytes) +
                      " a picture may have");
    QByteArray bytes = file.read(MaxPictureBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    ReadFrom(reader, buffer);
    if (reader.format() != "png" && reader.format() != "jpeg") return refuse("it is no PNG or JPEG picture");
    if (!EndsWhole(bytes, reader.format())) return refuse("it ends before its picture does");
    // Only what the window shows reaches the decoder: a PNG without the
    // chunks that unpack to text or a colour profile, a JPEG of few scans.
    const std::string_view whole(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (reader.format() == "png") {
        const std::optional<std::string> kept = PngWithoutTextChunks(whole);
        if (!kept) return refuse("its chunks do not fit in the file");
        buffer.close();
        bytes = QByteArray::fromStdString(*kept);
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ReadFrom(reader, buffer);
    } else {
        const std::optional<int> scans = JpegScanCount(whole);
        if (!scans) return refuse("its segments do not fit in the file");
        if (*scans > MaxJpegScans)
            return refuse("it holds " + std::to_string(*scans) + " scans, more than the " +
                          std::to_string(MaxJpegScans) + " a JPEG picture may have");
    }
    const QSize size = reader.size();
    if (!size.isValid()) return refuse("its header gives no size");
    report.width = size.width();
    report.height = size.height();
    const QSize limit(report.designWidth * MaxSizeFactor, report.designHeight * MaxSizeFactor);
    if (size.width() > limit.width() || size.height() > limit.height())
        return refuse("it declares " + SizeText(size) + " pixels, more than the " + SizeText(limit) +
                      " the window takes for it");
    // The decoder allocates the picture of the size its header declares, checked
    // above. (Qt's allocation limit would do it too, but it holds for the whole
    // process, the program's own pictures included.)
    const QImage image = reader.read();
    if (image.isNull()) return refuse("it cannot be decoded: " + reader.errorString().toStdString());
    return QPixmap::fromImage(image);
}

// The picture as a screen of `ratio` device pixels to a pixel shows it:
// `source` is of `density`; another ratio has it scaled smoothly.
QPixmap AtRatio(QPixmap source, int density, double ratio) {
    if (ratio == density) {
        source.setDevicePixelRatio(density);
        return source;
    }
    const QSize size(qRound(source.width() * ratio / density), qRound(source.height() * ratio / density));
    QPixmap scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

struct Pictures::Store {
    std::string programDirectory;
    std::string folder;
    std::vector<PictureName> names;
    std::vector<std::string> languageFolders;
    bool folderSearched = false;
    std::optional<std::string> folderPath;
    struct Decoded {
        MediumPicture report;
        QPixmap picture;
    };
    // The medium's files by file name and density, each read once.
    std::map<std::pair<std::string, int>, Decoded> medium;
    // What the controls show, by picture and screen ratio.
    std::map<std::pair<std::string, double>, QPixmap> shown;

    PictureName NameOf(const std::string& picture) const {
        for (const PictureName& name : names)
            if (name.picture == picture) return name;
        return {picture, picture};
    }
    const Decoded& MediumFile(const PictureName& name, int density, Pictures& pictures);
};

const Pictures::Store::Decoded& Pictures::Store::MediumFile(const PictureName& name, int density, Pictures& pictures) {
    const auto [entry, fresh] = medium.try_emplace({name.file, density});
    Decoded& decoded = entry->second;
    if (!fresh) return decoded;
    decoded.report.name = name;
    decoded.report.density = density;
    if (!pictures.MediumFolder()) return decoded;
    std::vector<std::string> folders;
    for (const std::string& language : languageFolders) folders.push_back(os::Joined(folder, language));
    folders.push_back(folder);
    for (std::size_t i = 0; i < folders.size() && decoded.report.path.empty(); ++i)
        for (const std::string& candidate : FileNames(name, density)) {
            const auto path = os::ResolveBelow(programDirectory, os::Joined(folders[i], candidate));
            if (path && os::IsRegularFile(*path)) {
                decoded.report.path = *path;
                break;
            }
        }
    if (decoded.report.path.empty()) return decoded;
    const QSize design = BuiltInSize(name.file, density);
    decoded.report.designWidth = design.width();
    decoded.report.designHeight = design.height();
    decoded.picture = ReadMediumPicture(decoded.report);
    return decoded;
}

Pictures::Pictures() : store_(std::make_unique<Store>()) {}
Pictures::~Pictures() = default;

void Pictures::UseMediumFolder(const std::string& programDirectory, const std::string& folder,
                               std::vector<PictureName> names) {
    store_ = std::make_unique<Store>();
    store_->programDirectory = programDirectory;
    store_->folder = folder;
    store_->names = std::move(names);
}

void Pictures::UseLanguageFolders(std::vector<std::string> folders) {
    store_->languageFolders = std::move(folders);
    store_->medium.clear();
    store_->shown.clear();
}

const std::optional<std::string>& Pictures::MediumFolder() {
    Store& s = *store_;
    if (!s.folderSearched) {
        s.folderSearched = true;
        const auto path = s.folder.empty() ? std::nullopt : os::ResolveBelow(s.programDirectory, s.folder);
        if (path && QFileInfo(QString::fromStdString(*path)).isDir()) s.folderPath = path;
    }
    return s.folderPath;
}

std::vector<MediumPicture> Pictures::MediumPictures() {
    std::vector<MediumPicture> files;
    for (const PictureName& name : store_->names)
        for (int density = 1; density <= DensityCount; ++density)
            files.push_back(store_->MediumFile(name, density, *this).report);
    return files;
}

std::vector<std::string> Pictures::FileNames(const PictureName& name, int density) {
    std::vector<std::string> files;
    for (const char* suffix : Suffixes) files.push_back(DensityName(name.file, density) + suffix);
    return files;
}

std::optional<std::pair<PictureName, int>> Pictures::PictureOfFile(const std::string& fileName) const {
    const QString given = QString::fromStdString(fileName);
    for (const PictureName& name : store_->names)
        for (int density = 1; density <= DensityCount; ++density)
            for (const std::string& candidate : FileNames(name, density))
                if (given.compare(QString::fromStdString(candidate), Qt::CaseInsensitive) == 0)
                    return std::make_pair(name, density);
    return std::nullopt;
}

QPixmap Pictures::ForScreen(const std::string& picture, double ratio) {
    if (picture.empty()) return {};
    const auto key = std::make_pair(picture, ratio);
    const auto found = store_->shown.find(key);
    if (found != store_->shown.end()) return found->second;
    const PictureName name = store_->NameOf(picture);
    const int wanted = ratio > 1 ? 2 : 1;
    // The medium's own, at the density wanted or else at the other; the
    // program's own when the medium has neither.
    QPixmap source;
    int density = wanted;
    for (const int d : {wanted, 3 - wanted}) {
        const Store::Decoded& file = store_->MediumFile(name, d, *this);
        if (!file.picture.isNull()) {
            source = file.picture;
            density = d;
            break;
        }
    }
    if (source.isNull()) source = BuiltIn(name.file, wanted);
    const QPixmap shown = AtRatio(source, density, ratio);
    store_->shown.emplace(key, shown);
    return shown;
}

} // namespace forms
