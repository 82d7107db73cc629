// The About box under the offscreen platform: its size, texts, fonts,
// colours and places, the banner, and how it closes.
#include "support/windowtests.h"
#include "ui/dialogs/aboutdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Orvella;

// Compares the About box with fixed expected values and closes it by keyboard. The layout and key
// tests make their own frmAbout on the stack, so no state passes between them, while the banner
// test uses the static banner() and needs no box. Only the key test shows the box, because key
// events need a window on screen; sizes, fonts and palette colours are read without showing it.
class AboutDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsNameVersionAndBuildAsLaidOut()
    {
        frmAbout about;

        QCOMPARE(about.size(), QSize(400, 248));
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::white));

        const struct
        {
            QLabel *label;
            QString text;
            QPoint at;
            qreal points;
            bool bold;
            bool italic;
            QColor colour;
        } labels[] = {
            { about.titleLabel(), "Orvella", { 32, 32 }, 24, true, true, QColor(128, 0, 0) },
            { about.versionLabel(), "1.0", { 296, 32 }, 24, false, false, QColor(128, 0, 0) },
            { about.buildLabel(), "Build 0", { 296, 104 }, 9.75, true, false, QColor(192, 0, 0) },
        };
        for (const auto &l : labels) {
            QCOMPARE(l.label->text(), l.text);
            QCOMPARE(l.label->pos(), l.at);
            // value(0) gives an empty string for an empty family list, so a missing font fails the
            // comparison instead of stopping the program.
            QCOMPARE(l.label->font().families().value(0), QStringLiteral("Arial"));
            QCOMPARE(l.label->font().pointSizeF(), l.points);
            QCOMPARE(l.label->font().bold(), l.bold);
            QCOMPARE(l.label->font().italic(), l.italic);
            QCOMPARE(l.label->palette().color(QPalette::WindowText), l.colour);
        }
        QCOMPARE(about.versionLabel()->width(), 75);
        // Tested as a bit, since a vertical alignment flag may be set beside it.
        QVERIFY(about.versionLabel()->alignment() & Qt::AlignHCenter);
    }

    void theBannerIsAPictureAcrossTheTop()
    {
        const QImage banner = frmAbout::banner();

        QCOMPARE(banner.size(), QSize(400, 120));
        QSet<QRgb> colours;
        // Every third pixel is enough: 134 columns by 40 rows give 5360 samples. A plain fill
        // would yield one colour, far below the 500 demanded.
        for (int y = 0; y < banner.height(); y += 3) {
            for (int x = 0; x < banner.width(); x += 3)
                colours.insert(banner.pixel(x, y));
        }
        QVERIFY2(colours.size() > 500, qPrintable(QString::number(colours.size())));
    }

    void okIsDefaultAndCancelAndClosesTheBox()
    {
        // A new box for each key, as the first key has already closed its own.
        for (const bool escape : { false, true }) {
            frmAbout about;
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            QCOMPARE(about.okButton()->text(), QStringLiteral("&OK"));
            QVERIFY(about.okButton()->isDefault());

            if (escape)
                QTest::keyClick(&about, Qt::Key_Escape);
            else
                QTest::keyClick(&about, Qt::Key_Return);

            QVERIFY(!about.isVisible());
        }
    }
};

ORVELLA_WINDOW_TEST(AboutDialogTest)
#include "aboutdialog_test.moc"
