#pragma once

#include <QFrame>
#include <QHash>

class QLabel;

namespace Orvella {

// The help box of a settings dialog: a bordered panel in the tooltip colours
// holding a word-wrapped text. It shows the dialog's general text at first and
// the help text of whatever control the mouse is over; over the dialog's
// background it shows the general text again. A text already shown is not
// set again, so moving between controls of one setting does not flicker.
// Controls without a help text leave it unchanged.
class HelpBox : public QFrame
{
    Q_OBJECT

public:
    // `dialog` is the window whose background gives the general text.
    HelpBox(QWidget *dialog, const QString &generalText);

    void addHelp(QWidget *control, const QString &text);
    QString text() const;
    // How often the text changed (for the no-flicker rule's tests).
    int changes() const { return m_changes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text);

    QLabel *m_label;
    QString m_general;
    QHash<QObject *, QString> m_help;
    int m_changes = 0;
};

} // namespace Orvella
