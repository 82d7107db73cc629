// The ways into a folder under the offscreen platform: Open Folder, the
// location field and its completion, drag and drop (packages installed at
// once), the path the window starts on, Recent Folders kept across a
// restart, the home page carried into the extra settings, and places that
// appear after start-up.
#include "common/extrasettings.h"
#include "common/homepage.h"
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/packagefixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/folderlist.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/mainwindow.h"
#include "ui/pathtarget.h"
#include "ui/recentfolders.h"
#include "ui/windowopener.h"
#include "ui/workspace.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvella;

namespace {

// Reads the rows that match what is typed at the moment, from the completer's own model and not
// from the popup, so it has to be called after the typing. Rows come back in the order they would
// be offered.
QStringList completions(QCompleter *completer)
{
    QStringList offered;
    QAbstractItemModel *model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        offered << model->index(row, 0).data().toString();
    return offered;
}

// What the location field says of `path` to a user who may not enter the
// folder it is in. Tests run as root, who may enter every folder: then the
// question is asked in a child process that has become "nobody".
QString problemForAnotherUser(const QString &lockedFolder, const QString &path)
{
    // Root passes by permission bits, so mode 0 shuts out the owner only when the tests run as an
    // ordinary user.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(lockedFolder).constData(), 0);
        // The answer is taken while the folder is shut and kept in a string, so that the mode can
        // be put back before returning.
        const QString said = pathProblem(classifyPath(path, false), false);
        ::chmod(QFile::encodeName(lockedFolder).constData(), 0700);
        return said;
    }
    ::chmod(QFile::encodeName(lockedFolder).constData(), 0700);
    // Mode 0700 leaves the folder open to root, its owner, and shuts out the user the child turns
    // into. The child has its own copy of memory after the fork, so its answer must come back
    // through a pipe.
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Sent if the change of user fails. It holds no system error, so the caller's check for
        // "Permission denied" fails instead of judging an answer given as root.
        QByteArray said("no other user");
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Both must succeed before the path is looked at.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            said = pathProblem(classifyPath(path, false), false).toUtf8();
        (void)!::write(channel[1], said.constData(), std::size_t(said.size()));
        ::_exit(0); // nothing of the test process is torn down twice
    }
    ::close(channel[1]);
    // read() reports the end only when every write end is closed, so the parent has closed its own
    // copy by now. Reading to the end before waitpid() also means the child can never be stuck on
    // a full pipe while the parent waits for it.
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(said);
}

} // namespace

// Drives real windows over a small tree of folders that is made anew for each test. Most tests
// write any extra files first, start a window with startWindow(), act on it through keys, events
// or the opener, and then compare place() and the messages a MessageBoxWatch collected. Because
// the tree is renewed, a test may delete folders or write settings without touching the next one.
class OpeningTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Writes an encoded picture, unlike the files of plain words that init() and some tests write
    // under picture names, so it can really be shown as the current image.
    void addPhoto(const QString &relative)
    {
        Testing::writeFile(path(relative), Testing::encodeJpeg(Testing::gradientImage(32, 24), 80));
    }

    static LocationField *location(MainWindow &window) { return window.imageBrowser()->location(); }

    // Where the window is: the folder shown and the current image.
    static QString place(MainWindow &window)
    {
        // folder() ends in a slash, so joining the two gives a full path such as "other/" +
        // "b.jpg". With no current image the result is the folder alone.
        return window.imageBrowser()->folder() + window.currentFile();
    }

private Q_SLOTS:
    // Qt Test runs this once, before the first init(). With HOME inside the test's own tree,
    // "~/pics/" and the fall back to the home folder lead to known files and not to those of
    // whoever runs the tests.
    void initTestCase() { qputenv("HOME", path(QStringLiteral("home")).toUtf8()); }

    // Qt Test calls this before each test function. The expected places rest on these names:
    // opening "other" lands on b.jpg, the first photo by name, and c.jpg is there to show that an
    // image given by name is kept as the current one.
    void init()
    {
        renewFolders({ QStringLiteral("photos/sub"), QStringLiteral("other"),
            QStringLiteral("home/pics"), QStringLiteral("downloads") });
        addPhoto(QStringLiteral("photos/a.jpg"));
        addPhoto(QStringLiteral("other/b.jpg"));
        addPhoto(QStringLiteral("other/c.jpg"));
        addPhoto(QStringLiteral("photos/sub/s.jpg"));
        addPhoto(QStringLiteral("home/pics/h.jpg"));
        Testing::writeFile(path(QStringLiteral("other/notes.txt")), "words");
        // Three letters that are no picture at all. The refusal expected for this file speaks of
        // its kind, so it cannot depend on decoding the content.
        Testing::writeFile(path(QStringLiteral("other/wide.png")), "png");
    }

    void startingOnWhatItCannotOpenSaysSoOnce()
    {
        // A text file, and one that only pretends to be a photo.
        Testing::writeFile(path(QStringLiteral("other/fake.jpg")), "words, not a picture");
        // The first is turned down for what it is, the second gets as far as being read as an
        // image and fails there. The two go through different messages, and each must be told
        // once.
        const struct
        {
            const char *start;
            const char *message; // the start of the one message
        } cases[] = {
            { "other/notes.txt", "Orvella cannot open this file:\n" },
            { "other/fake.jpg", "Image file could not be read" },
        };
        for (const auto &c : cases) {
            // Made before the window, so that boxes raised during start-up are caught, and renewed
            // with each case, so that the count starts from zero.
            Testing::MessageBoxWatch boxes;
            auto window = startWindow(path(QLatin1String(c.start)));

            // This returns at the first box, so by itself it would not notice a second one.
            QTRY_VERIFY(!boxes.texts().isEmpty());
            // Whatever else would come, comes from events already queued.
            QTest::qWait(300);
            QCOMPARE(boxes.texts().size(), 1);
            QVERIFY2(boxes.texts()[0].startsWith(QLatin1String(c.message)),
                qPrintable(boxes.texts()[0]));
        }
    }

    void openFolderShowsTheChosenFolderAsTheFolderListWould()
    {
        auto window = startWindow();
        QString askedFrom;
        QString answer = path(QStringLiteral("other"));
        // Takes the place of the folder dialog. Both strings are captured by reference: askedFrom
        // reports where the dialog would have begun, and changing answer later changes what the
        // next trigger gets.
        window->opener()->setFolderChooser([&](QWidget *, const QString &start) {
            askedFrom = start;
            return answer;
        });
        QAction *item = window->menuAction(Command::OpenFolder);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));

        item->trigger();

        QCOMPARE(askedFrom, photos() + QLatin1Char('/'));
        // Choosing a folder lands on its first photo. The same folder is then spelled in two ways:
        // without a closing slash in the location field, with one in CurDir.
        QCOMPARE(place(*window), path(QStringLiteral("other/b.jpg")));
        QCOMPARE(location(*window)->text(), path(QStringLiteral("other")));
        QCOMPARE(window->settings().CurDir, path(QStringLiteral("other/")));

        // An empty path is how the chooser reports a cancel, and the window must then stay where
        // it was.
        answer.clear(); // cancelled
        item->trigger();

        QCOMPARE(place(*window), path(QStringLiteral("other/b.jpg")));
    }

    void locationEnterGoesToAFolderOrImageAndRefusesWhatLeadsNowhere()
    {
        auto window = startWindow();
        LocationField *field = location(*window);
        QCOMPARE(field->accessibleName(), QStringLiteral("Location"));
        QCOMPARE(field->text(), photos());
        // The accepted spellings are a plain path, one in quotes with spaces around it, a file
        // URL, a name relative to the folder shown, and a path from the home folder. "sub"
        // therefore means photos/sub, whose first photo is s.jpg.
        const struct
        {
            QString typed;
            QString place; // where the window is afterwards
            const char *message; // the start of the message; null: none; refused then
        } cases[] = {
            { path("other"), path("other/b.jpg"), nullptr },
            { " \"" + path("other/c.jpg") + "\" ", path("other/c.jpg"), nullptr },
            { "file://" + path("other/c.jpg"), path("other/c.jpg"), nullptr },
            { "sub", path("photos/sub/s.jpg"), nullptr },
            { "~/pics/", path("home/pics/h.jpg"), nullptr },
            { path("nowhere"), path("photos/a.jpg"), "Nothing is found at this path:\n" },
            { path("other/notes.txt"), path("photos/a.jpg"), "Orvella cannot open this file:\n" },
            { path("other/wide.png"), path("photos/a.jpg"),
                "This photo is of a kind Orvella lists only on request:\n" },
        };
        for (const auto &c : cases) {
            // Each case sets out from photos: "sub" is resolved against it, and a refused path
            // must leave the window on photos/a.jpg. An empty return means that the folder was
            // opened.
            QVERIFY(window->opener()->open(photos()).isEmpty());
            Testing::MessageBoxWatch boxes;
            field->setText(c.typed);

            QTest::keyClick(field, Qt::Key_Return);

            QCOMPARE(place(*window), c.place);
            if (!c.message) {
                QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join('|')));
                // After a success the field shows the folder without a closing slash, whatever was
                // typed: "~/pics/" becomes the full path of home/pics, and an image's path is cut
                // to its folder.
                QCOMPARE(field->text(), QFileInfo(c.place).path());
                continue;
            }
            QTRY_COMPARE(boxes.texts().size(), 1);
            QVERIFY2(boxes.texts()[0].startsWith(QLatin1String(c.message)),
                qPrintable(boxes.texts()[0]));
            // The message has to name the file, not just give the reason.
            QVERIFY2(boxes.texts()[0].contains(QFileInfo(c.typed).fileName()),
                qPrintable(boxes.texts()[0]));
            QCOMPARE(field->text(), c.typed); // left to be mended
        }
        // The last case was refused, so its path still stands in the field. Escape gives it up and
        // brings back the folder shown. A case that succeeds at the end of the table would leave
        // nothing for this to prove.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), photos());
    }

    void locationNamesWhatIsNeitherFileNorFolderForWhatItIs()
    {
        const QString pipe = path("other/x.jpg");
        // The pipe bears a photo's name, so only its file type gives it away. Opening a pipe for
        // reading waits until something writes to it, so it has to be recognised without being
        // opened or the test would hang.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const QString loop = path("other/loop.jpg");
        // The link points to its own name, so following it never arrives and the system gives up
        // with the error whose text ends the expected message.
        QVERIFY(QFile::link(QStringLiteral("loop.jpg"), loop));
        auto window = startWindow();
        LocationField *field = location(*window);
        const struct
        {
            QString typed;
            QString message;
        } cases[] = {
            { pipe,
                "Orvella cannot open this:\n" + pipe
                    + "\nIt is a named pipe, not a regular file." },
            { loop, "Orvella cannot open this:\n" + loop + "\nToo many levels of symbolic links" },
        };
        for (const auto &c : cases) {
            Testing::MessageBoxWatch boxes;
            field->setText(c.typed);

            QTest::keyClick(field, Qt::Key_Return);

            QTRY_COMPARE(boxes.texts().size(), 1);
            QCOMPARE(boxes.texts()[0], c.message);
            QCOMPARE(place(*window), path("photos/a.jpg"));
        }
    }

    void ctrlLPutsTheCursorInTheLocationWithItsTextSelected()
    {
        auto window = startWindow();
        // A widget gets the keyboard focus only in an active window, so the check of hasFocus()
        // below depends on this.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // With the browser hidden first, the shortcut has to bring it back before its field can
        // take the cursor.
        window->run(Command::ImageBrowserToggle); // hidden
        QVERIFY(!window->imageBrowser()->isVisible());

        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);

        LocationField *field = location(*window);
        QVERIFY(window->imageBrowser()->isVisible());
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), photos());
    }

    void completionOffersFoldersOnly()
    {
        // Capitals test that "ho" matches regardless of case, ".hidden" that a dot folder is
        // offered when its dot is typed, and "zoo" that other names stay out. The photo
        // Holiday.jpg also begins with "ho" and must not appear.
        for (const char *folder : { "Holiday", "Home movies", ".hidden", "zoo" })
            QDir().mkpath(photos() + QLatin1Char('/') + QLatin1String(folder));
        addPhoto(QStringLiteral("photos/Holiday.jpg"));
        auto window = startWindow();
        LocationField *field = location(*window);
        const QString base = photos() + QLatin1Char('/');
        // Offers keep the form of what was typed: a full path gets full paths, a bare "ho" gets
        // bare names. Each ends in a slash, and the order counts in the comparison.
        const struct
        {
            QString typed;
            QStringList offered;
        } cases[] = {
            { base + "ho", { base + "Holiday/", base + "Home movies/" } },
            { base + ".h", { base + ".hidden/" } },
            { "ho", { "Holiday/", "Home movies/" } }, // from the folder shown
            { base + "nothing", {} },
        };
        for (const auto &c : cases) {
            // Key clicks add to the text already there, so the last case must go first. Keys are
            // used because setText() does not set the completer to work, as a user's typing does.
            field->clear();

            QTest::keyClicks(field, c.typed);

            QCOMPARE(completions(field->completer()), c.offered);
        }
    }

    void dropsOpenFoldersAndImagesInstallPackagesAndRefuseTheRest()
    {
        auto window = startWindow();
        const auto file = [&](const char *relative) {
            return QUrl::fromLocalFile(path(QLatin1String(relative)));
        };
        // With several URLs the first one decides: c.jpg is opened and photos/sub is passed over.
        // The web address ends like a photo but is not a local file.
        const struct
        {
            const char *what;
            QList<QUrl> urls;
            QString place;
            const char *message; // the start of the message; null: none
        } cases[] = {
            { "folder", { file("other") }, path("other/b.jpg"), nullptr },
            { "image", { file("other/c.jpg") }, path("other/c.jpg"), nullptr },
            { "several", { file("other/c.jpg"), file("photos/sub") }, path("other/c.jpg"),
                nullptr },
            { "text file", { file("other/notes.txt") }, path("photos/a.jpg"),
                "Orvella cannot open this file:\n" },
            { "web address", { QUrl(QStringLiteral("https://example.org/a.jpg")) },
                path("photos/a.jpg"), "Only files and folders on this computer" },
        };
        for (const auto &c : cases) {
            QVERIFY(window->opener()->open(photos()).isEmpty());
            Testing::MessageBoxWatch boxes;
            // The events keep just a pointer to this data, so it has to outlive them both.
            QMimeData mime;
            mime.setUrls(c.urls);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});

            // Sent directly, both events are handled before sendEvent() returns, and their
            // accepted state can be read afterwards. The drop is sent whatever the answer to the
            // enter event was.
            QCoreApplication::sendEvent(window.get(), &enter);
            QCoreApplication::sendEvent(window.get(), &drop);

            // Any of these URLs may be dragged in, even one that will be refused; the refusal and
            // its message come with the drop.
            QVERIFY2(enter.isAccepted(), c.what);
            // What is refused is refused to the program it came from too.
            QCOMPARE(drop.isAccepted(), !c.message);
            QCOMPARE(drop.dropAction(), c.message ? Qt::IgnoreAction : Qt::CopyAction);
            if (c.message) {
                QTRY_COMPARE(boxes.texts().size(), 1);
                QVERIFY2(boxes.texts()[0].startsWith(QLatin1String(c.message)),
                    qPrintable(boxes.texts()[0]));
            } else {
                // Polled, as the opening may be finished after the drop event has returned.
                QTRY_COMPARE(place(*window), c.place);
                QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join('|')));
            }
            QCOMPARE(place(*window), c.place);
        }

        // Nothing but files, and nothing while a job has the browser greyed.
        QMimeData text;
        // The text is a path that exists, yet it is not offered as a URL, so the drag is turned
        // away at the border.
        text.setText(path(QStringLiteral("other")));
        QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &textEnter);
        QVERIFY(!textEnter.isAccepted());
        // False is the value that puts the window into its busy state here, and true is passed at
        // the end to undo it. The same folder was accepted by the loop above, so the refusal comes
        // from the state and not from the data.
        window->SetBusy(false);
        QMimeData folder;
        folder.setUrls({ file("other") });
        QDragEnterEvent busyEnter(QPoint(5, 5), Qt::CopyAction, &folder, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &busyEnter);
        QVERIFY(!busyEnter.isAccepted());
        window->SetBusy(true);
    }

    void aDroppedFramePackageIsCopiedInAndInstalledAtOnce()
    {
        // The nine elements of a frame, as package entries.
        QTemporaryDir scratch;
        Testing::makeFrameFolder(scratch.path());
        QList<Testing::FixtureEntry> entries;
        // Sorted by name, so the package has the same order of entries on each run. The entry
        // "Lace\S_L.bmp" under the package's "Frames\Modern\" is what must end up as
        // Frames/Modern/Lace/S_L.bmp in the program folder.
        for (const QString &name : QDir(scratch.path()).entryList(QDir::Files, QDir::Name))
            entries.append(
                { "Lace\\" + name.toLatin1(), Testing::readFile(scratch.filePath(name)) });
        const QString package = path(QStringLiteral("downloads/lace.cfp"));
        Testing::writeFile(package, Testing::makePackage("Frames\\Modern\\", entries));
        auto window = startWindow();
        // Starting without categories shows that "Modern" comes from the drop.
        QVERIFY(window->library().categoryNames().isEmpty());
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(package) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});

        QCoreApplication::sendEvent(window.get(), &enter);
        QCoreApplication::sendEvent(window.get(), &drop);

        // Installing goes on after the drop event has returned, so the library is polled, for up
        // to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(window->library().categoryNames(), QStringList("Modern"), 10000);
        // The single category is reached by number 1, not 0.
        QCOMPARE(window->library().category(1).frames, QStringList("Lace"));
        QVERIFY(QFileInfo(programFolder() + "/Frames/Modern/Lace/S_L.bmp").isFile());
        QVERIFY(!QFileInfo::exists(programFolder() + "/lace.cfp")); // installed, so removed
        QVERIFY(QFileInfo::exists(package)); // the dropped file itself is left alone
        QCOMPARE(place(*window), path(QStringLiteral("photos/a.jpg")));
    }

    // Hidden from the user by a folder they may not enter: the reason is the
    // system's, as for the folder itself, not "nothing is found".
    void aFileInAFolderThatCannotBeEnteredIsSaidToBeBeyondReach()
    {
        QDir().mkpath(path(QStringLiteral("locked")));
        addPhoto(QStringLiteral("locked/.hidden.jpg"));

        // Looking up a file needs the right to enter its folder. Without it the system answers
        // that permission is denied and does not tell whether the file exists, so "not found"
        // would be a wrong claim.
        const QString said = problemForAnotherUser(
            path(QStringLiteral("locked")), path(QStringLiteral("locked/.hidden.jpg")));

        QVERIFY2(said.contains(QLatin1String("Permission denied")), qPrintable(said));
        QVERIFY2(!said.startsWith(QLatin1String("Nothing is found")), qPrintable(said));
    }

    void theWindowStartsOnTheFolderOrImageItIsGiven()
    {
        // A path that is refused leaves the window on the saved CurDir, the same place as when no
        // path is given, but with one message.
        const struct
        {
            QString start;
            QString place;
            bool told;
        } cases[] = {
            { path("other"), path("other/b.jpg"), false },
            { path("other/c.jpg"), path("other/c.jpg"), false },
            { QString(), path("photos/a.jpg"), false }, // the saved CurDir
            { path("other/notes.txt"), path("photos/a.jpg"), true },
        };
        for (const auto &c : cases) {
            Testing::MessageBoxWatch boxes;

            auto window = startWindow(c.start);

            QCOMPARE(place(*window), c.place);
            QCOMPARE(boxes.texts().size(), c.told ? 1 : 0);
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("other/index")))); // nothing processed
        }
    }

    // A first start whose pictures folder holds no photo would show the
    // program folder (its frames and settings): the home folder instead.
    void aFirstStartWithoutPhotosOpensTheHomeFolderNotTheProgramFolder()
    {
        // The pictures folder named here is not among those init() makes, and the program folder
        // is passed directly instead of going through startWindow() with its saved CurDir.
        const auto window = Testing::startedWindow(programFolder(), path(QStringLiteral("empty")));

        QCOMPARE(window->imageBrowser()->folder(), path(QStringLiteral("home/")));
        // The home folder's only photo lies deeper, in pics, so there is no current image.
        QCOMPARE(window->currentFile(), QString());
        // How to begin stands where the eye lands, and the keyboard is where a
        // folder is typed.
        QVERIFY2(window->workSpace()->note().startsWith(QStringLiteral("Open a folder of photos")),
            qPrintable(window->workSpace()->note()));
        // The application has no focus widget while none of its windows is active, as may happen
        // here; the window's own record of who would get the focus is used then.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : window->focusWidget(),
            location(*window));
    }

    void recentFoldersKeepTheLastEightMostRecentFirst()
    {
        // A path gains a closing slash before it is compared, so "/c" and "/c/" are one folder.
        // One already listed moves to the front instead of appearing twice, and a ninth pushes out
        // the oldest, "/8/".
        const struct
        {
            QStringList before;
            QString added;
            QStringList after;
        } cases[] = {
            { {}, "/a", { "/a/" } },
            { { "/a/", "/b/" }, "/b/", { "/b/", "/a/" } },
            { { "/a/", "/b/", "/c" }, "/c/", { "/c/", "/a/", "/b/" } },
            { { "/1/", "/2/", "/3/", "/4/", "/5/", "/6/", "/7/", "/8/" }, "/9/",
                { "/9/", "/1/", "/2/", "/3/", "/4/", "/5/", "/6/", "/7/" } },
        };
        for (const auto &c : cases)
            QCOMPARE(withRecentFolder(c.before, c.added), c.after);

        // The window remembers folders whose images became current, keeps
        // them across a restart and offers those that still exist.
        {
            auto window = startWindow();
            // Start-up has already put photos in the list. Then come other, photos/sub and other
            // again, which moves up: the saved order is other, photos/sub, photos.
            window->opener()->open(path(QStringLiteral("other/c.jpg")));
            window->opener()->open(path(QStringLiteral("photos/sub")));
            window->opener()->open(path(QStringLiteral("other")));
            QVERIFY(window->close());
        }
        QVERIFY(Testing::readFile(extraSettingsFilePath(programFolder()))
                    .contains("RecentFolder1=" + path("other/").toUtf8()
                        + "\nRecentFolder2=" + path("photos/sub/").toUtf8()
                        + "\nRecentFolder3=" + photos().toUtf8() + "/\n"));
        // The folder stays in the settings file but is gone from the disk, so the next window's
        // menu must leave it out.
        QVERIFY(QDir(path(QStringLiteral("photos/sub"))).removeRecursively());
        auto window = startWindow();
        RecentFoldersMenu *menu = window->opener()->recentFoldersMenu();
        // Called directly because the menu is never popped up here.
        menu->refill();

        QStringList offered;
        for (QAction *item : menu->actions())
            offered << item->toolTip();
        QCOMPARE(offered, QStringList({ path("other/"), path("photos/") }));

        // With photos/sub left out, the second entry is photos.
        menu->actions()[1]->trigger();
        QCOMPARE(place(*window), path(QStringLiteral("photos/a.jpg")));
    }

    void theHomePageIsCarriedIntoTheExtraSettingsAndAnEditWhileOpenIsKept()
    {
        Testing::writeFile(homePageTextFilePath(programFolder()), "www.example.org\n");
        {
            auto window = startWindow();
            QVERIFY(window->close());
        }
        // With the text file gone, the address can only come from the extra settings, where the
        // first window must have carried it.
        QVERIFY(QFile::remove(homePageTextFilePath(programFolder())));
        QCOMPARE(homePageAddress(programFolder()), QStringLiteral("www.example.org"));

        auto window = startWindow();
        // The user writes another address while the window is open.
        Testing::writeFile(
            extraSettingsFilePath(programFolder()), "HomePage=https://photos.example/\n");
        // Closing saves the extra settings. It must not put back the address this window read at
        // its start over the one written since.
        QVERIFY(window->close());

        QCOMPARE(homePageAddress(programFolder()), QStringLiteral("https://photos.example/"));
    }

    void aVolumeMountedAfterStartUpIsListedWhenThePlacesOpen()
    {
        auto window = startWindow();
        auto *places = window->findChild<PlacesBox *>(QStringLiteral("Drive1"));
        QList<Place> mounted;
        // The list is captured by reference, so a place appended later is seen the next time the
        // box asks its source.
        places->setPlaceSource([&] { return mounted; });
        const QString disk = path(QStringLiteral("other"));
        QCOMPARE(places->count(), 1); // home

        mounted.append({ disk, QStringLiteral("Camera (%1)").arg(disk) });
        // Opening the list is what asks the source again; until then the box still holds the home
        // entry alone.
        places->showPopup();

        QCOMPARE(places->count(), 2);
        QCOMPARE(places->itemText(1), QStringLiteral("Camera (%1)").arg(disk));
        QCOMPARE(places->currentIndex(), 0); // the place shown stays
        places->hidePopup();
        // Setting the index from code does not emit activated(), which stands for a choice by the
        // user, so the signal is sent by hand.
        places->setCurrentIndex(1);
        Q_EMIT places->activated(1);
        QCOMPARE(place(*window), path(QStringLiteral("other/b.jpg")));
    }
};

// The class with Q_OBJECT is declared in a source file, so moc's output for it has to be included
// here, after the class is complete.
ORVELLA_WINDOW_TEST(OpeningTest)
#include "opening_test.moc"
