#pragma once

#include "common/settings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace Orvella {

// "Image Settings": whether thumbnails are made and their size. The size
// box keeps to its rules when it is left: text that is no number, or a
// number below 1, beeps and takes the up-down's value; above 500 becomes 500;
// a fraction rounds to the nearest whole number, halves to even. The size is
// stored as soon as the box is left, whichever button closes the dialog. A
// value that was not taken as typed is said beneath the box (and to a screen
// reader, as the box's description) until the next value is taken as typed.
// Beside them, the more-formats switch (Settings::allFormats), stored on OK.
class frmImageSet : public QDialog
{
    Q_OBJECT

public:
    frmImageSet(Settings &settings, QWidget *parent = nullptr);

    QCheckBox *createThumbnail() const { return m_check; }
    QCheckBox *allFormats() const { return m_allFormats; }
    QLineEdit *sizeBox() const { return m_size; }
    // What the box last corrected, or empty.
    QLabel *sizeNote() const { return m_sizeNote; }
    int upDownValue() const { return m_upDown; }

    // The size box's rules, as on leaving it.
    void sizeBoxLeft();

    static constexpr int UpDownMaximum = 500;

private:
    void step(int by);

    Settings &m_settings;
    QCheckBox *m_check; // Check1
    QLineEdit *m_size; // Text3
    QLabel *m_sizeNote;
    QCheckBox *m_allFormats;
    int m_upDown = 0; // UpDown3's value
};

} // namespace Orvella
