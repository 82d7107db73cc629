#pragma once

#include "ui/dialogs/effectdialog.h"

namespace Orvella {

// "Buttonizer Settings": strength, edge depth, contrast and the edge-only switch.
class frmBSets : public EffectDialog
{
    Q_OBJECT

public:
    frmBSets(Settings &settings, const QString &curFile, const QString &programFolder,
        BackgroundWork &work, QWidget *parent = nullptr);
};

} // namespace Orvella
