#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

class QLabel;

namespace Orvella {

// The help box of a settings dialog: a bordered panel in the tooltip colours
// holding a word-wrapped text. It shows the dialog's general text at first and
// the help text of whatever control the mouse is over; over the dialog's
// background, and over the parts of it named background (the gaps between
// its buttons), it shows the general text again. A text already shown is not
// set again, so moving between controls of one setting does not flicker.
// Controls without a help text leave it unchanged.
//
// Its size never depends on the text it shows: at any width it is as high as
// its longest text needs, so the dialog keeps its size and no control moves
// under the mouse.
class HelpBox : public QFrame
{
    Q_OBJECT

public:
    // `dialog` is the window whose background gives the general text.
    HelpBox(QWidget *dialog, const QString &generalText);

    void addHelp(QWidget *control, const QString &text);
    // An area of the dialog that is background for the help: a container
    // whose gaps the mouse crosses (the row of buttons).
    void addBackground(QWidget *area);
    QString text() const;
    // How often the text changed (for the no-flicker rule's tests).
    int changes() const { return m_changes; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void show(const QString &text);

    QLabel *m_label;
    QString m_general;
    QHash<QObject *, QString> m_help;
    QList<QObject *> m_background;
    int m_changes = 0;
};

} // namespace Orvella
