#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

// The help: HTML pages in the folder "help" of the program folder, with two
// small text files beside them that the help window reads:
//  - contents.txt, the contents list: one topic a line, "Title | page#anchor",
//    indented by two spaces per level;
//  - index.txt, the keyword index: "keyword | page#anchor" a line.
// Lines that are empty or begin with '#' are left out. The pages open on
// their own in a web browser too.
namespace Orvella {

struct HelpTopic
{
    QString title;
    QString target; // "page.html" or "page.html#anchor", relative to the help folder
    int level = 0;
};

struct HelpKeyword
{
    QString keyword;
    QString target;
};

struct HelpBook
{
    QString folder;
    QList<HelpTopic> contents;
    QList<HelpKeyword> keywords; // sorted without regard to case
};

QString helpFolder(const QString &programFolder);

// The contents page every help opens at.
inline constexpr char helpContentsPage[] = "contents.html";

// Reads the contents and the index. Fails, in the user's words and naming
// the folder, when the folder, its contents page or either list is missing.
Result<HelpBook> readHelpBook(const QString &folder);

// The help window: the contents list and the keyword index (with search as
// you type) beside the page, and Back, Forward and Contents. One window
// serves every help command; it reads the help when first shown and again
// after a failure. On the user-interface thread.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(const QString &helpFolder, QWidget *parent = nullptr);

    // Shows the window at the contents page (F1). The error, for a message
    // box, when the help is missing; the window stays hidden then.
    Result<void> showContents();
    // Shows the window with the keyword index and the cursor in its search
    // box ("Search for Help On...").
    Result<void> showIndex();
    // Shows the window at a page of the help ("page.html#anchor").
    Result<void> showTopic(const QString &target);

    QTextBrowser *browser() const { return m_browser; }
    QTreeWidget *contentsList() const { return m_contents; }
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *keywordList() const { return m_keywords; }
    QTabWidget *tabs() const { return m_tabs; }

private:
    Result<void> load();
    void open(const QString &target);
    void filterKeywords(const QString &typed);
    void openCurrentKeyword();
    void followPage(const QUrl &source);
    void bringUp();

    QString m_folder;
    bool m_loaded = false;
    QTabWidget *m_tabs;
    QTreeWidget *m_contents;
    QLineEdit *m_search;
    QListWidget *m_keywords;
    QTextBrowser *m_browser;
};

} // namespace Orvella
