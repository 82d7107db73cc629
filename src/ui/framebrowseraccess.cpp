/*
 * Gives screen readers a list with items in place of the plain widget tree of the frame strip. A
 * factory registered with QAccessible looks at the object it is asked about, finds the pane above
 * it, and answers with a list interface for the scroll area or an item interface for a preview
 * label. For other objects it returns null. Both interfaces keep only a pointer to the pane and
 * ask it for slot counts, focus and choice at each call, so nothing here has to be refreshed after
 * a new fill. Actions go back through the pane's chooseSlot.
 */
#include "ui/framebrowseraccess.h"

#include "ui/framebrowserpane.h"

#include <QAccessibleWidget>
#include <QLabel>

#include <mutex>

namespace Orvella {

namespace {

// Climbs from the widget itself to its topmost parent; null means the widget is not inside a frame
// browser.
FrameBrowserPane *paneOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *pane = qobject_cast<FrameBrowserPane *>(w))
            return pane;
    }
    return nullptr;
}

class FrameListAccess : public QAccessibleWidget
{
public:
    FrameListAccess(QWidget *list, FrameBrowserPane *pane)
        : QAccessibleWidget(list, QAccessible::List)
        , m_pane(pane)
    { }

    // Labels are kept when a shorter category is shown, so only the shown slots count: 12 frames
    // followed by 5 gives 5 children.
    int childCount() const override { return m_pane->shownSlots(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::queryAccessibleInterface(m_pane->slotPicture(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A null child ends the loop at once and gives -1.
        for (int i = 0; child && i < childCount(); ++i) {
            if (child->object() == m_pane->slotPicture(i))
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *item = child(i);
            if (item && item->rect().contains(x, y))
                return item;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // The keyboard focus stays on the scroll area; the marked slot stands in for it as the
        // focused child.
        return widget()->hasFocus() ? child(m_pane->focusedSlot()) : nullptr;
    }

private:
    FrameBrowserPane *m_pane;
};

class FrameItemAccess : public QAccessibleWidget
{
public:
    FrameItemAccess(QWidget *picture, FrameBrowserPane *pane)
        : QAccessibleWidget(picture, QAccessible::ListItem)
        , m_pane(pane)
    { }

    QAccessibleInterface *parent() const override
    {
        // The label's parent widget is the inner strip, so the list is named here to agree with
        // what FrameListAccess reports as its children.
        return QAccessible::queryAccessibleInterface(m_pane->frameList());
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const int n = slot();
        s.selectable = true;
        s.focusable = true;
        // The pane answers -1 for no chosen or no marked slot, so a negative n must not compare as
        // equal.
        s.selected = n >= 0 && n == m_pane->chosenSlot();
        s.focused = n >= 0 && n == m_pane->focusedSlot() && m_pane->frameList()->hasFocus();
        return s;
    }

    QStringList actionNames() const override { return { pressAction(), setFocusAction() }; }

    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            m_pane->chooseSlot(slot());
        } else if (action == setFocusAction()) {
            // Focus comes first because the pane sends its focus event for the marked slot only
            // while the list has the focus.
            m_pane->frameList()->setFocus(Qt::OtherFocusReason);
            m_pane->chooseSlot(slot());
        }
    }

private:
    int slot() const { return widget()->property("slot").toInt(); }

    FrameBrowserPane *m_pane;
};

QAccessibleInterface *frameBrowserAccessible(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const bool isPicture
        = className == QLatin1String("QLabel") && widget->property("slot").isValid();
    const bool isList = className == QLatin1String("QScrollArea");
    if (!isPicture && !isList)
        return nullptr;
    FrameBrowserPane *pane = paneOf(widget);
    if (!pane)
        return nullptr;
    // A scroll area in the pane other than the strip gets null.
    if (isList && widget == pane->frameList())
        return new FrameListAccess(widget, pane);
    if (isPicture)
        return new FrameItemAccess(widget, pane);
    return nullptr;
}

} // namespace

void installFrameBrowserAccess()
{
    // Each pane's constructor calls this, but the factory must be registered only once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(frameBrowserAccessible); });
}

} // namespace Orvella
