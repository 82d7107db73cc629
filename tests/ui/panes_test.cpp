// The panes hide nothing: the file list shows whole names (shortened in the
// middle, full in the tool tip), a picture larger than the work space
// scrolls instead of being cut off, and no splitter can be dragged out of
// reach.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/filenamedelegate.h"
#include "ui/mainwindow.h"
#include "ui/panelayout.h"
#include "ui/panerow.h"
#include "ui/panesplitter.h"
#include "ui/workspace.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace Orvella;

// The tests work on real widgets and compare geometry, so they wait for a window to be exposed, or
// give a row a fixed size, before measuring.
class PanesTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Both positions are x coordinates within the splitter, and `to` may lie far outside it or be
    // negative. The move is built by hand so that it reports the left button as held, which marks
    // it as part of a drag.
    static void drag(PaneSplitter *splitter, int from, int to)
    {
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(from, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 100),
            splitter->mapToGlobal(QPointF(to, 100)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(splitter, &move);
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(to, 100));
    }

private Q_SLOTS:
    // The tool tip shows a formatted file size, so a fixed locale keeps the expected text the same
    // on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() { renewFolders(); }

    void aLongFileNameKeepsItsExtensionInViewAndItsToolTipIsWhole()
    {
        const QString longName = QStringLiteral(
            "Holiday at the seaside with the whole family and the dog, summer 2024 (edited).jpg");
        const QByteArray jpeg = Testing::encodeJpeg(Testing::gradientImage(64, 48));
        Testing::writeFile(photoFolder() + longName, jpeg);
        // This name is listed before the long one, which puts the long one in row 1.
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"), jpeg);
        auto window = startWindow();
        window->resize(1000, 700);
        window->show();
        auto *files = window->findChild<QListWidget *>(QStringLiteral("File1"));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QModelIndex entry = files->model()->index(1, 0);
        // The model keeps the whole name; shortening happens only when the entry is drawn.
        QCOMPARE(entry.data().toString(), longName);

        const QRect shown = files->visualRect(entry);

        QVERIFY(shown.width() <= files->viewport()->width());
        QVERIFY(!files->horizontalScrollBar()->isVisible());
        QCOMPARE(files->textElideMode(), Qt::ElideMiddle);
        // What the style draws in that room still ends with the extension.
        const QString drawn
            = files->fontMetrics().elidedText(longName, files->textElideMode(), shown.width() - 8);
        QVERIFY2(drawn.size() < longName.size() && drawn.endsWith(QStringLiteral(").jpg")),
            qPrintable(drawn));

        // Item views handle tool tips through their viewport, so the event goes there, at a
        // position inside the entry's rectangle.
        QHelpEvent help(
            QEvent::ToolTip, shown.center(), files->viewport()->mapToGlobal(shown.center()));
        QApplication::sendEvent(files->viewport(), &help);

        // Retries until the tool tip has its text: the whole name, then the size on a second line
        // with one decimal in SI units, where 1 kB is 1000 bytes.
        QTRY_COMPARE(QToolTip::text(),
            longName + QLatin1Char('\n')
                + QLocale().formattedDataSize(jpeg.size(), 1, QLocale::DataSizeSIFormat));
    }

    // A phone's or camera's names differ in their date and number: shortened,
    // those stay, and the extension too.
    void aShortenedNameKeepsTheDateOfAPhotoAndItsExtension()
    {
        const QFontMetrics metrics(QApplication::font());
        // Widths are measured from the expected text in the current font, so the cases hold for
        // any font instead of relying on pixel numbers.
        const auto fitting
            = [&](const char *text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
        // Each width is exactly that of the expected result. The first leaves the name whole; the
        // others have room for everything but the letters and underscore before the date, so an
        // ellipsis replaces just those.
        const struct
        {
            const char *name;
            int width;
            const char *shown;
        } cases[] = {
            { "IMG_20240812_153012.jpg", fitting("IMG_20240812_153012.jpg"),
                "IMG_20240812_153012.jpg" },
            { "IMG_20240812_153012.jpg", fitting("…20240812_153012.jpg"), "…20240812_153012.jpg" },
            { "PXL_20240812_153012345.MP.jpg", fitting("…20240812_153012345.MP.jpg"),
                "…20240812_153012345.MP.jpg" },
            { "Screenshot_20240812-153012.png", fitting("…20240812-153012.png"),
                "…20240812-153012.png" },
        };
        for (const auto &c : cases) {
            QCOMPARE(shortenedFileName(QString::fromUtf8(c.name), metrics, c.width),
                QString::fromUtf8(c.shown));
        }
        // Too narrow even without the prefix: the number's end goes, the date
        // stays; without a date, the middle goes.
        const QString narrow = shortenedFileName(
            QStringLiteral("IMG_20240812_153012.jpg"), metrics, fitting("…20240812_1….jpg"));
        // Checks only the two ends, since how many digits survive between them depends on the
        // font.
        QVERIFY2(narrow.startsWith(QString::fromUtf8("…20240812")) && narrow.endsWith(".jpg"),
            qPrintable(narrow));
        const QString plain = QStringLiteral("Holiday at the seaside with the family.jpg");
        // A name without a date must give exactly what Qt's own middle elision gives at the same
        // width.
        QCOMPARE(shortenedFileName(plain, metrics, fitting("Holiday at…family.jpg")),
            metrics.elidedText(plain, Qt::ElideMiddle, fitting("Holiday at…family.jpg")));
    }

    void aPictureLargerThanTheWorkSpaceScrollsAndAnotherIsCentred()
    {
        WorkSpace space;
        space.resize(400, 300);
        space.show();
        QVERIFY(QTest::qWaitForWindowExposed(&space));

        space.showPicture(Testing::gradientImage(1200, 900));

        // The bars may appear only after a later layout pass, so these checks retry instead of
        // looking once.
        QTRY_VERIFY(space.horizontalScrollBar()->isVisible());
        QTRY_VERIFY(space.verticalScrollBar()->isVisible());
        // The scroll range is the part of the picture that does not fit: a viewport 380 wide would
        // give 1200 - 380 = 820. The viewport is used because the vertical bar takes some of the
        // widget's width.
        QCOMPARE(space.horizontalScrollBar()->maximum(), 1200 - space.viewport()->width());
        // Before any scrolling, the picture's top left corner sits on the viewport's, expressed in
        // the work space's coordinates.
        QCOMPARE(space.pictureGeometry().topLeft(), space.viewport()->mapTo(&space, QPoint(0, 0)));
        // The keys scroll it once the work space has the focus.
        space.setFocus();
        QTest::keyClick(&space, Qt::Key_Right);
        QTest::keyClick(&space, Qt::Key_PageDown);
        QVERIFY(space.horizontalScrollBar()->value() > 0);
        QVERIFY(space.verticalScrollBar()->value() > 0);

        // Wide but short: scrolls sideways only, centred top to bottom.
        space.showPicture(Testing::gradientImage(1200, 100));
        QTRY_VERIFY(!space.verticalScrollBar()->isVisible());
        QVERIFY(space.horizontalScrollBar()->isVisible());

        space.showPicture(Testing::gradientImage(120, 90));

        QTRY_VERIFY(!space.horizontalScrollBar()->isVisible());
        QVERIFY(!space.verticalScrollBar()->isVisible());
        // Without bars the picture is centred in the whole widget: 120 by 90 in 400 by 300 leaves
        // 140 on either side and 105 above and below.
        QCOMPARE(space.pictureGeometry(), centredIn(space.rect(), QSize(120, 90)));
    }

    void noSplitterCanBeDraggedOutOfReach()
    {
        auto window = startWindow();
        PaneRow *row = window->paneRow();
        row->resize(1000, 600);
        // Remembered to show that dragging the left splitter takes room from the work space and
        // never from the image browser.
        const int imageBrowser = row->imageBrowserWidth();

        drag(row->leftSplitter(), 2, 5000); // far past the other splitter

        const PaneGeometry g = row->paneGeometry();
        // A drag that goes too far is not ignored: the splitter stops where the work space has its
        // minimum width.
        QCOMPARE(g.workSpace.width(), MinimumWorkSpaceWidth);
        QVERIFY(g.leftSplitter.right() < g.rightSplitter.left());
        QCOMPARE(row->imageBrowserWidth(), imageBrowser);

        drag(row->rightSplitter(), 2, -5000); // the image browser pulled wider than the row
        // The work space is already at its minimum, so the right splitter has no room to move left
        // and stays put.
        QCOMPARE(row->paneGeometry().rightSplitter.left(), g.rightSplitter.left());

        drag(row->leftSplitter(), 2, -5000); // narrower than nothing: skipped
        // Unlike a drag that is too wide, one that would give a negative width changes nothing, so
        // the frame browser keeps the width it had.
        QCOMPARE(row->frameBrowserWidth(), g.frameBrowser.width());

        drag(row->leftSplitter(), 2, -100);
        drag(row->rightSplitter(), 2, -4000);

        // After drags on both sides the same limits must hold together: a work space of minimum
        // width, splitters in order without overlap, and the left one still inside the row.
        const PaneGeometry after = row->paneGeometry();
        QCOMPARE(after.workSpace.width(), MinimumWorkSpaceWidth);
        QVERIFY(after.leftSplitter.right() < after.rightSplitter.left());
        QVERIFY(after.leftSplitter.left() >= 0);
    }
};

ORVELLA_WINDOW_TEST(PanesTest)
#include "panes_test.moc"
