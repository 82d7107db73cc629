// An image that cannot be loaded leaves no picture behind that could be saved
// under its name.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/workspace.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Orvella;

class FailedLoadTest : public QObject
{
    Q_OBJECT

private:
    QString programFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString photos() const { return m_dir.filePath(QStringLiteral("photos")) + QLatin1Char('/'); }

    QTemporaryDir m_dir;
    QStringList m_shown; // every message box the window opened, in order
    QTimer m_closer;

private Q_SLOTS:
    void init()
    {
        Testing::renewFolders(m_dir, { programFolder(), photos() });
        m_shown.clear();
        connect(&m_closer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_shown << box->text();
                box->close();
            }
        });
        m_closer.start(10);
    }

    void cleanup() { m_closer.stop(); }

    void afterAFailedLoadNothingIsCurrentAndNothingIsSaved()
    {
        const QByteArray jpeg = Testing::encodeJpeg(Testing::gradientImage(400, 300));
        const struct
        {
            const char *name;
            QByteArray bytes;
        } broken[] = {
            { "text.jpg", "this is no picture" },
            { "cut.jpg", jpeg.left(jpeg.size() / 3) },
        };
        Testing::writeFile(photos() + QStringLiteral("good.jpg"), jpeg);
        for (const auto &b : broken)
            Testing::writeFile(photos() + QLatin1String(b.name), b.bytes);
        MainWindow window(programFolder(), photos());
        window.startUp();
        QSignalSpy shown(&window, &MainWindow::pictureShown);

        for (const auto &b : broken) {
            Q_EMIT window.imageBrowser()->imageChosen(photos(), QStringLiteral("good.jpg"));
            QTRY_COMPARE(shown.size(), 1);
            QVERIFY(!window.workSpace()->pictureGeometry().isEmpty());
            shown.clear();
            m_shown.clear();

            Q_EMIT window.imageBrowser()->imageChosen(photos(), QLatin1String(b.name));
            QTRY_COMPARE(shown.size(), 1);
            QTRY_COMPARE(m_shown.size(), 1);
            shown.clear();
            window.run(Command::Save);
            window.run(Command::CreateThumbnail);
            QTRY_COMPARE(m_shown.size(), 3);

            QVERIFY2(m_shown[0].startsWith(QStringLiteral("Image file could not be read:")),
                qPrintable(m_shown[0]));
            QCOMPARE(m_shown[1], QStringLiteral("No image loaded."));
            QCOMPARE(m_shown[2], QStringLiteral("No image loaded."));
            QVERIFY(window.currentFile().isEmpty());
            QVERIFY(window.workSpace()->pictureGeometry().isEmpty());
            QVERIFY(!window.jobRunning());
            QVERIFY(!QFileInfo::exists(photos() + QStringLiteral("index")));
        }
    }
};

ORVELLA_WINDOW_TEST(FailedLoadTest)
#include "failedload_test.moc"
