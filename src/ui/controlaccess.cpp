/*
 * Gives line edits marked with a dynamic property, and progress bars, accessibility objects other
 * than Qt's own. A factory registered with QAccessible picks the class when Qt asks for a widget's
 * interface and leaves other widgets to Qt. Both classes read the widget afresh on each call and
 * keep no copy of its value. The mark must be on a box before its interface is made, so an
 * interface made earlier is deleted and built again by the factory.
 */
#include "ui/controlaccess.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QProgressBar>

#include <mutex>

namespace Orvella {

namespace {

constexpr char showsValueOnly[] = "showsValueOnly";

// The text of a read-only box, readable and selectable but not editable.
class ValueBoxAccess : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ValueBoxAccess(QLineEdit *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    { }

    // The cast to the interface base comes before the conversion to void *: with two base classes
    // the text part lies at another address than the object.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }

    // Both offsets are 0 when nothing is selected or the index is not 0, since a line edit holds
    // one selection at most.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = box()->selectionEnd();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // The caller gives an end offset but QLineEdit takes a length: 2 to 5 becomes
        // setSelection(2, 3).
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return {};
    }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }
};

// A progress bar with a value only while it shows progress.
class ProgressAccess : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ProgressAccess(QProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    { }

    // The test runs on each request, so the same object gains and loses its value interface as the
    // bar starts and resets.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return showsProgress() ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return showsProgress() ? bar()->text() : QString();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override
    {
        return showsProgress() ? QVariant(bar()->value()) : QVariant();
    }
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar *bar() const { return static_cast<QProgressBar *>(widget()); }
    // QProgressBar::reset() puts the value one below the minimum: a bar of 0 to 100 then holds -1
    // and fails, while 0 already counts as progress.
    bool showsProgress() const { return bar()->value() >= bar()->minimum(); }
};

// Qt tries the names up the inheritance chain, so a subclass of QLineEdit arrives here under the
// base name too. Null lets Qt go on to its other factories.
QAccessibleInterface *controlAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLineEdit") && object->property(showsValueOnly).toBool())
        return new ValueBoxAccess(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("QProgressBar"))
        return new ProgressAccess(static_cast<QProgressBar *>(object));
    return nullptr;
}

} // namespace

void installControlAccess()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(controlAccessible); });
}

void setShowsValueOnly(QLineEdit *box)
{
    installControlAccess();
    box->setReadOnly(true);
    // Set before the query below, which itself makes an interface where none exists; that one must
    // already be the read-only kind.
    box->setProperty(showsValueOnly, true);
    // One a screen reader met already is made again, as read-only text.
    if (QAccessibleInterface *met = QAccessible::queryAccessibleInterface(box);
        met && !dynamic_cast<ValueBoxAccess *>(met)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(met));
    }
}

} // namespace Orvella
