/*
 * Switches the text of one label according to the widget the mouse is over, by filtering the
 * events of other widgets. Widgets are registered first, each with a help text or as background;
 * the event filter then looks up the widget that got the event and hands its text to show(). The
 * same stored texts determine the height, so registering a longer one can make the box taller.
 */
#include "ui/dialogs/helpbox.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace Orvella {

namespace {

// Room between the frame and the text.
constexpr int MarginX = 6;
constexpr int MarginY = 4;

} // namespace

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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setText(m_general);
    dialog->installEventFilter(this);
    // Without tracking, a widget gets move events only while a mouse button is held, and the
    // filter would miss plain movement.
    dialog->setMouseTracking(true);
}

void HelpBox::addHelp(QWidget *control, const QString &text)
{
    // A second text for the same control replaces its first.
    m_help.insert(control, text);
    control->installEventFilter(this);
    control->setMouseTracking(true);
    // A move the control ignores would reach the dialog's background and
    // bring the general text back while the mouse is still on the control.
    control->setAttribute(Qt::WA_NoMousePropagation);
    // The new text may be the longest so far, so the layout has to ask for the height again.
    updateGeometry();
}

void HelpBox::addBackground(QWidget *area)
{
    m_background << area;
    area->installEventFilter(this);
    area->setMouseTracking(true);
}

QString HelpBox::text() const
{
    return m_label->text();
}

QSize HelpBox::sizeHint() const
{
    // About as wide as a short paragraph; the dialog's other controls
    // usually make it wider.
    const int width = fontMetrics().averageCharWidth() * 42 + 2 * (MarginX + frameWidth());
    return { width, heightForWidth(width) };
}

QSize HelpBox::minimumSizeHint() const
{
    return sizeHint();
}

int HelpBox::heightForWidth(int width) const
{
    // With a frame 1 wide, a width of 200 leaves 200 - 2 * (6 + 1) = 186 for the text. The lower
    // bound of 1 keeps the measuring rectangle from vanishing in a very narrow box.
    const int textWidth = std::max(1, width - 2 * (MarginX + frameWidth()));
    const QFontMetrics metrics(m_label->font());
    // Starting from one line keeps room for a line even if the texts are empty.
    int height = metrics.lineSpacing();
    const auto measure = [&](const QString &text) {
        height = std::max(height,
            metrics
                .boundingRect(QRect(0, 0, textWidth, 100000),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                .height());
    };
    measure(m_general);
    for (const QString &text : m_help)
        measure(text);
    return height + 2 * (MarginY + frameWidth());
}

void HelpBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_label->setGeometry(contentsRect().adjusted(MarginX, MarginY, -MarginX, -MarginY));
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
        else if (watched == parent() || m_background.contains(watched))
            show(m_general);
    }
    // The base class does not consume the event, so the watched widget still handles it.
    return QFrame::eventFilter(watched, event);
}

} // namespace Orvella
