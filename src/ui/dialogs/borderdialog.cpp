/*
 * Adds two rows of its own, a colour bar and a bordered sample, to the shared effect dialog, whose
 * four sliders come from a static table. Each control change reaches showValues() with a copy of
 * the settings that holds the unsaved values, and from there the colour goes to the bar and the
 * colour and width to the sample. The constructor finishes both rows before load(), because load()
 * already calls showValues().
 */
#include "ui/dialogs/borderdialog.h"

#include "effects/border.h"
#include "ui/dialogs/dialoghelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Orvella {

namespace {

const char colourHelp[] = "The resulting color from the Red/ Green/ Blue values specified.";
const char sampleHelp[] = "Sample of the border which will be applied.";

// The nullptr in each row marks a setting held as a whole number, so load() and storeInto() use
// the field before it. The thickness row leaves out the swatch colour and so gets no colour
// square.
const SliderSpec borderSliders[] = {
    { "Slider1(0)", "Red", &Settings::BorderRed, nullptr, SettingRanges::BorderChannel, 8, 16, "",
        "Adjusts the amount of red in the border color.", 90, qRgb(255, 0, 0) },
    { "Slider1(1)", "Green", &Settings::BorderGreen, nullptr, SettingRanges::BorderChannel, 8, 16,
        "", "Adjusts the amount of green in the border color.", 27, qRgb(0, 255, 0) },
    { "Slider1(2)", "Blue", &Settings::BorderBlue, nullptr, SettingRanges::BorderChannel, 8, 16, "",
        "Adjusts the amount of blue in the border color.", 20, qRgb(0, 0, 255) },
    { "Slider2", "Border Thickness", &Settings::BorderWidth, nullptr, SettingRanges::BorderWidth, 5,
        1, "", "Changes how think the bounding line is (in pixels)", 1 },
};

// The base dialog keeps a reference to this table, so it must outlive every dialog built on it.
// The empty braces mean no check boxes.
const EffectDialogSpec borderTable
    = { "Border Settings", "Do you wish to reset all values to the default?", borderSliders, {},
          &Settings::UseBorder, true };

} // namespace

BorderSample::BorderSample(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(26);
}

void BorderSample::setBorder(const QColor &colour, int width)
{
    m_colour = colour;
    m_width = width;
    update();
}

void BorderSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The border colour covers the whole widget first, then grey is laid over it, inset by the
    // width on each side. With a width of 5, a 100 by 26 widget keeps a grey middle of 90 by 16.
    p.fillRect(rect(), QColor(m_colour));
    p.fillRect(rect().adjusted(m_width, m_width, -m_width, -m_width), QColor(128, 128, 128));
}

frmPixelSet::frmPixelSet(Settings &settings, const QString &curFile, const QString &programFolder,
    BackgroundWork &work, QWidget *parent)
    : EffectDialog(borderTable, settings, curFile, programFolder, work, parent)
    , m_colourBar(new QLabel(this))
    , m_sample(new BorderSample(this))
{
    setObjectName(QStringLiteral("frmPixelSet"));
    setHelpPage(this, QStringLiteral("border.html"));
    auto *colourRow = new QHBoxLayout;
    auto *colourCaption = new QLabel(tr("Current Color"), this);
    m_colourBar->setObjectName(QStringLiteral("Label7"));
    m_colourBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The colour is set as the palette's Window role, which a label paints only when it fills its
    // own background.
    m_colourBar->setAutoFillBackground(true);
    m_colourBar->setMinimumHeight(18);
    colourRow->addWidget(colourCaption);
    colourRow->addWidget(m_colourBar, 1);
    auto *sampleRow = new QHBoxLayout;
    auto *sampleCaption = new QLabel(tr("Sample:"), this);
    m_sample->setObjectName(QStringLiteral("Shape3"));
    sampleRow->addWidget(sampleCaption);
    sampleRow->addWidget(m_sample, 1);
    extraArea()->addLayout(colourRow);
    extraArea()->addLayout(sampleRow);
    addHelp(colourCaption, tr(colourHelp));
    addHelp(m_colourBar, tr(colourHelp));
    addHelp(sampleCaption, tr(sampleHelp));
    addHelp(m_sample, tr(sampleHelp));
    load();
}

void frmPixelSet::showValues(const Settings &shown)
{
    const RgbColor colour = borderColour(shown);
    const QColor qcolour(redOf(colour), greenOf(colour), blueOf(colour));
    QPalette bar = m_colourBar->palette();
    bar.setColor(QPalette::Window, qcolour);
    m_colourBar->setPalette(bar);
    m_sample->setBorder(qcolour, borderWidth(shown));
}

} // namespace Orvella
