#pragma once

#include "ui/dialogs/effectdialog.h"

namespace Orvella {

class BorderSample;

// "Border Settings": the border colour from red, green and blue sliders,
// shown as a colour bar, and the thickness, shown on a sample.
class frmPixelSet : public EffectDialog
{
    Q_OBJECT

public:
    frmPixelSet(Settings &settings, const QString &curFile, const QString &programFolder,
        BackgroundWork &work, QWidget *parent = nullptr);

    QLabel *colourBar() const { return m_colourBar; }
    BorderSample *sample() const { return m_sample; }

protected:
    void showValues(const Settings &shown) override;

private:
    QLabel *m_colourBar; // Label7
    BorderSample *m_sample; // Shape3
};

// A grey rectangle outlined in the border's colour and thickness.
class BorderSample : public QWidget
{
    Q_OBJECT

public:
    explicit BorderSample(QWidget *parent = nullptr);

    void setBorder(const QColor &colour, int width);
    QColor colour() const { return m_colour; }
    int borderWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    int m_width = 1;
};

} // namespace Orvella
