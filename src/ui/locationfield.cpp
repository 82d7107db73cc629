#include "ui/locationfield.h"

#include "common/nameorder.h"
#include "common/paths.h"
#include "ui/pathtarget.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QKeyEvent>
#include <QStringListModel>

namespace Orvella {

namespace {

// How the shown folder reads in the field: without the trailing '/', as
// file managers show paths, except for the root.
QString shownPath(const QString &folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

LocationField::LocationField(QWidget *parent)
    : QLineEdit(parent)
    , m_folders(new QStringListModel(this))
    , m_offered(QStringLiteral("\n")) // no typed text holds a line break
{
    setAccessibleName(tr("Location"));
    setToolTip(tr("Location: type or paste the path of a folder or an image and press Enter "
                  "(Ctrl+L)"));
    setPlaceholderText(tr("Folder or image path"));
    setAcceptDrops(false);
    // Connected before the completer is set, so the offered folders are
    // current when the completer looks at what was typed.
    connect(this, &QLineEdit::textEdited, this, &LocationField::offerFolders);
    auto *completer = new QCompleter(m_folders, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
    connect(this, &QLineEdit::returnPressed, this, [this] { Q_EMIT pathEntered(text()); });
}

void LocationField::showFolder(const QString &folder)
{
    m_folder = withTrailingSlash(folder);
    m_offered = QStringLiteral("\n"); // none yet: a relative path now starts elsewhere
    setText(shownPath(m_folder));
}

void LocationField::focusForTyping()
{
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void LocationField::offerFolders(const QString &text)
{
    // The part up to the last '/' names the folder; the rest is the start of
    // one of its subfolders.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const QString typedFolder = text.left(slash + 1);
    const bool hidden = text.mid(slash + 1).startsWith(QLatin1Char('.'));
    const QString key = typedFolder + (hidden ? QStringLiteral("\n.") : QString());
    if (key == m_offered)
        return;
    m_offered = key;
    QStringList offered;
    // A name without a '/' is looked for in the shown folder.
    const QString folder = typedFolder.isEmpty() ? m_folder : pathFromText(typedFolder, m_folder);
    if (!folder.isEmpty() && !(typedFolder.isEmpty() && text.startsWith(QLatin1Char('~')))) {
        QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable;
        if (hidden)
            filter |= QDir::Hidden;
        QStringList names = QDir(folder).entryList(filter);
        sortNamesIgnoringCase(names);
        for (const QString &name : std::as_const(names))
            offered << typedFolder + name + QLatin1Char('/');
    }
    m_folders->setStringList(offered);
}

void LocationField::keyPressEvent(QKeyEvent *event)
{
    // While folders are offered, Escape is the offer's: left unhandled, the
    // completer closes its list and the typed text stays.
    if (event->key() == Qt::Key_Escape && completer() && completer()->popup()->isVisible()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_folder.isEmpty()) {
        setText(shownPath(m_folder));
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace Orvella
