// Every screen: on a screen of twice the pixel density the thumbnail and the
// frame previews are shown one picture pixel to one screen pixel and the
// icons are drawn for the density; under a dark palette the panes take their
// colours from it and stay readable. Runs with QT_SCALE_FACTOR=2.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/buttonicons.h"
#include "ui/captionbar.h"
#include "ui/framebrowserpane.h"
#include "ui/mainwindow.h"
#include "ui/statusreport.h"
#include "ui/workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Orvella;

namespace {

// Checks at two screen pixels per unit that pictures are shown unscaled and icons are drawn for
// the density, and that the panes stay readable when the palette turns dark. The photo and the
// frame are made once, before the tests, and startWindow hands out a window only after waiting for
// its frame previews. The palette below is applied to the whole application while a window is
// open; lookOf then judges each pane by the pixels it really draws, not by the colours it claims
// to use.
QPalette darkPalette()
{
    QPalette p;
    // Window and Base have luminances of about 0.18 and 0.12, below the 0.3 the dark panes must
    // keep under. The text colours, at about 0.90, lie well beyond the 0.4 of contrast that lookOf
    // asks for.
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 60));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    // The luminance is about 0.33, just above the limit for dark panes, so the caption bars drawn
    // in this colour are not held to it. White text still stands 0.67 apart from it.
    p.setColor(QPalette::Highlight, QColor(42, 90, 150));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Light, QColor(90, 90, 96));
    p.setColor(QPalette::Midlight, QColor(70, 70, 75));
    p.setColor(QPalette::Mid, QColor(40, 40, 44));
    p.setColor(QPalette::Dark, QColor(25, 25, 28));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    return p;
}

// The weights add up to 1, so the result runs from 0 for black to 1 for white. It works on the
// stored channel values without undoing their gamma, and ignores alpha.
double luminance(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

// How a widget looks: the luminance of its most common colour (its
// background) and how many pixels stand clearly apart from it (its text).
struct Look
{
    double background = 0;
    int contrasting = 0;
};

// Counts every colour of the grabbed widget, takes the most frequent as background and adds up the
// pixels far from it. The grab is in screen pixels, so at double density one unit of the layout
// counts as four.
Look lookOf(QWidget *w)
{
    // A fixed format without transparency makes equal colours equal keys.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // This start value has zero alpha and so is no key of the table, where the pixels are opaque.
    // Its count reads as 0 and the first colour met replaces it.
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    Look look;
    look.background = luminance(most);
    // Against a background of 0.12, text of 0.90 counts, while a blended edge pixel of 0.40 does
    // not.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (std::abs(luminance(it.key()) - look.background) > 0.4)
            look.contrasting += it.value();
    return look;
}

} // namespace

// Qt reads the scale factor when the application object is created, so it has to be in the
// environment by then; setting it in initTestCase would be too late.
class ScreensTest : public Testing::WindowTest
{
    Q_OBJECT

public:
    // Every screen of this test has twice the usual pixel density.
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private:
    // Hides the base class's function to add the wait for the previews. A timeout only warns,
    // because QVERIFY returns without a value and cannot be used in a function that returns a
    // window; the calling test then fails on its own checks.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = WindowTest::startWindow();
        if (!QTest::qWaitFor([&] { return window->frameBrowser()->previewsReady(); }, 10000))
            qWarning("the previews took too long");
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sizes below hold only at a ratio of 2. A failure here makes Qt Test skip the tests
        // instead of reporting misleading sizes.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        prepareIconTheme();
        QDir().mkpath(photoFolder());
        Testing::writeFile(photoFolder() + QStringLiteral("a photo with a long name.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(320, 240)));
        // Gives slot 0 of the frame browser a picture and a name for the tests to examine.
        Testing::makeFrameFolder(programFolder() + QStringLiteral("/Frames/Classic/Gilt/"));
    }

    void theThumbnailAndTheFramePreviewsAreShownPixelForPixel()
    {
        auto window = startWindow();
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        WorkSpace *space = window->workSpace();
        QTRY_VERIFY(!space->pictureGeometry().isEmpty());

        // 120 × 90 picture pixels take 60 × 45 of the screen's units.
        QCOMPARE(space->pictureGeometry().size(), QSize(60, 45));
        // The rectangle is given in layout units but the grab comes back in screen pixels, so 60 ×
        // 45 yields 120 × 90.
        const QImage shown = space->grab(space->pictureGeometry()).toImage();
        QCOMPARE(shown.size(), QSize(120, 90));
        // Images of different formats never compare equal, so both sides are brought to the same
        // one first.
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
            space->shownPixmap().toImage().convertToFormat(QImage::Format_RGB32));

        const QLabel *preview = window->frameBrowser()->slotPicture(0);
        QCOMPARE(preview->pixmap().devicePixelRatio(), 2.0);
        // The label's size is in layout units and the pixmap's in its own pixels; a factor of
        // exactly 2 means no scaling in between.
        QCOMPARE(preview->size() * 2, preview->pixmap().size());
    }

    void iconsAreDrawnForTheDensity()
    {
        // Every button picture is its own: drawn at the density, never
        // blank, no two alike.
        QImage blank(64, 64, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it must be filled before it can serve as the
        // blank picture.
        blank.fill(Qt::transparent);
        QList<QImage> seen;
        // None must lie outside this range: its icon is null and would fail the size check. It is
        // tested after the loop.
        for (int picture = 1; picture < int(ButtonPicture::Count); ++picture) {
            const QIcon icon = buttonIcon(ButtonPicture(picture));
            // The size is in layout units: 32 × 32 at a ratio of 2 must give 64 × 64 pixels.
            const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
            const QByteArray which = QByteArray::number(picture);
            QVERIFY2(sharp.size() == QSize(64, 64), which);
            const QImage image = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(image != blank, which);
            QVERIFY2(!seen.contains(image), which);
            seen << image;
        }
        QVERIFY(buttonIcon(ButtonPicture::None).isNull());
        // A drawn pictogram at twice the density is drawn again, not blown up.
        const QIcon sepia = buttonIcon(ButtonPicture::Sepia);
        const QImage blownUp = sepia.pixmap(QSize(32, 32), 1.0)
                                   .toImage()
                                   .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32);
        const QImage drawn
            = sepia.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // Each unequal pixel adds 1. More than a quarter, 1024 of 4096, must differ from the
        // smoothly enlarged small drawing.
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differing += blownUp.pixel(x, y) != drawn.pixel(x, y);
        QVERIFY2(differing > 64 * 64 / 4, qPrintable(QString::number(differing)));

        CaptionBar bar(QStringLiteral("Image Browser"));
        QVERIFY(bar.closeButton()->icon().availableSizes().contains(QSize(18, 18)));
    }

    void aDarkPaletteGivesReadablePanes()
    {
        auto window = startWindow();
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // An empty report would draw no text and fail the contrast check below.
        QTRY_VERIFY(!window->statusReport()->fullText().isEmpty());
        const QPalette light = QApplication::palette();

        // The desktop turns dark while the window is open.
        QApplication::setPalette(darkPalette());
        // Lets the widgets handle the palette change before they are grabbed.
        QApplication::processEvents();

        const struct
        {
            const char *name;
            QWidget *widget;
            bool darkBehind; // on the palette's dark window or base colour
        } panes[] = {
            { "file list", window->findChild<QListWidget *>(QStringLiteral("File1")), true },
            { "folder list", window->findChild<QTreeWidget *>(QStringLiteral("Dir1")), true },
            { "current file", window->findChild<QLineEdit *>(QStringLiteral("Text1")), true },
            { "places", window->findChild<QComboBox *>(QStringLiteral("Drive1")), true },
            { "categories", window->findChild<QComboBox *>(QStringLiteral("Combo1")), true },
            { "frame name", window->frameBrowser()->slotName(0), false },
            { "status", window->findChild<QLabel *>(QStringLiteral("StatusPanel")), true },
            { "status report", window->statusReport(), true },
            { "image caption", window->findChildren<CaptionBar *>().value(0), false },
            { "frame caption", window->findChildren<CaptionBar *>().value(1), false },
        };
        for (const auto &pane : panes) {
            // A widget that was not found is null, which must be caught before lookOf uses it.
            QVERIFY2(pane.widget, pane.name);
            const Look look = lookOf(pane.widget);
            QVERIFY2(look.contrasting >= 8, pane.name);
            if (pane.darkBehind)
                QVERIFY2(look.background < 0.3, pane.name);
        }
        // The caption bars take the palette's selection colour as it is now.
        CaptionBar *caption = window->findChildren<CaptionBar *>().value(0);
        const QImage bar = caption->grab().toImage();
        // The sample is taken at half the width, close to the top edge, in screen pixels.
        QCOMPARE(QColor(bar.pixel(bar.width() / 2, 2)), darkPalette().color(QPalette::Highlight));

        // The palette belongs to the whole application, so later windows would otherwise start
        // dark.
        QApplication::setPalette(light);
    }
};

ORVELLA_WINDOW_TEST(ScreensTest)

#include "screens_test.moc"
