/*
 * Builds a settings dialog from a table of sliders and check boxes, and moves values between those
 * controls and the settings record. A control change runs valuesChanged(), which puts the shown
 * values into a copy of the record, hands it to the derived dialog's hook and asks for a preview.
 * The caller's record is written when OK is clicked. Controls and table rows are matched by index,
 * so the lists must keep the table's order.
 */
#include "ui/dialogs/effectdialog.h"

#include "ui/dialogs/effectpreview.h"
#include "ui/dialogs/helpbox.h"
#include "ui/dialogs/toolwindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Orvella {

namespace {

constexpr int PreviewSize = 180;

QString valueText(int value, const char *suffix)
{
    return QString::number(value) + QLatin1String(suffix);
}

} // namespace

// Keeps references to the table and the settings, so both must outlive the dialog. It doesn't load
// the values itself: a virtual call made here would not reach the derived class, whose own
// controls don't exist yet.
EffectDialog::EffectDialog(const EffectDialogSpec &table, Settings &settings,
    const QString &curFile, const QString &programFolder, BackgroundWork &work, QWidget *parent)
    : QDialog(parent, toolWindowFlags(table.sizable))
    , m_table(table)
    , m_settings(settings)
    , m_programFolder(programFolder)
    , m_extra(new QVBoxLayout)
    , m_help(new HelpBox(this, tr(EffectHelpText::general)))
    , m_preview(new QLabel(this))
    , m_previewMaker(new EffectPreview(curFile, programFolder, work, this))
{
    setWindowTitle(tr(table.title));
    setModal(true);

    auto *controls = new QVBoxLayout;
    for (const SliderSpec &s : table.sliders) {
        auto *caption = new QLabel(tr(s.caption), this);
        auto *slider = new QSlider(Qt::Horizontal, this);
        auto *value = new QLabel(this);
        slider->setObjectName(QLatin1String(s.name));
        slider->setRange(s.range.minimum, s.range.maximum);
        slider->setSingleStep(1);
        slider->setPageStep(s.pageStep);
        slider->setTickInterval(s.tickInterval);
        slider->setTickPosition(QSlider::TicksBelow);
        caption->setBuddy(slider);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label reads "0%" until the slider's first change.
        value->setText(valueText(0, s.suffix));
        const char *suffix = s.suffix;
        connect(slider, &QSlider::valueChanged, this, [this, value, suffix](int v) {
            value->setText(valueText(v, suffix));
            valuesChanged();
        });
        auto *row = new QHBoxLayout;
        // A colour made with qRgb() has its alpha bits set and is never 0, so even black would get
        // a square.
        if (s.swatch) {
            auto *swatch = new QLabel(this);
            swatch->setFixedSize(14, 14);
            swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
            swatch->setStyleSheet(QStringLiteral("background: %1").arg(QColor(s.swatch).name()));
            row->addWidget(swatch);
            m_help->addHelp(swatch, tr(s.help));
        }
        row->addWidget(caption);
        row->addStretch();
        row->addWidget(value);
        controls->addLayout(row);
        controls->addWidget(slider);
        // The casts give the braced list a single element type, which the loop needs.
        for (QWidget *w : { static_cast<QWidget *>(caption), static_cast<QWidget *>(slider),
                 static_cast<QWidget *>(value) })
            m_help->addHelp(w, tr(s.help));
        m_sliders << slider;
        m_values << value;
    }
    auto *checkRows = new QGridLayout;
    // The next free row of each column. Boxes with columns 0, 1, 0 land in row 0 left, row 0 right
    // and row 1 left. A column other than 0 or 1 would index outside this array.
    int rowOf[2] = { 0, 0 };
    for (const CheckSpec &c : table.checks) {
        auto *check = new QCheckBox(tr(c.caption), this);
        check->setObjectName(QLatin1String(c.name));
        connect(check, &QCheckBox::toggled, this, &EffectDialog::valuesChanged);
        checkRows->addWidget(check, rowOf[c.column]++, c.column);
        m_help->addHelp(check, tr(c.help));
        m_checks << check;
    }
    controls->addLayout(checkRows);
    controls->addLayout(m_extra);
    controls->addWidget(m_help);

    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setFixedSize(PreviewSize, PreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // This text stays until the first preview replaces it. Without an image no preview is
    // requested, so "No image chosen" remains.
    m_preview->setText(
        m_previewMaker->hasImage() ? tr("Making the preview...") : tr("No image chosen"));
    m_preview->setWordWrap(true);
    m_preview->setToolTip(tr("The current image with these settings"));
    connect(m_previewMaker, &EffectPreview::ready, this, [this](const QImage &image) {
        // Fitted in the box in screen pixels: sharp on a high-density screen.
        const qreal density = m_preview->devicePixelRatioF();
        // At a density of 1.5 the box is 270 screen pixels. An image of 400 by 200 is scaled to
        // 270 by 135 and, once the pixmap is given the density, takes up 180 by 90 on the dialog.
        // A smaller image is not enlarged.
        const int box = qRound(PreviewSize * density);
        const QImage shown = image.width() > box || image.height() > box
            ? image.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
        QPixmap pixmap = QPixmap::fromImage(shown);
        pixmap.setDevicePixelRatio(density);
        m_preview->setPixmap(pixmap);
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *defaults = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    defaults->setObjectName(QStringLiteral("Defaults"));
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &EffectDialog::askDefaults);
    // The hook decides whether the dialog closes: when an override returns false, it stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (accepting())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The gap between "&Defaults" and "&OK" is the dialog's background.
    m_help->addBackground(buttons);

    auto *top = new QHBoxLayout;
    top->addLayout(controls, 1);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_preview);
    previewColumn->addStretch();
    top->addLayout(previewColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // A sizable dialog opens at its natural size and grows no smaller.
    layout->setSizeConstraint(table.sizable ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
}

EffectDialog::~EffectDialog() = default;

BackgroundWork &EffectDialog::previewWork() const
{
    return m_previewMaker->work();
}

// An index outside the list gives a null pointer, here and in the two getters below.
QSlider *EffectDialog::slider(int index) const
{
    return m_sliders.value(index);
}

QLabel *EffectDialog::valueLabel(int index) const
{
    return m_values.value(index);
}

QCheckBox *EffectDialog::checkBox(int index) const
{
    return m_checks.value(index);
}

void EffectDialog::addHelp(QWidget *control, const QString &text)
{
    m_help->addHelp(control, text);
}

void EffectDialog::load()
{
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        const SliderSpec &s = m_table.sliders[std::size_t(i)];
        // A float setting is rounded to the nearest whole number for the slider, so 12.6 shows as
        // 13.
        const int value = s.floatField ? qRound(m_settings.*s.floatField) : m_settings.*s.field;
        // This can already run valuesChanged() while later controls still have their old
        // positions. That does no harm to the values still to be read, as only a copy of the
        // record is changed.
        m_sliders[i]->setValue(s.range.held(value));
        // Also when the value is the slider's first one, which sends no change.
        m_values[i]->setText(valueText(m_sliders[i]->value(), s.suffix));
    }
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(m_settings.*m_table.checks[std::size_t(i)].field != 0);
    // Needed for the case where every control already stood at its stored value and sent no
    // signal. Without it the hook and the preview would not run when the dialog opens.
    valuesChanged();
}

// Writes only the fields named in the table and leaves the others as they are. An override that
// adds fields of its own must also call this one, or the sliders and check boxes are not stored.
void EffectDialog::storeInto(Settings &settings) const
{
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        const SliderSpec &s = m_table.sliders[std::size_t(i)];
        if (s.floatField)
            settings.*s.floatField = float(m_sliders[i]->value()); // a whole number
        else
            settings.*s.field = qint16(m_sliders[i]->value());
    }
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        settings.*m_table.checks[std::size_t(i)].field = m_checks[i]->isChecked() ? 1 : 0;
}

bool EffectDialog::accepting()
{
    // Here the caller's own record is written, not a copy.
    storeInto(m_settings);
    return true;
}

void EffectDialog::valuesChanged()
{
    // Starting from the full record keeps the settings that have no control in this dialog. The
    // changes stay in the copy, so Cancel has nothing to undo.
    Settings shown = m_settings;
    storeInto(shown);
    showValues(shown);
    m_previewMaker->request(shown, m_table.useSwitch);
}

void EffectDialog::askDefaults()
{
    if (QMessageBox::question(this, QStringLiteral("Orvella"), tr(m_table.defaultsQuestion),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Only the controls are moved; their signals update the labels and the preview, and the
    // settings wait for OK. A control already at its default sends nothing.
    for (qsizetype i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setValue(m_table.sliders[std::size_t(i)].defaultValue);
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(m_table.checks[std::size_t(i)].defaultValue);
    // Nothing refreshes the dialog after this, so an override whose change sends no signal has to
    // call valuesChanged() itself.
    resetExtras();
}

} // namespace Orvella
