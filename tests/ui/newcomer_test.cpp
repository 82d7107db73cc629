// What a person new to the window meets: leaving a folder of photos for one
// without any leaves no image named as current.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/statusreport.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Orvella;

// Starts the window on a folder with one photo, moves it to an empty one and checks that the
// current-file box, the window's current file and the status text are all cleared. The test keeps
// its own temporary folder and hands the program and photo folders to startedWindow() itself;
// init() renews them before each test.
class NewcomerTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        Testing::renewFolders(m_dir,
            { path(QStringLiteral("program")), path(QStringLiteral("photos")),
                path(QStringLiteral("empty")) });
        Testing::writeFile(path(QStringLiteral("photos/a.jpg")),
            Testing::encodeJpeg(Testing::gradientImage(32, 24), 80));
    }

    void aFolderWithoutImagesLeavesNoImageNamedAsCurrent()
    {
        auto window = Testing::startedWindow(
            path(QStringLiteral("program")), path(QStringLiteral("photos")));
        auto *currentFile = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // The box must hold a name first, or its being empty later would prove nothing.
        QCOMPARE(currentFile->text(), QStringLiteral("a.jpg"));
        // Waited for because the status text comes after start-up; arriving late, it could also
        // undo the clearing checked below.
        QTRY_VERIFY(window->statusReport()->fullText().startsWith(QLatin1String("a.jpg")));

        QVERIFY(window->imageBrowser()->setFolder(path(QStringLiteral("empty"))));

        QCOMPARE(window->currentFile(), QString());
        QCOMPARE(currentFile->text(), QString());
        QCOMPARE(window->statusReport()->fullText(), QString());
    }
};

ORVELLA_WINDOW_TEST(NewcomerTest)
#include "newcomer_test.moc"
