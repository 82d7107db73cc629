#pragma once

#include "common/settings.h"

#include <QDialog>

class QLineEdit;

namespace Orvella {

// The output settings dialog: the text put before and after each thumbnail's
// name (OutPrefix, OutSuffix) and where thumbnails go (OutDir). OK cleans the
// three entries of characters a name may not hold, asks when it changed any,
// completes the location with its trailing separator and warns when the
// thumbnails would replace the images themselves.
//
// Nothing reaches `settings` before the dialog closes through OK: a question
// that keeps the dialog open, and Cancel, leave the settings as they were.
// Modal over its parent; user-interface thread only. The controls carry the
// names Text7(0) (prefix), Text7(1) (suffix), Text7(2) (location),
// Command1(0) (OK), Command1(1) (Cancel) and Command2 (Defaults).
class frmOutName : public QDialog
{
    Q_OBJECT

public:
    explicit frmOutName(Settings &settings, QWidget *parent = nullptr);

private:
    void confirm();
    void askDefaults();

    Settings &m_settings;
    QLineEdit *m_prefix;
    QLineEdit *m_suffix;
    QLineEdit *m_location;
};

} // namespace Orvella
