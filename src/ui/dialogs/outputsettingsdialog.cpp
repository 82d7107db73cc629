#include "ui/dialogs/outputsettingsdialog.h"

#include "common/jobhost.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/dialogs/wrappedlabel.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Orvella {

namespace {

// Letters and digits of ASCII, the period, round brackets, hyphen and space:
// what any file system takes in a name. A location also keeps its separators
// and a drive's colon; '/' is the separator here, '\' that of the stored form.
QString cleaned(const QString &text, bool isLocation)
{
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
            || (u >= u'a' && u <= u'z') || u == u'.' || u == u'(' || u == u')' || u == u'-'
            || u == u' ';
        const bool separator = u == u'\\' || u == u'/' || u == u':';
        if (plain || (isLocation && separator))
            kept += c;
    }
    return kept;
}

// Folder paths are kept with their trailing separator: '/' for an absolute
// location, otherwise the one the location already uses, a backslash when it
// uses none. Empty means the image folder itself.
QString completedLocation(const QString &location)
{
    if (location.isEmpty())
        return QStringLiteral("\\");
    if (location.endsWith(QLatin1Char('\\')) || location.endsWith(QLatin1Char('/')))
        return location;
    const bool slash = location.startsWith(QLatin1Char('/'))
        || location.lastIndexOf(QLatin1Char('/')) > location.lastIndexOf(QLatin1Char('\\'));
    return location + (slash ? QLatin1Char('/') : QLatin1Char('\\'));
}

// The stored form keeps the old program's "\\index\\" for a folder below
// each image's folder, so that settings files stay interchangeable; the
// dialog shows and takes it as this system writes a relative path:
// "index/". An absolute location begins with '/'. A location typed with
// backslashes is taken in the stored form, as it always was.
QString shownLocation(const QString &stored)
{
    if (!stored.startsWith(QLatin1Char('\\')))
        return stored;
    return stored.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString storedLocation(const QString &typed)
{
    if (typed.isEmpty() || typed.startsWith(QLatin1Char('/')) || typed.contains(QLatin1Char('\\')))
        return completedLocation(typed);
    QString below = typed;
    below.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return completedLocation(QLatin1Char('\\') + below);
}

bool askYesNo(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n')); // a CR breaks the line
    QMessageBox box(
        icon, JobHost::defaultTitle(), shown, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

frmOutName::frmOutName(Settings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_settings(settings)
    , m_prefix(new QLineEdit(this))
    , m_suffix(new QLineEdit(this))
    , m_location(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmOutName"));
    setHelpPage(this, QStringLiteral("output.html"));
    setWindowTitle(tr("Output Settings"));
    setModal(true);
    m_prefix->setObjectName(QStringLiteral("Text7(0)"));
    m_suffix->setObjectName(QStringLiteral("Text7(1)"));
    m_location->setObjectName(QStringLiteral("Text7(2)"));

    auto *names = new QGroupBox(tr("Output Filename"), this);
    auto *namesLayout = new QVBoxLayout(names);
    namesLayout->addWidget(wrappedLabel(
        tr("Often people wish to create their thumbnails with a changed filename. This may be "
           "because you do not wish to overwrite existing images in the target output directory, "
           "or it may be you wish to use different thumbnail sets for different uses."),
        names));
    namesLayout->addWidget(wrappedLabel(
        tr("You can set below how your output images will be named by appending or prepending "
           "text."),
        names));
    auto *nameRow = new QGridLayout;
    nameRow->addWidget(new QLabel(tr("Prepend"), names), 0, 0);
    nameRow->addWidget(new QLabel(tr("Append"), names), 0, 2);
    // Both boxes sit in "Output Filename"; their own names tell them apart.
    m_prefix->setAccessibleName(tr("Prefix"));
    m_suffix->setAccessibleName(tr("Suffix"));
    nameRow->addWidget(m_prefix, 1, 0);
    nameRow->addWidget(new QLabel(tr("[Original Filename]"), names), 1, 1);
    nameRow->addWidget(m_suffix, 1, 2);
    nameRow->addWidget(new QLabel(tr(" .JPG"), names), 1, 3);
    nameRow->setColumnStretch(0, 1);
    nameRow->setColumnStretch(2, 1);
    namesLayout->addLayout(nameRow);
    namesLayout->addWidget(wrappedLabel(
        tr("For example, with T prepended and 2 appended, MyPhoto.JPG is saved as TMyPhoto2.JPG."),
        names));

    auto *place = new QGroupBox(tr("Output Location"), this);
    auto *placeLayout = new QVBoxLayout(place);
    auto *where = new QLabel(tr("Where would you like the images saved?"), place);
    where->setBuddy(m_location);
    placeLayout->addWidget(where);
    placeLayout->addWidget(m_location);
    placeLayout->addWidget(wrappedLabel(
        tr("Please note: to save the images in one folder of your choice, enter its full path "
           "above, beginning with a slash (eg /home/you/Pictures/Thumbs/); to save them in a "
           "folder below each image's own folder, enter just the folder's name (eg Thumbs/). "
           "Left empty, the thumbnails are saved beside the images."),
        place));

    auto *warning = wrappedLabel(
        tr("It is highly recommand that you do not overwrite your original images."), this);
    // Dark red, or on a dark palette a light red that stands out as well.
    QPalette red = warning->palette();
    const bool darkBehind = red.color(QPalette::Window).lightness() < 128;
    red.setColor(QPalette::WindowText, darkBehind ? QColor(255, 128, 128) : QColor(128, 0, 0));
    warning->setPalette(red);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *defaults = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    ok->setObjectName(QStringLiteral("Command1(0)"));
    cancel->setObjectName(QStringLiteral("Command1(1)"));
    defaults->setObjectName(QStringLiteral("Command2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmOutName::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &frmOutName::askDefaults);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(place);
    layout->addWidget(warning);
    layout->addWidget(buttons);

    // Wide enough for the explanations to read as paragraphs; as high as
    // they need at that width, so no line is ever cut off.
    ensurePolished();
    const int width = std::max(sizeHint().width(), fontMetrics().averageCharWidth() * 72);
    setFixedSize(width, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());

    m_prefix->setText(settings.OutPrefix);
    m_suffix->setText(settings.OutSuffix);
    m_location->setText(shownLocation(settings.OutDir));
}

void frmOutName::confirm()
{
    int changed = 0;
    for (QLineEdit *box : { m_prefix, m_suffix, m_location }) {
        const QString kept = cleaned(box->text(), box == m_location);
        if (kept != box->text()) {
            box->setText(kept);
            ++changed;
        }
    }
    if (changed > 0
        && !askYesNo(this, QMessageBox::Question,
            JobHost::defaultTitle() + tr(" has changed ") + QString::number(changed)
                + tr(" of your entries to remove unacceptable characters. Would you like "
                     "to continue anyway?")))
        return;

    const QString location = storedLocation(m_location->text());
    m_location->setText(shownLocation(location));

    // Output into the image folder under the image's own name replaces the
    // image. Asked before anything is stored, so that changing the entries
    // and then cancelling leaves the settings as they were.
    if (m_prefix->text().isEmpty() && m_suffix->text().isEmpty() && location == QLatin1String("\\")
        && askYesNo(this, QMessageBox::Warning,
            tr("Your current setting would lead to your original image being\roverwritten "
               "with ")
                + JobHost::defaultTitle()
                + tr("'s output. It is strongly recommended\rthat you keep your original "
                     "files intact. Would you like to change\ryour settings?")))
        return;

    m_settings.OutPrefix = m_prefix->text();
    m_settings.OutSuffix = m_suffix->text();
    m_settings.OutDir = location;
    accept();
}

void frmOutName::askDefaults()
{
    if (!askYesNo(
            this, QMessageBox::Question, tr("Do you wish to reset all values to the default?")))
        return;
    const Settings defaults = defaultSettings(QString(), QString());
    m_prefix->setText(defaults.OutPrefix);
    m_suffix->setText(defaults.OutSuffix);
    m_location->setText(shownLocation(defaults.OutDir));
}

} // namespace Orvella
