#pragma once

#include "common/settings.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace Orvella {

class HelpBox;

// The album settings dialog: every setting the HTML album reads, in two
// columns, with a help box that explains the control under the mouse. It
// works on its controls and its own copy of the two colours; OK stores them
// all into `settings`, Cancel stores nothing, Defaults resets the controls
// only. The background list offers "None" and the album backgrounds in the
// program folder's Backgrounds/; the colour buttons open the colour picker.
//
// Header and footer are kept with CR LF line breaks, the form the settings
// file carries through a save and a load; the text boxes show them as lines.
// Modal over its parent; user-interface thread only. The controls carry the
// names of the album settings (Option1(0..2), Text1, Slider1, Label1, Check1,
// Check3..Check5, List1, Command2(0..1), Combo1, Check2(0..1), Text2(0..1),
// Command3, Command1(0..1)); Check6 chooses the page for phones and tablets.
class frmHTMLSet : public QDialog
{
    Q_OBJECT

public:
    frmHTMLSet(Settings &settings, const QString &programFolder, QWidget *parent = nullptr);

private:
    void fillBackgrounds(const QString &programFolder);
    void load();
    void store();
    void askDefaults();
    void pickColour(int index);
    void showColour(int index);
    void showFont(const QString &family);
    void fitHelpBox(const QStringList &texts);

    Settings &m_settings;
    HelpBox *m_help;
    QButtonGroup *m_titleMode;
    QLineEdit *m_title;
    QSlider *m_perRow;
    QLabel *m_perRowValue;
    QListWidget *m_backgrounds;
    QComboBox *m_font;
    std::array<QCheckBox *, 4> m_checks {}; // as the table of check boxes lists them
    QCheckBox *m_modern; // albumStyle: the page for phones and tablets
    std::array<RgbTriple, 2> m_colours {}; // background, text
    std::array<QPushButton *, 2> m_colourButtons {};
    std::array<QCheckBox *, 2> m_useFragment {}; // header, footer
    std::array<QPlainTextEdit *, 2> m_fragments {};
};

} // namespace Orvella
