// The frame browser and the Frames menu: the rows of the strip, previews
// made once, the slots kept across categories, the highlight, more than ten
// categories, and a frame chosen from the menu or the strip switching the
// frame effect on.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/framebrowserpane.h"
#include "ui/frameslotlayout.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// Real frame folders are laid out under the test's program folder, a window is started on them,
// and the strip, the frame menus and the settings are compared after each choice. Previews are
// made while events run, so a test that refills the strip waits for previewsReady() before it
// looks at files or slots. Only the row rule is tested without a window, straight on
// layoutFrameSlots().
class FrameBrowserTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Numbers start at 0, so "Frame 2" is the third frame. Tests that pick a frame by index use at
    // most three, where the order by name and the order by number agree.
    void addFrames(const QString &category, int count)
    {
        for (int i = 0; i < count; ++i) {
            Testing::makeFrameFolder(
                programFolder() + QStringLiteral("/Frames/%1/Frame %2/").arg(category).arg(i));
        }
    }

    // Hides the base class's startWindow() and adds a wait of up to 10 seconds for the first
    // previews. A timeout only warns; the window is still returned and the test's own checks
    // decide.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = WindowTest::startWindow();
        if (!QTest::qWaitFor([&] { return window->frameBrowser()->previewsReady(); }, 10000))
            qWarning("the previews took too long");
        return window;
    }

private Q_SLOTS:
    void init() { renewFolders(); }

    void rowsFollowThe28And30Rule()
    {
        const FrameSlotLayout lower
            = layoutFrameSlots({ QSize(50, 100), QSize(50, 102), QSize(50, 10) }, 120);
        // One pixel more in the second picture, 103 instead of 102, moves the third picture down
        // by three, from 138 to 141. One pixel is the height itself; the other two are a wider gap
        // below the row.
        const FrameSlotLayout higher
            = layoutFrameSlots({ QSize(50, 100), QSize(50, 103), QSize(50, 10) }, 120);
        // A picture 300 wide cannot fit a strip of 120, yet it is placed at the left margin, and
        // the narrow one after it starts a row of its own at x = 4.
        const FrameSlotLayout wide = layoutFrameSlots({ QSize(300, 10), QSize(20, 10) }, 120);

        QCOMPARE(lower.pictures[2], QPoint(4, 138));
        QCOMPARE(higher.pictures[2], QPoint(4, 141));
        QCOMPARE(lower.names[1], QPoint(60, 110));
        QCOMPARE(wide.pictures[0], QPoint(4, 4)); // alone on its row, however wide
        QCOMPARE(wide.pictures[1].x(), 4);
    }

    void previewsAreMadeOnceAndSlotsAreKeptAcrossCategories()
    {
        addFrames(QStringLiteral("Many"), 12);
        addFrames(QStringLiteral("Few"), 3);
        auto window = startWindow();
        FrameBrowserPane *pane = window->frameBrowser();
        QCOMPARE(pane->shownCategory(), 0); // "Few" sorts first

        pane->FillFrameBrowser(1);
        QTRY_VERIFY(pane->previewsReady());
        const QString preview
            = programFolder() + QStringLiteral("/Frames/Many/Frame 7/preview.bmp");
        QVERIFY(QFile::exists(preview));
        // The time is taken after the first fill of "Many" and compared after the second, so a
        // preview written again would show up as a later time.
        const QDateTime made = QFileInfo(preview).lastModified();
        QCOMPARE(pane->slotCount(), 12);
        QCOMPARE(pane->slotPicture(7)->size(), QSize(148, 148));

        pane->FillFrameBrowser(0);
        QTRY_VERIFY(pane->previewsReady());
        QCOMPARE(pane->shownSlots(), 3);
        // slotCount() counts the slots that exist, shownSlots() those in use. With "Few" shown,
        // slot 5 still exists but is hidden, so it can be asked for here. isVisibleTo() leaves
        // aside whether the pane itself is on screen.
        QVERIFY(!pane->slotPicture(5)->isVisibleTo(pane));
        pane->FillFrameBrowser(1);
        QTRY_VERIFY(pane->previewsReady());

        QCOMPARE(pane->slotCount(), 12); // reused, not made again
        QCOMPARE(QFileInfo(preview).lastModified(), made);
    }

    void aFrameChosenFromTheMenuSwitchesTheEffectOnAndIsHighlightedInItsCategory()
    {
        addFrames(QStringLiteral("Alpha"), 2);
        addFrames(QStringLiteral("Beta"), 3);
        auto window = startWindow();
        QCOMPARE(window->settings().UseFrame, 0);
        QCOMPARE(window->frameMenus().size(), 2);

        // Menus and their actions start at 0: menu 1 is "Beta", action 2 its third frame, "Frame
        // 2".
        QAction *item = window->frameMenus()[1]->menu()->actions()[2];
        item->trigger();

        QCOMPARE(window->settings().UseFrame, 1);
        QVERIFY(window->settings().FramePath.endsWith(QStringLiteral("/Frames/Beta/Frame 2/")));
        QVERIFY(item->isChecked());
        QVERIFY(window->menuAction(Command::SwitchFrame)->isChecked());
        FrameBrowserPane *pane = window->frameBrowser();
        pane->FillFrameBrowser(1);
        QTRY_VERIFY(pane->previewsReady());
        QVERIFY(pane->highlight()->isVisibleTo(pane));
        // The highlight must line up with slot 2, the same index as the triggered action.
        QCOMPARE(pane->highlight()->x(), pane->slotPicture(2)->x());
        // "Alpha" does not hold the chosen frame, so the highlight has to go as soon as the
        // category changes, without waiting for previews.
        pane->FillFrameBrowser(0);
        QVERIFY(!pane->highlight()->isVisibleTo(pane));
    }

    void withMoreThanTenCategoriesTheStripIsEmptyAndOnlyTheLimitIsTold()
    {
        // Eleven categories with a frame each; the saved frame (Knit Roses,
        // the default) is in the third, so it is restored though no category
        // is listed.
        for (int c = 0; c < 11; ++c) {
            const QString name
                = c == 2 ? QStringLiteral("Knit Roses") : QStringLiteral("F%1").arg(c);
            // The number is padded to two digits, Cat00 to Cat10, so sorting by name keeps the
            // numeric order; unpadded, Cat10 would come before Cat2.
            Testing::makeFrameFolder(programFolder()
                + QStringLiteral("/Frames/Cat%1/%2/").arg(c, 2, 10, QLatin1Char('0')).arg(name));
        }
        Testing::MessageBoxWatch boxes;

        auto window = startWindow();
        // Gives a second message time to appear, since the comparison below demands exactly one.
        QTest::qWait(100);

        QCOMPARE(boxes.texts(),
            QStringList { QStringLiteral(
                "More than ten categories found, maximum of ten categories allowed.") });
        FrameBrowserPane *pane = window->frameBrowser();
        // -1 stands for no category shown.
        QCOMPARE(pane->shownCategory(), -1);
        QCOMPARE(pane->shownSlots(), 0);
        for (int n = 0; n < pane->slotCount(); ++n)
            QVERIFY(
                !pane->slotPicture(n)->isVisibleTo(pane) && !pane->slotName(n)->isVisibleTo(pane));
        QVERIFY(!pane->highlight()->isVisibleTo(pane));
        // The menus stop at ten categories while the strip lists none, so the two limits act
        // differently.
        QCOMPARE(window->frameMenus().size(), 10);
        QVERIFY(window->settings().FramePath.endsWith(QStringLiteral("/Frames/Cat02/Knit Roses/")));
    }

    void aClickOnAPreviewChoosesThatFrame()
    {
        addFrames(QStringLiteral("Alpha"), 3);
        auto window = startWindow();
        FrameBrowserPane *pane = window->frameBrowser();

        QTest::mouseClick(pane->slotPicture(1), Qt::LeftButton);

        QVERIFY(window->settings().FramePath.endsWith(QStringLiteral("/Frames/Alpha/Frame 1/")));
        QCOMPARE(window->settings().UseFrame, 1);
        // The click must reach the library as well as the settings: slot 1 is frame 1 there too.
        QCOMPARE(window->library().CurFrame(), 1);
    }
};

ORVELLA_WINDOW_TEST(FrameBrowserTest)
#include "framebrowser_test.moc"
