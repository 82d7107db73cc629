/*
 * Describes three sliders and one check box in static tables and leaves the rest to the shared
 * effect dialog: building the controls, loading and storing the values, and asking for previews.
 * No hook is overridden, so a new slider or check box on a setting needs only a new table row.
 */
#include "ui/dialogs/buttonizerdialog.h"

#include "ui/dialogs/dialoghelp.h"

namespace Orvella {

namespace {

const char strengthHelp[]
    = "Adjusting the Effect Strength will change how strong the button effect is applied. Adjust "
      "the number towards 100 and the edges of the button will be more contrasting, adjust the "
      "value towards 0 and the effect will be more mild.";
const SliderSpec buttonizerSliders[] = {
    { "Slider1", "Effect &Strength", &Settings::BtnStrength, nullptr, SettingRanges::BtnStrength, 5,
        5, "%", strengthHelp, 90 },
    { "Slider2", "Edge De&pth", &Settings::BtnDepth, nullptr, SettingRanges::BtnDepth, 2, 1,
        " pixels", EffectHelpText::edgeDepth, 5 },
    { "Slider3", "Contrast", &Settings::BtnContrast, nullptr, SettingRanges::BtnContrast, 5, 5, "%",
        EffectHelpText::contrast, 90 },
};

// Checked by default, and placed in the left of the two check box columns.
const CheckSpec buttonizerChecks[] = {
    { "Check1", "Contrast Only &Edge", &Settings::BtnEdgeOnly, EffectHelpText::edgeOnly, true, 0 },
};

const EffectDialogSpec buttonizerTable
    = { "Buttonizer Settings", "Do you wish to reset values to the default?", buttonizerSliders,
          buttonizerChecks, &Settings::UseButtonizer };

} // namespace

frmBSets::frmBSets(Settings &settings, const QString &curFile, const QString &programFolder,
    BackgroundWork &work, QWidget *parent)
    : EffectDialog(buttonizerTable, settings, curFile, programFolder, work, parent)
{
    setObjectName(QStringLiteral("frmBSets"));
    setHelpPage(this, QStringLiteral("buttonizer.html"));
    // Has to come last: it moves the controls to the stored settings and asks for the first
    // preview.
    load();
}

} // namespace Orvella
