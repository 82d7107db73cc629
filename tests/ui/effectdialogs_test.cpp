// The effect, image and JPEG settings dialogs under the offscreen platform:
// Defaults, OK and Cancel against the settings record, the value labels, the
// hover help, steady sizes and window buttons, the size box's rules and the
// pattern chooser.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowtests.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs/borderdialog.h"
#include "ui/dialogs/buttonizerdialog.h"
#include "ui/dialogs/helpbox.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/jpegdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/dialogs/sepiadialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orvella;

namespace {

// Works the settings dialogs as a user would, by pressing buttons, moving sliders and typing, and
// compares the settings record before and after. Buttons are found by object name, which must
// exist in the dialog because the result is used unchecked. Tests start from a record with unusual
// values, which the dialogs hold by reference, so that what OK stores and what Cancel leaves alone
// can be seen directly. Where a button may raise a message box, a watch that answers it is set up
// before the click. Other tests send pointer events to check the help text, or look at window
// flags and sizes.
void click(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

// Each value set here differs from the one the Defaults test expects, for instance strength 10
// against 90 and depth 1 against 5, so a field that Defaults misses cannot pass by luck. The three
// colour parts differ from one another, so swapped channels show up as well.
Settings odd()
{
    Settings s = defaultSettings(QString(), QString());
    s.BtnStrength = 10;
    s.BtnDepth = 1;
    s.BtnContrast = 20;
    s.BtnEdgeOnly = 0;
    s.SepColorFade = 12;
    s.SepCenterFade = 3;
    s.SepDevEdge = 0;
    s.SepAddDate = 0;
    s.SepNegative = 1;
    s.SepAddName = 1;
    s.BorderRed = 1;
    s.BorderGreen = 2;
    s.BorderBlue = 3;
    s.BorderWidth = 7;
    return s;
}

} // namespace

class EffectDialogsTest : public QObject
{
    Q_OBJECT

private:
    // What the window would give every dialog: none of these makes a preview.
    BackgroundWork m_work;

private Q_SLOTS:
    // Goes through each dialog twice from the same record: Defaults then Cancel must leave it
    // equal to the copy taken before, and Defaults then OK must fill in the expected values.
    void defaultsThenOkStoresTheDialogsDefaultsAndCancelStoresNothing()
    {
        using Make = std::function<std::unique_ptr<QDialog>(Settings &)>;
        // Each maker takes the record by reference, so what OK writes lands in the loop's own
        // settings, where holdsDefaults reads it. The exact comparison with 80.0f works because a
        // float holds 80 without rounding.
        const struct
        {
            const char *name;
            Make make;
            std::function<bool(const Settings &)> holdsDefaults;
        } cases[] = {
            { "buttonizer",
                [this](Settings &s) {
                    return std::make_unique<frmBSets>(s, QString(), QString(), m_work);
                },
                [](const Settings &s) {
                    return s.BtnStrength == 90 && s.BtnDepth == 5 && s.BtnContrast == 90
                        && s.BtnEdgeOnly == 1;
                } },
            { "sepia",
                [this](Settings &s) {
                    return std::make_unique<frmSepiaSets>(s, QString(), QString(), m_work);
                },
                [](const Settings &s) {
                    return s.SepColorFade == 80.0f && s.SepCenterFade == 40 && s.SepDevEdge == 1
                        && s.SepAddDate == 1 && s.SepNegative == 0 && s.SepAddName == 0;
                } },
            { "border",
                [this](Settings &s) {
                    return std::make_unique<frmPixelSet>(s, QString(), QString(), m_work);
                },
                [](const Settings &s) {
                    return s.BorderRed == 90 && s.BorderGreen == 27 && s.BorderBlue == 20
                        && s.BorderWidth == 1;
                } },
        };
        for (const auto &c : cases) {
            Settings settings = odd();
            const Settings before = settings;
            {
                // The block ends the first dialog and its watch before the second pair is made, so
                // the two rounds do not overlap.
                auto dialog = c.make(settings);
                // Must exist before the click: click() returns only when the button's handler
                // does, so a box opened in there would otherwise wait for an answer that never
                // comes.
                Testing::MessageBoxWatch yes(Testing::MessageBoxWatch::pressing(QMessageBox::Yes));
                click(*dialog, "Defaults");
                click(*dialog, "Cancel");
            }
            QVERIFY2(settings == before, c.name);

            auto dialog = c.make(settings);
            Testing::MessageBoxWatch yes(Testing::MessageBoxWatch::pressing(QMessageBox::Yes));
            click(*dialog, "Defaults");
            QVERIFY2(settings == before, c.name); // nothing stored before OK
            click(*dialog, "OK");
            QVERIFY2(c.holdsDefaults(settings), c.name);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
    }

    void valueLabelsShowTheSettingsFromTheStart()
    {
        Settings settings = odd();
        // A slider set to the value it already holds emits no valueChanged, so a label filled only
        // by that signal would stay without its text. Starting at that value proves the label is
        // filled in another way too.
        settings.BorderWidth = 1; // the slider's own first value
        frmPixelSet border(settings, QString(), QString(), m_work);
        frmBSets buttonizer(settings, QString(), QString(), m_work);

        // Label 3 belongs to the width, set to 1 above, and label 0 to red, which is 1 in the
        // starting record. In the other dialog, label 1 is the depth and label 0 the strength,
        // each with its own unit.
        QCOMPARE(border.valueLabel(3)->text(), QStringLiteral("1"));
        QCOMPARE(border.valueLabel(0)->text(), QStringLiteral("1"));
        QCOMPARE(buttonizer.valueLabel(1)->text(), QStringLiteral("1 pixels"));
        QCOMPARE(buttonizer.valueLabel(0)->text(), QStringLiteral("10%"));

        // Only red moves, from 1 to 200; green 2 and blue 3 must be kept from the record, which
        // gives (200, 2, 3) in both the bar and the sample.
        border.slider(0)->setValue(200);
        QCOMPARE(border.colourBar()->palette().color(QPalette::Window), QColor(200, 2, 3));
        QCOMPARE(border.sample()->colour(), QColor(200, 2, 3));
    }

    void theHelpBoxFollowsTheMouseWithoutFlicker()
    {
        Settings settings = odd();
        frmBSets dialog(settings, QString(), QString(), m_work);
        dialog.show();
        HelpBox *help = dialog.helpBox();
        const QString general = help->text();

        // The Enter events are sent straight to the widgets, so neither a real pointer nor its
        // path across the dialog plays a part.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(dialog.slider(1), &enter);
        const QString depthText = help->text();
        // The count is compared as well as the text, because writing the same words again would
        // leave the text equal and still flicker. Moving from a slider to its own value label must
        // therefore not add a change.
        const int changes = help->changes();
        QCoreApplication::sendEvent(dialog.valueLabel(1), &enter); // the same setting
        QCOMPARE(help->changes(), changes);
        QCoreApplication::sendEvent(&dialog, &enter); // the background

        QVERIFY(depthText.startsWith(QStringLiteral("The edge depth refers")));
        QCOMPARE(help->text(), general);
        QVERIFY(general.startsWith(QStringLiteral("Move your mouse over the settings")));
    }

    void effectDialogsKeepTheirSizeWhileTheHelpFollowsTheMouse()
    {
        Settings settings = odd();
        const std::function<std::unique_ptr<EffectDialog>()> makers[] = {
            [&] { return std::make_unique<frmBSets>(settings, QString(), QString(), m_work); },
            [&] { return std::make_unique<frmPatSet>(settings, QString(), QString(), m_work); },
            [&] { return std::make_unique<frmSepiaSets>(settings, QString(), QString(), m_work); },
            [&] { return std::make_unique<frmPixelSet>(settings, QString(), QString(), m_work); },
        };
        for (const auto &make : makers) {
            auto dialog = make();
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            // The size once exposed is the reference. Help texts of different lengths must not
            // make the layout grow or shrink the dialog.
            const QSize opened = dialog->size();
            HelpBox *help = dialog->helpBox();
            const QString title = dialog->windowTitle();

            // The pointer over every control in turn, then the background.
            QEvent enter(QEvent::Enter);
            // The search goes through all levels, so labels, containers and the help box itself
            // get their turn, not just the sliders.
            const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
            for (QWidget *control : controls) {
                QCoreApplication::sendEvent(control, &enter);
                // Layout changes are posted as events; without this the size would be checked
                // before a resize could happen.
                QCoreApplication::processEvents();
                QVERIFY2(dialog->size() == opened,
                    qPrintable(title + QStringLiteral(": ") + help->text()));
            }
            // Guards the loop above: if the help had hardly changed, a steady size would prove
            // nothing.
            QVERIFY2(help->changes() >= 3, qPrintable(title));
        }
    }

    void theGapBetweenDefaultsAndOkIsBackground()
    {
        Settings settings = odd();
        frmBSets dialog(settings, QString(), QString(), m_work);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        HelpBox *help = dialog.helpBox();
        const QString general = help->text();
        // The pointer comes from a slider, inside the dialog all along.
        QTest::mouseMove(
            &dialog, dialog.slider(1)->mapTo(&dialog, dialog.slider(1)->rect().center()));
        // Waits until the slider's own text is shown. Otherwise the final comparison could succeed
        // simply because the general text had never left.
        QTRY_VERIFY(help->text() != general);
        const QWidget *defaults = dialog.findChild<QPushButton *>(QStringLiteral("Defaults"));
        const QWidget *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        // Halfway between the right edge of Defaults and the left edge of OK, at the height of
        // OK's middle. With edges at 100 and 120 the point lies at x 110. Both corners are mapped
        // to the dialog first, since each button measures from its own origin.
        const QPoint gap((defaults->mapTo(&dialog, defaults->rect().topRight()).x()
                             + ok->mapTo(&dialog, ok->rect().topLeft()).x())
                / 2,
            ok->mapTo(&dialog, ok->rect().center()).y());
        // The point may lie on the bare dialog, where childAt returns null, or on a container that
        // holds the buttons. Both count as background; only a button would mean the point is
        // wrong.
        QVERIFY(!dialog.childAt(gap) || !qobject_cast<QPushButton *>(dialog.childAt(gap)));

        // The pointer never left the dialog, so Qt sends the dialog no new Enter event here. The
        // general text has to come back by some other means than the one used when events are sent
        // by hand.
        QTest::mouseMove(&dialog, gap);

        QTRY_COMPARE(help->text(), general);
    }

    void fixedAndToolDialogsCannotBeMinimisedOrMaximisedAndOnlyTheBorderDialogIsSizable()
    {
        Settings settings = odd();
        // The flag says whether a resize may take effect; the loop uses it to expect opposite
        // results from the same checks.
        const struct
        {
            std::function<std::unique_ptr<QDialog>()> make;
            bool sizable;
        } cases[] = {
            { [&] { return std::make_unique<frmBSets>(settings, QString(), QString(), m_work); },
                false },
            { [&] { return std::make_unique<frmPatSet>(settings, QString(), QString(), m_work); },
                false },
            { [&] {
                 return std::make_unique<frmSepiaSets>(settings, QString(), QString(), m_work);
             },
                false },
            { [&] { return std::make_unique<frmPixelSet>(settings, QString(), QString(), m_work); },
                true },
        };
        for (const auto &c : cases) {
            auto dialog = c.make();
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            const Qt::WindowFlags flags = dialog->windowFlags();
            const QString title = dialog->windowTitle();

            // Buttons are only what is asked for, so the desktop adds none.
            QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint), qPrintable(title));
            QVERIFY2(!flags.testFlag(Qt::WindowMinimizeButtonHint), qPrintable(title));
            QVERIFY2(!flags.testFlag(Qt::WindowMaximizeButtonHint), qPrintable(title));
            QVERIFY2(flags.testFlag(Qt::WindowCloseButtonHint), qPrintable(title));
            const QSize opened = dialog->size();
            // Qt clamps a resize to the minimum and maximum size, so a fixed dialog stays as it
            // opened while a sizable one grows by 120 by 80.
            dialog->resize(opened + QSize(120, 80));
            QCoreApplication::processEvents();
            QCOMPARE(dialog->size() != opened, c.sizable);
            // A fixed size in Qt means that minimum and maximum are equal, so for a dialog with
            // sizable false this comparison must be true.
            QCOMPARE(dialog->minimumSize() == dialog->maximumSize(), !c.sizable);
        }
    }

    void theSizeBoxIsUsableOnlyWhileThumbnailsAreMade()
    {
        Settings settings = odd();
        // Starts with thumbnails off, so the box must be disabled on opening, before any click.
        // The two clicks then switch it on and off again.
        settings.MakeThumb = 0;
        frmImageSet dialog(settings);
        QVERIFY(!dialog.sizeBox()->isEnabled());

        dialog.createThumbnail()->click();
        QVERIFY(dialog.sizeBox()->isEnabled());
        dialog.createThumbnail()->click();
        QVERIFY(!dialog.sizeBox()->isEnabled());
    }

    void theSizeBoxKeepsToItsRules()
    {
        // Too large a number is brought down to the limit, while text and values below 1 are
        // refused and leave the old size. Fractions are rounded without a note, and a half goes to
        // the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
        const struct
        {
            const char *typed;
            int shown;
            const char *note; // what the user is told of the correction
        } cases[] = {
            { "1000", 500, "The largest size is 500 pixels; 1000 was made 500." },
            { "abc", 120, "\"abc\" is not a number of pixels; the size stays 120." },
            { "12.5", 12, "" },
            { "13.5", 14, "" },
            { "0", 120, "A thumbnail needs at least 1 pixel; the size stays 120." },
            { "-40000", 120, "A thumbnail needs at least 1 pixel; the size stays 120." },
        };
        for (const auto &c : cases) {
            Settings settings = odd();
            // The size that refused input falls back to, and the one quoted in the notes. It
            // differs from the accepted results 500, 12 and 14, so a fallback cannot be mistaken
            // for a correction.
            settings.ThumbSize = 120;
            frmImageSet dialog(settings);
            dialog.sizeBox()->setText(QLatin1String(c.typed));

            // Calls the leaving step directly, so the test does not depend on the focus really
            // moving. Cancel comes afterwards to show that it does not undo the stored size.
            dialog.sizeBoxLeft();
            click(dialog, "Cancel");

            QCOMPARE(dialog.sizeBox()->text(), QString::number(c.shown));
            QCOMPARE(int(settings.ThumbSize), c.shown); // stored on leaving, whatever closes
            QCOMPARE(dialog.sizeNote()->text(), QLatin1String(c.note));
            // The note is repeated as the box's accessible description, so a screen reader gets
            // the same correction as the eye.
            QCOMPARE(dialog.sizeBox()->accessibleDescription(), QLatin1String(c.note));
        }
        // The next value taken as typed clears the note.
        Settings settings = odd();
        // One dialog takes both entries, since the point is that the note left by the first is
        // gone after the second.
        frmImageSet dialog(settings);
        dialog.sizeBox()->setText(QStringLiteral("abc"));
        dialog.sizeBoxLeft();
        dialog.sizeBox()->setText(QStringLiteral("200"));
        dialog.sizeBoxLeft();
        QCOMPARE(dialog.sizeNote()->text(), QString());
    }

    void theMoreFormatsSwitchIsShownAndStoredOnlyOnOk()
    {
        // Both rounds start from false and tick the switch; the comparison at the end then expects
        // false for Cancel and true for OK.
        for (const char *button : { "Cancel", "OK" }) {
            Settings settings = odd();
            settings.allFormats = false;
            frmImageSet dialog(settings);
            QVERIFY(!dialog.allFormats()->isChecked());

            dialog.allFormats()->setChecked(true);
            click(dialog, button);

            QCOMPARE(settings.allFormats, QByteArray(button) == "OK");
        }
    }

    void theJpegDialogShowsItsQualityAndStoresOnlyOnOk()
    {
        Settings settings = odd();
        // Differs from the 90 that the defaults button sets, so the slider's jump and the value
        // kept after Cancel can be told apart.
        settings.JpegQuality = 75;
        frmJPEGComp dialog(settings);

        // The label's text() returns the raw string, so the ampersand that marks the shortcut key
        // is part of what is compared.
        QCOMPARE(dialog.qualityLabel()->text(), QStringLiteral("&Quality: 75%"));
        Testing::MessageBoxWatch yes(Testing::MessageBoxWatch::pressing(QMessageBox::Yes));
        click(dialog, "Command2");
        QCOMPARE(dialog.slider()->value(), 90);
        click(dialog, "Cancel");
        QCOMPARE(int(settings.JpegQuality), 75);
    }

    void thePatternChooserOpensAtTheFileAndStoresOnlyAnExistingOne()
    {
        QTemporaryDir dir;
        // The files hold only an x, so the chooser must list them by name and not by whether they
        // can be read as pictures. Three have picture endings and notes.txt must be left out,
        // which gives the count of 3 below.
        for (const char *name : { "a.jpg", "b.jpg", "c.gif", "notes.txt" })
            Testing::writeFile(dir.filePath(QLatin1String(name)), "x");
        Settings settings = odd();
        settings.PatFile = dir.filePath(QStringLiteral("b.jpg"));
        const Settings before = settings;
        {
            frmPatSet dialog(settings, QString(), QString(), m_work);
            QCOMPARE(dialog.fileList()->count(), 3);
            QCOMPARE(dialog.fileList()->currentItem()->text(), QStringLiteral("b.jpg"));
            // Row 2 is c.gif, which also shows that the list is in name order. Selecting it must
            // carry the name over to the text field.
            dialog.fileList()->setCurrentRow(2);
            QCOMPARE(dialog.fileName()->text(), QStringLiteral("c.gif"));
            click(dialog, "Cancel");
        }
        QVERIFY(settings == before);

        frmPatSet dialog(settings, QString(), QString(), m_work);
        // Set before the failed OK so that the last check can show the value outliving it: the
        // refused attempt stores nothing, yet the dialog keeps what was chosen.
        dialog.slider(1)->setValue(3);
        dialog.fileName()->setText(QStringLiteral("gone.jpg"));
        Testing::MessageBoxWatch ok(Testing::MessageBoxWatch::pressing(QMessageBox::Ok));
        click(dialog, "OK");
        QCOMPARE(ok.texts(), QStringList(QStringLiteral("Pattern File Not Found")));
        QVERIFY(settings == before); // nothing stored while the file is missing
        QVERIFY(dialog.isVisible() || dialog.result() != QDialog::Accepted);

        dialog.fileName()->setText(QStringLiteral("a.jpg"));
        // The same dialog must still work after the refusal. The bare name typed is stored as a
        // full path in the folder the chooser opened at, and the depth of 3 goes in with it.
        click(dialog, "OK");
        QCOMPARE(settings.PatFile, dir.filePath(QStringLiteral("a.jpg")));
        QCOMPARE(int(settings.PatDepth), 3);
    }
};

ORVELLA_WINDOW_TEST(EffectDialogsTest)
#include "effectdialogs_test.moc"
