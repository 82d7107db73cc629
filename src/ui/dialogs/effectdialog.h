#pragma once

#include "common/settings.h"
#include "common/settingsranges.h"

#include <QDialog>
#include <QRgb>

#include <span>

class QCheckBox;
class QGridLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace Orvella {

class BackgroundWork;
class EffectPreview;
class HelpBox;

// Help texts that more than one effect dialog shows.
namespace EffectHelpText {
inline constexpr char general[]
    = "Move your mouse over the settings to see more information on each...";
inline constexpr char contrast[]
    = "Many images can be hard to apply a shading too, as they are widely shaded already. "
      "Adjusting the contrast of the image where the effect is applied is an effective method of "
      "\"muting\" the color and tonal spread of the image.";
inline constexpr char edgeDepth[]
    = "The edge depth refers to the distance into the image the effect will be applied. Adjusting "
      "the value down will cause a narrowly affected edge, while adjusting the value larger will "
      "cause a deeper edge.";
inline constexpr char edgeOnly[]
    = "Unchecking this box will cause the whole image to be affected by the Contrast setting "
      "above.";
} // namespace EffectHelpText

// One slider of an effect dialog: its caption, the setting it edits (a whole
// number, or the one float the sepia colour fade is), its range from the
// ranges table, its steps, the value label's suffix, its help text and its
// default.
struct SliderSpec
{
    const char *name; // Slider1, ...
    const char *caption;
    qint16 Settings::*field;
    float Settings::*floatField; // when the setting is held as a float
    SettingRange range;
    int pageStep;
    int tickInterval;
    const char *suffix; // "%", " pixels" or nothing
    const char *help;
    int defaultValue;
    QRgb swatch = 0; // a colour square before the caption, when not 0
};

struct CheckSpec
{
    const char *name; // Check1, ...
    const char *caption;
    qint16 Settings::*field;
    const char *help;
    bool defaultValue;
    int column; // 0 or 1: where it stands in the rows of check boxes
};

struct EffectDialogSpec
{
    const char *title;
    const char *defaultsQuestion;
    std::span<const SliderSpec> sliders;
    std::span<const CheckSpec> checks;
    qint16 Settings::*useSwitch; // the effect the preview shows
    bool sizable = false; // the user may make it larger; otherwise its size is fixed
};

// The common shape of the effect settings dialogs: sliders with value labels,
// check boxes, a help box that follows the mouse, a live preview of the
// current image with the values shown, and "&Defaults", "&OK", "&Cancel".
// It reads the settings when it opens; only OK stores into them. Dialogs
// with more controls (the coloured border's sample, the pattern chooser)
// add them through extraArea() and the virtual hooks, and every derived
// dialog ends its constructor with load(), so a dialog is complete, its
// controls showing the settings, once it is constructed. Modal, on the
// user-interface thread.
class EffectDialog : public QDialog
{
    Q_OBJECT

public:
    // `curFile` (in settings.CurDir) is the image the preview shows; empty
    // for none. Its previews are made by `work`, the window's background
    // work, so closing the window stops them.
    EffectDialog(const EffectDialogSpec &table, Settings &settings, const QString &curFile,
        const QString &programFolder, BackgroundWork &work, QWidget *parent = nullptr);
    ~EffectDialog() override;

    QSlider *slider(int index) const;
    QLabel *valueLabel(int index) const;
    QCheckBox *checkBox(int index) const;
    HelpBox *helpBox() const { return m_help; }
    QLabel *previewLabel() const { return m_preview; }
    BackgroundWork &previewWork() const;

protected:
    // The settings as the dialog's controls say, on a copy of the record.
    virtual void storeInto(Settings &settings) const;
    // What "&Defaults" sets beyond the table (after Yes).
    virtual void resetExtras() { }
    // The controls changed; `shown` is the record as they say.
    virtual void showValues(const Settings &shown) { Q_UNUSED(shown); }
    // OK: true closes the dialog.
    virtual bool accepting();
    void valuesChanged();
    QVBoxLayout *extraArea() const { return m_extra; }
    Settings &settings() const { return m_settings; }
    const QString &programFolder() const { return m_programFolder; }
    void addHelp(QWidget *control, const QString &text);
    // Shows the settings in the controls (the hooks above see them): the last
    // step of a derived dialog's constructor.
    void load();

private:
    void askDefaults();

    const EffectDialogSpec &m_table;
    Settings &m_settings;
    QString m_programFolder;
    QList<QSlider *> m_sliders;
    QList<QLabel *> m_values;
    QList<QCheckBox *> m_checks;
    QVBoxLayout *m_extra;
    HelpBox *m_help;
    QLabel *m_preview;
    EffectPreview *m_previewMaker;
};

} // namespace Orvella
