// What a screen reader meets: every control of the window and of each dialog
// that a user can reach has a name (the accessible name a screen reader
// says, however it is given: by the control, a buddy label or its text), the
// tab order follows the panes from left to right, and Stop has a key.
#include "common/paths.h"
#include "frames/framelibrary.h"
#include "jobs/formatnames.h"
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/backgroundwork.h"
#include "ui/commandtable.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/borderdialog.h"
#include "ui/dialogs/buttonizerdialog.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/extractdialog.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/jpegdialog.h"
#include "ui/dialogs/outputsettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/dialogs/sepiadialog.h"
#include "ui/framebrowserpane.h"
#include "ui/helpwindow.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/panerow.h"
#include "ui/runproblems.h"
#include "ui/windowhost.h"
#include "ui/workspace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Orvella;

namespace {

// Walks the widget trees of the main window and of the dialogs and asks Qt's accessibility
// interfaces what they would report. The helpers pick out the widgets a user can reach, read their
// names and mnemonics, and return the offenders as strings, so an empty list is a pass and a
// filled one becomes the failure message. The test class applies them to windows on temporary
// folders and to dialogs made by a table of factories, and also checks roles, values, tab order
// and the Escape key.
bool isInteractive(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || (w->focusPolicy() & Qt::TabFocus);
}

// A part Qt builds inside one of its controls, spoken as that control (a
// spin box's or an editable combo box's text field).
bool isPartOfAControl(const QWidget *w)
{
    // Only the direct parent is looked at. The spin box or combo box around the field counts as
    // interactive itself, so its name is still checked.
    const QWidget *parent = w->parentWidget();
    return qobject_cast<const QLineEdit *>(w)
        && (qobject_cast<const QAbstractSpinBox *>(parent)
            || qobject_cast<const QComboBox *>(parent));
}

// Asks the accessibility interface and not the widget's accessibleName(), which is empty when the
// name comes from a buddy label or the control's text. No interface, or a name of blanks only,
// gives an empty string, which nameless() reports.
QString nameOf(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// The reachable controls under `root` that a screen reader could not name.
QStringList nameless(QWidget *root)
{
    QStringList missing;
    // isVisibleTo(root) tells whether the widget would be visible if `root` were shown, so a
    // dialog can be examined without showing it; isVisible() would be false for everything in it.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // A scroll bar is announced by its role and direction.
        if (!w->isVisibleTo(root) || !isInteractive(w) || qobject_cast<QScrollBar *>(w)
            || isPartOfAControl(w))
            continue;
        if (nameOf(w).isEmpty()) {
            missing << QStringLiteral("%1 %2 in %3")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                               w->parentWidget()->objectName());
        }
    }
    return missing;
}

// The names a screen reader would say for more than one reachable control
// under `root`: two boxes both read as "Format" cannot be told apart.
QStringList sharedNames(QWidget *root)
{
    QHash<QString, int> seen;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || !isInteractive(w) || qobject_cast<QScrollBar *>(w)
            || isPartOfAControl(w))
            continue;
        // Controls without a name are left to nameless(). Counted here, they would all fall under
        // the empty string and be reported as sharing it.
        const QString name = nameOf(w);
        if (!name.isEmpty())
            ++seen[name];
    }
    QStringList shared;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > 1)
            shared << it.key();
    shared.sort();
    return shared;
}

// The mnemonic letter of a control's text ("&OK": 'o'), or none.
QChar mnemonicOf(const QString &text)
{
    // The bound keeps text[i + 1] inside the string, so a single '&' at the very end gives no
    // mnemonic. In "A && &B" the pair is skipped as a whole and the result is 'b'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

// The mnemonics under `root` that more than one visible control carries:
// Alt and the letter would reach only one of them.
QStringList sharedMnemonics(QWidget *root)
{
    QHash<QChar, QStringList> owners;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        // A label counts only with a buddy, since its mnemonic moves the focus there. Widgets of
        // other kinds leave `text` empty, for which mnemonicOf() returns a null letter.
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            text = label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            text = group->title();
        // The letter comes in lower case, so "&Open" and "C&olour" meet under 'o', as they do
        // under Alt+O.
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull())
            owners[letter] << text;
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            shared << QString(it.key()) + QStringLiteral(": ")
                    + it.value().join(QStringLiteral(", "));
    shared.sort();
    return shared;
}

} // namespace

// The temporary folder lasts for the whole class, so a test finds the files of those before it,
// and Qt Test runs the slots in the order declared. The Escape test has to stay behind the one
// that compares the folder tree: the "index" folder its run can leave among the photos would be
// one more row there.
class AccessibilityTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // The dialogs' previews and unpacking run here, as on a window's.
    BackgroundWork m_work;

private Q_SLOTS:
    void initTestCase()
    {
        QDir().mkpath(photoFolder());
        // A 4:3 photo, which fits the 120 × 90 pixels the thumbnail's description is later
        // compared with.
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(320, 240)));
        for (int i = 0; i < 3; ++i) {
            Testing::makeFrameFolder(
                programFolder() + QStringLiteral("/Frames/Classic/Frame %1/").arg(i));
        }
    }

    void everyControlOfTheWindowHasAName()
    {
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        // The previews may not be ready when startUp() returns, and the name of one is compared
        // below, so the event loop runs until they are, for ten seconds at most.
        QVERIFY(QTest::qWaitFor([&] { return window.frameBrowser()->previewsReady(); }, 10000));

        const QStringList missing = nameless(&window);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The frame previews, which a click chooses, say which frame they are.
        QCOMPARE(nameOf(window.frameBrowser()->slotPicture(1)), QStringLiteral("Frame 1"));
    }

    void thePictureTheCurrentFileTheFoldersAndTheIdleBarReadAsWhatTheyAre()
    {
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        QTRY_VERIFY(window.workSpace()->pictureGeometry().width() > 0);
        auto face = [&](const char *name) {
            return QAccessible::queryAccessibleInterface(
                window.findChild<QWidget *>(QLatin1String(name)));
        };

        QAccessibleInterface *picture = face("Picture1");
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Thumbnail"));
        QCOMPARE(picture->text(QAccessible::Description), QStringLiteral("120 × 90 pixels"));

        QAccessibleInterface *current = face("Text1");
        QCOMPARE(current->text(QAccessible::Name), QStringLiteral("Current file"));
        // The field has to read as text that can be read but not changed: the state flags say so,
        // and there is a text interface but no editable one.
        QVERIFY(current->state().readOnly);
        QVERIFY(!current->state().editable);
        QVERIFY(!current->editableTextInterface());
        QVERIFY(current->textInterface());
        QCOMPARE(current->textInterface()->text(0, 5), QStringLiteral("a.jpg"));

        // The folders from the root down, each a level deeper than the one
        // above it, the shown folder's subfolders one further.
        QDir().mkpath(photoFolder() + QStringLiteral("sub"));
        window.imageBrowser()->setFolder(photoFolder());
        QAccessibleInterface *folders = face("Dir1");
        QCOMPARE(folders->role(), QAccessible::Tree);
        // If the photo folder is /tmp/x/photos/, this gives tmp, x and photos, without the empty
        // pieces at both ends. With "/" before them and "sub" after, five names are expected, from
        // Level 1 to Level 5.
        const QStringList parts = photoFolder().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QStringList names;
        for (int i = 0; i < folders->childCount(); ++i) {
            QAccessibleInterface *item = folders->child(i);
            // The hidden header still speaks: by name, not a number.
            if (item->role() == QAccessible::ColumnHeader)
                QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Folder"));
            if (item->role() != QAccessible::TreeItem)
                continue;
            // Appended before the comparisons, so that names.size() is this item's level, 1 for
            // the root, and names.last() its own name. Counting rows gives the level only because
            // each folder here lies one level below the row before it.
            names << item->text(QAccessible::Name);
            QCOMPARE(
                item->text(QAccessible::Description), QStringLiteral("Level %1").arg(names.size()));
            // Open down to the shown folder; its subfolder is not.
            QCOMPARE(item->state().expanded, names.last() != QLatin1String("sub"));
        }
        QCOMPARE(names, QStringList { QStringLiteral("/") } + parts + QStringList { "sub" });
        // The accessible children are a flat list, which cannot show a wrong parent. Following the
        // first child down from the root in the real tree must meet the same names in the same
        // order.
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("Dir1"));
        int level = 0;
        for (QTreeWidgetItem *item = tree->topLevelItem(0); item; item = item->child(0)) {
            QCOMPARE(item->text(0), names[level]);
            ++level;
        }
        QCOMPARE(level, names.size());

        QAccessibleInterface *progress = face("ProgressBar1");
        QCOMPARE(progress->role(), QAccessible::ProgressBar);
        // An idle bar must offer no value at all. After the range 0 to 4 and the value 1 are set,
        // the same interface object has to offer one, so the answer must follow the bar's present
        // state and not the state it had when the interface was made.
        QVERIFY(progress->text(QAccessible::Value).isEmpty());
        QVERIFY(!progress->valueInterface());
        auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        bar->setRange(0, 4);
        bar->setValue(1);
        QVERIFY(progress->valueInterface());
        QCOMPARE(progress->valueInterface()->currentValue(), QVariant(1));
    }

    // The rows hold factories and not dialogs, so each test that uses the table makes a fresh
    // dialog and owns it.
    void everyControlOfEachDialogHasAName_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("make");
        // Static because the factories run after this function has returned, and a lambda does not
        // copy statics even with [=]. They are initialised once, though the function runs for two
        // tests: the second call only sets CurDir and adds the problem again.
        static Settings settings = defaultSettings(programFolder(), photoFolder());
        settings.CurDir = photoFolder();
        static FrameLibrary library;
        static RunProblems problems;
        problems.add(
            photoFolder() + QStringLiteral("b.jpg"), QStringLiteral("Image file not found: "), {});
        const QString program = programFolder();
        const QString image = QStringLiteral("a.jpg");
        BackgroundWork *work = &m_work;
        QTest::newRow("buttonizer") << std::function<QWidget *()>(
            [=] { return new frmBSets(settings, image, program, *work); });
        QTest::newRow("pattern") << std::function<QWidget *()>(
            [=] { return new frmPatSet(settings, image, program, *work); });
        QTest::newRow("sepia") << std::function<QWidget *()>(
            [=] { return new frmSepiaSets(settings, image, program, *work); });
        QTest::newRow("border") << std::function<QWidget *()>(
            [=] { return new frmPixelSet(settings, image, program, *work); });
        QTest::newRow("thumbnail")
            << std::function<QWidget *()>([] { return new frmImageSet(settings); });
        QTest::newRow("output") << std::function<QWidget *()>(
            [] { return new frmOutName(settings); });
        QTest::newRow("jpeg") << std::function<QWidget *()>(
            [] { return new frmJPEGComp(settings); });
        QTest::newRow("album") << std::function<QWidget *()>(
            [=] { return new frmHTMLSet(settings, program); });
        QTest::newRow("colours") << std::function<QWidget *()>([] {
            return new frmColors(RgbTriple { 10, 20, 30 });
        });
        QTest::newRow("about") << std::function<QWidget *()>([] { return new frmAbout; });
        QTest::newRow("packages") << std::function<QWidget *()>(
            [=] { return new frmExtract(program, library, settings, *work); });
        QTest::newRow("help") << std::function<QWidget *()>([] {
            auto *help = new HelpWindow(Testing::shippedHelp());
            help->showIndex();
            return help;
        });
        QTest::newRow("run problems")
            << std::function<QWidget *()>([] { return new RunProblemsDialog(problems); });
    }

    void everyControlOfEachDialogHasAName()
    {
        QFETCH(std::function<QWidget *()>, make);
        // Takes over the dialog from the factory and deletes it even when a failed QVERIFY2 leaves
        // the function early.
        std::unique_ptr<QWidget> dialog(make());

        const QStringList missing = nameless(dialog.get());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        const QStringList shared = sharedNames(dialog.get());
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(", "))));
    }

    // Qt Test finds a test's rows by the suffix _data. Passing the call on means that a dialog
    // added to the one table is covered by both tests.
    void eachDialogsMnemonicsDiffer_data() { everyControlOfEachDialogHasAName_data(); }

    void eachDialogsMnemonicsDiffer()
    {
        QFETCH(std::function<QWidget *()>, make);
        std::unique_ptr<QWidget> dialog(make());

        const QStringList shared = sharedMnemonics(dialog.get());

        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
    }

    void theHelpWindowIsAWindowToAScreenReader()
    {
        HelpWindow help(Testing::shippedHelp());

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&help);

        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Window);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Orvella Help"));
    }

    void theAlbumsColourButtonsSayWhichColourTheySet()
    {
        Settings settings = defaultSettings(programFolder(), photoFolder());
        settings.HtmlBackColor = { 255, 255, 255 };
        settings.HtmlTextColor = { 0, 0, 0 };
        frmHTMLSet dialog(settings, programFolder());

        QStringList names;
        for (int i = 0; i < 2; ++i)
            names << nameOf(dialog.findChild<QWidget *>(QStringLiteral("Command2(%1)").arg(i)));

        QCOMPARE(names,
            QStringList({ QStringLiteral("Background colour: 255, 255, 255"),
                QStringLiteral("Text colour: 0, 0, 0") }));
    }

    void anEmptyImageListSaysWhatToDoToAScreenReaderToo()
    {
        const QString empty = path(QStringLiteral("empty/"));
        const QString others = path(QStringLiteral("others/"));
        QDir().mkpath(empty);
        QDir().mkpath(others);
        Testing::writeFile(others + QStringLiteral("scan.png"),
            Testing::encodeWithQt(Testing::gradientImage(20, 15), "png"));
        const struct
        {
            QString folder;
            QString hint;
        } cases[] = {
            { empty,
                QStringLiteral("Open a folder of photos: File > Open Folder… (Ctrl+Shift+O), type "
                               "its path above, or drop it here.") },
            // The formats as the table has them (formatnames_test checks
            // their wording).
            { others,
                QStringLiteral("1 photo here is %1: to include them, tick \"%2\" in Tools, "
                               "Thumbnail Settings.")
                    .arg(formatsReadOnRequestAsChoice(), allFormatsSwitchText()) },
            { photoFolder(), QString() },
        };
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        auto *files = window.findChild<QListWidget *>(QStringLiteral("File1"));

        // One window goes through the folders in turn, so the last case, a folder whose hint must
        // be empty, also shows that the hint of the folder before it is gone from the list's
        // description.
        for (const auto &c : cases) {
            QVERIFY(window.imageBrowser()->setFolder(c.folder));

            QCOMPARE(window.imageBrowser()->hint(), c.hint);
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(files);
            QVERIFY(list);
            QCOMPARE(list->text(QAccessible::Description), c.hint);
        }
    }

    void tabGoesThroughThePanesFromLeftToRight()
    {
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        // Top to bottom in each pane, the panes from left to right.
        const QStringList visual = { "Close Frame Browser", "Combo1", "Picture5", "picWorkSp",
            "Close Image Browser", "Text1", "Drive1", "Location", "File1", "Dir1" };

        QStringList order;
        // Follows Qt's focus chain, a ring through the window's widgets, without pressing keys, so
        // the window need not be shown. The loop steps on before it looks, which makes the pane
        // row both the start and the end mark.
        QWidget *w = window.paneRow();
        do {
            w = w->nextInFocusChain();
            // The chain also holds hidden widgets, widgets Tab does not stop at and widgets
            // outside the panes; these are passed over.
            if (w->isVisibleTo(&window) && (w->focusPolicy() & Qt::TabFocus)
                && window.paneRow()->isAncestorOf(w))
                order << (w->objectName().isEmpty() ? nameOf(w) : w->objectName());
        } while (w != window.paneRow());

        QCOMPARE(order, visual);
    }

    void escapeStopsARunWhoseMenusAreGrey()
    {
        for (int i = 0; i < 30; ++i) {
            Testing::writeFile(
                photoFolder() + QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                Testing::encodeJpeg(Testing::gradientImage(800, 600)));
        }
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        // Shown and active, unlike the windows of the other tests, because Qt matches shortcuts
        // only in the active window.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The spy and the hook below must be in place before run(), or an early position or a
        // quick end could pass unseen.
        QSignalSpy finished(&window, &MainWindow::jobFinished);
        Testing::whenRunReaches(window, 1, [&] { QTest::keyClick(&window, Qt::Key_Escape); });

        window.run(Command::ProcessFolder);
        // This wait must keep the event loop running: at position 1 the job's thread blocks until
        // this thread has carried out the queued key press.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);

        // Fewer files than the 30 photos added above mean that the run ended early. The exact
        // number is left open, as it depends on how far the job gets before it notices the stop; a
        // folder that does not exist counts as 0.
        const qsizetype made
            = QDir(photoFolder() + QStringLiteral("index")).entryList(QDir::Files).size();
        QVERIFY2(made < 30, qPrintable(QString::number(made)));
    }
};

// Registers the class as "accessibility", the name nameOfSource() cuts from this file's path and
// the first argument that runs it.
ORVELLA_WINDOW_TEST(AccessibilityTest)
#include "accessibility_test.moc"
