// pellomire-skin, run from the source tree on the build's rectangles: the
// pictures it draws are what the checker accepts and the window shows, without
// choices they are the program's own, and it refuses texts that do not fit and
// pictures of the author's it cannot take. Labels of ordinary length fit; the
// author's own about picture and background are taken; the colours of the
// texts it writes are what the window shows, readable on the list; and a
// rerun keeps every file of the author's.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "platform/forms/pointer.h"
#include "tests/support/medium_pictures.h"
#include "tests/support/test_run.h"
#include "tools/check/medium_check.h"
#include "window/picture_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::Encoded;
using testsupport::Findings;
using testsupport::Flat;
using testsupport::Magenta;
using testsupport::Show;
using testsupport::Showing;
using Medium = testsupport::PicturesMedium;
using Window = testsupport::ShownWindow;

// pellomire-skin, run on a medium with the build's design rectangles.
struct SkinCommand : CommandRun {
    SkinCommand(const std::string& medium, const QStringList& arguments)
        : CommandRun(PELLOMIRE_SKIN_COMMAND, QStringList(arguments) << "--design" << PELLOMIRE_DESIGN_RECTANGLES
                                                                    << QString::fromStdString(medium)) {}
};

// The bytes of a file; empty when it cannot be read.
QByteArray Bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of a folder by name, with their bytes.
std::map<std::string, QByteArray> FilesIn(const std::string& folder) {
    std::map<std::string, QByteArray> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = Bytes(entry.path().string());
    return files;
}

// WCAG's contrast ratio of two colours, from 1 to 21.
double Contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb AsRgb(forms::Colour c) { return qRgb(forms::RedOf(c), forms::GreenOf(c), forms::BlueOf(c)); }

// The colours of skin/colours.txt by name.
std::map<QString, QRgb> ColoursOf(const Medium& medium) {
    std::map<QString, QRgb> colours;
    const QRegularExpression line("^([a-z-]+) = #([0-9a-f]{6})$");
    for (const QString& text : QString::fromUtf8(Bytes(medium.Skin() + "/colours.txt")).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) colours[match.captured(1)] = 0xFF000000u | match.captured(2).toUInt(nullptr, 16);
    }
    return colours;
}

const QStringList GermanSkin{"--name", "Klangstudio", "--tagline", "Installations-CD für Klangstudio 4",
                             "--accent", "#d0761c", "--label", "run=Installieren", "--label", "info=Hinweise",
                             "--label", "about=Über", "--label", "quit=Beenden", "--label",
                             "help-close=Schließen", "--help-title", "Hilfe", "--about", "Klangstudio 4.2",
                             "--about", "© 2025 Beispiel GmbH"};

} // namespace

class SkinCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::PrepareFonts(); }
    void skin_command_draws_what_the_checker_accepts_and_the_window_shows();
    void skin_command_without_choices_draws_the_program_own_pictures();
    void skin_command_reports_texts_that_do_not_fit_data();
    void skin_command_reports_texts_that_do_not_fit();
    void skin_command_refuses_a_logo_it_cannot_take_data();
    void skin_command_refuses_a_logo_it_cannot_take();
    void skin_command_fits_labels_of_ordinary_length_data();
    void skin_command_fits_labels_of_ordinary_length();
    void skin_command_takes_the_author_about_picture_and_background();
    void skin_command_writes_colours_the_window_shows_readably_data();
    void skin_command_writes_colours_the_window_shows_readably();
    void skin_command_rerun_keeps_the_author_files_data();
    void skin_command_rerun_keeps_the_author_files();
    void skin_command_draws_a_language_into_its_folder();
};

void SkinCommandTest::skin_command_draws_what_the_checker_accepts_and_the_window_shows() {
    Medium medium;
    const SkinCommand command(medium.root, GermanSkin);
    QVERIFY2(command.status == 0, qPrintable(command.err));
    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);
    QVERIFY(report.menuStarts);
    const QStringList found = Findings(report, medium.root).filter("MEDIUM/skin");
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().startsWith("note MEDIUM/skin | the medium brings all 13 of the window's pictures"),
             qPrintable(found.first()));

    // The window shows the drawn pictures: the lit Run button as it was drawn.
    Window w(medium);
    QVERIFY(w.started);
    Show(w, Showing::HotButton, 2);
    const QImage drawn(QString::fromStdString(medium.Skin() + "/button-run.png"));
    QCOMPARE(w.Grab().copy(w.Place("MainButtons", 2)), drawn.convertToFormat(QImage::Format_RGB32));
}

void SkinCommandTest::skin_command_without_choices_draws_the_program_own_pictures() {
    Medium medium;
    const SkinCommand command(medium.root, {});
    QVERIFY2(command.status == 0, qPrintable(command.err));
    // The pictures the program keeps without loss, at both densities.
    for (const forms::PictureName& name : pellomire::PictureFiles()) {
        const QString file = QString::fromStdString(name.file);
        if (file.endsWith("background")) continue;  // JPEG in the program
        for (const QString& density : {QString(), QString("@2x")}) {
            // As the screen composes them: the icon file keeps the colour of a
            // half-transparent pixel in other words than a PNG.
            const auto shown = QImage::Format_ARGB32_Premultiplied;
            const QImage own = QImage(":/pictures/" + file + density).convertToFormat(shown);
            const QImage drawn =
                QImage(QString::fromStdString(medium.Skin()) + "/" + file + density + ".png").convertToFormat(shown);
            QVERIFY2(!own.isNull() && own == drawn, qPrintable(file + density));
        }
    }
}

void SkinCommandTest::skin_command_reports_texts_that_do_not_fit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("report");  // words of the line that names the text and its place
    QTest::newRow("a label too long for its button, on one line or two")
        << QStringList{"--label", "info=Informationen zum Produkt"}
        << "\"Informationen zum Produkt\", the label of the Info button, does not fit on one line or two";
    QTest::newRow("a word too long for its button at its smallest size")
        << QStringList{"--label", "info=Produktinformationen"}
        << "\"Produktinformationen\", the label of the Info button, does not fit on one line or two: at its "
           "smallest size (7 pixels)";
    QTest::newRow("a label too long for the help screen's button")
        << QStringList{"--label", "help-close=Schließen und zurück zum Menü"}
        << "\"Schließen und zurück zum Menü\", the label of the help screen's Close button";
    QTest::newRow("a name too long for the frame")
        << QStringList{"--name", "The Complete Sound Studio Collection"} << "the name in the window's frame";
    QTest::newRow("characters the font lacks")
        << QStringList{"--name", "Studio \xE8\xA3\xBD\xE5\x93\x81 \xF0\x9F\x98\x80"}
        << "the name in the window's frame, has characters that its font (LiberationSans-Bold.ttf) lacks: "
           "\xE8\xA3\xBD (U+88FD), \xE5\x93\x81 (U+54C1), \xF0\x9F\x98\x80 (U+1F600)";
    QTest::newRow("more lines than the about picture holds")
        << QStringList{"--about", "One", "--about", "Two", "--about", "Three", "--about", "Four"}
        << "the about picture holds 3 lines under the name, not 4";
}

void SkinCommandTest::skin_command_reports_texts_that_do_not_fit() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, report);
    Medium medium;
    const SkinCommand command(medium.root, arguments);
    QCOMPARE(command.status, 1);
    QVERIFY2(command.err.contains(report), qPrintable(command.err));
    QVERIFY2(!fs::exists(medium.Skin()), "pictures were written");
}

// A logo, about picture or background that is no regular file, or is larger
// than any window needs, is refused before it is read or decoded.
void SkinCommandTest::skin_command_refuses_a_logo_it_cannot_take_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<std::function<std::string(const Medium&)>>("make");  // the picture's path
    QTest::addColumn<QString>("report");
    using Make = std::function<std::string(const Medium&)>;
    const Make pipe = [](const Medium& m) {
        const std::string path = m.fixture.PathOf("logo.png");
        mkfifo(path.c_str(), 0600);
        return path;
    };
    const Make wide = [](const Medium& m) {
        m.fixture.Write("logo.png", Encoded(Flat(QSize(4097, 2), Magenta), "PNG"));
        return m.fixture.PathOf("logo.png");
    };
    const Make tall = [](const Medium& m) {
        m.fixture.Write("logo.png", Encoded(Flat(QSize(3, 5000), Magenta), "PNG"));
        return m.fixture.PathOf("logo.png");
    };
    const Make text = [](const Medium& m) {
        m.fixture.Write("logo.png", "no picture\n");
        return m.fixture.PathOf("logo.png");
    };
    QTest::newRow("a named pipe") << "--logo" << pipe << "it is no regular file";
    QTest::newRow("a picture wider than any window needs") << "--logo" << wide
        << "is 4097 x 2 pixels, more than the 4096 x 4096 it may have";
    QTest::newRow("an about picture that is a named pipe") << "--about-picture" << pipe
        << "cannot read the about picture";
    QTest::newRow("an about picture taller than any window needs") << "--about-picture" << tall
        << "is 3 x 5000 pixels, more than the 4096 x 4096 it may have";
    QTest::newRow("a background that is a named pipe") << "--background" << pipe
        << "cannot read the background";
    QTest::newRow("a background wider than any window needs") << "--background" << wide
        << "is 4097 x 2 pixels, more than the 4096 x 4096 it may have";
    QTest::newRow("a background that is no picture") << "--background" << text << "cannot read the background";
}

void SkinCommandTest::skin_command_refuses_a_logo_it_cannot_take() {
    QFETCH(QString, option);
    QFETCH(std::function<std::string(const Medium&)>, make);
    QFETCH(QString, report);
    Medium medium;
    const SkinCommand command(medium.root, {option, QString::fromStdString(make(medium))});
    QCOMPARE(command.status, 2);
    QVERIFY2(command.err.contains(report), qPrintable(command.err));
    QVERIFY2(!fs::exists(medium.Skin()), "pictures were written");
}

// Labels of ordinary length fit their buttons: on one line, on two, or at a
// smaller size. Their ink, white on the lit button, lies inside the face, on
// as many lines as the label is put on.
void SkinCommandTest::skin_command_fits_labels_of_ordinary_length_data() {
    QTest::addColumn<QString>("label");   // BUTTON=TEXT
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("lines");
    QTest::newRow("Informationen on the Info button") << "info=Informationen" << "button-info" << 1;
    QTest::newRow("two words on the Run button") << "run=Programme installieren" << "button-run" << 2;
    QTest::newRow("a hyphenated word on the About button") << "about=Programm-Info" << "button-about" << 2;
    QTest::newRow("three words on the help screen's button") << "help-close=Schließen und zurück"
                                                             << "button-help-close" << 2;
}

void SkinCommandTest::skin_command_fits_labels_of_ordinary_length() {
    QFETCH(QString, label);
    QFETCH(QString, picture);
    QFETCH(int, lines);
    Medium medium;
    const SkinCommand command(medium.root, {"--label", label});
    QVERIFY2(command.status == 0, qPrintable(command.err));
    for (const int density : {1, 2}) {
        const QString name = picture + (density == 2 ? "@2x" : "") + ".png";
        const QImage lit = QImage(QString::fromStdString(medium.Skin()) + "/" + name).convertToFormat(
            QImage::Format_RGB32);
        QVERIFY2(!lit.isNull(), qPrintable(name));
        // Inside the face (3 pixels in, below its sheen), the ink is what is
        // lighter in red than the face's edge (128, 255, 255) on the dark
        // teal: it keeps one pixel more free on either side.
        const int face = 3 * density, free = 4 * density;
        int bands = 0, inkPixels = 0;
        bool inBand = false;
        for (int y = face + density; y < lit.height() - face; ++y) {
            bool ink = false;
            for (int x = face; x < lit.width() - face; ++x) {
                if (qRed(lit.pixel(x, y)) < 140) continue;
                ink = true;
                ++inkPixels;
                QVERIFY2(x >= free && x < lit.width() - free,
                         qPrintable(QString("%1: ink at %2,%3").arg(name).arg(x).arg(y)));
            }
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        QVERIFY2(inkPixels > 40 * density * density, qPrintable(name));
        QCOMPARE(bands, lines);
    }
}

// The author's own about picture takes the place of the drawn one, whole, at
// both densities; the author's background lies under the frame, and the
// list area stays the window's background colour. The window shows both.
void SkinCommandTest::skin_command_takes_the_author_about_picture_and_background() {
    Medium medium;
    const QRgb blue = qRgb(40, 90, 200);
    medium.fixture.Write("about.png", Encoded(Flat(QSize(600, 300), Magenta), "PNG"));
    medium.fixture.Write("background.jpg", Encoded(Flat(QSize(1000, 700), blue), "JPEG"));
    const SkinCommand command(
        medium.root, {"--about-picture", QString::fromStdString(medium.fixture.PathOf("about.png")), "--background",
                      QString::fromStdString(medium.fixture.PathOf("background.jpg"))});
    QVERIFY2(command.status == 0, qPrintable(command.err));
    const QString skin = QString::fromStdString(medium.Skin());
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
               std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    for (const int density : {1, 2}) {
        const QString suffix = density == 2 ? "@2x.png" : ".png";
        QImage about = QImage(skin + "/about" + suffix).convertToFormat(QImage::Format_RGB32);
        about.setDevicePixelRatio(1); // which Qt reads from the name
        QCOMPARE(about.size(), QSize(268, 216) * density);
        QCOMPARE(about, Flat(about.size(), Magenta));
        const QImage background = QImage(skin + "/background" + suffix);
        QCOMPARE(background.size(), QSize(400, 260) * density);
        QVERIFY(near(background.pixel(380 * density, 130 * density), blue));      // beside the list
        QCOMPARE(background.pixel(250 * density, 130 * density), qRgb(46, 46, 46)); // in it
    }
    Window w(medium);
    QVERIFY(w.started);
    QVERIFY(near(w.Grab().pixel(380, 130), blue));
    Show(w, Showing::About, 0);
    const QRect place = w.Place("AboutImage", -1);
    QCOMPARE(w.Grab().pixel(place.center()), Magenta);
}

// The colours of the texts it writes follow the accent, and the window shows
// them: each title readable on the list as the window paints it, and the hot
// title another colour than the title at rest.
void SkinCommandTest::skin_command_writes_colours_the_window_shows_readably_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("Pellomire's own accent") << QStringList{};
    QTest::newRow("a dark accent") << QStringList{"--accent", "#202060"};
    QTest::newRow("a light accent") << QStringList{"--accent", "#f0e68c"};
    QTest::newRow("black") << QStringList{"--accent", "#000000"};
    QTest::newRow("white") << QStringList{"--accent", "255,255,255"};
}

void SkinCommandTest::skin_command_writes_colours_the_window_shows_readably() {
    QFETCH(QStringList, arguments);
    Medium medium;
    const SkinCommand command(medium.root, arguments);
    QVERIFY2(command.status == 0, qPrintable(command.err));
    const std::map<QString, QRgb> colours = ColoursOf(medium);
    QCOMPARE(colours.size(), std::size_t(4));
    Window w(medium);
    QVERIFY(w.started);
    pellomire::MainModule& m = w.run.m;
    QCOMPARE(AsRgb(m.MainForm("MainPrograms", 0).ForeColor()), colours.at("title"));
    QCOMPARE(AsRgb(m.MainForm("MainShadows", 0).ForeColor()), colours.at("shadow"));
    QCOMPARE(AsRgb(m.MainForm("InfoText").ForeColor()), colours.at("info-text"));
    // The list's ground as the window paints it, in its corner, where no title lies.
    const QRgb list = w.Grab().pixel(w.Place("ProgramsCont", 0).topLeft() + QPoint(2, 2));
    forms::MovePointer(m.MainForm, forms::MiddleOf(m.MainForm("MainPrograms", 1)));
    QCOMPARE(AsRgb(m.MainForm("MainPrograms", 1).ForeColor()), colours.at("hot-title"));
    QVERIFY(colours.at("hot-title") != colours.at("title"));
    for (const char* name : {"title", "hot-title", "info-text"})
        QVERIFY2(Contrast(colours.at(name), list) >= 4.5,
                 qPrintable(QString("%1 #%2 on #%3: %4").arg(name).arg(colours.at(name) & 0xFFFFFF, 6, 16, QChar('0'))
                                .arg(list & 0xFFFFFF, 6, 16, QChar('0')).arg(Contrast(colours.at(name), list))));
}

// A rerun draws anew only what it drew itself: a file of the author's in
// place of its own, one it did not draw, or one changed since, is kept as it
// is, and said so; its own files of that picture are removed, so the
// window shows the author's in their place. Everything else is drawn anew.
void SkinCommandTest::skin_command_rerun_keeps_the_author_files_data() {
    QTest::addColumn<std::function<void(const Medium&)>>("make");  // after the first run
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("removed");
    using Make = std::function<void(const Medium&)>;
    QTest::newRow("an about picture of the author's in place of the drawn one")
        << Make([](const Medium& m) { m.Picture("about.png", Flat(QSize(268, 216), Magenta)); })
        << QStringList{"about.png"} << QStringList{"about@2x.png"};
    QTest::newRow("an about picture of the author's of another suffix")
        << Make([](const Medium& m) { m.File("about.jpg", Encoded(Flat(QSize(268, 216), Magenta), "JPEG")); })
        << QStringList{"about.jpg"} << QStringList{"about.png", "about@2x.png"};
    QTest::newRow("an about picture of the author's in other letters")
        << Make([](const Medium& m) {
               fs::remove(m.Skin() + "/about@2x.png");
               m.Picture("About@2X.PNG", Flat(QSize(536, 432), Magenta));
           })
        << QStringList{"About@2X.PNG"} << QStringList{"about.png"};
    QTest::newRow("colours the author changed")
        << Make([](const Medium& m) {
               std::ofstream(m.Skin() + "/colours.txt", std::ios::app) << "title = #ffffff\n";
           })
        << QStringList{"colours.txt"} << QStringList{};
    QTest::newRow("pictures of the author's, and no record of what it drew")
        << Make([](const Medium& m) {
               fs::remove(m.Skin() + "/pellomire-skin.sha256");
               m.Picture("icon.png", Flat(QSize(16, 16), Magenta));
               m.Picture("icon@2x.png", Flat(QSize(32, 32), Magenta));
           })
        << QStringList{"about.png", "about@2x.png", "icon.png", "icon@2x.png", "colours.txt", "background.png"}
        << QStringList{};
}

void SkinCommandTest::skin_command_rerun_keeps_the_author_files() {
    QFETCH(std::function<void(const Medium&)>, make);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, removed);
    Medium medium;
    const SkinCommand first(medium.root, {});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    const std::map<std::string, QByteArray> drawn = FilesIn(medium.Skin());
    make(medium);
    const std::map<std::string, QByteArray> before = FilesIn(medium.Skin());
    const SkinCommand rerun(medium.root, {"--accent", "#d0761c"});
    QVERIFY2(rerun.status == 0, qPrintable(rerun.err));
    const std::map<std::string, QByteArray> after = FilesIn(medium.Skin());
    for (const QString& name : kept) {
        QVERIFY2(after.count(name.toStdString()) && after.at(name.toStdString()) == before.at(name.toStdString()),
                 qPrintable(name + " was not kept"));
        QVERIFY2(rerun.err.contains("kept skin/" + name + ":"), qPrintable(rerun.err));
    }
    for (const QString& name : removed) {
        QVERIFY2(!after.count(name.toStdString()), qPrintable(name + " is still there"));
        QVERIFY2(rerun.err.contains("removed skin/" + name), qPrintable(rerun.err));
    }
    // What it wrote is in its record.
    const QStringList record = QString::fromUtf8(after.at("pellomire-skin.sha256")).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : record) {
        const QStringList parts = line.split("  ");
        QCOMPARE(parts.size(), 2);
        QVERIFY2(!kept.contains(parts[1]), qPrintable(line));
        const QByteArray bytes = after.at(parts[1].toStdString());
        QCOMPARE(QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()), parts[0]);
    }
    // Each file of the first run is drawn anew, removed, or kept as it was.
    QStringList anew;
    for (const QString& line : record) anew << line.section("  ", 1);
    for (const auto& [name, bytes] : drawn) {
        if (name == "pellomire-skin.sha256") continue;
        const QString file = QString::fromStdString(name);
        const bool gone = !after.count(name);
        const bool keptAsItWas = !gone && after.at(name) == before.at(name) && rerun.err.contains("kept skin/" + file + ":");
        QVERIFY2(int(anew.contains(file)) + int(gone) + int(keptAsItWas) == 1, qPrintable(file));
    }
    // Drawn anew for the new accent.
    if (anew.contains("button-run.png")) QVERIFY(after.at("button-run.png") != drawn.at("button-run.png"));
}

// --language de draws into skin/de/, which the window shows a German user of
// the medium's [Pellomire.de] section; skin/'s own pictures stay as they were.
void SkinCommandTest::skin_command_draws_a_language_into_its_folder() {
    Medium medium;
    const std::string setup = medium.root + "/autorun.inf";
    medium.fixture.Write("My Disc/autorun.inf",
                         testsupport::Lines({"[Pellomire.de]", "None", "1", "Shadow", "Title=Eins;", "Start=one.sh;"}) +
                             Bytes(setup).toStdString());
    QVERIFY2(SkinCommand(medium.root, {}).status == 0, "the plain skin is drawn");
    const std::map<std::string, QByteArray> plain = FilesIn(medium.Skin());
    const SkinCommand command(medium.root, QStringList(GermanSkin) << "--language" << "de");
    QVERIFY2(command.status == 0, qPrintable(command.err));
    QVERIFY(fs::is_regular_file(medium.Skin() + "/de/button-run.png"));
    QVERIFY(fs::is_regular_file(medium.Skin() + "/de/colours.txt"));
    std::map<std::string, QByteArray> after = FilesIn(medium.Skin());
    after.erase("de");
    QVERIFY(after == plain);
    QVERIFY(Bytes(medium.Skin() + "/de/button-run.png") != plain.at("button-run.png"));

    // The checker takes the language's folder for no stray entry.
    const QStringList found = Findings(pellomire::CheckMedium(medium.root), medium.root).filter("MEDIUM/skin");
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().startsWith("note MEDIUM/skin | the medium brings all 13"), qPrintable(found.first()));

    const QByteArray saved = qgetenv("LANGUAGE");
    const bool wasSet = qEnvironmentVariableIsSet("LANGUAGE");
    qputenv("LANGUAGE", "de_DE");
    {
        Window w(medium);
        QVERIFY(w.started);
        Show(w, Showing::HotButton, 2);
        const QImage drawn(QString::fromStdString(medium.Skin() + "/de/button-run.png"));
        QCOMPARE(w.Grab().copy(w.Place("MainButtons", 2)), drawn.convertToFormat(QImage::Format_RGB32));
    }
    if (wasSet) qputenv("LANGUAGE", saved);
    else qunsetenv("LANGUAGE");

    const SkinCommand wrong(medium.root, {"--language", "de/../x"});
    QCOMPARE(wrong.status, 2);
    QVERIFY2(wrong.err.contains("is no language"), qPrintable(wrong.err));
}

QTEST_MAIN(SkinCommandTest)
#include "skin_command_test.moc"

