// A medium's own pictures: each shown at its place in the window, bad files
// in place of the program's own without stopping the menu, the density a
// screen gets. The checker's findings of them are tested with the checker
// (tools/check/tests), pellomire-skin's pictures with it (tools/skin/tests).
#include <filesystem>
#include <functional>
#include <optional>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QtTest>

#include "platform/forms/pictures.h"
#include "platform/forms/picture_bytes.h"
#include "tests/support/medium_pictures.h"
#include "window/picture_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Encoded;
using testsupport::Flat;
using testsupport::Magenta;
using testsupport::OwnSize;
using testsupport::Show;
using testsupport::Showing;
using Medium = testsupport::PicturesMedium;
using Window = testsupport::ShownWindow;

// A PNG whose header declares 20000 x 20000 pixels, with one small block of data
// (whose checksum is never read).
std::string HugePngHeader() {
    // The checksum is left to the caller, so that the IHDR chunk can carry its own and the IDAT
    // chunk zeros.
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray bytes;
        const quint32 length = static_cast<quint32>(data.size());
        // Four bytes, highest first, as PNG stores its lengths; the cast keeps the lowest byte of
        // each shift. The 13 bytes of the header give 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>(length >> shift));
        bytes += type + data;
        return bytes;
    };
    // 20000 x 20000 pixels, 8-bit RGB, and the header's checksum.
    const QByteArray header("\x00\x00\x4E\x20\x00\x00\x4E\x20\x08\x02\x00\x00\x00", 13);
    const QByteArray headerCrc("\x6C\x12\xD1\x6E", 4);
    // chunk() ends at the data, so the four checksum bytes follow each call here. The end chunk is
    // written out whole, and its explicit length of 12 keeps the zero bytes that would otherwise
    // end the string at once.
    return (QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + headerCrc + chunk("IDAT", QByteArray(64, 0)) +
            QByteArray(4, 0) + QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12))
        .toStdString();
}

// A PNG chunk of that type and data, with a checksum that no reader here checks.
std::string PngChunk(const std::string& type, const std::string& data) {
    // The length field counts the data alone; the chunk takes 12 bytes more, four each for length,
    // type and checksum. The tIME chunk below, with 7 bytes of data, is 19 bytes long.
    std::string bytes;
    const auto length = static_cast<quint32>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(length >> shift);
    return bytes + type + data + std::string(4, '\0');
}

// The PNG with chunks inserted after its header chunk (IHDR: 8 + 25 bytes).
std::string WithChunks(const std::string& png, const std::string& chunks) { return png.substr(0, 33) + chunks + png.substr(33); }

// A zTXt chunk whose text unpacks to `size` zero bytes.
std::string TextBomb(int size) {
    // qCompress puts the unpacked size in four bytes before the zlib stream. A PNG chunk holds the
    // bare stream, so they are cut off.
    const QByteArray packed = qCompress(QByteArray(size, '\0'), 9).mid(4);  // zlib's stream, without Qt's length
    // The keyword of seven letters, the zero that ends it and the compression method, zero for
    // zlib: nine bytes. The explicit length keeps both zeros in the string.
    return PngChunk("zTXt", std::string("Comment\0\0", 9) + packed.toStdString());
}

// The JPEG with `count` scans of no data added before its end.
std::string WithEmptyScans(const std::string& jpeg, int count) {
    std::string scans;
    // Each scan is a bare header of ten bytes: the marker, a length of 8 that counts its own two
    // bytes, and six more. No picture data follows it.
    for (int i = 0; i < count; ++i) scans += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    // The last two bytes must be the end marker FF D9: they are cut off and put back after the
    // scans, so that the scans lie inside the picture.
    return jpeg.substr(0, jpeg.size() - 2) + scans + "\xFF\xD9";
}

// The smallest rectangle that holds every pixel where the two pictures differ.
QRect Difference(const QImage& a, const QImage& b) {
    // Starts null, and a null rectangle united with another gives the other. Pixels that differ at
    // (3, 4) and (10, 6) give 3,4 with a size of 8 x 3. The loops follow the size of `a`, so `b`
    // must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    // Null for equal pictures. QRect::contains answers false for a null rectangle, so a caller
    // that asks whether the change lies inside a place also fails when nothing changed.
    return box;
}

// Whether each pixel of the area has exactly that colour, alpha included. QRect's bottom() and
// right() are the last row and column inside it, hence the <=. The area must lie inside the image;
// an empty one gives true.
bool AllOf(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

} // namespace

// Most cases write a medium to disk, open the real window on it and compare the pixels grabbed
// from it, often with those of a second window on a medium without pictures. Qt Test runs a case
// once for each row of the function of the same name ending in _data.
class MediumPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first case, so it has run before any window here is made.
    void initTestCase() { testsupport::PrepareFonts(); }
    void each_picture_shows_at_its_place_data();
    void each_picture_shows_at_its_place();
    void a_picture_reaches_the_decoder_without_what_the_window_does_not_show();
    void the_icon_comes_from_the_medium();
    void a_picture_of_another_size_is_shown_as_its_control_shows_it_data();
    void a_picture_of_another_size_is_shown_as_its_control_shows_it();
    void without_a_usable_picture_the_window_is_the_program_own_data();
    void without_a_usable_picture_the_window_is_the_program_own();
    void a_screen_gets_the_density_it_wants_data();
    void a_screen_gets_the_density_it_wants();
};

void MediumPicturesTest::each_picture_shows_at_its_place_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("showing");
    // The button passed to Show; -1 in the rows that show no hot button.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("control");  // whose rectangle the changed pixels lie in
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("sample");     // in the control, shows only the picture; null: all of it
    // The file's name serves as the row's name too. Showing goes through the table as an int and
    // is cast back in the test.
    const auto row = [](const char* file, Showing showing, int button, const char* control, int index, QRect sample) {
        QTest::newRow(file) << file << static_cast<int>(showing) << button << control << index << sample;
    };
    // Only a corner of 12 x 12 is sampled, since other controls lie over the rest of the
    // background.
    row("background", Showing::Window, -1, "Form", -1, QRect(0, 0, 12, 12));
    row("help-background", Showing::HelpPanel, -1, "HelpImageM", -1, QRect(0, 0, 12, 12));
    // The sample counts from the control's corner: with the control at (x, y) it covers x + 2 to x
    // + 41 and y + 110 to y + 129.
    row("help-text-background", Showing::HelpPanel, -1, "HelpImage", 5, QRect(2, 110, 40, 20));
    row("about", Showing::About, -1, "AboutImage", -1, {});
    // From here on the button's number is also its index in MainButtons, and the empty rectangle
    // asks for the whole control to be in the picture's colour.
    row("button-quit", Showing::HotButton, 0, "MainButtons", 0, {});
    row("button-about", Showing::HotButton, 1, "MainButtons", 1, {});
    row("button-run", Showing::HotButton, 2, "MainButtons", 2, {});
    row("button-info", Showing::HotButton, 3, "MainButtons", 3, {});
    row("button-help", Showing::HotButton, 4, "MainButtons", 4, {});
    row("button-minimise", Showing::HotButton, 5, "MainButtons", 5, {});
    row("button-close", Showing::HotButton, 6, "MainButtons", 6, {});
    row("button-help-close", Showing::HotHelpButton, 7, "MainButtons", 7, {});
}

void MediumPicturesTest::each_picture_shows_at_its_place() {
    QFETCH(QString, file);
    QFETCH(int, showing);
    QFETCH(int, button);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QRect, sample);
    const QByteArray name = control.toLatin1();
    // The two media differ in one file only, so any difference between their windows comes from
    // that picture.
    Medium own, skinned;
    // At the size of the program's own picture, so that neither cutting nor stretching plays a
    // part; other sizes have their own case below.
    skinned.Picture(file.toStdString() + ".png", Flat(OwnSize(file), Magenta));
    Window before(own), after(skinned);
    QVERIFY(before.started && after.started);
    // Both windows must be brought to the same state before they are grabbed, or the panel or hot
    // button itself would count as a change.
    Show(before, static_cast<Showing>(showing), button);
    Show(after, static_cast<Showing>(showing), button);

    const QRect place = after.Place(name.constData(), index);
    const QRect shown = sample.isNull() ? place : sample.translated(place.topLeft());
    const QImage picture = after.Grab();
    QVERIFY2(AllOf(picture, shown, Magenta), "the medium's picture is not shown at its place");
    // The check above proves that the picture is there; this one proves that it went nowhere else.
    const QRect changed = Difference(before.Grab(), picture);
    QVERIFY2(place.contains(changed), qPrintable(QString("pixels changed at %1,%2 %3x%4, outside %5")
                                                     .arg(changed.x()).arg(changed.y()).arg(changed.width())
                                                     .arg(changed.height()).arg(control)));
}

// What the window does not show never reaches the decoder: a PNG's text and
// colour-profile chunks are left out, however much they unpack to, and the
// scans of a JPEG are counted before it is decoded.
void MediumPicturesTest::a_picture_reaches_the_decoder_without_what_the_window_does_not_show() {
    const std::string png = Encoded(Flat(OwnSize("background"), Magenta), "PNG");
    // Two texts of 8 MiB each (8 << 20 is 8388608 bytes), then one chunk of each other kind to be
    // left out. All stand between the header and the rest of the picture.
    const std::string bomb = WithChunks(png, TextBomb(8 << 20) + TextBomb(8 << 20) +
                                                 PngChunk("iTXt", std::string("K\0\0\0\0text", 9)) +
                                                 PngChunk("tEXt", std::string("K\0v", 3)) + PngChunk("iCCP", "x"));
    // Some 16 MiB of text fit in less than 100000 bytes, so a limit on the file's size alone would
    // not stop them.
    QVERIFY(bomb.size() < 100000);
    // Leaving out the five chunks must give back the original PNG byte for byte.
    QCOMPARE(forms::PngWithoutTextChunks(bomb), std::optional<std::string>(png));
    // A chunk of another type stays: only the text and profile chunks are taken out, and the rest
    // is not rewritten.
    const std::string other = WithChunks(png, PngChunk("tIME", std::string(7, '\1')));
    QCOMPARE(forms::PngWithoutTextChunks(other), std::optional<std::string>(other));
    // The last 12 bytes are the whole end chunk, which has no data. Without it the PNG is
    // incomplete and there is no result, rather than a shortened one.
    QCOMPARE(forms::PngWithoutTextChunks(png.substr(0, png.size() - 12)), std::nullopt);

    const std::string jpeg = Encoded(Flat(QSize(400, 260), Magenta), "JPEG");
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    // The writer is used directly to switch on progressive writing, which spreads one picture over
    // several scans.
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(Flat(QSize(400, 260), Magenta)));
    QCOMPARE(forms::JpegScanCount(jpeg), std::optional<int>(1));
    const std::optional<int> scans = forms::JpegScanCount(progressive.toStdString());
    // The number of scans is the encoder's choice, so only its range is checked: more than one,
    // and within the limit, so that ordinary progressive pictures are accepted. The test of
    // `scans` comes first because *scans needs a value; -1 in the message means there was none.
    QVERIFY2(scans && *scans > 1 && *scans <= forms::MaxJpegScans, qPrintable(QString::number(scans.value_or(-1))));
    // The picture's own scan and the 1000 added. The count goes on past MaxJpegScans, so the
    // caller can report the true number.
    QCOMPARE(forms::JpegScanCount(WithEmptyScans(jpeg, 1000)), std::optional<int>(1001));
    // A JPEG cut in half has no count at all, not the count of the scans seen so far.
    QCOMPARE(forms::JpegScanCount(jpeg.substr(0, jpeg.size() / 2)), std::nullopt);

    // The window shows the picture of the PNG with its bombs.
    Medium medium;
    medium.File("background.png", bomb);
    Window w(medium);
    QVERIFY(w.started);
    QVERIFY(AllOf(w.Grab(), QRect(0, 0, 12, 12), Magenta));
}

void MediumPicturesTest::the_icon_comes_from_the_medium() {
    Medium medium;
    medium.Picture("icon.png", Flat(OwnSize("icon"), Magenta));
    Window w(medium);
    QVERIFY(w.started);
    // The icon follows the first frame.
    QTRY_VERIFY(!w.run.m.MainForm.Widget()->windowIcon().isNull());
    // The picture is one flat colour, so the middle pixel of the icon keeps it even after scaling.
    const QImage icon = w.run.m.MainForm.Widget()->windowIcon().pixmap(QSize(16, 16)).toImage();
    QCOMPARE(QColor(icon.pixel(8, 8)), QColor(Magenta));
}

void MediumPicturesTest::a_picture_of_another_size_is_shown_as_its_control_shows_it_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("showing");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("covered");  // from the control's corner: where the picture lies, cut to the control
    // An image without stretching shows its picture from its top-left corner,
    // cut off at its own size; the help screen's is stretched over it.
    QTest::newRow("smaller about picture") << "about" << QSize(100, 50) << static_cast<int>(Showing::About)
                                           << "AboutImage" << QRect(0, 0, 100, 50);
    // The expected rectangle may be larger than the control; the test cuts it to the control and
    // the window before comparing.
    QTest::newRow("larger about picture") << "about" << QSize(600, 500) << static_cast<int>(Showing::About)
                                          << "AboutImage" << QRect(0, 0, 600, 500);
    // Stretching takes a picture of 100 x 65 to the size of the control. Unstretched, it would
    // cover no more than 100 x 65 and the row would fail.
    QTest::newRow("smaller help screen") << "help-background" << QSize(100, 65)
                                         << static_cast<int>(Showing::HelpPanel) << "HelpImageM"
                                         << QRect(0, 0, 400, 261);
}

void MediumPicturesTest::a_picture_of_another_size_is_shown_as_its_control_shows_it() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, showing);
    QFETCH(QString, control);
    QFETCH(QRect, covered);
    Medium medium;
    medium.Picture(file.toStdString() + ".png", Flat(size, Magenta));
    Window w(medium);
    QVERIFY(w.started);
    Show(w, static_cast<Showing>(showing), -1);
    const QRect place = w.Place(control.toLatin1().constData(), -1);
    const QImage picture = w.Grab();
    // Where the window shows the picture, within the control.
    QRect magenta;
    // The control may reach below the window's lower edge, so the rows also stop at the height of
    // the grabbed picture.
    for (int y = place.top(); y <= place.bottom() && y < picture.height(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (picture.pixel(x, y) == Magenta) magenta |= QRect(x, y, 1, 1);
    // The expected rectangle is moved from the control's corner to its place in the window, then
    // cut to the control and to what was grabbed, as the pixels found were.
    QCOMPARE(magenta, covered.translated(place.topLeft()) & place & picture.rect());
}

void MediumPicturesTest::without_a_usable_picture_the_window_is_the_program_own_data() {
    // Each row carries a function that puts its files on the medium; the test calls it before it
    // opens the window.
    QTest::addColumn<std::function<void(const Medium&)>>("make");
    QTest::addColumn<QString>("failure");  // why background.png is not shown; empty: no such file
    const std::string png = Encoded(Flat(QSize(400, 260), Magenta), "PNG");
    const std::string jpeg = Encoded(Flat(QSize(400, 260), Magenta), "JPEG");
    using Make = std::function<void(const Medium&)>;
    QTest::newRow("no folder") << Make([](const Medium&) {}) << "";
    QTest::newRow("an empty folder") << Make([](const Medium& m) { fs::create_directories(m.Skin()); }) << "";
    QTest::newRow("skin is a file") << Make([](const Medium& m) { m.fixture.Write("My Disc/skin", "not a folder"); })
                                    << "";
    // A folder of that name counts as no picture file, so no failure is reported for it.
    QTest::newRow("a folder for the picture")
        << Make([](const Medium& m) { fs::create_directories(m.Skin() + "/background.png"); }) << "";
    QTest::newRow("empty file") << Make([](const Medium& m) { m.File("background.png", ""); }) << "it is empty";
    // The lambdas of this table capture their bytes by value: they run after this function has
    // returned and its variables are gone.
    QTest::newRow("truncated PNG")
        << Make([png](const Medium& m) { m.File("background.png", png.substr(0, png.size() / 2)); })
        << "ends before its picture does";
    QTest::newRow("truncated JPEG")
        << Make([jpeg](const Medium& m) { m.File("background.jpg", jpeg.substr(0, jpeg.size() * 2 / 3)); })
        << "ends before its picture does";
    // A valid picture in a format that is not accepted: the file's contents decide, not the ending
    // of its name.
    QTest::newRow("BMP behind a .png name")
        << Make([](const Medium& m) { m.File("background.png", Encoded(Flat(QSize(400, 260), Magenta), "BMP")); })
        << "no PNG or JPEG picture";
    QTest::newRow("text behind a .png name")
        << Make([](const Medium& m) { m.File("background.png", "A picture of the product.\n"); })
        << "no PNG or JPEG picture";
    // The limit is four times the design's 400 x 260 each way: 1600 x 1040.
    QTest::newRow("20000 x 20000 pixels declared")
        << Make([](const Medium& m) { m.File("background.png", HugePngHeader()); })
        << "declares 20000 x 20000 pixels, more than the 1600 x 1040";
    // A complete, valid PNG followed by 9 MiB of zeros, so only the number of bytes can be the
    // reason to refuse it.
    QTest::newRow("more bytes than a picture may have")
        << Make([png](const Medium& m) { m.File("background.png", png + std::string(9 << 20, '\0')); })
        << "bytes, more than the";
    // A medium's pictures stay below the program's folder, also after links.
    QTest::newRow("a link to a picture beside the medium")
        << Make([png](const Medium& m) {
               // The target is a good picture in the folder above the medium's root, so only its
               // location keeps it from being shown. The link then counts as no file, with no
               // failure text.
               m.fixture.Write("elsewhere.png", png);
               fs::create_directories(m.Skin());
               fs::create_symlink(fs::path(m.root).parent_path() / "elsewhere.png", m.Skin() + "/background.png");
           })
        << "";
    QTest::newRow("a skin folder that leads out of the medium")
        << Make([png](const Medium& m) {
               m.fixture.Write("elsewhere/background.png", png);
               // Here the skin folder itself is the link, so it must not be created first as in
               // the row above.
               fs::create_directory_symlink(fs::path(m.root).parent_path() / "elsewhere", m.Skin());
           })
        << "";
    // The JPEG's own scan and the 150 added make 151.
    QTest::newRow("a JPEG of 151 scans")
        << Make([jpeg](const Medium& m) { m.File("background.jpg", WithEmptyScans(jpeg, 150)); })
        << "it holds 151 scans, more than the 100 a JPEG picture may have";
    QTest::newRow("a PNG chunk longer than the file")
        << Make([png](const Medium& m) {
               std::string broken = png;
               // The signature and the header chunk fill bytes 0 to 32, so the next length starts
               // at 33. 7F in its second byte makes it at least 0x7F0000, or 8323072 bytes, far
               // beyond the end of the file.
               broken[33 + 1] = '\x7F';  // the length of the chunk after the header
               m.File("background.png", broken);
           })
        << "its chunks do not fit in the file";
    QTest::newRow("a picture that cannot be decoded")
        << Make([png](const Medium& m) {
               // Unlike the row above, this one keeps the chunks' lengths believable and spoils
               // what they hold. The last 20 bytes stay, among them the 12 of the end chunk, so
               // the file still ends as a PNG does.
               std::string broken = png;
               // The picture's data, after its header and its first chunks.
               for (std::size_t i = 120; i < broken.size() - 20; ++i) broken[i] = '\x55';
               m.File("background.png", broken);
           })
        << "cannot be decoded";
}

void MediumPicturesTest::without_a_usable_picture_the_window_is_the_program_own() {
    QFETCH(std::function<void(const Medium&)>, make);
    QFETCH(QString, failure);
    Medium own, medium;
    // Before the windows are made, because a window takes its pictures from the medium as it
    // starts.
    make(medium);
    Window reference(own), w(medium);
    // A bad picture must not stop the menu; if it does, the message gives the reported error.
    QVERIFY2(w.started, w.run.ReportedError().c_str());
    QVERIFY(reference.started);
    QVERIFY(w.Grab() == reference.Grab());
    // The same pixels could also come from a picture silently passed over, so the record of the
    // background, P1, is checked for its reason too.
    const std::vector<forms::MediumPicture> files = w.run.runtime.Pictures().MediumPictures();
    const auto background =
        std::find_if(files.begin(), files.end(), [](const forms::MediumPicture& f) { return f.name.picture == "P1"; });
    QVERIFY(background != files.end());
    QVERIFY(!background->Shown());
    QVERIFY2(QString::fromStdString(background->failure).contains(failure), background->failure.c_str());
    // Any text contains the empty string, so the check above passes whatever the failure says when
    // none is expected. This one demands that there is a failure exactly when the row names one.
    QCOMPARE(background->failure.empty(), failure.isEmpty());
}

void MediumPicturesTest::a_screen_gets_the_density_it_wants_data() {
    QTest::addColumn<bool>("single");    // the medium has background.png, in red
    QTest::addColumn<bool>("twice");     // and background@2x.png, in blue
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("colour");  // "own" for the program's own picture
    QTest::newRow("both, ordinary screen") << true << true << 1.0 << QSize(400, 260) << "red";
    QTest::newRow("both, twice the density") << true << true << 2.0 << QSize(800, 520) << "blue";
    // The design's 400 x 260 times 1.5. Between the two densities the larger picture is chosen and
    // scaled down, not the smaller one scaled up.
    QTest::newRow("both, 1.5") << true << true << 1.5 << QSize(600, 390) << "blue";
    QTest::newRow("both, 1.25") << true << true << 1.25 << QSize(500, 325) << "blue";
    // With only one of the two files, that one serves at each density, scaled to the pixels
    // wanted, and is still preferred to the program's own.
    QTest::newRow("the design's size only, twice the density") << true << false << 2.0 << QSize(800, 520) << "red";
    QTest::newRow("twice the size only, ordinary screen") << false << true << 1.0 << QSize(400, 260) << "blue";
    QTest::newRow("none, ordinary screen") << false << false << 1.0 << QSize(400, 260) << "own";
    QTest::newRow("none, twice the density") << false << false << 2.0 << QSize(800, 520) << "own";
}

void MediumPicturesTest::a_screen_gets_the_density_it_wants() {
    QFETCH(bool, single);
    QFETCH(bool, twice);
    QFETCH(double, ratio);
    QFETCH(QSize, pixels);
    QFETCH(QString, colour);
    Medium medium;
    if (single) medium.Picture("background.png", Flat(QSize(400, 260), qRgb(255, 0, 0)));
    if (twice) medium.Picture("background@2x.png", Flat(QSize(800, 520), qRgb(0, 0, 255)));
    // No window is opened: the ratio goes straight to ForScreen, so the result does not depend on
    // the screen the test runs on.
    forms::Pictures pictures;
    pictures.UseMediumFolder(medium.root, pellomire::MediumPictureFolder, pellomire::PictureFiles());
    const QPixmap shown = pictures.ForScreen("P1", ratio);
    // The pixmap is made for the ratio asked, so at 1.25 it has 500 x 325 pixels, and dividing by
    // the ratio gives the design's 400 x 260 again.
    QCOMPARE(shown.size(), pixels);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The window lays it out at the design's size whatever the density.
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(400, 260));
    const QImage image = shown.toImage();
    // QImage's == also compares the format, so the program's picture is converted to that of the
    // one shown. Above a ratio of 1 it is the @2x file.
    const QImage own = QImage(":/pictures/background" + QString(ratio > 1 ? "@2x" : "")).convertToFormat(image.format());
    if (colour == "own")
        QVERIFY(image == own);
    else
        QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(colour));
}

// The class with Q_OBJECT stands in this source file, not in a header, so moc's output is included
// after it; without that the test would not link.
QTEST_MAIN(MediumPicturesTest)
#include "medium_pictures_test.moc"
