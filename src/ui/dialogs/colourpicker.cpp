/*
 * Builds a modal dialog with one slider row per colour channel and a swatch that follows them. A
 * slider change updates its number and then the swatch, which is painted from the positions of all
 * three sliders. The chosen colour is kept apart from the sliders and is replaced only when OK is
 * clicked, so cancelling leaves the colour the dialog was opened with.
 */
#include "ui/dialogs/colourpicker.h"

#include "common/settingsranges.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/dialogs/toolwindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Orvella {

namespace {

// Changes a copy of the label's palette and sets it back, so its other colours stay as they were.
// The label also has to fill its own background, or the Window colour would not be painted.
void fill(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

} // namespace

frmColors::frmColors(RgbTriple colour, QWidget *parent)
    : QDialog(parent, toolWindowFlags())
    , m_colour(colour)
    , m_swatch(new QLabel(this))
{
    setObjectName(QStringLiteral("frmColors"));
    setHelpPage(this, QStringLiteral("colours.html"));
    setWindowTitle(tr("Color Settings"));
    setModal(true);

    // Ties each row to its member of the colour record, so that one loop can build all three rows.
    // The order of the rows must stay red, green, blue, because shownColour() reads the sliders by
    // index.
    struct Channel
    {
        const char *caption;
        QColor pure;
        qint16 RgbTriple::*field;
    };
    const Channel channels[] = {
        { QT_TR_NOOP("Red"), QColor(255, 0, 0), &RgbTriple::red },
        { QT_TR_NOOP("Green"), QColor(0, 255, 0), &RgbTriple::green },
        { QT_TR_NOOP("Blue"), QColor(0, 0, 255), &RgbTriple::blue },
    };
    const SettingRange range = SettingRanges::HtmlColourChannel;
    const int square = fontMetrics().height();
    auto *rows = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto *sample = new QLabel(this);
        sample->setFixedSize(square, square);
        sample->setFrameStyle(QFrame::Box | QFrame::Plain);
        fill(sample, channels[i].pure);
        auto *caption = new QLabel(tr(channels[i].caption), this);
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("Slider1(%1)").arg(i));
        caption->setBuddy(slider);
        // The range has to be set before the value, since a slider limits its value to the range
        // it has at that moment. With Qt's default range of 0 to 99, a channel of 200 would end up
        // as 99.
        slider->setRange(range.minimum, range.maximum);
        slider->setSingleStep(1);
        slider->setPageStep(8);
        slider->setTickInterval(16);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
        slider->setValue(range.held(colour.*channels[i].field));
        auto *value = new QLabel(QString::number(slider->value()), this);
        value->setObjectName(QStringLiteral("Label9(%1)").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for "255", so the slider never moves as the number grows.
        value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        // Connected only after the first value is set. showColour() reads all three sliders, and
        // while the loop runs the later entries of m_sliders are still null.
        connect(slider, &QSlider::valueChanged, this, [this, value](int v) {
            value->setText(QString::number(v));
            showColour();
        });
        rows->addWidget(sample, i, 0);
        rows->addWidget(caption, i, 1);
        rows->addWidget(slider, i, 2);
        rows->addWidget(value, i, 3);
        m_sliders[std::size_t(i)] = slider;
    }

    m_swatch->setObjectName(QStringLiteral("Label7"));
    m_swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_swatch->setMinimumSize(square * 4, square * 2);
    auto *currentRow = new QHBoxLayout;
    currentRow->addStretch();
    currentRow->addWidget(new QLabel(tr("Current Color"), this));
    currentRow->addWidget(m_swatch);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("Command1(0)"));
    cancel->setObjectName(QStringLiteral("Command1(1)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Stored before accept(), which sends its signals at once, so a receiver that asks for
        // PickerColor() already gets the new colour.
        m_colour = shownColour();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(currentRow);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Shown from the start, also when every slider starts at 0 and so never
    // reports a change.
    showColour();
}

RgbTriple frmColors::shownColour() const
{
    // The casts are needed because a braced list does not allow int to be narrowed to qint16
    // silently.
    return { qint16(m_sliders[0]->value()), qint16(m_sliders[1]->value()),
        qint16(m_sliders[2]->value()) };
}

void frmColors::showColour()
{
    const RgbTriple c = shownColour();
    fill(m_swatch, QColor(c.red, c.green, c.blue));
}

} // namespace Orvella
