// The frame package installer window under the offscreen platform: its
// sentence, a whole installation with the library rescanned, and Cancel
// (button, close button, Escape) before the second entry and before anything
// is read.
#include "frames/framelibrary.h"
#include "support/fixtures.h"
#include "support/packagefixtures.h"
#include "support/windowtests.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs/extractdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Orvella;

namespace {

// The nine elements of a frame named `frame`, as package entries.
QList<Testing::FixtureEntry> frameEntries(const QByteArray &frame)
{
    // The scratch folder is deleted when this function returns, so each entry has to carry the
    // file's bytes and not a path to it.
    QTemporaryDir scratch;
    Testing::makeFrameFolder(scratch.path());
    QList<Testing::FixtureEntry> entries;
    // Sorting by name gives the package the same entry order on every run. The separator inside a
    // package is a backslash: for the frame "Lace" the file S_L.bmp becomes the entry
    // "Lace\S_L.bmp", and with the prefix "Frames\Modern\" it is unpacked to
    // Frames/Modern/Lace/S_L.bmp.
    for (const QString &name : QDir(scratch.path()).entryList(QDir::Files, QDir::Name))
        entries.append(
            { frame + '\\' + name.toLatin1(), Testing::readFile(scratch.filePath(name)) });
    return entries;
}

} // namespace

// Each test puts packages into a temporary program folder and builds the installer window on it.
// The unpacking happens inside exec(), which runs its own event loop and returns only when the
// window has closed. Whatever has to happen in the middle of an installation is therefore
// connected or timed before exec(), and the results are checked after it.
class ExtractDialogTest : public QObject
{
    Q_OBJECT

private:
    // Reads through m_dir, so it may be called only once init() has made the folder.
    QString program() const { return m_dir->path(); }
    void addPackage(const QString &name, const QByteArray &bytes)
    {
        Testing::writeFile(program() + QLatin1Char('/') + name, bytes);
    }

    // Held by pointer so that init() can replace it; the assignment destroys the previous folder
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // What the main window would give the installer, fresh for each test.
    std::unique_ptr<BackgroundWork> m_work;
    // The window rescans into this library, so the tests read the categories from here after
    // exec().
    FrameLibrary m_library;
    Settings m_settings;

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each data row, so the three
    // ways of cancelling start with an empty folder each. The folder must be made first, because
    // the default settings are built from program().
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<BackgroundWork>();
        m_library = FrameLibrary();
        m_settings = defaultSettings(program(), program());
    }

    void onePackageIsAnnouncedUnpackedAndTheLibraryRescanned()
    {
        addPackage("roses.cfp",
            Testing::makePackage(
                "Frames\\Modern\\", frameEntries("Lace"), "Lace Frame", "Orvella Frames 2"));
        frmExtract window(program(), m_library, m_settings, *m_work);

        const int result = window.exec();

        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(window.introduction()->text(),
            QStringLiteral("Orvella has detected 1 new package. Please wait while the package is "
                           "extracted out. This only needs to be done once per package."));
        QCOMPARE(window.progressLine()->text(),
            QStringLiteral("Currently extracting Lace Frame from Orvella Frames 2"));
        QCOMPARE(window.currentFile()->text(), QStringLiteral("Done"));
        // The bar ends at zero and not at its maximum: it is set back once the last file is out.
        QCOMPARE(window.progressBar()->value(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("New Package Detection"));
        QCOMPARE(window.cancelButton()->text(), QStringLiteral("&Cancel"));
        QVERIFY(!window.isVisible());
        // A package that was unpacked completely is removed, which keeps it from being announced
        // at the next start. The cancelled cases below expect the opposite, the package still
        // there byte for byte.
        QVERIFY(!QFileInfo::exists(program() + "/roses.cfp"));
        QVERIFY(QFileInfo(program() + "/Frames/Modern/Lace/S_L.bmp").isFile());
        QCOMPARE(window.summary().packagesUnpacked, 1);
        QVERIFY(window.libraryRescanned());
        QCOMPARE(m_library.categoryNames(), QStringList("Modern"));
        // The library counts its categories from 1, so 1 is the first and here the only one.
        QCOMPARE(m_library.category(1).frames, QStringList("Lace"));
    }

    void threePackagesAreAnnouncedInThePlural()
    {
        // Two of the three packages share a category, so three packages have to end up as two
        // categories, with Oak and Pine merged into the first.
        addPackage("a.cfp", Testing::makePackage("Frames\\Classic\\", frameEntries("Oak")));
        addPackage("b.cfp", Testing::makePackage("Frames\\Classic\\", frameEntries("Pine")));
        addPackage("c.cfp", Testing::makePackage("Frames\\Natural\\", frameEntries("Reed")));
        frmExtract window(program(), m_library, m_settings, *m_work);

        QCOMPARE(window.exec(), int(QDialog::Accepted));

        QCOMPARE(window.introduction()->text(),
            QStringLiteral("Orvella has detected 3 new package. Please wait while the packages "
                           "are extracted out. This only needs to be done once per package."));
        QCOMPARE(window.summary().packagesUnpacked, 3);
        QCOMPARE(m_library.categoryNames(), QStringList({ "Classic", "Natural" }));
        QCOMPARE(m_library.category(1).frames, QStringList({ "Oak", "Pine" }));
    }

    void cancelBeforeTheSecondEntry_data()
    {
        // The column name must match the variable that QFETCH declares in the test; each row is
        // one run of it.
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << QStringLiteral("button");
        QTest::newRow("close button") << QStringLiteral("close");
        QTest::newRow("Escape") << QStringLiteral("escape");
    }

    void cancelBeforeTheSecondEntry()
    {
        QFETCH(QString, how);
        // With an empty prefix the entries land directly in the program folder. Two entries are
        // the least that can show one file written and the next one not.
        const QByteArray bytes
            = Testing::makePackage("", { { "one.bmp", "1" }, { "two.bmp", "2" } });
        addPackage("a.cfp", bytes);
        // The package holds no frame, so this one is put on disk beforehand: it gives the rescan
        // after the cancel a category to find.
        Testing::makeFrameFolder(program() + "/Frames/Modern/Knit");
        frmExtract window(program(), m_library, m_settings, *m_work);
        QStringList shown;
        // The slot runs while exec() is still busy, and the name of an entry is announced before
        // its file is written. Cancelling at "two.bmp" therefore leaves one.bmp finished and
        // two.bmp missing.
        connect(&window, &frmExtract::currentFileShown, this, [&](const QString &text) {
            shown << text;
            if (text != QLatin1String("two.bmp"))
                return;
            // A failed QVERIFY in here leaves only the lambda. The failure is recorded, but exec()
            // carries on.
            QVERIFY(window.isVisible());
            if (how == QLatin1String("button"))
                window.cancelButton()->click();
            else if (how == QLatin1String("close"))
                window.close();
            else
                QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(!window.isVisible()); // the window goes at once
        });

        const int result = window.exec();

        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(shown, QStringList({ "Reading Archive Index", "one.bmp", "two.bmp" }));
        QCOMPARE(Testing::readFile(program() + "/one.bmp"), QByteArray("1"));
        QVERIFY(!QFileInfo::exists(program() + "/two.bmp"));
        QCOMPARE(Testing::readFile(program() + "/a.cfp"), bytes); // offered again next time
        QVERIFY(window.summary().cancelled);
        QVERIFY(window.libraryRescanned()); // also after a cancel
        QCOMPARE(m_library.categoryNames(), QStringList("Modern"));
    }

    void theUnpackingIsTheWindowsWorkAndStopsWithIt()
    {
        const QByteArray bytes
            = Testing::makePackage("", { { "one.bmp", "1" }, { "two.bmp", "2" } });
        addPackage("a.cfp", bytes);
        // Declared before the window so that it is destroyed after it. A local object also lets
        // the test stop the work by itself, without going through the window's Cancel.
        BackgroundWork work; // the main window's
        frmExtract window(program(), m_library, m_settings, work);
        // Stays at -1 if the slot is never reached, which tells that case apart from a count of
        // zero.
        int runningWhileShown = -1;
        connect(&window, &frmExtract::currentFileShown, this, [&](const QString &text) {
            if (text != QLatin1String("one.bmp"))
                return;
            // The count is taken before stop(), which ends the very work being counted.
            runningWhileShown = work.running();
            work.stop(); // as when the main window closes
        });

        const int result = window.exec();

        QCOMPARE(runningWhileShown, 1);
        QCOMPARE(work.running(), 0);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(program() + "/one.bmp"));
        QCOMPARE(Testing::readFile(program() + "/a.cfp"), bytes);
        QVERIFY(window.summary().cancelled);
        QVERIFY(!window.libraryRescanned()); // the window is going away
    }

    void cancelWhileWaitingUnpacksAndRescansNothing()
    {
        const QByteArray bytes = Testing::makePackage("", { { "one.bmp", "1" } });
        addPackage("a.cfp", bytes);
        frmExtract window(program(), m_library, m_settings, *m_work);
        // The timer can fire only once exec() runs the event loop. After 50 ms the window is
        // expected to be still waiting, with no package opened yet; if the unpacking began sooner,
        // one.bmp could already exist.
        QTimer::singleShot(50, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });

        QCOMPARE(window.exec(), int(QDialog::Rejected));

        QVERIFY(!window.isVisible());
        QVERIFY(!QFileInfo::exists(program() + "/one.bmp"));
        QCOMPARE(Testing::readFile(program() + "/a.cfp"), bytes);
        QVERIFY(!window.libraryRescanned());
        QVERIFY(m_library.categoryNames().isEmpty());
    }
};

ORVELLA_WINDOW_TEST(ExtractDialogTest)
#include "extractdialog_test.moc"
