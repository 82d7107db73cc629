#pragma once

#include "ui/dialogs/effectdialog.h"

namespace Orvella {

// "Sepia Tone Settings": colour and centre fade, developer's edge, date,
// negative and file name.
class frmSepiaSets : public EffectDialog
{
    Q_OBJECT

public:
    frmSepiaSets(Settings &settings, const QString &curFile, const QString &programFolder,
        BackgroundWork &work, QWidget *parent = nullptr);
};

} // namespace Orvella
