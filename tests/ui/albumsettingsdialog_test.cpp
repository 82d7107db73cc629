// The album settings dialog and its colour picker: what opens selected, the
// colour buttons, Defaults, Cancel, the page style, line breaks of the
// fragments, the help box, and the ranges of the sliders.
#include "common/settingsfile.h"
#include "common/settingsranges.h"
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowtests.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/helpbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Orvella;

namespace {

// Runs `action` while each message box or colour picker it opens is handed
// to `answer` (either runs its own event loop). Returns how many were
// answered.
int answering(const std::function<void(QWidget *)> &answer, const std::function<void()> &action)
{
    // Both callbacks below count here by reference, so a caller can tell "no box came up" (0) from
    // "one was answered" (1).
    int answered = 0;
    // Must exist before `action` runs: a modal box blocks inside its own event loop, and `answer`
    // is called while `action` is still waiting there.
    Testing::MessageBoxWatch watch(
        [&](QMessageBox &box) {
            ++answered;
            answer(&box);
        },
        [&](QWidget &modal) {
            // The dialog under test is modal too.
            if (!modal.inherits("Orvella::frmColors"))
                return;
            ++answered;
            answer(&modal);
        });
    // Returns only when the boxes it opened have closed, so `answer` has to close what it is
    // given.
    action();
    return answered;
}

// Makes the answer for the question that Defaults asks. A failed check is recorded and leaves just
// the lambda, before the click, not the test that called answering().
std::function<void(QWidget *)> press(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Do you wish to reset values to the default?"));
        box->button(button)->click();
    };
}

// Settings that differ from the defaults in every field the dialog edits.
Settings changedSettings()
{
    Settings s;
    s.HtmlTitleMode = 2;
    s.HtmlTitle = QStringLiteral("Holiday");
    s.HtmlPerRow = 7;
    s.HtmlMakeThumbs = 0;
    s.HtmlBackImage = QStringLiteral("paper.jpg");
    s.HtmlBackColor = { 0, 128, 255 };
    s.HtmlTextColor = { 200, 10, 20 };
    s.HtmlUseHeader = 1;
    // A no-break space, as web page editors write them, is kept as it is.
    s.HtmlHeader = QStringLiteral("<h1>Head\u00a0line</h1>\r\n<hr>");
    s.HtmlUseFooter = 1;
    s.HtmlFooter = QStringLiteral("<p>Foot</p>");
    // A font the machine need not have. The combo box must still show the name and OK must store
    // it unchanged, as okStoresWhatTheControlsShow() checks.
    s.HtmlTitleFont = QStringLiteral("Not A Font On This Computer");
    s.HtmlAddNames = 0;
    s.HtmlAddSizes = 1;
    s.HtmlAddDates = 1;
    return s;
}

} // namespace

// The tests share a pattern: fill a Settings, build the dialog on it, work the controls by object
// name, then compare the Settings. The dialog writes into that same object when OK is pressed, so
// the Settings is declared first and outlives the dialog. Comparing whole Settings objects also
// catches a field that changed when it should not have.
class AlbumSettingsDialogTest : public QObject
{
    Q_OBJECT

private:
    QString programFolder() const { return m_dir.path(); }

    // Stops the whole program with the missing name if there is no such child, so callers can use
    // the result without a null check. The dialog keeps ownership.
    template<typename T> static T *control(const QWidget &dialog, const QString &name)
    {
        auto *found = dialog.findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Needs a current row in the list; currentItem() is null without one.
    static QString selectedBackground(const frmHTMLSet &dialog)
    {
        return control<QListWidget>(dialog, QStringLiteral("List1"))->currentItem()->text();
    }
    // Uses the button's own click(), which needs no mouse position or exposed window. It serves
    // the colour picker as well, and a disabled button ignores it.
    static void click(const QWidget &dialog, const QString &name)
    {
        control<QPushButton>(dialog, name)->click();
    }

    // One folder for the whole class; init() empties and refills it, so files do not carry over
    // between tests.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // Runs before each test function and each data row. It removes the folder itself too,
        // which mkpath() then makes again along with "Backgrounds".
        QDir(programFolder()).removeRecursively();
        QDir().mkpath(programFolder() + QStringLiteral("/Backgrounds"));
        // Three names that belong in the list, in mixed letter case, and two that do not: a BMP
        // and a hidden file. The content is a bare "x", so the list has to go by file name and not
        // by decoding the picture.
        for (const char *name : { "paper.jpg", "Blue.GIF", "aqua.jpeg", "tile.bmp", ".hidden.jpg" })
            Testing::writeFile(
                programFolder() + QStringLiteral("/Backgrounds/") + QLatin1String(name), "x");
    }

    void listsNoneThenTheBackgroundsByName()
    {
        Settings settings = changedSettings();
        frmHTMLSet dialog(settings, programFolder());
        const QListWidget *list = control<QListWidget>(dialog, QStringLiteral("List1"));

        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();

        // Sorted without regard to letter case: by character code "Blue.GIF" would come before
        // "aqua.jpeg", as capitals have lower codes. "None" stays on top, outside the sorting.
        QCOMPARE(shown, QStringList({ "None", "aqua.jpeg", "Blue.GIF", "paper.jpg" }));
    }

    void opensWithTheBackgroundSelected_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a background") << "paper.jpg"
                                      << "paper.jpg";
        QTest::newRow("an upper-case extension") << "Blue.GIF"
                                                 << "Blue.GIF";
        QTest::newRow("the default none") << "none"
                                          << "None";
        QTest::newRow("none in capitals") << "NONE"
                                          << "None";
        // File names must match exactly, so this one is not taken for paper.jpg and falls back to
        // "None".
        QTest::newRow("a name in another letter case") << "PAPER.JPG"
                                                       << "None";
        QTest::newRow("a deleted background") << "gone.jpg"
                                              << "None";
        // The file exists in the folder, but it is not in the list, so it cannot be selected.
        QTest::newRow("a picture that is not a background") << "tile.bmp"
                                                            << "None";
    }

    void opensWithTheBackgroundSelected()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        Settings settings = changedSettings();
        settings.HtmlBackImage = stored;

        frmHTMLSet dialog(settings, programFolder());

        QCOMPARE(selectedBackground(dialog), selected);
    }

    void okStoresWhatTheControlsShow()
    {
        // A copy from before the dialog opens, since `settings` itself is what the dialog changes.
        const Settings before = changedSettings();
        Settings settings = before;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();

        // The colour buttons show red, green and blue as decimal text; index 0 is the background
        // and index 1 the text colour.
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Command2(0)"))->text(),
            QStringLiteral("0, 128, 255"));
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Command2(1)"))->text(),
            QStringLiteral("200, 10, 20"));
        QCOMPARE(control<QComboBox>(dialog, QStringLiteral("Combo1"))->currentText(),
            before.HtmlTitleFont);
        QCOMPARE(control<QLabel>(dialog, QStringLiteral("Label1"))->text(), QStringLiteral("7"));
        // The header's "\r\n" is one line break, so the editor holds two blocks, not three.
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text2(0)"))->blockCount(), 2);

        click(dialog, QStringLiteral("Command1(0)"));

        // Opening and pressing OK must be lossless. The header is the hard part: its "\r\n" has to
        // come back from the editor's own line breaks, and its no-break space has to survive,
        // although QPlainTextEdit::toPlainText() would turn it into an ordinary space.
        QVERIFY(settings == before);
    }

    void returnPressesOk()
    {
        Settings settings = changedSettings();
        frmHTMLSet dialog(settings, programFolder());
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        // focusWidget() is null until a window of the program is active, so the key press below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // Answered, should Return press Defaults instead.
        const int asked = answering(press(QMessageBox::No),
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });

        // Zero boxes means Return did not reach Defaults; the accepted signal then shows that it
        // did reach OK.
        QCOMPARE(asked, 0);
        QCOMPARE(accepted.count(), 1);
    }

    void colourButtonsEditThroughThePicker()
    {
        Settings settings = changedSettings();
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        QPushButton *text = control<QPushButton>(dialog, QStringLiteral("Command2(1)"));
        // Builds an answer that moves the three sliders and then presses the named picker button.
        // "Command1(0)" is OK and "Command1(1)" is Cancel, as in the album dialog.
        const auto setAndPress = [](const char *button) {
            return [button](QWidget *picker) {
                // Red starts at 200 both times, from the stored 200, 10, 20. On the second opening
                // this also shows that the cancelled change left nothing behind.
                QCOMPARE(control<QSlider>(*picker, QStringLiteral("Slider1(0)"))->value(), 200);
                // Gives 40, 41 and 42, a different value for each channel, so that exchanged
                // channels would be noticed.
                for (int i = 0; i < 3; ++i)
                    control<QSlider>(*picker, QStringLiteral("Slider1(%1)").arg(i))
                        ->setValue(40 + i);
                click(*picker, QLatin1String(button));
            };
        };

        // Cancel has to come before OK: once 40, 41, 42 is accepted, the picker would no longer
        // open at 200.
        QCOMPARE(answering(setAndPress("Command1(1)"), [&] { text->click(); }), 1);
        QCOMPARE(text->text(), QStringLiteral("200, 10, 20"));
        QCOMPARE(answering(setAndPress("Command1(0)"), [&] { text->click(); }), 1);
        QCOMPARE(text->text(), QStringLiteral("40, 41, 42"));

        click(dialog, QStringLiteral("Command1(0)"));

        QCOMPARE(settings.HtmlTextColor, RgbTriple({ 40, 41, 42 }));
        // The background colour was not touched and must keep its value.
        QCOMPARE(settings.HtmlBackColor, RgbTriple({ 0, 128, 255 }));
    }

    void cancelAfterChangesStoresNothing()
    {
        const Settings before = changedSettings();
        Settings settings = before;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        // Changes controls of different kinds, so that Cancel is tested against more than one way
        // of editing.
        control<QRadioButton>(dialog, QStringLiteral("Option1(1)"))->setChecked(true);
        control<QSlider>(dialog, QStringLiteral("Slider1"))->setValue(12);
        control<QCheckBox>(dialog, QStringLiteral("Check5"))->setChecked(false);
        // Row 0 is "None", so row 1 is aqua.jpeg, the first background by name.
        control<QListWidget>(dialog, QStringLiteral("List1"))->setCurrentRow(1);
        answering(
            [](QWidget *picker) {
                // Slider 2 is blue: 0, 128, 255 becomes 0, 128, 0. The picker is closed with OK,
                // so the new colour does reach the dialog.
                control<QSlider>(*picker, QStringLiteral("Slider1(2)"))->setValue(0);
                click(*picker, QStringLiteral("Command1(0)"));
            },
            [&] { click(dialog, QStringLiteral("Command2(0)")); });
        // Proves that the dialog took the change; without it, the comparison after Cancel would
        // show little.
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Command2(0)"))->text(),
            QStringLiteral("0, 128, 0"));

        click(dialog, QStringLiteral("Command1(1)"));

        QVERIFY(settings == before);
    }

    void defaultsThenCancelChangesNothing()
    {
        const Settings before = changedSettings();
        Settings settings = before;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();

        QCOMPARE(
            answering(press(QMessageBox::Yes), [&] { click(dialog, QStringLiteral("Command3")); }),
            1);
        // Yes resets the controls at once, while the Settings below still hold the old values
        // until OK.
        QCOMPARE(selectedBackground(dialog), QStringLiteral("None"));
        QVERIFY(settings == before);

        click(dialog, QStringLiteral("Command1(1)"));

        QVERIFY(settings == before);
    }

    void defaultsThenOkStoresTheDefaults()
    {
        const Settings before = changedSettings();
        Settings settings = before;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        // No comes first, while the controls still show the changed values; paper.jpg staying
        // selected shows that the refusal reset nothing.
        QCOMPARE(
            answering(press(QMessageBox::No), [&] { click(dialog, QStringLiteral("Command3")); }),
            1);
        QCOMPARE(selectedBackground(dialog), QStringLiteral("paper.jpg"));

        // Now the same question is answered with Yes, and OK stores what the reset controls show.
        answering(press(QMessageBox::Yes), [&] { click(dialog, QStringLiteral("Command3")); });
        click(dialog, QStringLiteral("Command1(0)"));

        Settings expected = before; // title, number per row and fragments stay
        expected.HtmlTitleMode = 0;
        expected.HtmlMakeThumbs = 1;
        expected.HtmlAddNames = 1;
        expected.HtmlAddSizes = 0;
        expected.HtmlAddDates = 0;
        // The text of the list entry is what gets stored, with its capital N.
        expected.HtmlBackImage = QStringLiteral("None");
        expected.HtmlBackColor = { 255, 255, 255 };
        expected.HtmlTextColor = { 0, 0, 0 };
        expected.HtmlUseHeader = 0;
        expected.HtmlUseFooter = 0;
        expected.HtmlTitleFont = QStringLiteral("Arial");
        QVERIFY(settings == expected);
    }

    // The test flips the box once in each row, so OK must give the opposite of the stored style
    // and Cancel the stored style itself. Both starting styles are needed, or a dialog that stored
    // one fixed style could pass.
    void pageForPhonesIsStoredOnOkOnly_data()
    {
        QTest::addColumn<bool>("storedModern");
        QTest::addColumn<QString>("button"); // the one that closes the dialog
        QTest::addColumn<bool>("expectedModern");
        QTest::newRow("ticked, OK") << false << "Command1(0)" << true;
        QTest::newRow("ticked, Cancel") << false << "Command1(1)" << false;
        QTest::newRow("cleared, OK") << true << "Command1(0)" << false;
        QTest::newRow("cleared, Cancel") << true << "Command1(1)" << true;
    }

    void pageForPhonesIsStoredOnOkOnly()
    {
        QFETCH(bool, storedModern);
        QFETCH(QString, button);
        QFETCH(bool, expectedModern);
        Settings settings = changedSettings();
        settings.albumStyle = storedModern ? AlbumStyle::Modern : AlbumStyle::Classic;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        QCheckBox *modern = control<QCheckBox>(dialog, QStringLiteral("Check6"));
        QCOMPARE(modern->text(), QStringLiteral("&Page for phones and tablets"));
        // Checked before the click, because the click flips whatever state the box opened with.
        QCOMPARE(modern->isChecked(), storedModern);

        QTest::mouseClick(modern, Qt::LeftButton);
        click(dialog, button);

        QCOMPARE(settings.albumStyle, expectedModern ? AlbumStyle::Modern : AlbumStyle::Classic);
        Settings others = settings; // nothing else changed
        // Puts the one expected difference back, so that the comparison below covers the remaining
        // fields.
        others.albumStyle = changedSettings().albumStyle;
        QVERIFY(others == changedSettings());
    }

    void defaultsClearThePageForPhones()
    {
        Settings settings = changedSettings();
        settings.albumStyle = AlbumStyle::Modern;
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();

        answering(press(QMessageBox::Yes), [&] { click(dialog, QStringLiteral("Command3")); });

        QVERIFY(!control<QCheckBox>(dialog, QStringLiteral("Check6"))->isChecked());
        // Defaults has cleared the box on screen, but the stored style changes with OK.
        QCOMPARE(settings.albumStyle, AlbumStyle::Modern); // not before OK
        click(dialog, QStringLiteral("Command1(0)"));
        QCOMPARE(settings.albumStyle, AlbumStyle::Classic);
    }

    void typedLineBreaksSurviveTheSettingsFile()
    {
        Settings settings = changedSettings();
        // Starts empty so that the typed keys make up the whole header.
        settings.HtmlHeader.clear();
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        auto *header = control<QPlainTextEdit>(dialog, QStringLiteral("Text2(0)"));
        header->setFocus();
        // Without Shift the key types a lower-case letter, hence "a" and "b" in the expected text.
        QTest::keyClick(header, Qt::Key_A);
        QTest::keyClick(header, Qt::Key_Return);
        QTest::keyClick(header, Qt::Key_B);

        click(dialog, QStringLiteral("Command1(0)"));

        // The editor's line break is stored as "\r\n", the form the header in changedSettings()
        // has as well.
        QCOMPARE(settings.HtmlHeader, QStringLiteral("a\r\nb"));
        Settings loaded;
        // Goes through the text of the settings file in memory, with no file on disk. A raw line
        // break could split a value in a line-based format, so the round trip is checked here.
        parseSettingsFileText(settingsFileText(settings), loaded);
        QCOMPARE(loaded.HtmlHeader, QStringLiteral("a\r\nb"));
        frmHTMLSet reopened(loaded, programFolder());
        // A reopened dialog shows "\r\n" as a single "\n": neither doubled nor lost.
        QCOMPARE(control<QPlainTextEdit>(reopened, QStringLiteral("Text2(0)"))->toPlainText(),
            QStringLiteral("a\nb"));
    }

    void slidersTakeTheirRangesFromTheTable()
    {
        Settings settings = changedSettings();
        // Above what the slider allows. The dialog must open at the maximum instead, on both the
        // slider and the number beside it.
        settings.HtmlPerRow = 50; // from a hand-edited file
        frmHTMLSet dialog(settings, programFolder());
        const QSlider *perRow = control<QSlider>(dialog, QStringLiteral("Slider1"));
        frmColors picker({ 0, 128, 255 });

        QCOMPARE(perRow->minimum(), SettingRanges::HtmlPerRow.minimum);
        QCOMPARE(perRow->maximum(), SettingRanges::HtmlPerRow.maximum);
        QCOMPARE(perRow->value(), SettingRanges::HtmlPerRow.maximum);
        QCOMPARE(control<QLabel>(dialog, QStringLiteral("Label1"))->text(),
            QString::number(SettingRanges::HtmlPerRow.maximum));
        // Compared as one list: arrow key step, page step and tick spacing.
        QCOMPARE(QList<int>({ perRow->singleStep(), perRow->pageStep(), perRow->tickInterval() }),
            QList<int>({ 1, 5, 5 }));
        // The picker's three sliders share one range from the table. They page by 8 and have ticks
        // at 16, against 5 and 5 for the number per row.
        for (int i = 0; i < 3; ++i) {
            const QSlider *channel = control<QSlider>(picker, QStringLiteral("Slider1(%1)").arg(i));
            QCOMPARE(channel->minimum(), SettingRanges::HtmlColourChannel.minimum);
            QCOMPARE(channel->maximum(), SettingRanges::HtmlColourChannel.maximum);
            QCOMPARE(
                QList<int>({ channel->singleStep(), channel->pageStep(), channel->tickInterval() }),
                QList<int>({ 1, 8, 16 }));
        }
    }

    void pickerShowsItsColourAndEachValue()
    {
        // Three different channel values, so that a swatch or label tied to the wrong channel
        // would be noticed.
        frmColors picker({ 0, 128, 255 });
        const QLabel *swatch = control<QLabel>(picker, QStringLiteral("Label7"));
        // The swatch is a label whose window colour is the chosen colour, so the palette is read
        // instead of grabbed pixels.
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 128, 255));
        QCOMPARE(control<QLabel>(picker, QStringLiteral("Label9(0)"))->text(), QStringLiteral("0"));
        QCOMPARE(
            control<QLabel>(picker, QStringLiteral("Label9(2)"))->text(), QStringLiteral("255"));

        // Changes green alone: 0, 128, 255 becomes 0, 7, 255 in the swatch, and label 1 follows
        // slider 1.
        control<QSlider>(picker, QStringLiteral("Slider1(1)"))->setValue(7);

        QCOMPARE(control<QLabel>(picker, QStringLiteral("Label9(1)"))->text(), QStringLiteral("7"));
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 7, 255));
        QCOMPARE(picker.PickerColor(), RgbTriple({ 0, 128, 255 })); // not before OK
    }

    void helpBoxFollowsTheMouse_data()
    {
        QTest::addColumn<QString>("control"); // empty: the dialog itself
        QTest::addColumn<bool>("atEdge"); // at its left edge, where no other control is
        QTest::addColumn<QString>("help");
        QTest::newRow("a check box")
            << "Check4" << false << "Add the size of the original image under each thumbnail.";
        QTest::newRow("the title box") << "Text1" << false
                                       << "Sets the title as the entered text. You will also be "
                                          "promted to enter the title for each album you create.";
        QTest::newRow("the font label")
            << "Label7" << false << "Sets the Font the title will appear in.";
        QTest::newRow("a colour button")
            << "Command2(1)" << false
            << "Shows the currently set color, click to set the text color.";
        QTest::newRow("a fragment box")
            << "Text2(1)" << false
            << "HTML code to use as the footer to the album. You can use your webpage editor to "
               "create a footer you like, copy the HTML code out and paste it here.";
        QTest::newRow("the header switch, explained by its tooltip") << "Check2(0)" << false << "";
        QTest::newRow("the dialog's background")
            << "" << true << "Move your mouse over the settings to see more information on each...";
        // The test first rests the mouse on Check1, so a control that leaves the help alone must
        // still show Check1's text. The same holds for the frame below.
        QTest::newRow("a caption keeps what was shown") << "Label2" << false << m_check1Help;
        QTest::newRow("a frame keeps what was shown") << "Frame1" << true << m_check1Help;
    }

    void helpBoxFollowsTheMouse()
    {
        // This local hides the class's control() helper, which is why the widgets in this function
        // are fetched with findChild() directly.
        QFETCH(QString, control);
        QFETCH(bool, atEdge);
        QFETCH(QString, help);
        Settings settings = changedSettings();
        frmHTMLSet dialog(settings, programFolder());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Found by type alone, without an object name.
        const HelpBox *helpBox = dialog.findChild<HelpBox *>();
        QWidget *check1 = dialog.findChild<QWidget *>(QStringLiteral("Check1"));
        // Gives every row the same known starting text. Without it, the rows that expect the text
        // to stay could not tell "kept" from "not yet set".
        QTest::mouseMove(check1, check1->rect().center());
        QTRY_COMPARE(helpBox->text(), m_check1Help);
        QWidget *target = control.isEmpty() ? &dialog : dialog.findChild<QWidget *>(control);

        // The edge point is two pixels from the left at half height; the centre of the dialog or
        // of a frame would fall on other controls.
        QTest::mouseMove(
            target, atEdge ? QPoint(2, target->height() / 2) : target->rect().center());
        // Lets the move be handled before the comparison. In the rows that expect the text to
        // stay, it is right already, so QTRY_COMPARE would succeed at once, even if the move were
        // about to change it.
        QCoreApplication::processEvents();

        QTRY_COMPARE(helpBox->text(), help);
    }

private:
    // Set when the test object is made, so it is ready for the data function as well as for the
    // test. It must match the dialog's text for Check1 exactly.
    const QString m_check1Help = QStringLiteral(
        "Create necessary thumbnails when creating album. The HTML album expects the thumbnails "
        "for the album to be located in a directory called \"Index\" under the source images "
        "directory. Clicking this allows Orvella to automatically create the thumbnails in the "
        "right location.");
};

ORVELLA_WINDOW_TEST(AlbumSettingsDialogTest)
#include "albumsettingsdialog_test.moc"
