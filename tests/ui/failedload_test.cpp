// An image that cannot be loaded leaves no picture behind that could be saved
// under its name.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/workspace.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// Each broken file is chosen straight after a good one, so a picture is current and its geometry
// is not empty before the failure. The empty state checked afterwards therefore has to come from
// the failed load itself, not from a window that never showed anything.
class FailedLoadTest : public Testing::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { renewFolders(); }

    void afterAFailedLoadNothingIsCurrentAndNothingIsSaved()
    {
        const QByteArray jpeg = Testing::encodeJpeg(Testing::gradientImage(400, 300));
        const struct
        {
            // The two cases fail differently: text.jpg holds no JPEG data at all, while cut.jpg
            // starts as a valid JPEG and ends after a third of its bytes.
            const char *name;
            QByteArray bytes;
        } broken[] = {
            { "text.jpg", "this is no picture" },
            { "cut.jpg", jpeg.left(jpeg.size() / 3) },
        };
        Testing::writeFile(photoFolder() + QStringLiteral("good.jpg"), jpeg);
        for (const auto &b : broken)
            Testing::writeFile(photoFolder() + QLatin1String(b.name), b.bytes);
        Testing::MessageBoxWatch boxes;
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        QSignalSpy shown(&window, &MainWindow::pictureShown);

        for (const auto &b : broken) {
            Q_EMIT window.imageBrowser()->imageChosen(photoFolder(), QStringLiteral("good.jpg"));
            QTRY_COMPARE(shown.size(), 1);
            QVERIFY(!window.workSpace()->pictureGeometry().isEmpty());
            shown.clear();
            boxes.boxes.clear();

            Q_EMIT window.imageBrowser()->imageChosen(photoFolder(), QLatin1String(b.name));
            // pictureShown arrives for a failed load too, so the same wait serves both the good
            // and the broken file.
            QTRY_COMPARE(shown.size(), 1);
            QTRY_COMPARE(boxes.boxes.size(), 1);
            shown.clear();
            window.run(Command::Save);
            window.run(Command::CreateThumbnail);
            // One box from the load and one from each refused command make three. They are not
            // cleared in between, so said[0] to said[2] follow that order.
            QTRY_COMPARE(boxes.boxes.size(), 3);

            const QStringList said = boxes.texts();
            QVERIFY2(said[0].startsWith(QStringLiteral("Image file could not be read:")),
                qPrintable(said[0]));
            QCOMPARE(said[1], QStringLiteral("No image loaded."));
            QCOMPARE(said[2], QStringLiteral("No image loaded."));
            QVERIFY(window.currentFile().isEmpty());
            QVERIFY(window.workSpace()->pictureGeometry().isEmpty());
            QVERIFY(!window.jobRunning());
            // A save would create this folder, so its absence shows that neither command wrote
            // anything.
            QVERIFY(!QFileInfo::exists(photoFolder() + QStringLiteral("index")));
        }
    }
};

ORVELLA_WINDOW_TEST(FailedLoadTest)
#include "failedload_test.moc"
