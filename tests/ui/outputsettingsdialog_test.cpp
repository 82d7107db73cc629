// The output settings dialog: cleaning the entries and asking about it, the
// trailing separator, the overwrite warning, Defaults, and that nothing is
// stored unless the dialog closes through OK.
#include "support/messageboxwatch.h"
#include "support/windowtests.h"
#include "ui/dialogs/outputsettingsdialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Orvella;

namespace {

using Box = Testing::MessageBoxWatch::Box;

// Runs `action` and answers the message boxes it opens with `answers`, in
// order (then No): a box runs its own event loop. Returns what was asked.
QList<Box> boxesAnswered(
    const QList<QMessageBox::StandardButton> &answers, const std::function<void()> &action)
{
    // The lambda holds this counter by reference, so it is declared before the watch. An index
    // past the end of the list makes value() return No, so an unexpected extra box is closed
    // instead of blocking the test, and still shows up in the returned list. A box must offer the
    // button it is answered with, since button() returns null for one it lacks.
    qsizetype answered = 0;
    Testing::MessageBoxWatch watch(
        [&](QMessageBox &box) { box.button(answers.value(answered++, QMessageBox::No))->click(); });
    action();
    return watch.boxes;
}

// Prefix and suffix are not empty, so both a reset and an unwanted store show up in a comparison.
// The folder equals the one Defaults brings back, which is why the Defaults test replaces it
// first.
Settings startingSettings()
{
    Settings settings;
    settings.OutPrefix = QStringLiteral("t");
    settings.OutSuffix = QStringLiteral("s");
    settings.OutDir = QStringLiteral("\\index\\");
    return settings;
}

// Compared as a whole, so the line breaks inside the text count as well.
const QString overwriteWarning = QStringLiteral(
    "Your current setting would lead to your original image being\noverwritten with Orvella's "
    "output. It is strongly recommended\nthat you keep your original files intact. Would you "
    "like to change\nyour settings?");

// WCAG's contrast ratio of two colours, from 1 (none) to 21.
double contrast(const QColor &a, const QColor &b)
{
    // Undoes the sRGB curve for each channel, then weights the results by how bright the eye sees
    // them. For dark red (128, 0, 0) the red channel 0.502 becomes about 0.216, giving a luminance
    // of about 0.046.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value first makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21; dark red on
    // white gives about 10.9.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Each test drives a dialog of its own through its real buttons: Command1(0) is OK, Command1(1) is
// Cancel and Command2 is Defaults. The Settings object handed to the dialog is what the tests
// inspect afterwards, so it has to outlive the dialog.
class OutputSettingsDialogTest : public QObject
{
    Q_OBJECT

private:
    // Index 0 is the prefix, 1 the suffix and 2 the location. findChild returns null when no child
    // has that name, so the object names in the dialog and in these helpers must change together.
    QLineEdit *box(const frmOutName &dialog, int index)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("Text7(%1)").arg(index));
    }
    void type(const frmOutName &dialog, const QString &prefix, const QString &suffix,
        const QString &location)
    {
        box(dialog, 0)->setText(prefix);
        box(dialog, 1)->setText(suffix);
        box(dialog, 2)->setText(location);
    }
    // click() does not return until the button's slots have run, including any message box they
    // open. A click that may raise a question therefore has to run inside boxesAnswered.
    void click(const frmOutName &dialog, const char *name)
    {
        dialog.findChild<QPushButton *>(QLatin1String(name))->click();
    }

private Q_SLOTS:
    void opensWithTheSettings()
    {
        Settings settings = startingSettings();
        frmOutName dialog(settings);

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Output Settings"));
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("t"));
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("s"));
        // Shown as this system writes a folder below the image's folder.
        QCOMPARE(box(dialog, 2)->text(), QStringLiteral("index/"));
    }

    void okStoresWhatItCleanedAndCompleted_data()
    {
        QTest::addColumn<QStringList>("typed"); // prefix, suffix, location
        QTest::addColumn<int>("changedEntries"); // 0: no question; otherwise answered Yes
        QTest::addColumn<QStringList>("stored");

        QTest::newRow("a stored-form location gains a backslash")
            << QStringList { "", "", "\\thumbs" } << 0 << QStringList { "", "", "\\thumbs\\" };
        QTest::newRow("an absolute location gains a slash") << QStringList { "", "",
            "/home/u/Thumbs" } << 0 << QStringList { "", "", "/home/u/Thumbs/" };
        QTest::newRow("a plain name is a folder below, in the stored form")
            << QStringList { "", "", "thumbs" } << 0 << QStringList { "", "", "\\thumbs\\" };
        QTest::newRow("a relative path with slashes is a folder below") << QStringList { "", "",
            "photos/small/" } << 0 << QStringList { "", "", "\\photos\\small\\" };
        // The prefix T matters here: with prefix and suffix empty too, this location would raise
        // the overwrite warning.
        QTest::newRow("an empty location is the image folder")
            << QStringList { "T", "", "" } << 0 << QStringList { "T", "", "\\" };
        QTest::newRow("allowed characters pass unchanged") << QStringList { "Ab 1.(x)-", "2",
            "D:\\My Thumbs\\" } << 0 << QStringList { "Ab 1.(x)-", "2", "D:\\My Thumbs\\" };
        // The prefix loses its colon, backslash and slash and becomes DT, while the slashes in the
        // location stay. One entry has changed, so the count is 1.
        QTest::newRow("separators and colons only in the location")
            << QStringList { "D:\\T/", "x", "/a/b/" } << 1 << QStringList { "DT", "x", "/a/b/" };
        // Five characters go in total, one from the prefix, three from the suffix and one from the
        // location, yet the count is 3 because it counts entries. The backslash added to the end
        // of the location is not a change of this kind, as the rows with a count of 0 show.
        QTest::newRow("each changed entry counts once") << QStringList { "my_thumbs",
            "\u00e9t\u00e9,2", "\\out*put" } << 3 << QStringList { "mythumbs", "t2", "\\output\\" };
    }

    void okStoresWhatItCleanedAndCompleted()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, changedEntries);
        QFETCH(QStringList, stored);
        Settings settings = startingSettings();
        frmOutName dialog(settings);
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        type(dialog, typed[0], typed[1], typed[2]);

        // The Yes is simply left over in the rows that expect no question.
        const QList<Box> asked
            = boxesAnswered({ QMessageBox::Yes }, [&] { click(dialog, "Command1(0)"); });

        // One question covers all changed entries. This check also protects asked[0] below,
        // because a failing QCOMPARE leaves the test function.
        QCOMPARE(asked.size(), changedEntries > 0 ? 1 : 0);
        if (changedEntries > 0) {
            QCOMPARE(asked[0].icon, QMessageBox::Question);
            QCOMPARE(asked[0].text,
                QStringLiteral("Orvella has changed %1 of your entries to remove unacceptable "
                               "characters. Would you like to continue anyway?")
                    .arg(changedEntries));
        }
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(QStringList({ settings.OutPrefix, settings.OutSuffix, settings.OutDir }), stored);
    }

    void noToTheCleaningQuestionKeepsTheDialogOpenAndStoresNothing()
    {
        const Settings before = startingSettings();
        Settings settings = before;
        frmOutName dialog(settings);
        dialog.show();
        box(dialog, 0)->setText(QStringLiteral("my_thumbs"));

        // The untouched location is cleaned as well, but its displayed form index/ passes
        // unchanged, so the count asked about is 1.
        const QList<Box> asked
            = boxesAnswered({ QMessageBox::No }, [&] { click(dialog, "Command1(0)"); });

        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].text.contains(QLatin1String(" has changed 1 of your entries ")));
        QVERIFY(dialog.isVisible());
        // The cleaned text stays in the box after No, so the user goes on editing from there,
        // while the settings keep the old prefix.
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("mythumbs"));
        QVERIFY(settings == before);
    }

    void outputOverTheImagesWarns_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("cleaned"); // asked about first, and answered Yes
        QTest::newRow("typed as the stored form") << QStringLiteral("\\") << false;
        QTest::newRow("emptied") << QString() << false;
        // Cleaning removes the underscore and leaves an empty location, so the question about
        // changed entries comes first and the overwrite warning second.
        QTest::newRow("emptied by the cleaning") << QStringLiteral("_") << true;
    }

    void outputOverTheImagesWarns()
    {
        QFETCH(QString, location);
        QFETCH(bool, cleaned);
        Settings settings = startingSettings();
        frmOutName dialog(settings);
        dialog.show();
        type(dialog, QString(), QString(), location);
        // The answers follow the order of the boxes: No alone for the warning, or Yes to the
        // cleaning question and then No. No to the warning means the settings are not to be
        // changed, so the dialog closes and stores them.
        QList<QMessageBox::StandardButton> answers { QMessageBox::No }; // keep this setting
        if (cleaned)
            answers.prepend(QMessageBox::Yes);

        const QList<Box> asked = boxesAnswered(answers, [&] { click(dialog, "Command1(0)"); });

        QCOMPARE(asked.size(), answers.size());
        QCOMPARE(asked.last().icon, QMessageBox::Warning);
        QCOMPARE(asked.last().text, overwriteWarning);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(settings.OutPrefix, QString());
        QCOMPARE(settings.OutSuffix, QString());
        // All three spellings of the image folder end up as the same single backslash.
        QCOMPARE(settings.OutDir, QStringLiteral("\\"));
    }

    void yesToTheWarningThenCancelLeavesTheOldSettings()
    {
        const Settings before = startingSettings();
        Settings settings = before;
        frmOutName dialog(settings);
        dialog.show();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        type(dialog, QString(), QString(), QStringLiteral("\\"));

        // Yes accepts the offer to change the settings, so OK is abandoned and the dialog stays
        // open with nothing stored.
        const QList<Box> asked
            = boxesAnswered({ QMessageBox::Yes }, [&] { click(dialog, "Command1(0)"); });

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, overwriteWarning);
        QVERIFY(dialog.isVisible());
        QVERIFY(settings == before);

        click(dialog, "Command1(1)");

        QCOMPARE(rejected.count(), 1);
        QVERIFY(settings == before);
    }

    void defaultsResetTheEntriesOnlyUntilOk()
    {
        Settings settings = startingSettings();
        // Moves the folder away from its default; otherwise the reset of the location could not be
        // told from no reset at all.
        settings.OutDir = QStringLiteral("/somewhere/");
        const Settings before = settings;
        frmOutName dialog(settings);
        dialog.show();

        const QList<Box> declined
            = boxesAnswered({ QMessageBox::No }, [&] { click(dialog, "Command2"); });
        // Has to be checked before the second click, which empties this box.
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("t"));

        const QList<Box> asked
            = boxesAnswered({ QMessageBox::Yes }, [&] { click(dialog, "Command2"); });

        QCOMPARE(declined.size(), 1);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].icon, QMessageBox::Question);
        QCOMPARE(asked[0].text, QStringLiteral("Do you wish to reset all values to the default?"));
        QCOMPARE(box(dialog, 0)->text(), QString());
        QCOMPARE(box(dialog, 1)->text(), QString());
        QCOMPARE(box(dialog, 2)->text(), QStringLiteral("index/"));
        QVERIFY(settings == before);

        // With no answers given, any box would get No and be counted. None is expected: the
        // default entries need no cleaning, and index/ is not the image folder.
        QCOMPARE(boxesAnswered({}, [&] { click(dialog, "Command1(0)"); }).size(), 0);

        QCOMPARE(settings.OutPrefix, QString());
        QCOMPARE(settings.OutSuffix, QString());
        QCOMPARE(settings.OutDir, QStringLiteral("\\index\\"));
    }

    // Dark red on the usual light palette; on a dark one the warning still
    // reads (WCAG's 4.5:1 for body text).
    void theOverwriteWarningReadsOnLightAndDarkPalettes()
    {
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(32, 32, 32));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));

        for (const QPalette &palette : { light, dark }) {
            // Set before the dialog is built, so the dialog can choose its warning colour from
            // this palette.
            QApplication::setPalette(palette);
            Settings settings = startingSettings();
            frmOutName dialog(settings);
            QLabel *warning = nullptr;
            // The label is looked up by the start of its text, so the spelling here must match the
            // dialog's letter for letter.
            for (QLabel *label : dialog.findChildren<QLabel *>()) {
                if (label->text().startsWith(QStringLiteral("It is highly recommand")))
                    warning = label;
            }
            QVERIFY(warning);
            const QColor text = warning->palette().color(QPalette::WindowText);
            // Dark red on the dark window colour (32, 32, 32) would reach only about 1.5, so the
            // dark palette needs a lighter red.
            QVERIFY2(
                contrast(text, palette.color(QPalette::Window)) >= 4.5, qPrintable(text.name()));
            // The colour must remain clearly red and not merely turn light: (230, 230, 230) would
            // pass the contrast check but fail here.
            QCOMPARE(text.red() > text.green() + 100, true);
            if (palette.color(QPalette::Window).lightness() >= 128)
                QCOMPARE(text, QColor(128, 0, 0));
        }
        // The palette belongs to the application and outlives the dialogs, so it has to be put
        // back by hand.
        QApplication::setPalette(light);
    }
};

ORVELLA_WINDOW_TEST(OutputSettingsDialogTest)
#include "outputsettingsdialog_test.moc"
