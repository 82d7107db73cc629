/*
 * Describes the sepia settings as tables of sliders and check boxes, each row tied to a member of
 * Settings, and hands them to EffectDialog through sepiaTable. The class adds no controls and
 * overrides nothing, so a change to the dialog's contents is a change to a row here.
 */
#include "ui/dialogs/sepiadialog.h"

#include "ui/dialogs/dialoghelp.h"

namespace Orvella {

namespace {

// A row names its setting in one of two pointer slots and leaves the other null: SepColorFade uses
// the second slot, SepCenterFade the first.
const SliderSpec sepiaSliders[] = {
    { "Slider1", "Colo&r Fade", nullptr, &Settings::SepColorFade, SettingRanges::SepColorFade, 5, 5,
        "%",
        "Sets how much of the original color is retained and how much a sepia tone is added in its "
        "place. Set a low value to retain more of the original color, and a higher value to create "
        "a "
        "sepia tone image.",
        80 },
    { "Slider2", "C&enter Fade", &Settings::SepCenterFade, nullptr, SettingRanges::SepCenterFade, 5,
        5, "%",
        "Sets how much the center of the photo will \"fade out\". Set a low value to keep the same "
        "tonal spread as the original, or set a higher value to create the aged faded out look.",
        40 },
};

// In reading order: the developer's edge and the date on the first row, the
// negative and the file name on the second.
const CheckSpec sepiaChecks[] = {
    { "Check1", "&Add developers edge.", &Settings::SepDevEdge,
        "Add a faded in black border around the outside edge of the image. Recreates the "
        "developers "
        "edge often seen in old photography.",
        true, 0 },
    { "Check3", "Add date to &image.", &Settings::SepAddDate,
        "Superimpose the date the file was created (or last saved) directly onto the image.", true,
        1 },
    { "Check4", "Negative Image", &Settings::SepNegative,
        "Invert the colors and tones of the image so that a negative of the image is created.",
        false, 0 },
    { "Check2", "Add &filename to image", &Settings::SepAddName,
        "Superimpose the source filename directly onto the image.", false, 1 },
};

// The object names in sepiaChecks do not follow the order of its rows: Check3 stands second and
// Check2 last. Look a box up by its name, not by its position.
const EffectDialogSpec sepiaTable
    = { "Sepia Tone Settings", "Do you wish to reset all values to the default?", sepiaSliders,
          sepiaChecks, &Settings::UseSepia };

} // namespace

frmSepiaSets::frmSepiaSets(Settings &settings, const QString &curFile, const QString &programFolder,
    BackgroundWork &work, QWidget *parent)
    : EffectDialog(sepiaTable, settings, curFile, programFolder, work, parent)
{
    setObjectName(QStringLiteral("frmSepiaSets"));
    setHelpPage(this, QStringLiteral("sepia.html"));
    // Comes last, as in frmPatSet, when the base class has already taken the table.
    load();
}

} // namespace Orvella
