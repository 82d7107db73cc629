/*
 * Lets the user choose the JPEG quality with a slider whose value is repeated as a percentage in a
 * label. The slider alone holds the choice while the dialog is open: it is loaded from the
 * settings at the end of the constructor, and only OK writes it back, so Cancel leaves the
 * settings untouched.
 */
#include "ui/dialogs/jpegdialog.h"

#include "common/settingsranges.h"
#include "ui/dialogs/dialoghelp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Orvella {

frmJPEGComp::frmJPEGComp(Settings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("frmJPEGComp"));
    setHelpPage(this, QStringLiteral("jpeg.html"));
    setWindowTitle(tr("JPEG Compression Settings"));
    setModal(true);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    // The range must be set before the value is loaded, since a slider clamps setValue to its
    // current range, which is 0 to 99 by default.
    m_slider->setRange(SettingRanges::JpegQuality.minimum, SettingRanges::JpegQuality.maximum);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    m_slider->setTickInterval(10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_label->setObjectName(QStringLiteral("Label3"));
    m_label->setAlignment(Qt::AlignCenter);
    // The buddy gives the "&Quality" shortcut its target: it moves the focus to the slider. The
    // text set on each change therefore has to keep the ampersand.
    m_label->setBuddy(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_label->setText(tr("&Quality: ") + QString::number(value) + QLatin1Char('%'));
    });

    auto *intro = new QLabel(
        tr("You can adjust the quality JPEG images are saved at by adjusting the slider below."),
        this);
    intro->setWordWrap(true);
    auto *ends = new QHBoxLayout;
    ends->addWidget(new QLabel(tr("Poor Quality"), this));
    ends->addStretch();
    ends->addWidget(new QLabel(tr("Best Quality"), this));
    auto *explanation = new QLabel(
        tr("Adjusting the slider to the left will reduce file size, but will also reduce the image "
           "quality. Adjusting the slider to the right will make the file slightly larger in "
           "size, but will increase image quality."),
        this);
    explanation->setWordWrap(true);

    // The box's own accepted and rejected signals are not connected; what a button does comes from
    // its click handler below, and the roles only decide its placement.
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *defaults = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    defaults->setObjectName(QStringLiteral("Command2"));
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setDefault(true);
    // Moves the slider only. The default quality reaches the settings when OK is clicked, and
    // Cancel still discards it.
    connect(defaults, &QPushButton::clicked, this, [this] {
        if (QMessageBox::question(this, QStringLiteral("Orvella"),
                tr("Do you wish to reset values to the default?"),
                QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            m_slider->setValue(DefaultQuality);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        m_settings.JpegQuality = qint16(m_slider->value());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_label);
    layout->addLayout(ends);
    layout->addWidget(m_slider);
    layout->addWidget(explanation);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    // Setting the range has already moved the new slider from 0 to the minimum if that is higher.
    // A stored quality equal to that position changes nothing, so valueChanged stays silent and
    // the label would be empty without the line below.
    m_slider->setValue(SettingRanges::JpegQuality.held(settings.JpegQuality));
    // The label follows the slider even when the value does not change.
    m_label->setText(tr("&Quality: ") + QString::number(m_slider->value()) + QLatin1Char('%'));
}

} // namespace Orvella
