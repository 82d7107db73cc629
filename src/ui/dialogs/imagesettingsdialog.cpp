/*
 * Edits the thumbnail switch, the thumbnail size and the more-formats switch of a Settings object
 * held by reference. The size takes its own path: leaving the box, pressing an arrow or clicking
 * OK ends in sizeBoxLeft, which reads the text through sizeNumber, corrects it and brings box,
 * m_upDown and m_settings into line. m_upDown is the last accepted size, which the arrows count
 * from and a refused entry falls back to. The two switches are written by OK alone.
 */
#include "ui/dialogs/imagesettingsdialog.h"

#include "common/settingsranges.h"
#include "jobs/formatnames.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/dialogs/wrappedlabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace Orvella {

namespace {

// A number in the user's way of writing numbers, or in plain C form.
std::optional<double> sizeNumber(const QString &text)
{
    // The C form is tried only when the system's form fails, so where the comma is the decimal
    // sign "62,5" still reads as 62.5. Empty text fails both and gives nullopt.
    bool ok = false;
    double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Parsing accepts "nan" and "inf" as numbers. A NaN would fail both range comparisons in
    // sizeBoxLeft and reach its conversion to int, which is undefined for it.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

frmImageSet::frmImageSet(Settings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_check(new QCheckBox(tr("Create &Thumbnail"), this))
    , m_size(new QLineEdit(this))
    , m_sizeNote(new QLabel(this))
    , m_allFormats(new QCheckBox(QLatin1Char('&') + allFormatsSwitchText(), this))
    , m_upDown(SettingRanges::ThumbSize.held(settings.ThumbSize))
{
    setObjectName(QStringLiteral("frmImageSet"));
    setHelpPage(this, QStringLiteral("imagesettings.html"));
    setWindowTitle(tr("Image Settings"));
    setModal(true);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_size->setObjectName(QStringLiteral("Text3"));
    m_allFormats->setObjectName(QStringLiteral("AllFormats"));
    m_size->setAlignment(Qt::AlignRight);
    m_size->setMaximumWidth(80);

    auto *up = new QToolButton(this);
    auto *down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // While an arrow is held down, clicked is emitted again and again, and every repeat runs step
    // and stores a size.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    up->setAccessibleName(tr("Larger"));
    down->setAccessibleName(tr("Smaller"));
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);

    auto *sizeLabel = new QLabel(tr("Thumbnail &Size"), this);
    sizeLabel->setBuddy(m_size);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addStretch();
    sizeRow->addWidget(m_size);
    sizeRow->addLayout(arrows);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter in the size box emits editingFinished and then clicks this default button, so
    // sizeBoxLeft runs twice; the second run finds the number already corrected.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        sizeBoxLeft(); // a size confirmed with Enter keeps to the same rules
        m_settings.MakeThumb = m_check->isChecked() ? 1 : 0;
        m_settings.allFormats = m_allFormats->isChecked();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_size, &QLineEdit::editingFinished, this, &frmImageSet::sizeBoxLeft);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(
        tr("Orvella can resize your images to a uniform size, or you may wish to create new "
           "images at the same resolution as the original."),
        this));
    layout->addWidget(m_check);
    layout->addWidget(wrappedLabel(
        tr("When you wish to create thumbnails you need to specify the size of the thumbnail "
           "image. This value refers to the size of the thumbnail, and refers to the longer of "
           "width or height of the image."),
        this));
    layout->addLayout(sizeRow);
    m_sizeNote->setObjectName(QStringLiteral("SizeNote"));
    m_sizeNote->setWordWrap(true);
    m_sizeNote->hide();
    layout->addWidget(m_sizeNote);
    layout->addWidget(m_allFormats);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    // The size means something only while thumbnails are made.
    const auto sizeUsable = [this, sizeLabel, up, down](bool making) {
        for (QWidget *control : { static_cast<QWidget *>(sizeLabel), static_cast<QWidget *>(m_size),
                 static_cast<QWidget *>(up), static_cast<QWidget *>(down) })
            control->setEnabled(making);
    };
    connect(m_check, &QCheckBox::toggled, this, sizeUsable);
    m_check->setChecked(settings.MakeThumb == 1);
    // toggled is emitted only on a change and a new check box starts unchecked, so with MakeThumb
    // at 0 the call above emits nothing; without this one the size controls would stay enabled.
    sizeUsable(m_check->isChecked());
    m_size->setText(QString::number(settings.ThumbSize));
    m_allFormats->setChecked(settings.allFormats);
}

void frmImageSet::step(int by)
{
    // Counts from the last accepted size, not from text still being typed: with 100 accepted and
    // 120 typed but not yet left, the upper arrow asks for 101.
    m_upDown = SettingRanges::ThumbSize.held(m_upDown + by);
    m_size->setText(QString::number(m_upDown));
    sizeBoxLeft();
}

// Each refused or reduced entry is replaced in the box first, and the common end then stores
// whatever the box holds. setText emits no editingFinished, so rewriting the box does not call
// this again.
void frmImageSet::sizeBoxLeft()
{
    const QString typed = m_size->text().trimmed();
    const std::optional<double> number = sizeNumber(typed);
    QString note;
    // Below 1 no thumbnail can be made: such a size counts as no number.
    if (!number) {
        QApplication::beep();
        note = tr("\"%1\" is not a number of pixels; the size stays %2.").arg(typed).arg(m_upDown);
        m_size->setText(QString::number(m_upDown));
    } else if (std::nearbyint(*number) < 1) {
        // The test uses the rounded value: 0.6 becomes 1 and is taken, while 0.5 rounds to the
        // even 0 and is refused.
        QApplication::beep();
        note = tr("A thumbnail needs at least 1 pixel; the size stays %1.").arg(m_upDown);
        m_size->setText(QString::number(m_upDown));
    } else if (*number > UpDownMaximum) {
        // Here the unrounded value counts: 500.4 is over the limit and gets a note, while 499.6
        // rounds to 500 without one.
        note = tr("The largest size is %1 pixels; %2 was made %1.").arg(UpDownMaximum).arg(typed);
        m_size->setText(QString::number(UpDownMaximum));
    }
    m_sizeNote->setText(note);
    m_sizeNote->setVisible(!note.isEmpty());
    m_size->setAccessibleDescription(note);
    // Reads the box again because the branches above may have replaced its text. It holds a number
    // in every case, so the optional is never empty here; 62.5 is stored as 62.
    const int size = int(std::nearbyint(*sizeNumber(m_size->text())));
    m_settings.ThumbSize = qint16(size);
    m_upDown = size;
    m_size->setText(QString::number(size)); // the box shows what was stored
}

} // namespace Orvella
