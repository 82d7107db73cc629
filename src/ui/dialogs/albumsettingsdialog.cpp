/*
 * Puts the HTML album's settings on screen and writes them back on OK. Static tables pair texts
 * with pointers to Settings members, and array members keep the matching widgets in the same
 * order, so one index leads to a row, its widget and its setting. The constructor builds the
 * controls, lists the backgrounds, calls load and only then sizes the help box, which needs every
 * text and the finished layout. After that the controls and m_colours hold the edits, and store is
 * the one method that writes to m_settings. The two text helpers convert line breaks in opposite
 * directions for load and store.
 */
#include "ui/dialogs/albumsettingsdialog.h"

#include "common/jobhost.h"
#include "common/nameorder.h"
#include "common/paths.h"
#include "common/settingsranges.h"
#include "frames/framelibrary.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/dialogs/helpbox.h"
#include "ui/dialogs/toolwindow.h"
#include "ui/windowaccess.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace Orvella {

namespace {

// The help box starts with this text, and it is also the first one fitHelpBox measures, so the box
// has room for it even if every control's text is shorter.
const char generalHelp[] = "Move your mouse over the settings to see more information on each...";

// The table holds untranslated source strings, because static data is set up without regard to the
// language in use; the constructor passes them through tr(). The context in QT_TRANSLATE_NOOP must
// stay the class's full name, or tr() finds no translation.
struct TitleOption
{
    // The ampersand marks the Alt shortcut letter. The letters in this dialog's English captions
    // are all different, so check the other tables and the buttons before changing one.
    const char *caption;
    const char *help;
};

// Index i sets HtmlTitleMode i.
const TitleOption titleOptions[] = {
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "D&irectory Name"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Set the title of the album as the name of the folder the images are in.") },
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "&None"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Do not set a title on the album.") },
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Ot&her:"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Sets the title as the entered text. You will also be promted to enter the "
            "title for each album you create.") },
};

// One check box bound to one setting. The member pointer lets load, store and askDefaults run the
// same loop over any Settings object, so a row needs no code of its own in them.
struct CheckRow
{
    // Becomes the widget's object name. The numbering skips Check2, which the header and footer
    // boxes use.
    const char *name;
    const char *caption;
    qint16 Settings::*field;
    const char *help;
};

// Row i belongs to m_checks[i], and the order is also the order on screen and in the tab chain.
// The loops run to m_checks.size(), so the array's size in the header must change together with
// the number of rows; a shorter table would be read past its end.
const CheckRow checkRows[] = {
    { "Check1", QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Create &thumbnails"),
        &Settings::HtmlMakeThumbs,
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Create necessary thumbnails when creating album. The HTML album expects "
            "the thumbnails for the album to be located in a directory called "
            "\"Index\" under the source images directory. Clicking this allows Orvella "
            "to automatically create the thumbnails in the right location.") },
    { "Check3", QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Add &filenames"), &Settings::HtmlAddNames,
        QT_TRANSLATE_NOOP(
            "Orvella::frmHTMLSet", "Add the name of the image under each thumbnail.") },
    { "Check4", QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Add file &sizes"),
        &Settings::HtmlAddSizes,
        QT_TRANSLATE_NOOP(
            "Orvella::frmHTMLSet", "Add the size of the original image under each thumbnail.") },
    { "Check5", QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Add file d&ates"),
        &Settings::HtmlAddDates,
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Add the date the original image was created or last modified under each "
            "image.") },
};

// One colour setting with its caption and button. The button shows only numbers and a swatch,
// hence the separate name for screen readers.
struct ColourRow
{
    const char *caption;
    const char *name; // what a screen reader says before the button's values
    RgbTriple Settings::*field;
    const char *labelHelp;
    const char *buttonHelp;
};

// Row 0 is the background and row 1 the text. The same index selects the entry in m_colours and
// m_colourButtons and is what pickColour and showColour receive.
const ColourRow colourRows[] = {
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Background color:"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Background colour"), &Settings::HtmlBackColor,
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Color to use as the album background."),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Shows the currently set color, click to set the background color.") },
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Text color:"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Text colour"), &Settings::HtmlTextColor,
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Color to use for the text in the album."),
        QT_TRANSLATE_NOOP(
            "Orvella::frmHTMLSet", "Shows the currently set color, click to set the text color.") },
};

// One HTML fragment: a flag that turns it on and the text itself. The two are stored
// independently, so unticking the box keeps the text.
struct FragmentRow
{
    const char *caption;
    const char *name; // the box's, for a screen reader (both sit in "Format")
    qint16 Settings::*useField;
    QString Settings::*textField;
    const char *toolTip;
    const char *help;
};

// Row 0 is the header and row 1 the footer, matching m_useFragment and m_fragments. The tooltip
// goes to the check box and the help text to the edit box.
const FragmentRow fragmentRows[] = {
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Use HTML header:"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Header format"), &Settings::HtmlUseHeader,
        &Settings::HtmlHeader,
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "Insert the HTML code fragment below above the title of the album."),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "HTML code to use as the header to the album. You can use your webpage "
            "editor to create a header you like, copy the HTML code out and paste it "
            "here.") },
    { QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Use HTML footer:"),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Footer format"), &Settings::HtmlUseFooter,
        &Settings::HtmlFooter,
        QT_TRANSLATE_NOOP(
            "Orvella::frmHTMLSet", "Insert the HTML code fragment below under the tiled images."),
        QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
            "HTML code to use as the footer to the album. You can use your webpage "
            "editor to create a footer you like, copy the HTML code out and paste it "
            "here.") },
};

const char modernHelp[] = QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
    "Make the album a page for phones and tablets: the thumbnails in a grid that fits any screen, "
    "sharp on high-resolution screens (a second set at twice the size goes into \"index@2x\"), "
    "and a viewer to tap or swipe through the photos. Off: the classic page, a table of fixed "
    "width.");
const char backgroundHelp[] = QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
    "Image to use as the background to the album. Image will be tiled behind thumbnails. To add "
    "your own backgrounds, just drop your images into the \"Backgrounds\" directory under the "
    "Orvella directory.");
const char perRowHelp[] = QT_TRANSLATE_NOOP("Orvella::frmHTMLSet",
    "Sets the number of thumbnails on each row before they wrap to the next line.");
const char fontHelp[]
    = QT_TRANSLATE_NOOP("Orvella::frmHTMLSet", "Sets the Font the title will appear in.");

// The settings keep CR LF between the lines of a text box. Its raw text,
// since the plain text turns no-break spaces into spaces.
QString storedFragment(const QPlainTextEdit *box)
{
    // Raw text separates paragraphs with U+2029 and breaks inside a paragraph with U+2028. Both
    // become a line feed first, so that one last step can turn each into CR LF: "a", U+2029, "b"
    // gives "a\nb" and then "a\r\nb".
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The counterpart of storedFragment, used when load fills a text box. It takes its argument by
// value, so the setting itself is not altered.
QString shownFragment(QString stored)
{
    // The pair has to go before the single CR. In the other order "a\r\nb" would become "a\n\nb"
    // and show an empty line that was never stored; this way "a\r\nb\rc" gives "a\nb\nc".
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return stored;
}

// Any value but 1, for example -1 or 2, shows as unticked, and OK then writes 0 in its place.
bool isChecked(qint16 flag)
{
    return flag == 1; // as the album reads it
}

} // namespace

// Keeps a reference to the caller's settings, so that object must outlive the dialog. The widgets
// are children of the dialog and are deleted with it.
frmHTMLSet::frmHTMLSet(Settings &settings, const QString &programFolder, QWidget *parent)
    : QDialog(parent, toolWindowFlags())
    , m_settings(settings)
    , m_help(new HelpBox(this, tr(generalHelp)))
    , m_titleMode(new QButtonGroup(this))
    , m_title(new QLineEdit(this))
    , m_perRow(new QSlider(Qt::Horizontal, this))
    , m_perRowValue(new QLabel(this))
    , m_backgrounds(new QListWidget(this))
    , m_font(new QComboBox(this))
    , m_modern(new QCheckBox(tr("&Page for phones and tablets"), this))
{
    setObjectName(QStringLiteral("frmHTMLSet"));
    setHelpPage(this, QStringLiteral("albumsettings.html"));
    setWindowTitle(tr("HTML Album Settings"));
    setModal(true);
    m_help->setObjectName(QStringLiteral("Label4"));
    // Widths and heights below are worked out from the dialog's font, so the text boxes grow with
    // a larger font.
    const QFontMetrics metrics = fontMetrics();
    const int charWidth = metrics.averageCharWidth();
    // Collects each text the help box may have to show; fitHelpBox takes its height from the
    // longest.
    QStringList helpTexts { tr(generalHelp) };
    // Registers a control with the help box and notes its text for measuring. Use it for a new
    // control instead of calling m_help directly, or its text may not fit the box.
    const auto addHelp = [&](QWidget *control, const QString &text) {
        m_help->addHelp(control, text);
        // A move the control does not use would otherwise reach the dialog,
        // whose background shows the general text instead.
        control->setAttribute(Qt::WA_NoMousePropagation);
        // An empty text is still registered with the help box above, but there is nothing to
        // measure.
        if (!text.isEmpty())
            helpTexts << text;
    };

    // Left column: the title, the number per row, what the album makes.
    auto *titleFrame = new QGroupBox(tr("Album Title"), this);
    titleFrame->setObjectName(QStringLiteral("Frame1"));
    auto *titleLayout = new QGridLayout(titleFrame);
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(tr(titleOptions[i].caption), titleFrame);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // The id equals the stored title mode, so load can look the button up by mode and store
        // can take checkedId as the mode.
        m_titleMode->addButton(option, i);
        titleLayout->addWidget(option, i, 0);
        addHelp(option, tr(titleOptions[i].help));
    }
    m_title->setObjectName(QStringLiteral("Text1"));
    m_title->setMinimumWidth(charWidth * 18);
    // Row 2 puts the text field beside the third option, "Other", whose help text it shares.
    titleLayout->addWidget(m_title, 2, 1);
    titleLayout->setColumnStretch(1, 1);
    addHelp(m_title, tr(titleOptions[2].help));

    auto *perRowCaption = new QLabel(tr("Number of thumbnails in row"), this);
    perRowCaption->setObjectName(QStringLiteral("Label2"));
    m_perRowValue->setObjectName(QStringLiteral("Label1"));
    m_perRowValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *perRowRow = new QHBoxLayout;
    perRowRow->addWidget(perRowCaption);
    perRowRow->addStretch();
    perRowRow->addWidget(m_perRowValue);
    m_perRow->setObjectName(QStringLiteral("Slider1"));
    perRowCaption->setBuddy(m_perRow);
    m_perRow->setRange(SettingRanges::HtmlPerRow.minimum, SettingRanges::HtmlPerRow.maximum);
    m_perRow->setSingleStep(1);
    m_perRow->setPageStep(5);
    m_perRow->setTickInterval(5);
    m_perRow->setTickPosition(QSlider::TicksBelow);
    // Connected before load sets the slider, so the number follows both loading and dragging.
    connect(m_perRow, &QSlider::valueChanged, m_perRowValue,
        [this](int value) { m_perRowValue->setText(QString::number(value)); });
    addHelp(m_perRow, tr(perRowHelp));

    auto *left = new QVBoxLayout;
    left->addWidget(titleFrame);
    left->addLayout(perRowRow);
    left->addWidget(m_perRow);
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        auto *check = new QCheckBox(tr(checkRows[i].caption), this);
        check->setObjectName(QLatin1String(checkRows[i].name));
        addHelp(check, tr(checkRows[i].help));
        left->addWidget(check);
        m_checks[i] = check;
    }
    m_modern->setObjectName(QStringLiteral("Check6"));
    addHelp(m_modern, tr(modernHelp));
    left->addWidget(m_modern);
    // The help box is the only stretching item in the left column, so it takes whatever height the
    // right column leaves over.
    left->addWidget(m_help, 1);

    // Right column: the look of the page.
    auto *format = new QGroupBox(tr("Format"), this);
    format->setObjectName(QStringLiteral("Frame2"));
    auto *formatLayout = new QVBoxLayout(format);
    auto *backgroundCaption = new QLabel(tr("&Background image:"), format);
    backgroundCaption->setObjectName(QStringLiteral("Label5"));
    backgroundCaption->setBuddy(m_backgrounds);
    m_backgrounds->setObjectName(QStringLiteral("List1"));
    // A list is not named by its buddy label.
    m_backgrounds->setAccessibleName(tr("Background image"));
    addHelp(m_backgrounds, tr(backgroundHelp));
    formatLayout->addWidget(backgroundCaption);
    formatLayout->addWidget(m_backgrounds);

    auto *pickers = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(tr(colourRows[i].caption), format);
        caption->setObjectName(QStringLiteral("Label6(%1)").arg(i));
        auto *button = new QPushButton(format);
        button->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        // The same size as the pixmap showColour draws; change both together.
        button->setIconSize(QSize(68, 13));
        // Push buttons in a dialog are auto-default: with the focus here, Return would open the
        // colour picker instead of pressing OK.
        button->setAutoDefault(false);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, i] { pickColour(i); });
        addHelp(caption, tr(colourRows[i].labelHelp));
        addHelp(button, tr(colourRows[i].buttonHelp));
        pickers->addWidget(caption, i, 0);
        pickers->addWidget(button, i, 1);
        m_colourButtons[std::size_t(i)] = button;
    }
    auto *fontCaption = new QLabel(tr("Title Font"), format);
    fontCaption->setObjectName(QStringLiteral("Label7"));
    m_font->setObjectName(QStringLiteral("Combo1"));
    fontCaption->setBuddy(m_font);
    // Must come before completer() is used below: a combo box that is not editable has no
    // completer, and the call would go through a null pointer.
    m_font->setEditable(true);
    nameComboBox(m_font, tr("Title Font"));
    // What is typed is stored as typed: Return does not add it to the list,
    // and completion never changes the letter case.
    m_font->setInsertPolicy(QComboBox::NoInsert);
    m_font->completer()->setCaseSensitivity(Qt::CaseSensitive);
    m_font->addItems(QFontDatabase::families());
    // The width comes from the 16 characters set next and not from the longest font family
    // installed, which could stretch the whole column.
    m_font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_font->setMinimumContentsLength(16);
    addHelp(fontCaption, tr(fontHelp));
    addHelp(m_font, tr(fontHelp));
    pickers->addWidget(fontCaption, 2, 0);
    pickers->addWidget(m_font, 2, 1);
    pickers->setColumnStretch(1, 1);
    formatLayout->addLayout(pickers);

    for (std::size_t i = 0; i < m_fragments.size(); ++i) {
        auto *use = new QCheckBox(tr(fragmentRows[i].caption), format);
        use->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        use->setToolTip(tr(fragmentRows[i].toolTip));
        addHelp(use, QString()); // explained by its tooltip
        auto *box = new QPlainTextEdit(format);
        box->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        box->setAccessibleName(tr(fragmentRows[i].name));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next control instead of typing a tab character, as the tab order set
        // up below needs.
        box->setTabChangesFocus(true);
        box->setMinimumWidth(charWidth * 44);
        // Room for four lines, the frame above and below and 8 more pixels: a line spacing of 15
        // and a frame width of 1 give 60 + 2 + 8 = 70.
        box->setFixedHeight(metrics.lineSpacing() * 4 + 2 * box->frameWidth() + 8);
        addHelp(box, tr(fragmentRows[i].help));
        formatLayout->addWidget(use);
        formatLayout->addWidget(box);
        m_useFragment[i] = use;
        m_fragments[i] = box;
    }
    formatLayout->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *defaults = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    defaults->setObjectName(QStringLiteral("Command3"));
    ok->setObjectName(QStringLiteral("Command1(0)"));
    cancel->setObjectName(QStringLiteral("Command1(1)"));
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &frmHTMLSet::askDefaults);
    // store runs before accept, so the settings are already up to date when the caller's exec
    // returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Tab goes down the left column, then down the right one.
    QList<QWidget *> order;
    for (QAbstractButton *option : m_titleMode->buttons())
        order << option;
    order << m_title << m_perRow;
    for (QCheckBox *check : m_checks)
        order << check;
    order << m_modern << m_backgrounds;
    for (QPushButton *button : m_colourButtons)
        order << button;
    order << m_font;
    for (std::size_t i = 0; i < m_fragments.size(); ++i)
        order << m_useFragment[i] << m_fragments[i];
    // The chain now holds 21 widgets, which the loop below links in 20 neighbouring pairs. A
    // control left out of it keeps a place that depends on when it was created.
    order << defaults << ok << cancel;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(format, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint and cannot be resized by the user. It also
    // follows later changes, such as the minimum height fitHelpBox sets.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to run before the row height is read, since an empty list has no row to measure, and
    // before load, which selects a row.
    fillBackgrounds(programFolder);
    // Four whole entries; more scroll.
    m_backgrounds->setFixedHeight(
        m_backgrounds->sizeHintForRow(0) * 4 + 2 * m_backgrounds->frameWidth());
    load();
    // The dialog opens at its first setting, never at a button Return would press.
    QAbstractButton *titleMode = m_titleMode->checkedButton();
    (titleMode ? titleMode : m_titleMode->button(0))->setFocus();
    // Comes last because it needs the complete list of texts and the final width of the left
    // column.
    fitHelpBox(helpTexts);
}

// Row 0 is "None" and the sorted file names follow from row 1, an order load and askDefaults rely
// on. If the folder is missing, entryList returns nothing and "None" stands alone.
void frmHTMLSet::fillBackgrounds(const QString &programFolder)
{
    // Pictures a browser tiles behind the page, in any letter case, no dot-files.
    const QDir folder(joinPath(programFolder, QStringLiteral("Backgrounds")));
    QStringList names = folder.entryList(
        { QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"), QStringLiteral("*.gif") },
        QDir::Files);
    sortNamesIgnoringCase(names);
    m_backgrounds->addItem(tr("None"));
    m_backgrounds->addItems(names);
}

// Copies the settings into the controls without changing them, replacing values the controls
// cannot show. Such replacements reach the settings only through OK.
void frmHTMLSet::load()
{
    // A mode without a button, say 7, gives null here. No option is ticked then, and the
    // constructor puts the focus on the first one.
    if (QAbstractButton *option = m_titleMode->button(m_settings.HtmlTitleMode))
        option->setChecked(true);
    m_title->setText(m_settings.HtmlTitle);
    m_perRow->setValue(SettingRanges::HtmlPerRow.held(m_settings.HtmlPerRow));
    // valueChanged is not sent when the slider already has the loaded value, and the label would
    // then stay empty.
    m_perRowValue->setText(QString::number(m_perRow->value()));
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(isChecked(m_settings.*checkRows[i].field));
    m_modern->setChecked(m_settings.albumStyle == AlbumStyle::Modern);

    for (int i = 0; i < 2; ++i) {
        // The working copy gets each channel after held has been applied. OK writes this copy
        // back, so a colour that was adjusted here is stored that way even if its button was never
        // clicked.
        const RgbTriple stored = m_settings.*colourRows[i].field;
        const SettingRange channel = SettingRanges::HtmlColourChannel;
        m_colours[std::size_t(i)] = { qint16(channel.held(stored.red)),
            qint16(channel.held(stored.green)), qint16(channel.held(stored.blue)) };
        showColour(i);
    }

    for (std::size_t i = 0; i < m_fragments.size(); ++i) {
        m_useFragment[i]->setChecked(isChecked(m_settings.*fragmentRows[i].useField));
        m_fragments[i]->setPlainText(shownFragment(m_settings.*fragmentRows[i].textField));
    }

    // A name no longer in Backgrounds/ (or "none") leaves "None" selected;
    // names are told apart by letter case, as the file system does.
    m_backgrounds->setCurrentRow(0);
    // Starts at 1 to pass over "None". File names in one folder are unique, so at most one row
    // matches.
    for (int row = 1; row < m_backgrounds->count(); ++row) {
        if (m_backgrounds->item(row)->text() == m_settings.HtmlBackImage)
            m_backgrounds->setCurrentRow(row);
    }

    showFont(m_settings.HtmlTitleFont);
}

// Called only by OK. It changes the Settings object in memory and writes no file itself.
void frmHTMLSet::store()
{
    // A title mode outside the three options stays as it was until one is chosen.
    if (m_titleMode->checkedId() >= 0)
        m_settings.HtmlTitleMode = qint16(m_titleMode->checkedId());
    // Kept whichever title option is ticked, so the text is still there when "Other" is chosen
    // again later.
    m_settings.HtmlTitle = m_title->text();
    m_settings.HtmlPerRow = qint16(m_perRow->value());
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_settings.*checkRows[i].field = m_checks[i]->isChecked() ? 1 : 0;
    m_settings.albumStyle = m_modern->isChecked() ? AlbumStyle::Modern : AlbumStyle::Classic;
    const QListWidgetItem *background = m_backgrounds->currentItem();
    // With no current row, the first entry, "None", is used.
    m_settings.HtmlBackImage = background ? background->text() : m_backgrounds->item(0)->text();
    for (int i = 0; i < 2; ++i)
        m_settings.*colourRows[i].field = m_colours[std::size_t(i)];
    for (std::size_t i = 0; i < m_fragments.size(); ++i) {
        m_settings.*fragmentRows[i].useField = m_useFragment[i]->isChecked() ? 1 : 0;
        m_settings.*fragmentRows[i].textField = storedFragment(m_fragments[i]);
    }
    // For an editable combo box this is the text in the edit field, so a font name that is not in
    // the list is stored too.
    m_settings.HtmlTitleFont = m_font->currentText();
}

// Resets controls and the colour copy, never m_settings: Cancel afterwards still discards
// everything, and OK is needed to keep the defaults.
void frmHTMLSet::askDefaults()
{
    QMessageBox question(QMessageBox::Question, JobHost::defaultTitle(),
        tr("Do you wish to reset values to the default?"), QMessageBox::Yes | QMessageBox::No,
        this);
    question.setDefaultButton(QMessageBox::Yes);
    // Closing the question without choosing Yes counts as No.
    if (question.exec() != QMessageBox::Yes)
        return;
    // The title text, the number per row and the fragments stay as they are.
    const Settings defaults = defaultSettings(QString(), QString());
    // Unlike load, this does not test for null, so the default title mode must be 0, 1 or 2.
    m_titleMode->button(defaults.HtmlTitleMode)->setChecked(true);
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(isChecked(defaults.*checkRows[i].field));
    m_modern->setChecked(defaults.albumStyle == AlbumStyle::Modern);
    m_backgrounds->setCurrentRow(0);
    for (int i = 0; i < 2; ++i) {
        // Nothing ties m_colours to the buttons, so each change to it must be followed by
        // showColour.
        m_colours[std::size_t(i)] = defaults.*colourRows[i].field;
        showColour(i);
    }
    for (std::size_t i = 0; i < m_useFragment.size(); ++i)
        m_useFragment[i]->setChecked(isChecked(defaults.*fragmentRows[i].useField));
    showFont(defaults.HtmlTitleFont);
}

// Runs the picker on the working copy and redraws the button. The result of exec can be ignored
// because PickerColor also gives the right colour after Cancel.
void frmHTMLSet::pickColour(int index)
{
    frmColors picker(m_colours[std::size_t(index)], this);
    picker.exec();
    m_colours[std::size_t(index)] = picker.PickerColor(); // unchanged when cancelled
    showColour(index);
}

// Redraws one button from m_colours: the swatch, the visible numbers and the name for screen
// readers. QColor expects channels from 0 to 255.
void frmHTMLSet::showColour(int index)
{
    const RgbTriple c = m_colours[std::size_t(index)];
    QPixmap swatch(68, 13);
    swatch.fill(QColor(c.red, c.green, c.blue));
    {
        // The inner block ends the painter, so the drawing is finished before the pixmap is handed
        // to the button.
        QPainter painter(&swatch); // an edge, so white shows on a white button
        painter.setPen(palette().color(QPalette::Mid));
        // An outline one pixel wide extends one pixel past the rectangle's width and height.
        // Shrinking 68 x 13 to 67 x 12 keeps the right and bottom edges inside the pixmap.
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    QPushButton *button = m_colourButtons[std::size_t(index)];
    button->setIcon(swatch);
    const QString values = QStringLiteral("%1, %2, %3").arg(c.red).arg(c.green).arg(c.blue);
    button->setText(values);
    // The button shows only the values; a screen reader also says which colour.
    button->setAccessibleName(tr(colourRows[index].name) + QStringLiteral(": ") + values);
}

// Selects the family in the list if it is there and puts it in the edit field either way. For an
// unlisted family the current index stays on some other entry, so read the choice with
// currentText, not by index.
void frmHTMLSet::showFont(const QString &family)
{
    const int listed = m_font->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0)
        m_font->setCurrentIndex(listed);
    m_font->setEditText(family); // also a font this computer does not have
}

// Works in a fixed order: stop the help box from influencing the column's width, lay the dialog
// out, read the width that results, then measure each text wrapped to it.
void frmHTMLSet::fitHelpBox(const QStringList &texts)
{
    // The help box is as wide as the column the other controls make, and high
    // enough for its longest text at that width: it never grows or cuts a
    // text while the mouse moves.
    m_help->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Applies the style and its fonts now; otherwise that waits until the dialog is shown, and the
    // measurements would be taken too early.
    ensurePolished();
    // Forces the layout to run before the dialog is visible. Without it the help box would still
    // have its initial size and the width read next would mean nothing.
    layout()->activate();
    const int textWidth = m_help->contentsRect().width() - 12; // the help box's own margins
    const QFontMetrics metrics(m_help->font());
    int height = 0;
    for (const QString &text : texts) {
        // The rectangle is far taller than any of the texts, so only the width limits the wrapping
        // and the height returned is what the text needs.
        height = std::max(height,
            metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text).height());
    }
    // Adds a spare line, 8 pixels and both frame edges: a longest text 90 high, with a line
    // spacing of 15 and a frame width of 1, gives 90 + 15 + 8 + 2 = 115. It is a minimum, so the
    // box can still fill a taller column.
    m_help->setMinimumHeight(height + metrics.lineSpacing() + 8 + 2 * m_help->frameWidth());
}

} // namespace Orvella
