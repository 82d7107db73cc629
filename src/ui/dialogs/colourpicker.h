#pragma once

#include "common/settings.h"

#include <QDialog>

#include <array>

class QLabel;
class QSlider;

namespace Orvella {

// The colour picker of the album settings: a slider each for red, green and
// blue with its value, and a swatch of the colour they make. It opens with
// the colour it is given; PickerColor() is the sliders' colour once OK closed
// the dialog, and the colour it was given otherwise. Modal over its parent;
// user-interface thread only. The controls carry the names Slider1(0..2),
// Label9(0..2) (the values) and Label7 (the swatch).
class frmColors : public QDialog
{
    Q_OBJECT

public:
    explicit frmColors(RgbTriple colour, QWidget *parent = nullptr);

    RgbTriple PickerColor() const { return m_colour; }

private:
    RgbTriple shownColour() const;
    void showColour();

    RgbTriple m_colour;
    std::array<QSlider *, 3> m_sliders {};
    QLabel *m_swatch;
};

} // namespace Orvella
