/*
 * Reads the help folder's contents and index lists and shows them beside a page browser in a
 * window of its own. The public show methods call load first, which fills the tree and keyword
 * list, then open a page and bring the window forward. Tree, keywords and toolbar lead to pages
 * through open, while every page change, links and history included, comes back through
 * sourceChanged to followPage, which selects the matching topic and sets the title. Missing help
 * files are returned as an error before anything is shown.
 */
#include "ui/helpwindow.h"

#include "common/paths.h"
#include "ui/effecthelp.h"
#include "ui/helppageview.h"
#include "ui/windowaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include <mutex>

namespace Orvella {

namespace {

constexpr int targetRole = Qt::UserRole;

Error missingHelp(const QString &folder)
{
    return Error::message(
        QStringLiteral("The help pages could not be found in the folder:\r%1\r"
                       "They come with Orvella; installing it again brings them back.")
            .arg(QDir::toNativeSeparators(folder)));
}

// "text | target" lines, with the indentation of each (two spaces a level).
struct ListLine
{
    QString text;
    QString target;
    int level = 0;
};

// No value means the file could not be opened; a file with no usable lines gives an empty list
// instead. Blank lines, lines starting with # and lines without a bar are skipped.
std::optional<QList<ListLine>> readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QList<ListLine> lines;
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &row : rows) {
        const QString trimmed = row.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The last bar divides the line, so the text may hold bars itself: "Cut | paste |
        // edit.html" gives the text "Cut | paste" and the target "edit.html".
        const qsizetype bar = trimmed.lastIndexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // Counted on the untrimmed row, in spaces only; an odd space is dropped, so 5 spaces make
        // level 2.
        qsizetype indent = 0;
        while (indent < row.size() && row.at(indent) == QLatin1Char(' '))
            ++indent;
        lines.append(
            { trimmed.left(bar).trimmed(), trimmed.mid(bar + 1).trimmed(), int(indent / 2) });
    }
    return lines;
}

} // namespace

QString helpFolder(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("help"));
}

// Needs the contents page and both lists; if one is missing the whole book fails with the same
// message, so a caller never gets half a book.
Result<HelpBook> readHelpBook(const QString &folder)
{
    if (!QFileInfo(joinPath(folder, QLatin1String(helpContentsPage))).isFile())
        return missingHelp(folder);
    const auto contents = readList(joinPath(folder, QStringLiteral("contents.txt")));
    const auto index = readList(joinPath(folder, QStringLiteral("index.txt")));
    if (!contents || !index)
        return missingHelp(folder);
    HelpBook book;
    book.folder = folder;
    for (const ListLine &line : *contents)
        book.contents.append({ line.text, line.target, line.level });
    for (const ListLine &line : *index)
        book.keywords.append({ line.text, line.target });
    // Added before the sort so that these keywords stand among those of the index file. The stable
    // sort keeps equal keywords in the order they were appended, the file's first.
    book.keywords.append(addedEffectKeywords());
    std::stable_sort(
        book.keywords.begin(), book.keywords.end(), [](const HelpKeyword &a, const HelpKeyword &b) {
            return QString::compare(a.keyword, b.keyword, Qt::CaseInsensitive) < 0;
        });
    return book;
}

namespace {

// A top-level plain widget is a "filler" to a screen reader; the help
// window is a window.
QAccessibleInterface *helpWindowAccessible(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Qt also offers a factory the names of an object's base classes, so the name is compared to
    // answer for the help window's own class only.
    if (widget && className == QLatin1String(HelpWindow::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

HelpWindow::HelpWindow(const QString &helpFolder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folder(helpFolder)
    , m_tabs(new QTabWidget(this))
    , m_contents(new QTreeWidget(this))
    , m_search(new QLineEdit(this))
    , m_keywords(new QListWidget(this))
    , m_browser(new HelpPageView(this))
{
    static std::once_flag accessible;
    std::call_once(accessible, [] { QAccessible::installFactory(helpWindowAccessible); });
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Orvella Help"));
    // Closed as a reader expects: Escape or Ctrl+W.
    addCloseKey(this);
    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Window context lets Escape work whichever child has the focus.
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    resize(920, 640);

    auto *bar = new QToolBar(tr("Help"), this);
    nameToolBarExtension(bar);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    QAction *back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("&Back"));
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("&Forward"));
    QAction *home = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("&Contents"));
    back->setObjectName(QStringLiteral("Back"));
    forward->setObjectName(QStringLiteral("Forward"));
    home->setObjectName(QStringLiteral("Home"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // There is no history yet; the browser's signals below switch both actions from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { open(QLatin1String(helpContentsPage)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    connect(m_contents, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { open(item->data(0, targetRole).toString()); });
    // Activation lets the keyboard open a topic, which itemClicked alone would not.
    connect(m_contents, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { open(item->data(0, targetRole).toString()); });

    auto *indexPage = new QWidget(this);
    auto *indexLayout = new QVBoxLayout(indexPage);
    auto *prompt = new QLabel(tr("&Type the word to find:"), indexPage);
    prompt->setBuddy(m_search);
    m_search->setObjectName(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    // The clear button Qt puts in the box.
    for (QToolButton *clear : m_search->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Clear"));
    m_keywords->setObjectName(QStringLiteral("Keywords"));
    // Lists and the page show no caption a screen reader could take.
    m_keywords->setAccessibleName(tr("Keywords"));
    m_contents->setAccessibleName(tr("Contents"));
    m_browser->setAccessibleName(tr("Help page"));
    m_tabs->setAccessibleName(tr("Contents and index"));
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(m_search);
    indexLayout->addWidget(m_keywords);
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::filterKeywords);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpWindow::openCurrentKeyword);
    connect(m_keywords, &QListWidget::itemActivated, this, &HelpWindow::openCurrentKeyword);
    connect(m_keywords, &QListWidget::itemClicked, this, &HelpWindow::openCurrentKeyword);

    m_tabs->addTab(m_contents, tr("C&ontents"));
    m_tabs->addTab(indexPage, tr("&Index"));
    // However the index is reached, the cursor waits in its search box.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, indexPage](int index) {
        if (m_tabs->widget(index) == indexPage)
            m_search->setFocus();
    });

    m_browser->setObjectName(QStringLiteral("Page"));
    m_browser->setOpenExternalLinks(true);
    m_browser->document()->setDocumentMargin(12);
    // Relative names that the browser cannot place otherwise are looked up in the help folder.
    m_browser->setSearchPaths({ m_folder });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::followPage);

    auto *split = new QSplitter(this);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    // Only the page side takes up extra width when the window grows; the sizes below add up to the
    // 920 set above.
    split->setStretchFactor(1, 1);
    split->setSizes({ 260, 660 });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split);
}

Result<void> HelpWindow::showContents()
{
    return showTopic(QLatin1String(helpContentsPage));
}

Result<void> HelpWindow::showIndex()
{
    if (const Result<void> loaded = load(); !loaded)
        return loaded;
    // A page already open stays, so going to the index does not lose the reader's place.
    if (m_browser->source().isEmpty())
        open(QLatin1String(helpContentsPage));
    m_tabs->setCurrentIndex(1);
    bringUp();
    // Needed although the tab change sets the focus too: currentChanged is not sent when the index
    // tab is already the current one.
    m_search->setFocus();
    m_search->selectAll();
    return {};
}

// Loads before opening, so that followPage finds a filled tree in which to select the topic.
Result<void> HelpWindow::showTopic(const QString &target)
{
    if (const Result<void> loaded = load(); !loaded)
        return loaded;
    open(target);
    m_tabs->setCurrentIndex(0);
    bringUp();
    return {};
}

Result<void> HelpWindow::load()
{
    // Once loaded, the lists are not read again while the contents page is still there. If it has
    // gone, readHelpBook runs again and returns the error for the caller to show.
    if (m_loaded && QFileInfo(joinPath(m_folder, QLatin1String(helpContentsPage))).isFile())
        return {};
    const Result<HelpBook> book = readHelpBook(m_folder);
    if (!book)
        return book.error();

    m_contents->clear();
    QList<QTreeWidgetItem *> parents;
    for (const HelpTopic &topic : book->contents) {
        // `parents` holds the chain of items down to the last one added, and its size is the
        // deepest level allowed next. Levels 0, 1, 1 put the second and third items under the
        // first; a level 3 straight after a level 0 is held to 1, so a skipped level still finds a
        // parent.
        const int level = std::min<int>(topic.level, int(parents.size()));
        parents.resize(level);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_contents)
                                       : new QTreeWidgetItem(parents.last());
        item->setText(0, topic.title);
        item->setData(0, targetRole, topic.target);
        parents.append(item);
    }
    // Opens the top-level topics, so their children show while deeper levels stay closed.
    m_contents->expandToDepth(0);

    // The pages link their style sheet for web browsers; the help window's
    // own page view takes it as its default instead.
    QFile style(joinPath(m_folder, QStringLiteral("help.css")));
    // A default style sheet acts only on HTML set after it, so it has to be in place before open
    // is called. Without the file the pages show unstyled and loading still succeeds.
    if (style.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));

    m_keywords->clear();
    for (const HelpKeyword &keyword : book->keywords) {
        auto *item = new QListWidgetItem(keyword.keyword, m_keywords);
        item->setData(targetRole, keyword.target);
    }
    m_loaded = true;
    // The new items are all visible, while the search box may still hold text from before.
    filterKeywords(m_search->text());
    return {};
}

// Takes a page name relative to the help folder, with an optional "#anchor". An empty target does
// nothing, which suits topics that are only headings.
void HelpWindow::open(const QString &target)
{
    if (target.isEmpty())
        return;
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    // fromLocalFile would take a # as part of the file name, so the anchor is set apart:
    // "effects.html#blur" becomes the file effects.html with the fragment "blur".
    QUrl url = QUrl::fromLocalFile(joinPath(m_folder, hash < 0 ? target : target.left(hash)));
    if (hash >= 0)
        url.setFragment(target.mid(hash + 1));
    m_browser->setSource(url);
}

void HelpWindow::filterKeywords(const QString &typed)
{
    // Every keyword holding the typed text stays; the first that begins with
    // it is chosen, as in a printed index.
    const QString text = typed.trimmed();
    QListWidgetItem *chosen = nullptr;
    QListWidgetItem *firstShown = nullptr;
    for (int i = 0; i < m_keywords->count(); ++i) {
        QListWidgetItem *item = m_keywords->item(i);
        const bool shown = text.isEmpty() || item->text().contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (!shown)
            continue;
        if (!firstShown)
            firstShown = item;
        if (!chosen && !text.isEmpty() && item->text().startsWith(text, Qt::CaseInsensitive))
            chosen = item;
    }
    // With no keyword beginning with the text, the first one containing it is chosen: "blur" can
    // still select "Motion blur". Empty text selects the first keyword.
    if (!chosen)
        chosen = firstShown;
    // Null when nothing matches, which clears the selection so that Enter in the search box opens
    // nothing.
    m_keywords->setCurrentItem(chosen);
    if (chosen)
        m_keywords->scrollToItem(chosen);
}

void HelpWindow::openCurrentKeyword()
{
    if (const QListWidgetItem *item = m_keywords->currentItem(); item && !item->isHidden())
        open(item->data(targetRole).toString());
}

void HelpWindow::followPage(const QUrl &source)
{
    // The contents list shows where the page is, when it lists it.
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    const QString withAnchor
        = source.hasFragment() ? page + QLatin1Char('#') + source.fragment() : page;
    QTreeWidgetItem *pageItem = nullptr;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString target = (*it)->data(0, targetRole).toString();
        // An entry for the exact anchor ends the search; an entry for the bare page is kept only
        // as a fallback, since the exact one may stand further down.
        if (target == withAnchor) {
            pageItem = *it;
            break;
        }
        if (!pageItem && target == page)
            pageItem = *it;
    }
    if (pageItem)
        m_contents->setCurrentItem(pageItem);
    // The contents page is itself called "Orvella Help": no title twice.
    const QString title = tr("Orvella Help");
    const QString shown = m_browser->documentTitle();
    setWindowTitle(shown.isEmpty() || shown == title ? title : tr("Orvella Help: %1").arg(shown));
}

void HelpWindow::bringUp()
{
    // A minimized window needs showNormal to come back; show leaves a maximized one maximized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

} // namespace Orvella
