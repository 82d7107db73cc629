// The window's small commands under the offscreen platform: the clipboard,
// printing (placed as on paper, checked through a PDF), and the home page.
#include "common/extrasettings.h"
#include "common/homepage.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowtests.h"
#include "ui/clipboard.h"
#include "ui/printing.h"
#include "ui/webcommand.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Orvella;

namespace {

// The bounding box of the clearly red pixels.
QRect redArea(const QImage &page)
{
    // Starts as a null rectangle. Uniting it with the first red pixel gives that pixel alone, and
    // each further one stretches it. A page without red leaves it null, with a width of 0.
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // The limits let slightly blended edge pixels pass and keep out white paper, whose
            // green and blue are 255.
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Calls the clipboard, printing and home-page functions directly, without a main window. Tests
// that need files make a temporary folder of their own, so they share no folder. The clipboard is
// shared by the whole application, so each clipboard test puts its own contents there first. The
// web command gets its browser call as a function argument, which lets the tests record the
// address and choose whether opening succeeds.
class SmallCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyPutsThePictureOnTheClipboard()
    {
        const QImage sepia = Testing::gradientImage(120, 90).convertToFormat(QImage::Format_RGB32);
        // Puts text there first, so that an image found afterwards must come from copyPicture().
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));

        copyPicture(sepia);

        QCOMPARE(
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), sepia);
    }

    // The bitmap is far larger than a 120 × 90 thumbnail and still has to come back with its own
    // size and pixels.
    void pasteKeepsTheBitmapsOwnSize()
    {
        const QImage bitmap
            = Testing::gradientImage(1024, 768).convertToFormat(QImage::Format_RGB32);
        QGuiApplication::clipboard()->setImage(bitmap);

        const Result<QImage, PasteProblem> pasted = pastedPicture();

        // Checked before the value is used: on failure QVERIFY leaves the test, so an error result
        // is not dereferenced.
        QVERIFY(pasted.ok());
        QCOMPARE(pasted->size(), QSize(1024, 768));
        // Equality of images includes the format, so the pasted picture must be RGB32 as well.
        QCOMPARE(*pasted, bitmap);
    }

    void pasteTurnsTransparencyWhite()
    {
        QImage halfClear(4, 2, QImage::Format_ARGB32);
        // Qt::transparent is black with an alpha of 0. Dropping the alpha without blending over
        // white would therefore give black.
        halfClear.fill(Qt::transparent);
        // One opaque pixel shows that colours without transparency come through unchanged.
        halfClear.setPixel(0, 0, qRgba(10, 20, 30, 255));
        QGuiApplication::clipboard()->setImage(halfClear);

        const Result<QImage, PasteProblem> pasted = pastedPicture();

        QVERIFY(pasted.ok());
        QCOMPARE(pasted->pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(pasted->pixel(3, 1), qRgb(255, 255, 255));
    }

    void pasteWithoutAnImageOrWithATooLargeOneSaysWhich()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
        const Result<QImage, PasteProblem> text = pastedPicture();
        // More pixels than a working picture holds, in little memory.
        QImage huge(20000, 20000, QImage::Format_Mono);
        // At one bit a pixel the 400 million pixels take 50 MB; at four bytes a pixel they would
        // take 1.6 GB. A new QImage holds undefined data, hence the fill.
        huge.fill(0);
        QGuiApplication::clipboard()->setImage(huge);
        const Result<QImage, PasteProblem> tooLarge = pastedPicture();

        QVERIFY(!text.ok());
        QCOMPARE(text.error(), PasteProblem::NoImage);
        QVERIFY(!tooLarge.ok());
        // The two failures need different error values, so that the user can be told which one
        // happened.
        QCOMPARE(tooLarge.error(), PasteProblem::TooLarge);
    }

    void printPositionCentresAtScreenSize()
    {
        // 120 x 90 pixels at 15 units a pixel on a page 11 906 units wide.
        const QPointF at = printPosition(QSizeF(11906, 16838), QSize(120, 90), 15);

        // The picture is 120 × 15 = 1800 units wide, and (11906 - 1800) / 2 = 5053.
        QCOMPARE(at.x(), 5053.0);
        // 90 × 15 = 1350 units high, which puts the top edge at 7744.
        QCOMPARE(at.y(), (16838.0 - 1350.0) / 2);
        // A picture wider than the page is still centred and not moved to the edge: 100 × 20 =
        // 2000 units on 1000 give -500 on the left, while 200 units of height give (1000 - 200) /
        // 2 = 400.
        QCOMPARE(printPosition(QSizeF(1000, 1000), QSize(100, 10), 20), QPointF(-500, 400));
    }

    // Prints a plain red picture to a PDF, has pdftoppm turn the page into an image, and measures
    // where the red lies.
    void printingToPdfPlacesThePictureCentredOnTheSheet()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed: scripts/setup.sh installs it");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 0));

        // The third argument sends the output to a file, so no printer is needed.
        const Result<void> printed = printPicture(picture, 15, pdf);

        // The error is read after ok() has said no, since a successful result has none.
        QVERIFY2(printed.ok(), qPrintable(printed.ok() ? QString() : failureText(printed.error())));
        QProcess render;
        // -singlefile leaves the page number out of the file name, and pdftoppm adds the ending
        // itself, so the output is page.png.
        render.start(pdftoppm,
            { QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page")) });
        // Also false when the program could not be started.
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        // A4 at 144 dots an inch (a PDF rounds its sheet to whole points).
        QVERIFY2(std::abs(page.width() - 1191) <= 1 && std::abs(page.height() - 1684) <= 1,
            qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        // At 144 dots an inch a printer unit is a tenth of a dot: 5053 units
        // give 505 dots; the picture is 1800 units (180 dots) wide.
        const QRect red = redArea(page);
        // The left edge and the three measures after it may be off by two dots, for rounding in
        // the PDF and in its rendering.
        QVERIFY2(std::abs(red.left() - 505) <= 2, qPrintable(QString::number(red.left())));
        QVERIFY2(std::abs(red.width() - 180) <= 2, qPrintable(QString::number(red.width())));
        // The top edge is at 7744 units, a tenth of which is 774 dots.
        QVERIFY2(std::abs(red.top() - 774) <= 2, qPrintable(QString::number(red.top())));
        // 90 pixels × 15 units = 1350 units, or 135 dots.
        QVERIFY2(std::abs(red.height() - 135) <= 2, qPrintable(QString::number(red.height())));
    }

    void printingWithoutAPrinterSaysSo()
    {
        // With a printer present the call below would reach it instead of failing, so the test is
        // left out there.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");

        const Result<void> printed = printPicture(Testing::gradientImage(12, 9), 15);

        QVERIFY(!printed.ok());
        QCOMPARE(failureText(printed.error()),
            QStringLiteral("The picture cannot be printed: no printer is installed.\r"
                           "Add a printer in your desktop's printer settings, then print again."));
    }

    // The address is the HomePage line of the extra-settings file; while that
    // file has no such line, the first line of the home-page text file that
    // holds one is taken over, and the next save writes it as the line.
    void homePageAddressComesFromTheExtraSettingsOrItsTextFile()
    {
        // A null pointer means that the file is not written at all, an empty string that it exists
        // without contents. The rows also cover blanks around the address, blank lines before it,
        // a byte order mark, and which file wins when both have an address.
        const struct
        {
            const char *extra; // null: no file
            const char *textFile; // null: no file
            const char *address;
        } cases[] = {
            { nullptr, nullptr, "" },
            { nullptr, "", "" },
            { nullptr, "  https://photos.example/orvella  \r\n", "https://photos.example/orvella" },
            { nullptr, "\n \t\nwww.example.org\nsecond\n", "www.example.org" },
            { nullptr, "\xEF\xBB\xBFhttps://example.net/", "https://example.net/" },
            { "AllFormats=1\n", "www.example.org\n", "www.example.org" },
            { "HomePage=https://new.example/\n", "www.example.org\n", "https://new.example/" },
            // Cleared in the extra settings: the text file no longer counts.
            { "HomePage=\n", "www.example.org\n", "" },
        };
        for (const auto &c : cases) {
            QTemporaryDir program;
            if (c.extra)
                Testing::writeFile(extraSettingsFilePath(program.path()), c.extra);
            if (c.textFile)
                Testing::writeFile(homePageTextFilePath(program.path()), c.textFile);

            // Asked before any save, so the text file still counts in the rows where the extra
            // settings have no HomePage line.
            QCOMPARE(homePageAddress(program.path()), QString::fromUtf8(c.address));
            Settings saved;
            // Loading takes the address over into the settings and saving writes it as the
            // HomePage line, which is why the same answer is expected once the text file is gone.
            QVERIFY(loadExtraSettings(saved, program.path()).ok());
            QVERIFY(saveExtraSettings(saved, program.path()).ok());
            // Where the row has no text file, remove() just returns false.
            QFile::remove(homePageTextFilePath(program.path()));
            QCOMPARE(homePageAddress(program.path()), QString::fromUtf8(c.address));
        }
    }

    // Read on the window's thread: a pipe in the file's place must not hold it.
    void homePageAddressOfAPipeIsEmptyAndComesAtOnce()
    {
        // Takes the two path functions in turn, so that one file is a pipe and the other is
        // missing.
        for (const auto path : { &homePageTextFilePath, &extraSettingsFilePath }) {
            QTemporaryDir program;
            const QString pipe = path(program.path());
            // Opening a pipe for reading normally waits until somebody opens it for writing, and
            // nobody does here.
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            // A value that is not empty shows afterwards that the call really finished and
            // assigned its result.
            QString address = QStringLiteral("not read");

            const bool prompt = Testing::returnsPromptly(
                [&] { address = homePageAddress(program.path()); }, pipe);

            QVERIFY(prompt);
            QCOMPARE(address, QString());
        }
    }

    void webCommandWithoutAnAddressSaysWhereToSetOne()
    {
        QTemporaryDir program;
        bool asked = false;
        // Set up before the command, which opens its message box during the call.
        Testing::MessageBoxWatch box;

        // This function takes the place of the browser. It notes being called, which must not
        // happen without an address.
        const WebOutcome outcome = openHomePage(program.path(), nullptr, [&](const QUrl &) {
            asked = true;
            return true;
        });

        QCOMPARE(outcome, WebOutcome::NoAddress);
        QVERIFY(!asked);
        QCOMPARE(box.boxes.size(), 1);
        const QString text = box.boxes[0].text;
        QVERIFY2(text.contains(QStringLiteral("HomePage=")), qPrintable(text));
        // The text ends with the full path of the settings file, so the user knows which file to
        // edit.
        QVERIFY2(text.endsWith(extraSettingsFilePath(program.path())), qPrintable(text));
    }

    void webCommandGivesTheAddressWhenNoBrowserOpens()
    {
        QTemporaryDir program;
        Testing::writeFile(extraSettingsFilePath(program.path()), "HomePage=www.example.org\n");
        QUrl asked;
        Testing::MessageBoxWatch box;

        const WebOutcome outcome = openHomePage(program.path(), nullptr, [&](const QUrl &url) {
            asked = url;
            // Returning false plays a desktop that could not open the address.
            return false;
        });

        QCOMPARE(outcome, WebOutcome::NotOpened);
        QCOMPARE(asked, QUrl(QStringLiteral("http://www.example.org")));
        QCOMPARE(box.boxes.size(), 1);
        QCOMPARE(box.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(box.boxes[0].text,
            QStringLiteral("Could not launch Web Browser. Please start you web browser and point "
                           "it to:\n\nwww.example.org"));
    }

    void webCommandOpensTheAddressQuietly()
    {
        QTemporaryDir program;
        // This time the address comes from the text file and already has its scheme.
        Testing::writeFile(homePageTextFilePath(program.path()), "https://example.org/orvella\n");
        Testing::MessageBoxWatch box;

        const WebOutcome outcome
            = openHomePage(program.path(), nullptr, [](const QUrl &) { return true; });
        // Runs the event loop for a moment, so that a box opened just after the command returned
        // would be seen too.
        QTest::qWait(20);

        QCOMPARE(outcome, WebOutcome::Opened);
        QVERIFY(box.boxes.isEmpty());
    }
};

ORVELLA_WINDOW_TEST(SmallCommandsTest)
#include "smallcommands_test.moc"
