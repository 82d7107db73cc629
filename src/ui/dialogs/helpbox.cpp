#include "ui/dialogs/helpbox.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace Orvella {

HelpBox::HelpBox(QWidget *dialog, const QString &generalText)
    : QFrame(dialog)
    , m_label(new QLabel(this))
    , m_general(generalText)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette tip = palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    setPalette(tip);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_label);
    m_label->setText(m_general);
    dialog->installEventFilter(this);
    dialog->setMouseTracking(true);
    // Long enough for the longest help text without the dialog growing.
    setMinimumHeight(fontMetrics().lineSpacing() * 5 + 10);
}

void HelpBox::addHelp(QWidget *control, const QString &text)
{
    m_help.insert(control, text);
    control->installEventFilter(this);
    control->setMouseTracking(true);
    // A move the control ignores would reach the dialog's background and
    // bring the general text back while the mouse is still on the control.
    control->setAttribute(Qt::WA_NoMousePropagation);
}

QString HelpBox::text() const
{
    return m_label->text();
}

void HelpBox::show(const QString &text)
{
    if (m_label->text() == text)
        return;
    m_label->setText(text);
    ++m_changes;
}

bool HelpBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const auto found = m_help.constFind(watched);
        if (found != m_help.constEnd())
            show(*found);
        else if (watched == parent())
            show(m_general);
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Orvella
