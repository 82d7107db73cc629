// The main window under the offscreen platform: layout, switches, the busy
// state, a folder run stopped from the window and where its progress shows,
// the window lines of the settings file across a restart, and the folder
// watch.
#include "common/extrasettings.h"
#include "common/settingsfile.h"
#include "jobs/effectchain.h"
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/desktopapplication.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/framebrowserpane.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/mainwindow.h"
#include "ui/panelayout.h"
#include "ui/panerow.h"
#include "ui/panesplitter.h"
#include "ui/statusreport.h"
#include "ui/windowhost.h"
#include "ui/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <string_view>

using namespace Orvella;

// A test prepares photos and sometimes a settings file, starts a window, then works it through its
// actions and compares settings, menus, buttons and files. Settings have to be written before
// startWindow() to count for that window. Jobs end through the event loop, so a QSignalSpy on
// jobFinished is set up before the command is triggered, and several tests first wait for the
// opening preview so that it does not mix with the job's result.
class MainWindowTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // The three-digit numbers make the order of names the order of creation: p000.jpg, p001.jpg
    // and so on. Every photo is 4:3, so 320 gives 320 x 240 and 800 gives 800 x 600.
    void addPhotos(int count, int width = 320)
    {
        for (int i = 0; i < count; ++i) {
            Testing::writeFile(
                photos() + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')),
                Testing::encodeJpeg(Testing::gradientImage(width, width * 3 / 4)));
        }
    }

private Q_SLOTS:
    void init() { renewFolders(); }

    void panesFollowTheLayoutRules()
    {
        // The layout is plain arithmetic on this input and needs no window.
        PaneLayoutInput in;
        in.scaleWidth = 1000;
        in.paneHeight = in.workSpaceHeight = 500;
        in.frameBrowserWidth = 182;
        in.imageBrowserWidth = 267;

        const PaneGeometry both = ArrangePanes(in);
        in.frameBrowserShown = in.imageBrowserShown = false;
        const PaneGeometry none = ArrangePanes(in);

        // From left to right: the frame browser is 182 wide and its splitter stands at 183. The
        // work space runs from 189 to 189 + 538 = 727, the right splitter stands at 728, and the
        // image browser starts at 1000 - 267 = 733.
        QCOMPARE(both.leftSplitter.left(), 183);
        QCOMPARE(both.workSpace.left(), 189);
        QCOMPARE(both.workSpace.width(), 538);
        QCOMPARE(both.imageBrowser.left(), 733);
        QCOMPARE(both.rightSplitter.left(), 728);
        // With both browsers hidden the work space takes the row except for 1 at either end: it
        // starts at 1 and ends at 999 of 1000.
        QCOMPARE(none.workSpace.left(), 1);
        QCOMPARE(none.workSpace.left() + none.workSpace.width(), 999);
        // A drag of 30 pixels widens a browser by 31: the gap to its splitter.
        QCOMPARE(frameBrowserWidthAfterDrag(183, 32, 2), 182 + 31);
        // The right splitter widens its browser when it moves left, so the pointer goes from 2 to
        // 2 - 30 = -28 in the splitter's own coordinates.
        QCOMPARE(imageBrowserWidthAfterDrag(1000, 728, 2 - 30, 2), 267 + 31);
    }

    void aSplitterDragWidensItsBrowserAndTheImageBrowserStaysAtTheRightEdge()
    {
        auto window = startWindow();
        PaneRow *row = window->paneRow();
        // A fixed size makes the right edge known; the browser's width is read after it, in case
        // resizing changes it.
        row->resize(1000, 600);
        const int before = row->frameBrowserWidth();

        QTest::mousePress(row->leftSplitter(), Qt::LeftButton, {}, QPoint(2, 100));
        // Built by hand so that the event names the left button as held during the move. The
        // pointer goes from x = 2 to x = 32, a drag of 30.
        QMouseEvent move(QEvent::MouseMove, QPointF(32, 100),
            row->leftSplitter()->mapToGlobal(QPointF(32, 100)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(row->leftSplitter(), &move);
        QTest::mouseRelease(row->leftSplitter(), Qt::LeftButton, {}, QPoint(32, 100));
        // Resized after the drag, to show that the new width is kept and that the added 200 go to
        // the work space.
        row->resize(1200, 600);

        QCOMPARE(row->frameBrowserWidth(), before + 31);
        // The last pixel column of a row 1200 wide is 1199.
        QCOMPARE(row->paneGeometry().imageBrowser.right(), 1199);
        // After the browser comes a gap of 1, then 6 from the splitter's left edge to the work
        // space, as with 182, 183 and 189 in the layout test.
        QCOMPARE(row->paneGeometry().workSpace.left(), before + 31 + 1 + 6);
    }

    // One switch is worked from the menu and the other from its button. Each time the setting, the
    // menu item and the button are compared, because a control that was not clicked has to follow
    // as well.
    void togglesAndSwitchesKeepMenuButtonAndFlagInStep()
    {
        auto window = startWindow();

        window->menuAction(Command::ImageBrowserToggle)->trigger();
        window->buttonAction(QStringLiteral("AppSepia"))->trigger();

        QCOMPARE(window->settings().ShowImageBrowser, 0);
        QVERIFY(!window->buttonAction(QStringLiteral("FileOpen"))->isChecked());
        QVERIFY(!window->menuAction(Command::ImageBrowserToggle)->isChecked());
        // isVisibleTo() asks whether the widget would show if the window did, so the answer does
        // not depend on the window being on the screen.
        QVERIFY(!window->imageBrowser()->isVisibleTo(window.get()));
        QCOMPARE(window->settings().UseSepia, 1);
        QVERIFY(window->buttonAction(QStringLiteral("AppSepia"))->isChecked());
        QVERIFY(window->menuAction(Command::SwitchSepia)->isChecked());

        // Switched off from the menu although the button switched it on: both must work on the
        // same state.
        window->menuAction(Command::SwitchSepia)->trigger();
        window->menuAction(Command::ShowStyleBar)->trigger();

        QCOMPARE(window->settings().UseSepia, 0);
        QVERIFY(!window->buttonAction(QStringLiteral("AppSepia"))->isChecked());
        QVERIFY(!window->toolBar(ToolBarId::Style)->isVisibleTo(window.get()));
        QVERIFY(!window->menuAction(Command::ShowStyleBar)->isChecked());
    }

    void eachPaneAndToolBarIsShownAndHiddenByItsOwnSwitchOnly()
    {
        auto window = startWindow();
        const auto shown = [&](QWidget *widget) { return widget->isVisibleTo(window.get()); };
        const struct
        {
            Pane pane;
            QWidget *widget;
        } panes[] = { { Pane::FrameBrowser, window->frameBrowser() },
            { Pane::ImageBrowser, window->imageBrowser() } };
        // The panes come first and the four tool bars after them. `switches` is filled in the same
        // order, so one index names a part and its switch.
        QList<QWidget *> parts;
        for (const auto &pane : panes)
            parts << pane.widget;
        for (int id = 0; id < 4; ++id)
            parts << window->toolBar(ToolBarId(id));
        // A snapshot of every part. Comparing whole lists shows that a switch changed its own part
        // and left the others alone.
        const auto showing = [&] {
            QList<bool> list;
            for (QWidget *part : parts)
                list << shown(part);
            return list;
        };
        // Each part's switch, by the part's place in `parts`.
        QList<const CommandEntry *> switches;
        for (const auto &pane : panes)
            switches << paneSwitch(pane.pane);
        for (int id = 0; id < 4; ++id)
            switches << barSwitch(ToolBarId(id));

        for (int i = 0; i < parts.size(); ++i) {
            // A null entry means the part has no switch, so there is nothing to trigger.
            if (!switches[i]) {
                QVERIFY2(shown(parts[i]), "a part without a switch is always shown");
                continue;
            }
            QList<bool> expected = showing();
            expected[i] = !expected[i];

            window->menuAction(switches[i]->command)->trigger();

            QCOMPARE(showing(), expected);
            QCOMPARE(window->menuAction(switches[i]->command)->isChecked(), expected[i]);
            // Switched back, so the next part starts from the same picture.
            window->menuAction(switches[i]->command)->trigger();
            QCOMPARE(shown(parts[i]), !expected[i]);
        }
        QCOMPARE(switches.count(nullptr), 1); // the progress bar's

        // `captions` is the state before the trigger, so the style expected below is the opposite
        // one: icons only if the captions were on.
        const bool captions = window->menuAction(captionSwitch().command)->isChecked();
        window->menuAction(captionSwitch().command)->trigger();
        for (int id = 0; id < 4; ++id) {
            QCOMPARE(window->toolBar(ToolBarId(id))->toolButtonStyle(),
                captions ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        }
    }

    void aHandEditedEffectSwitchIsOnAndItsTickTurnsItOff()
    {
        // Any value but 0 is on, in the menu as in the effect chain.
        Testing::writeFile(programFolder() + QStringLiteral("/Orvella.ini"), settingsFileText([] {
            // The values are unusual on purpose: 2 and -1 are neither 0 nor 1 but must still count
            // as on.
            Settings s = defaultSettings(QString(), QString());
            s.UseSepia = 2;
            s.UseBorder = -1;
            return s;
        }()));
        auto window = startWindow();
        QVERIFY(window->menuAction(Command::SwitchSepia)->isChecked());
        QVERIFY(window->menuAction(Command::SwitchBorder)->isChecked());

        // One is switched off from the menu and one from its button. The result must be exactly 0:
        // flipping by arithmetic would turn 2 into 1 - 2 = -1, which is still on.
        window->menuAction(Command::SwitchSepia)->trigger();
        window->buttonAction(QStringLiteral("AppPBord"))->trigger();

        QCOMPARE(window->settings().UseSepia, 0);
        QCOMPARE(window->settings().UseBorder, 0);
        QVERIFY(!window->menuAction(Command::SwitchSepia)->isChecked());
        QVERIFY(!window->menuAction(Command::SwitchBorder)->isChecked());
    }

    void everyEffectOfTheChainIsSwitchedByItsMenuItemAndStyleButton()
    {
        // An effect added to the chain must be offered by the window too,
        // whether Orvella.ini has its switch or the extra-settings file.
        const EffectText text { "Test Grey", "Add Test &Grey", "Apply Test Grey", "Greys.",
            "Sepia" };
        const ExtraEffectStepForTests added(
            { SwitchKey { "UseTestGrey" }, [](JobContext &) {}, nullptr, {}, {}, false, text });
        auto window = startWindow();

        // Starts from the effect chain and looks for the command of each switch, so an effect that
        // nobody put in the menus is noticed.
        for (const EffectSwitch &useSwitch : effectSwitches()) {
            QList<const CommandEntry *> switching;
            const std::vector<CommandEntry> commands = windowCommands();
            for (const CommandEntry &entry : commands) {
                // A row with a key is compared by that key, any other row by the setting it points
                // to. A row with neither matches no effect.
                const bool same = entry.effectKey
                    ? useSwitch == EffectSwitch(SwitchKey { entry.effectKey })
                    : entry.setting && useSwitch == EffectSwitch(entry.setting);
                if (same)
                    switching << commandEntry(entry.command);
            }
            // None would mean the effect cannot be switched, two that it is offered twice.
            QCOMPARE(switching.size(), 1);
            QAction *item = window->menuAction(switching[0]->command);
            QAction *button = window->buttonAction(switching[0]->command);
            QVERIFY(item && button);
            QVERIFY(window->toolBar(ToolBarId::Style)->actions().contains(button));
            QVERIFY(!button->icon().isNull());
            // The starting state is read and not assumed, as effects may start on or off. The menu
            // item flips it and the button flips it back, so both directions are covered and the
            // next effect finds the settings unchanged.
            const bool wasOn = effectSwitchedOn(switchValue(window->settings(), useSwitch));

            item->trigger();
            QCOMPARE(effectSwitchedOn(switchValue(window->settings(), useSwitch)), !wasOn);
            QCOMPARE(button->isChecked(), !wasOn);
            button->trigger();
            QCOMPARE(effectSwitchedOn(switchValue(window->settings(), useSwitch)), wasOn);
            QCOMPARE(item->isChecked(), wasOn);
        }
        // The picture a row names is one of the window's.
        for (const EffectStep &step : keyedEffectSteps())
            QVERIFY2(addedEffectPicture(step.text.picture).has_value(), step.text.name);
        // The lookup gives an optional: a known name compares equal to its picture, while an
        // unknown one such as "Grey" gives no value.
        QVERIFY(addedEffectPicture("Sepia") == ButtonPicture::Sepia);
        QVERIFY(!addedEffectPicture("Grey").has_value());
        // A setting that is no effect switch says how it is switched.
        for (const CommandEntry &entry : commandEntries()) {
            // Rows without a setting are plain commands and need no toggle.
            if (entry.setting)
                QVERIFY2(toggleOf(entry) != Toggle::None, entry.menu.name);
        }
    }

    void anEffectAddedWithAKeyIsOfferedAfterTheOthersAndItsSwitchLastsInTheExtraFile()
    {
        // No picture name is given here, so this row also covers an effect that leaves it out.
        const EffectText text { "Test Grey", "Add Test &Grey", "Apply Test Grey", "Greys." };
        const ExtraEffectStepForTests added(
            { SwitchKey { "UseTestGrey" }, [](JobContext &) {}, nullptr, {}, {}, false, text });
        // Its place among the effects the table itself may add.
        const std::span<const CommandEntry> commands = addedEffectCommands();
        // The string_view makes this a comparison of the text and not of two pointers.
        const auto ours = std::find_if(commands.begin(), commands.end(),
            [](const CommandEntry &e) { return e.effectKey == std::string_view("UseTestGrey"); });
        QVERIFY(ours != commands.end());
        // Counted from 1, as the added effects follow the border switch: the first of them stands
        // one place after it, the second two.
        const int place = int(ours - commands.begin()) + 1;
        const auto addedCommand
            = [&](MainWindow &window) { return window.menuAction(ours->command); };
        {
            // This window is gone before the second one starts, so the switch can reach the second
            // only through the files.
            auto window = startWindow();
            QAction *item = addedCommand(*window);
            QVERIFY(item);
            QAction *button = window->buttonAction(QStringLiteral("UseTestGrey"));
            QVERIFY(button);

            // After the other effects' switches, captioned as its row says.
            const QList<QAction *> menu
                = window->findChild<QMenu *>(QStringLiteral("mnuRender"))->actions();
            // The same distance must hold in the menu and, below, in the style bar, so the two
            // list the effects in the same order.
            QCOMPARE(menu.indexOf(item),
                menu.indexOf(window->menuAction(Command::SwitchBorder)) + place);
            QCOMPARE(item->text(), QStringLiteral("Add Test &Grey"));
            QVERIFY(item->isCheckable() && !item->isChecked());
            const QList<QAction *> style = window->toolBar(ToolBarId::Style)->actions();
            QCOMPARE(style.indexOf(button),
                style.indexOf(window->buttonAction(QStringLiteral("AppPBord"))) + place);
            QCOMPARE(button->toolTip(), QStringLiteral("Apply Test Grey"));
            QCOMPARE(button->text(), QStringLiteral("Test Grey"));

            item->trigger();

            QVERIFY(button->isChecked());
            // A switch with a key has no field of its own in Settings but lives in a map by that
            // key. The cast gives both sides of the comparison the same type.
            QCOMPARE(window->settings().effectSwitchesByKey.value(QStringLiteral("UseTestGrey")),
                qint16(1));
            // Closing writes the settings, so the files can be read only after this.
            QVERIFY(window->close());
        }
        // With the line breaks on both sides the whole line must match; a value such as 10 or a
        // longer key would not.
        QVERIFY(Testing::readFile(extraSettingsFilePath(programFolder()))
                    .contains("\nUseTestGrey=1\n"));
        // The main settings file must not learn of the added effect.
        QVERIFY(
            !Testing::readFile(programFolder() + QStringLiteral("/Orvella.ini")).contains("Grey"));

        auto again = startWindow();

        QVERIFY(addedCommand(*again)->isChecked());
        QVERIFY(again->buttonAction(QStringLiteral("UseTestGrey"))->isChecked());
    }

    void setBusyGreysEverythingButStopAndExit()
    {
        auto window = startWindow();

        // The argument says whether the window may be used, not whether it is busy: false starts
        // the busy state and true ends it.
        window->SetBusy(false);

        // Exit stays usable (it stops the job first), and so its menu.
        for (const MenuEntry &entry : menuEntries()) {
            if (entry.kind == MenuEntryKind::Item) {
                // Every item must be disabled except Exit, so a command added later is covered
                // without a change here.
                QCOMPARE(
                    window->menuAction(entry.command)->isEnabled(), entry.command == Command::Exit);
            }
        }
        for (QAction *menu : window->menuBar()->actions())
            QCOMPARE(menu->isEnabled(), menu == window->menuBar()->actions().first());
        for (const ToolButtonEntry &entry : toolButtonEntries()) {
            // A separator has no button to ask for.
            if (entry.style == ButtonStyle::Separator)
                continue;
            const bool enabled = window->buttonAction(QLatin1String(entry.key))->isEnabled();
            QCOMPARE(enabled, entry.command == Command::Stop);
        }
        // The picture is hidden while the window is busy and must come back with the controls.
        QVERIFY(!window->workSpace()->pictureVisible());
        QVERIFY(!window->imageBrowser()->isEnabled());

        window->SetBusy(true);

        QVERIFY(window->menuAction(Command::Save)->isEnabled());
        QVERIFY(window->workSpace()->pictureVisible());
        QCOMPARE(window->statusText(), QStringLiteral("Ready"));
    }

    void aFolderRunStoppedFromTheWindowLeavesALeadingRun()
    {
        // Forty large photos give the run enough work that a stop near its start leaves most of it
        // undone.
        addPhotos(40, 800);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0); // the first preview
        QAction *stop = window->buttonAction(QStringLiteral("DoStop"));
        // The stop comes from the progress signal and not from a timer, so it falls at the same
        // position on a fast and on a slow machine.
        connect(&window->host(), &WindowHost::progressChanged, stop, [stop](int position) {
            if (position == 2)
                stop->trigger();
        });
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);

        window->menuAction(Command::ProcessFolder)->trigger();
        // Triggering starts the run and returns while it is still going on, so the window is busy
        // at once.
        QVERIFY(window->busy());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);

        QVERIFY(!window->busy());
        QCOMPARE(window->statusText(), QStringLiteral("Ready"));
        const QStringList made
            = QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files, QDir::Name);
        // Positions count from 0, so position 2 belongs to the third photo. At least 3 files must
        // be there, and fewer than all 40.
        QVERIFY(made.size() >= 3);
        QVERIFY(made.size() < 40);
        const QStringList sources = window->imageBrowser()->imageNames();
        // Both lists are in order of name. Equal entries from the first one on mean that no photo
        // was left out before the stop.
        for (int i = 0; i < made.size(); ++i)
            QCOMPARE(made[i], sources[i]);
    }

    // The first window changes some lines and is closed, the file is then read directly, and a
    // second window is started. That tells what is in the file apart from what the window makes of
    // it.
    void theWindowLinesComeBackAfterARestart()
    {
        Settings saved;
        {
            auto window = startWindow();
            window->menuAction(Command::FrameBrowserToggle)->trigger();
            window->menuAction(Command::ShowBarText)->trigger();
            window->paneRow()->setPaneWidths(200, 300);
            QVERIFY(window->close());
            // Taken after closing, while the window object still exists: its values are what the
            // second window has to restore.
            saved = window->settingsToSave();
        }
        Settings read = saved;
        QVERIFY(INILoad(read, programFolder()));

        auto again = startWindow();
        const Settings restored = again->settingsToSave();

        // The hidden browser has the value 0 in the window and is stored as 1 - 0 = 1. INILoad()
        // hands out the stored 1, and the window turns it back into 0, as the next line shows.
        QCOMPARE(read.ShowFrameBrowser, qint16(1 - 0)); // stored complemented
        QCOMPARE(restored.ShowFrameBrowser, 0);
        QCOMPARE(restored.ShowImageBrowser, 1);
        QCOMPARE(restored.ShowBarText, 0);
        QCOMPARE(restored.FrameBrowserWidth, 200);
        QCOMPARE(restored.ImageBrowserWidth, 300);
        // The places of the bars depend on the layout, so they are compared with the first
        // window's values and not with fixed numbers.
        QCOMPARE(restored.GeneralBand, saved.GeneralBand);
        QCOMPARE(restored.StyleBand, saved.StyleBand);
        QCOMPARE(restored.SettingsBand, saved.SettingsBand);
        QCOMPARE(restored.ProgressBand, saved.ProgressBand);
        QCOMPARE(restored.StyleBandNewRow, saved.StyleBandNewRow);
        QCOMPARE(restored.SettingsBandNewRow, saved.SettingsBandNewRow);
        QCOMPARE(restored.ProgressBandNewRow, saved.ProgressBandNewRow);
    }

    void closingWhileAJobWaitsOnAQuestionStopsItThenSaves()
    {
        addPhotos(2);
        Testing::writeFile(programFolder() + QStringLiteral("/Orvella.ini"), settingsFileText([] {
            Settings s = defaultSettings(QString(), QString());
            s.HtmlTitleMode = 2; // the album asks for its title
            s.HtmlMakeThumbs = 0;
            return s;
        }()));
        auto window = startWindow();
        // The window has read the file by now. With it gone, finding it again at the end proves
        // that closing saved the settings.
        QFile::remove(programFolder() + QStringLiteral("/Orvella.ini"));
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);

        // The title prompt runs its own event loop: the window is closed
        // from a timer while it is on screen.
        bool closedAtOnce = true;
        bool sawPrompt = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // The timer keeps ticking until the prompt is open.
            if (!QApplication::activeModalWidget())
                return;
            // Stopped before closing, or a later tick would call close() a second time.
            poll.stop();
            sawPrompt = true;
            closedAtOnce = window->close();
        });
        // The timer fires inside the prompt's own event loop, which is the only way to act while
        // the prompt waits.
        poll.start(20);

        window->menuAction(Command::Album)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        QVERIFY(sawPrompt);
        QVERIFY(!closedAtOnce); // not at once: the job is stopped first
        // The refused close is made good later, once the job has ended.
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(QFile::exists(programFolder() + QStringLiteral("/Orvella.ini")));
    }

    void aJobMissingItsPatternAsksForAnotherAndGoesOnWithIt()
    {
        addPhotos(1);
        QDir().mkpath(photos() + QStringLiteral("/patterns"));
        // The one pattern that exists. The settings below name gone.jpg, so the job must ask
        // before it can go on.
        Testing::writeFile(photos() + QStringLiteral("/patterns/tile.bmp"),
            Testing::encodeWithQt(Testing::gradientImage(16, 16), "bmp"));
        Testing::writeFile(
            programFolder() + QStringLiteral("/Orvella.ini"), settingsFileText([this] {
                Settings s = defaultSettings(QString(), QString());
                // With this folder in the file the window opens on the photo written above.
                s.CurDir = photos() + QLatin1Char('/');
                s.UsePattern = 1;
                s.PatFile = photos() + QStringLiteral("/gone.jpg");
                return s;
            }()));
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        // First the missing file is reported, then the pattern dialog asks.
        QStringList dialogs;
        // Message boxes get OK, while other modal windows go to the function. It acts on the
        // pattern dialog only and leaves anything else alone.
        Testing::MessageBoxWatch boxes(
            Testing::MessageBoxWatch::pressing(QMessageBox::Ok), [&](QWidget &modal) {
                auto *dialog = qobject_cast<frmPatSet *>(&modal);
                if (!dialog)
                    return;
                dialogs << dialog->windowTitle();
                // The folder comes first, as the bare name "tile.bmp" is meant within the folder
                // shown.
                dialog->showFolder(photos() + QStringLiteral("/patterns"));
                dialog->fileName()->setText(QStringLiteral("tile.bmp"));
                dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            });

        window->menuAction(Command::CreateThumbnail)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.texts().first().startsWith(QStringLiteral("Pattern file not found:")));
        QCOMPARE(dialogs, QStringList(QStringLiteral("Patterned Border Settings")));
        // The answer is kept in the settings, so the next job does not ask again.
        QCOMPARE(window->settings().PatFile, photos() + QStringLiteral("/patterns/tile.bmp"));
        QCOMPARE(window->workSpace()->pictureGeometry().size(), QSize(120, 90));
    }

    void aFailedSaveSaysSoAndKeepsTheReasonOneClickAway()
    {
        addPhotos(1);
        // A folder where the thumbnail would go: no file can take its place.
        QDir().mkpath(photos() + QStringLiteral("/index/p000.jpg"));
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        // Save needs a thumbnail to write. This job is the first to finish, so the wait after Save
        // is for a count of 2.
        window->menuAction(Command::CreateThumbnail)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        // What the user sees behind the box: the window usable, the picture shown.
        bool busyBehindTheBox = true;
        bool pictureBehindTheBox = false;
        Testing::MessageBoxWatch boxes([&](QMessageBox &box) {
            // Read before OK is pressed; after that the moment the test is about would be over.
            busyBehindTheBox
                = window->busy() || !window->menuAction(Command::CreateThumbnail)->isEnabled();
            pictureBehindTheBox = window->workSpace()->pictureVisible();
            box.button(QMessageBox::Ok)->click();
        });

        window->menuAction(Command::Save)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        QTRY_COMPARE(boxes.boxes.size(), 1);

        QVERIFY(!busyBehindTheBox);
        QVERIFY(pictureBehindTheBox);
        // The box itself is short; the path and the cause are in its details.
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Failed to save to JPG"));
        const QString detail = boxes.boxes.first().detail;
        // Only the start is compared, as the rest is the reason the system gives.
        QVERIFY2(detail.startsWith(
                     QStringLiteral("Could not write \"%1/index/p000.jpg\": ").arg(photos())),
            qPrintable(detail));
        // The folder in the way must not have been replaced or removed by the attempt.
        QVERIFY(QFileInfo(photos() + QStringLiteral("/index/p000.jpg")).isDir());
    }

    void copyHoldsTheJobsResultAndPasteKeepsThePicturesSize()
    {
        addPhotos(1);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        // Switched on before the job, because the copy must hold the picture with its effects and
        // not the plain photo.
        window->buttonAction(QStringLiteral("AppSepia"))->trigger();
        window->menuAction(Command::CreateThumbnail)->trigger();
        QTRY_COMPARE(finished.size(), 1);

        window->menuAction(Command::Copy)->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(120, 90));
        // Sepia: red well above blue in the middle of the picture.
        const QColor middle = copied.pixelColor(60, 45);
        // In a grey picture red and blue would be equal; the margin of 40 asks for a clear tone.
        QVERIFY(middle.red() > middle.blue() + 40);

        QImage big(1024, 768, QImage::Format_RGB32);
        big.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(big);
        window->menuAction(Command::Paste)->trigger();
        // The pasted picture keeps its 1024 x 768 and is not reduced to the thumbnail's 120 x 90.
        QCOMPARE(window->workSpace()->pictureGeometry().size(), QSize(1024, 768));
    }

    void progressGoesWhereTheRunStartedAndCountsPositions()
    {
        addPhotos(3);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        // What the window shows once it has taken each step (connected after it).
        QStringList seen;
        // Qt calls directly connected slots in the order they were connected. The window connected
        // its own first, so its texts and the bar are already up to date here.
        connect(&window->host(), &WindowHost::progressChanged, this, [&](int position) {
            // One line for each step: status text, window title, value and maximum of the bar,
            // position. For the second step of the first run it is "1 of 2 Images
            // processed...|Orvella|1/3|1".
            seen << QStringLiteral("%1|%2|%3/%4|%5")
                        .arg(window->statusText())
                        .arg(window->windowTitle())
                        .arg(bar->value())
                        .arg(bar->maximum())
                        .arg(position);
            // Restored during a run that started minimised: still the caption.
            if (window->isMinimized())
                window->showNormal();
        });

        window->menuAction(Command::ProcessFolder)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        // From here on the window is minimised, so the second run must report in the title, which
        // the task bar can show, and leave the status text and the bar alone.
        window->showMinimized();
        // Read before the second run, since the bar must keep this value throughout.
        const int barBefore = bar->value();
        window->menuAction(Command::ProcessFolder)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);

        // %1 stands here twice, as the count and as the position, and the first arg() fills both.
        // The second one fills %2 with the bar's value.
        const QString caption
            = QStringLiteral("Ready|%1 of 2 Images processed... - Orvella|%2/3|%1");
        QCOMPARE(seen,
            QStringList({
                QStringLiteral("0 of 2 Images processed...|Orvella|0/3|0"),
                QStringLiteral("1 of 2 Images processed...|Orvella|1/3|1"),
                QStringLiteral("2 of 2 Images processed...|Orvella|2/3|2"),
                caption.arg(0).arg(barBefore),
                caption.arg(1).arg(barBefore),
                caption.arg(2).arg(barBefore),
            }));
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvella"));
        QVERIFY(bar->value() < bar->minimum()); // reset: empty, and no value to say
        QCOMPARE(window->statusText(), QStringLiteral("Ready"));
    }

    void titlesGetNoSuffixFromTheDesktop()
    {
        // Qt appends the application's display name to every title once one
        // is set: the program sets none.
        setUpDesktopApplication(QStringLiteral("org.example.Test"));

        // While no display name is set, Qt gives the application's name in its place, so the two
        // being equal shows that none was set.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    void theFolderWatchPicksUpANewImageAndKeepsTheCurrentOne()
    {
        addPhotos(3);
        auto window = startWindow();
        ImageBrowser *browser = window->imageBrowser();
        // The second photo is chosen and not the first, so that keeping it differs from simply
        // selecting the first again.
        QVERIFY(browser->chooseImage(QStringLiteral("p001.jpg")));
        QVERIFY(!browser->checkFolder()); // nothing changed yet

        // The name sorts before all the others, so p001.jpg moves from row 1 to row 2. A window
        // that kept the row and not the name would now show p000.jpg as current.
        Testing::writeFile(photos() + QStringLiteral("/a-new.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(100, 80)));

        QVERIFY(browser->checkFolder());
        QCOMPARE(browser->imageNames().first(), QStringLiteral("a-new.jpg"));
        QCOMPARE(browser->currentFile(), QStringLiteral("p001.jpg"));
        QCOMPARE(window->currentFile(), QStringLiteral("p001.jpg"));
    }

    // The last session's folder was deleted: the window opens its nearest
    // parent still there and says so.
    void aLastFolderThatIsGoneOpensItsNearestParentAndSaysSo()
    {
        addPhotos(1);
        Settings saved = defaultSettings(programFolder(), photos());
        // Two levels are missing, so the search must climb past "gone" as well before it reaches
        // the photos folder.
        saved.CurDir = photos() + QStringLiteral("/gone/deeper/");
        QVERIFY(INISave(saved, programFolder()));

        auto window = startWindow();

        // The browser gives its folder with a closing slash; the location field shows the same
        // folder without it.
        QCOMPARE(window->imageBrowser()->folder(), photos() + QLatin1Char('/'));
        QCOMPARE(window->imageBrowser()->location()->text(), photos());
        QCOMPARE(window->statusReport()->fullText(),
            QStringLiteral("The folder %1/gone/deeper is no longer there; showing %1/")
                .arg(photos()));
    }

    // The picture stays, but nothing names an image that is no longer
    // current: the current-file box and the status text are cleared.
    void aFolderWithoutImagesKeepsThePreviewButNoImageIsCurrent()
    {
        addPhotos(1);
        QDir().mkpath(photos() + QStringLiteral("/empty"));
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        // Remembered before the folder changes, to show afterwards that the picture was left as it
        // was.
        const QRect preview = window->workSpace()->pictureGeometry();
        QCOMPARE(window->imageBrowser()->currentFile(), QStringLiteral("p000.jpg"));
        // Waits until the status text names the image; otherwise finding it empty later would
        // prove nothing.
        QTRY_VERIFY(window->statusReport()->fullText().startsWith(QLatin1String("p000.jpg")));

        QVERIFY(window->imageBrowser()->setFolder(photos() + QStringLiteral("/empty")));

        QCOMPARE(window->currentFile(), QString());
        QCOMPARE(window->imageBrowser()->currentFile(), QString());
        QCOMPARE(window->statusReport()->fullText(), QString());
        QCOMPARE(window->workSpace()->pictureGeometry(), preview);
        // The browser has moved on, but the settings still name the folder that the picture came
        // from.
        QCOMPARE(window->settings().CurDir, photos() + QLatin1Char('/'));
    }

    // The user edits the extra settings by hand while the window is open;
    // closing it keeps the edit and writes what the session changed.
    void closingKeepsAnExtraSettingEditedByHandMeanwhile()
    {
        addPhotos(1);
        auto window = startWindow();
        const QString file = extraSettingsFilePath(programFolder());
        // The edit starts from the text the program itself would write, so it differs in one line
        // only. If that line were not found, replace() would change nothing and the check of
        // allFormats below would fail.
        QByteArray edited = extraSettingsText(window->settings());
        edited.replace("AllFormats=0", "AllFormats=1");
        Testing::writeFile(file, edited);
        // The session's own change: the shown folder became a recent one.
        QTRY_VERIFY(!window->settings().recentFolders.isEmpty());

        QVERIFY(window->close());

        Settings saved;
        QVERIFY(loadExtraSettings(saved, programFolder()).ok());
        // The first check is for the edit made by hand, the next for what the session added;
        // losing either would mean that one had overwritten the other.
        QVERIFY(saved.allFormats);
        QCOMPARE(saved.recentFolders, window->settings().recentFolders);
    }

    void otherKindsOfPhotosAreHintedAtUntilTheSwitchTakesThem()
    {
        // The only photo is a PNG, so the list stays empty and the hint is all the user sees of
        // it.
        Testing::writeFile(photos() + QStringLiteral("/scan.png"),
            Testing::encodeWithQt(Testing::gradientImage(200, 150), "png"));
        auto window = startWindow();
        ImageBrowser *browser = window->imageBrowser();
        QVERIFY(browser->imageNames().isEmpty());
        QVERIFY(browser->hint().startsWith(QStringLiteral("1 photo here is PNG")));

        // Queued before the command runs, because the dialog's own event loop keeps run() from
        // returning until the dialog is closed. The call fires inside that loop, when the dialog
        // is the active modal window.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmImageSet *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->allFormats()->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        });
        window->run(Command::ThumbnailSettings);

        // The list is already up to date when run() returns, without a restart or a look by the
        // folder watch.
        QCOMPARE(browser->imageNames(), QStringList({ QStringLiteral("scan.png") }));
        QCOMPARE(browser->hint(), QString());
        QCOMPARE(window->currentFile(), QStringLiteral("scan.png"));
        // At 200 x 150 the photo is wider than high, so its width is the side that becomes
        // ThumbSize.
        QTRY_COMPARE(
            window->workSpace()->pictureGeometry().width(), int(window->settings().ThumbSize));
    }
};

ORVELLA_WINDOW_TEST(MainWindowTest)
#include "mainwindow_test.moc"
