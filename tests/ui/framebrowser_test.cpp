// The frame browser and the Frames menu: the rows of the strip, previews
// made once, the slots kept across categories, the highlight, more than ten
// categories, a frame chosen from the menu, the strip or the keyboard
// switching the frame effect on, and the strip as a screen reader's list.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/framebrowserpane.h"
#include "ui/frameslotlayout.h"
#include "ui/mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// The tests lay out frame folders first and start the window afterwards, so that the frames are
// found at start-up. They then drive the strip, the menu or the keyboard and read the outcome from
// the settings, the library and the strip's own widgets.
class FrameBrowserTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Names the folders "Frame 0", "Frame 1" and so on. Up to ten frames, the number is also the
    // frame's place in the sorted list, and the tests rely on that when they expect Frame 2 in
    // slot 2.
    void addFrames(const QString &category, int count)
    {
        for (int i = 0; i < count; ++i) {
            Testing::makeFrameFolder(
                programFolder() + QStringLiteral("/Frames/%1/Frame %2/").arg(category).arg(i));
        }
    }

    // Hides the base class's function of the same name and adds a wait of up to ten seconds for
    // the previews. Running out of time gives only a warning, so the test goes on and its own
    // checks decide.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = WindowTest::startWindow();
        if (!QTest::qWaitFor([&] { return window->frameBrowser()->previewsReady(); }, 10000))
            qWarning("the previews took too long");
        return window;
    }

private Q_SLOTS:
    void init() { renewFolders(); }

    // In a strip 120 wide the two 50 wide pictures share a row and the third starts the next one
    // at x 4. With a tallest picture of 102 the names lie at 4 + 102 + 4 = 110 and the next row 28
    // further down, at 138. One pixel more gives 4 + 103 + 4 + 30 = 141: the step grows from 28 to
    // 30, so the row moves by three pixels.
    void rowsFollowThe28And30Rule()
    {
        const FrameSlotLayout lower
            = layoutFrameSlots({ QSize(50, 100), QSize(50, 102), QSize(50, 10) }, 120);
        const FrameSlotLayout higher
            = layoutFrameSlots({ QSize(50, 100), QSize(50, 103), QSize(50, 10) }, 120);
        // The first picture is wider than the strip. It keeps the first row instead of being
        // pushed down, and the narrow one after it has to begin a new row.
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

        // The pane counts categories from 0, so 1 is "Many". The previews may still be in the
        // making when the call returns, hence the wait after each change of category.
        pane->FillFrameBrowser(1);
        QTRY_VERIFY(pane->previewsReady());
        const QString preview
            = programFolder() + QStringLiteral("/Frames/Many/Frame 7/preview.bmp");
        QVERIFY(QFile::exists(preview));
        // Taken as the reference: a preview written again later would carry a newer time. The
        // comparison at the end builds a new QFileInfo because an existing one may answer from its
        // cache.
        const QDateTime made = QFileInfo(preview).lastModified();
        QCOMPARE(pane->slotCount(), 12);
        QCOMPARE(pane->slotPicture(7)->size(), QSize(148, 148));

        pane->FillFrameBrowser(0);
        QTRY_VERIFY(pane->previewsReady());
        // Going from twelve frames to three hides the other slots but keeps their widgets, so slot
        // 5 can still be asked. isVisibleTo() tells whether it would show inside the pane, whether
        // or not the window itself is on screen.
        QCOMPARE(pane->shownSlots(), 3);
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

        // Menus and items follow the sorted order, so [1] is Beta and [2] its Frame 2.
        QAction *item = window->frameMenus()[1]->menu()->actions()[2];
        item->trigger();

        QCOMPARE(window->settings().UseFrame, 1);
        QVERIFY(window->settings().FramePath.endsWith(QStringLiteral("/Frames/Beta/Frame 2/")));
        QVERIFY(item->isChecked());
        QVERIFY(window->menuAction(Command::SwitchFrame)->isChecked());
        FrameBrowserPane *pane = window->frameBrowser();
        // The strip still shows Alpha after the menu choice, so it is switched to Beta before the
        // highlight is looked for.
        pane->FillFrameBrowser(1);
        QTRY_VERIFY(pane->previewsReady());
        QVERIFY(pane->highlight()->isVisibleTo(pane));
        QCOMPARE(pane->highlight()->x(), pane->slotPicture(2)->x());
        // The chosen frame belongs to Beta; a highlight left standing here would mark a frame of
        // Alpha that nobody chose.
        pane->FillFrameBrowser(0);
        QVERIFY(!pane->highlight()->isVisibleTo(pane));
    }

    void withMoreThanTenCategoriesTheStripIsEmptyAndOnlyTheLimitIsTold()
    {
        // Eleven categories with a frame each; the saved frame (Knit Roses,
        // the default) is in the third, so it is restored though no category
        // is listed.
        for (int c = 0; c < 11; ++c) {
            // The numbers are padded to two digits, Cat00 to Cat10, so that sorting keeps them in
            // counting order; unpadded, Cat10 would come before Cat2.
            const QString name
                = c == 2 ? QStringLiteral("Knit Roses") : QStringLiteral("F%1").arg(c);
            Testing::makeFrameFolder(programFolder()
                + QStringLiteral("/Frames/Cat%1/%2/").arg(c, 2, 10, QLatin1Char('0')).arg(name));
        }
        // The message comes up while the window starts, so the watch has to exist before that.
        Testing::MessageBoxWatch boxes;

        auto window = startWindow();
        // Leaves time for a second box to appear; the comparison below accepts exactly one.
        QTest::qWait(100);

        QCOMPARE(boxes.texts(),
            QStringList { QStringLiteral(
                "More than ten categories found, maximum of ten categories allowed.") });
        FrameBrowserPane *pane = window->frameBrowser();
        QCOMPARE(pane->shownCategory(), -1);
        QCOMPARE(pane->shownSlots(), 0);
        // Slots may or may not have been created by now; those that exist must show neither
        // picture nor name.
        for (int n = 0; n < pane->slotCount(); ++n)
            QVERIFY(
                !pane->slotPicture(n)->isVisibleTo(pane) && !pane->slotName(n)->isVisibleTo(pane));
        QVERIFY(!pane->highlight()->isVisibleTo(pane));
        // The menu still offers the first ten categories, although the strip lists none.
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
        QCOMPARE(window->library().CurFrame(), 1);
    }

    void theFramesMenuUnderlinesALetterOfItsOwnInEachCategoryAndFrame()
    {
        // All three categories and all their frames begin with F, so the first letter can serve
        // only one entry per menu. The ampersand in the second name must be shown as a character
        // and not be taken for an underline.
        addFrames(QStringLiteral("Frames"), 3);
        addFrames(QStringLiteral("Fine & Dandy"), 2);
        addFrames(QStringLiteral("Fancy"), 1);
        auto window = startWindow();
        // What a menu shows: "&&" is an ampersand, a single '&' underlines.
        auto shown = [](QString text) {
            // The doubled ampersands are parked as \x01 while the single ones are removed. "Fi&ne
            // && Dandy" becomes "Fi&ne \x01 Dandy", then "Fine \x01 Dandy", then "Fine & Dandy";
            // removing at once would lose the real ampersand as well.
            return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QStringLiteral("\x01"), QStringLiteral("&"));
        };
        auto underlined = [](const QString &text) {
            // Returns the letter after the first single ampersand, in lower case because menu
            // letters ignore case, or a null QChar if there is none. The loop ends one short of
            // the last character since it reads text[i + 1].
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] == QLatin1Char('&') && text[i + 1] != QLatin1Char('&'))
                    return text[i + 1].toLower();
                // Steps over the second half of a pair; otherwise the "&" of "&&D" would count as
                // underlining the D.
                if (text[i] == QLatin1Char('&'))
                    ++i;
            }
            return QChar();
        };
        QMenu *frames = window->findChild<QMenu *>(QStringLiteral("mnuBorder"));
        QList<QMenu *> menus { frames };
        for (QAction *category : window->frameMenus())
            menus << category->menu();

        QStringList categories;
        for (QAction *category : window->frameMenus())
            categories << shown(category->text());
        QCOMPARE(categories, (QStringList { "Fancy", "Fine & Dandy", "Frames" }));
        for (QMenu *menu : std::as_const(menus)) {
            // A new table for each menu: a letter has to be unique within its menu only, and two
            // categories may use the same one.
            QHash<QChar, QString> letters;
            for (QAction *item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar letter = underlined(item->text());
                const bool named = !letter.isNull();
                QVERIFY2(named, qPrintable(item->text()));
                QVERIFY2(!letters.contains(letter),
                    qPrintable(letters.value(letter) + QStringLiteral(" and ") + item->text()));
                letters.insert(letter, item->text());
            }
        }
    }

    void theKeyboardMovesAMarkOverThePreviewsAndSpaceAndEnterChoose()
    {
        addFrames(QStringLiteral("Alpha"), 5);
        QDir().mkpath(photoFolder());
        // With a picture to work on, choosing a frame by Return can make the thumbnail that is
        // awaited further down.
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(320, 240)));
        auto window = startWindow();
        window->show();
        // A widget gets the keyboard focus only in an active window, and the mark depends on that
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        FrameBrowserPane *pane = window->frameBrowser();
        QWidget *list = pane->frameList();
        QSignalSpy activated(pane, &FrameBrowserPane::frameActivated);
        // The mark has to be visible, enclose the whole picture of slot n and agree with the slot
        // the pane reports.
        auto marked = [&](int n) {
            return pane->focusMark()->isVisible()
                && pane->focusMark()->geometry().contains(pane->slotPicture(n)->geometry())
                && pane->focusedSlot() == n;
        };

        list->setFocus(Qt::TabFocusReason);
        QVERIFY(marked(0));
        QTest::keyClick(list, Qt::Key_Right);
        QVERIFY(marked(1));
        QCOMPARE(window->settings().UseFrame, 0); // moving chooses nothing
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(window->settings().FramePath.endsWith(QStringLiteral("/Frames/Alpha/Frame 1/")));
        QCOMPARE(window->settings().UseFrame, 1);
        QCOMPARE(pane->highlight()->x(), pane->slotPicture(1)->x());
        QTest::keyClick(list, Qt::Key_Down);
        // Compares heights and not slot numbers, because how many pictures fit in a row depends on
        // the width of the strip.
        QVERIFY(pane->slotPicture(pane->focusedSlot())->y() > pane->slotPicture(1)->y());
        QTest::keyClick(list, Qt::Key_End);
        QVERIFY(marked(4));
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(pane->slotPicture(pane->focusedSlot())->y() < pane->slotPicture(4)->y());
        QTest::keyClick(list, Qt::Key_Home);
        QVERIFY(marked(0));
        // Connected before the key is pressed, so that the end of the job cannot be missed.
        QSignalSpy made(window.get(), &MainWindow::jobFinished);
        QTest::keyClick(list, Qt::Key_Return);
        // The spy has been listening since before Space was pressed, so a count of one shows that
        // Space chooses a frame without activating it and that the signal is Return's.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated[0], (QVariantList { 1, 0 }));
        QCOMPARE(window->library().CurFrame(), 0);
        QTRY_COMPARE(made.size(), 1); // the thumbnail with the frame
        window->findChild<QListWidget *>(QStringLiteral("File1"))->setFocus();
        QVERIFY(!pane->focusMark()->isVisible()); // the mark only while the strip has the keys
    }

    void aScreenReaderMeetsTheStripAsAListOfNamedFrames()
    {
        addFrames(QStringLiteral("Alpha"), 3);
        auto window = startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        FrameBrowserPane *pane = window->frameBrowser();
        pane->frameList()->setFocus(Qt::TabFocusReason);
        // Moves the focus off the first slot, so that the loop below can tell the focused item
        // from a default of zero.
        QTest::keyClick(pane->frameList(), Qt::Key_Right);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(pane->frameList());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Frames"));
        QCOMPARE(list->childCount(), 3);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *item = list->child(i);
            QCOMPARE(item->role(), QAccessible::ListItem);
            // Parent, index and child must agree, since a screen reader walks the tree in both
            // directions. Comparing pointers also requires that an item keeps the same interface
            // from one call to the next.
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), i);
            QVERIFY(item->state().selectable);
            QCOMPARE(item->state().focused, i == 1);
            names << item->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList { "Frame 0", "Frame 1", "Frame 2" }));
        QCOMPARE(list->focusChild(), list->child(1));

        QAccessibleActionInterface *press = list->child(2)->actionInterface();
        QVERIFY(press);
        // Presses the third item while the focus is on the second. The choice must follow the
        // pressed item, and selected is therefore checked apart from focused.
        press->doAction(QAccessibleActionInterface::pressAction());

        QCOMPARE(window->library().CurFrame(), 2);
        QVERIFY(list->child(2)->state().selected);
        QVERIFY(!list->child(1)->state().selected);
    }
};

ORVELLA_WINDOW_TEST(FrameBrowserTest)
#include "framebrowser_test.moc"
