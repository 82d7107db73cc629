#pragma once

#include "common/settings.h"

#include <QDialog>

class QLabel;
class QSlider;

namespace Orvella {

// "JPEG Compression Settings": the quality of saved JPEG files.
class frmJPEGComp : public QDialog
{
    Q_OBJECT

public:
    frmJPEGComp(Settings &settings, QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    QLabel *qualityLabel() const { return m_label; }

    static constexpr int DefaultQuality = 90;

private:
    Settings &m_settings;
    QSlider *m_slider; // Slider1
    QLabel *m_label; // Label3
};

} // namespace Orvella
