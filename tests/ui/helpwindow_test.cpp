// The help that ships with the program: every menu command, tool bar button
// and window has its keyword and page, every link of the pages leads
// somewhere; and the help window's contents, index search, back and forward.
#include "jobs/effectchain.h"
#include "jobs/failuremessages.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/effecthelp.h"
#include "ui/helpwindow.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace Orvella;

namespace {

// A page as the help window shows it: what the program fills in filled.
QString pageText(const QString &file)
{
    // A file that cannot be opened gives a null string. The callers look for an anchor or a
    // keyword in the result, find neither and report the page, so no error has to be passed on
    // here.
    QFile page(QDir(Testing::shippedHelp()).filePath(file));
    return page.open(QIODevice::ReadOnly) ? withAddedEffects(QString::fromUtf8(page.readAll()))
                                          : QString();
}

// Empty when the target ("page.html#anchor") leads to a page and, when it
// names one, an anchor of it; else what is wrong.
QString brokenTarget(const QString &target, const QString &fromPage = QString())
{
    // Only the first # splits. "start.html#top" gives the file "start.html" and later the anchor
    // "top", "#top" gives an empty file and so means fromPage, and "start.html" alone has no hash
    // and is a file name as a whole.
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? target : target.left(hash);
    const QString page = file.isEmpty() ? fromPage : file;
    // An empty target without a fromPage ends up as the help folder itself. isFile() turns that
    // down, where a mere check for existence would let it pass.
    if (!QFileInfo(QDir(Testing::shippedHelp()).filePath(page)).isFile())
        return QStringLiteral("no file for %1").arg(target);
    // Without an anchor the file's presence is enough, which is also what a picture's src needs.
    if (hash < 0)
        return {};
    const QString anchor = target.mid(hash + 1);
    // The anchor is searched as literal, case-sensitive text in the page source. An id in single
    // quotes, or an anchor given by a name attribute, counts as missing.
    if (!pageText(page).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
        return QStringLiteral("no anchor for %1").arg(target);
    return {};
}

// Turns the caption of a menu or button into the plain words the help uses: "Add Test &Grey"
// becomes "Add Test Grey", and "&Open Folder..." becomes "Open Folder". The dots are cut only at
// the end and only as three full stops.
QString caption(const char *text)
{
    QString shown = QString::fromUtf8(text).remove(QLatin1Char('&'));
    if (shown.endsWith(QLatin1String("...")))
        shown.chop(3);
    return shown;
}

} // namespace

// The first tests check the help files themselves against the program's tables and against each
// other. The later ones each build a HelpWindow of their own, so no history, search text or focus
// passes from one test to the next.
class HelpWindowTest : public QObject
{
    Q_OBJECT

private:
    // Filled once by initTestCase() and only read after that.
    HelpBook m_book;
    // Keywords that differ only in case share one entry, and the last one read wins. The link test
    // therefore goes through m_book.keywords itself, so that no target is left out.
    QHash<QString, QString> m_targets; // keyword in lower case -> target

private Q_SLOTS:
    void initTestCase()
    {
        const Result<HelpBook> book = readHelpBook(Testing::shippedHelp());
        // The message may be evaluated even when the check passes, so error() is asked for only
        // when there is no book. A failure here makes Qt Test skip the tests that follow.
        QVERIFY2(book.ok(), qPrintable(book.ok() ? QString() : failureText(book.error())));
        m_book = *book;
        for (const HelpKeyword &k : m_book.keywords)
            m_targets.insert(k.keyword.toLower(), k.target);
    }

    // The names come from the same tables the menus and tool bars are described by, so a new
    // command fails here until the help covers it. Gaps are gathered first and reported together.
    void everyCommandButtonAndWindowHasItsKeywordAndPage()
    {
        QStringList expected;
        for (const MenuEntry &entry : menuEntries()) {
            // A menu is looked up with a suffix, "&File" as "File menu", which keeps it apart from
            // an item of the same name. Entries of other kinds need no help.
            if (entry.kind == MenuEntryKind::Menu)
                expected << caption(entry.caption) + QStringLiteral(" menu");
            else if (entry.kind == MenuEntryKind::Item)
                expected << caption(entry.caption);
        }
        for (const ToolButtonEntry &button : toolButtonEntries()) {
            if (button.style != ButtonStyle::Separator)
                expected << caption(button.caption);
        }
        // The captions of the windows the program opens.
        expected << "Buttonizer Settings"
                 << "Patterned Border Settings"
                 << "Sepia Tone Settings"
                 << "Border Settings"
                 << "Image Settings"
                 << "JPEG Compression Settings"
                 << "Output Settings"
                 << "HTML Album Settings"
                 << "Color Settings"
                 << "New Package Detection"
                 << "About Orvella";

        QStringList missing;
        for (const QString &keyword : expected) {
            const QString target = m_targets.value(keyword.toLower());
            // value() gives an empty string for an unknown keyword, so a missing keyword and one
            // with an empty target are reported alike.
            if (target.isEmpty()) {
                missing << keyword + QStringLiteral(": no keyword");
                continue;
            }
            if (const QString broken = brokenTarget(target); !broken.isEmpty()) {
                missing << keyword + QStringLiteral(": ") + broken;
                continue;
            }
            // Keeps what stands before the #: "create.html#process-folder" gives "create.html".
            const QString page = target.section(QLatin1Char('#'), 0, 0);
            // The page source is searched, not the text as displayed, so a name split by a tag in
            // its middle would not be found.
            if (!pageText(page).contains(keyword, Qt::CaseInsensitive))
                missing << keyword + QStringLiteral(": not named on ") + page;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("; "))));
    }

    void everyLinkLeadsToAPageAndAnchor()
    {
        QStringList broken;
        for (const HelpTopic &topic : m_book.contents) {
            if (const QString b = brokenTarget(topic.target); !b.isEmpty())
                broken << QStringLiteral("contents: ") + b;
        }
        for (const HelpKeyword &keyword : m_book.keywords) {
            if (const QString b = brokenTarget(keyword.target); !b.isEmpty())
                broken << QStringLiteral("index: ") + b;
        }
        // Takes what stands between double quotes after href= or src=, at least one character of
        // it.
        const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
        const QStringList pages
            = QDir(Testing::shippedHelp()).entryList({ QStringLiteral("*.html") });
        // With a wrong folder the list would be empty and the loop below would pass without having
        // checked anything.
        QVERIFY(pages.size() > 10);
        for (const QString &page : pages) {
            for (const QRegularExpressionMatch &m : link.globalMatch(pageText(page))) {
                const QString target = m.captured(1);
                // Addresses with a scheme and :// lead out of the help; brokenTarget() knows only
                // files in its folder.
                if (target.contains(QLatin1String("://")))
                    continue;
                // The page is handed on so that a link such as "#top" is looked up in the page it
                // stands on.
                if (const QString b = brokenTarget(target, page); !b.isEmpty())
                    broken << page + QStringLiteral(": ") + b;
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1String("; "))));
    }

    void theImagesStaySmall()
    {
        qint64 bytes = 0;
        // Every file below the help folder counts, the pages as well as the pictures, so text uses
        // up part of the limit too.
        QDirIterator it(Testing::shippedHelp(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            bytes += QFileInfo(it.next()).size();

        // The sum must stay below 409600 bytes; on failure the message gives the sum reached.
        QVERIFY2(bytes < 400 * 1024, qPrintable(QString::number(bytes)));
    }

    void contentsOpenAndBackAndForwardRetrace()
    {
        HelpWindow help(Testing::shippedHelp());
        auto *back = help.findChild<QAction *>(QStringLiteral("Back"));
        auto *forward = help.findChild<QAction *>(QStringLiteral("Forward"));

        QVERIFY(help.showContents().ok());

        QVERIFY(help.isVisible());
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("contents.html"));
        QCOMPARE(help.tabs()->currentIndex(), 0);
        QVERIFY(!back->isEnabled());
        // Rows count from 0, so this is the second entry of the contents. Its text is compared
        // before the click, so a changed order fails here and not at the page name.
        QTreeWidgetItem *started = help.contentsList()->topLevelItem(1);
        QCOMPARE(started->text(0), QStringLiteral("Getting started"));
        // visualItemRect() is in the viewport's coordinates, and the viewport is what receives the
        // mouse in an item view.
        QTest::mouseClick(help.contentsList()->viewport(), Qt::LeftButton, {},
            help.contentsList()->visualItemRect(started).center());
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("start.html"));
        QVERIFY(back->isEnabled());
        back->trigger();
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("contents.html"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("start.html"));
    }

    void anEffectAddedWithAKeyIsDescribedAndIndexedFromItsRow()
    {
        const EffectText text { "Test Grey", "Add Test &Grey", "Apply Test Grey",
            "Turns the picture grey." };
        // Added before the window is made, so the pages and the index it reads already include the
        // effect.
        const ExtraEffectStepForTests added(
            { SwitchKey { "UseTestGrey" }, [](JobContext &) {}, nullptr, {}, {}, false, text });
        HelpWindow help(Testing::shippedHelp());
        QVERIFY(help.showIndex().ok());

        // The effect's name and its menu caption without the & are both keywords, and both must
        // lead to the anchor named after the switch key.
        for (const QString &keyword :
            { QStringLiteral("Test Grey"), QStringLiteral("Add Test Grey") }) {
            help.searchBox()->setText(keyword);
            QTest::keyClick(help.searchBox(), Qt::Key_Return);

            QCOMPARE(help.browser()->source().fileName(), QStringLiteral("effects.html"));
            QCOMPARE(help.browser()->source().fragment(), QStringLiteral("UseTestGrey"));
            const QString shown = help.browser()->toPlainText();
            // toPlainText() puts a line break between blocks, so the heading is followed directly
            // by the description and the sentence on the menu item.
            QVERIFY2(shown.contains(QLatin1String("Test Grey\nTurns the picture grey. Switch it "
                                                  "on and off with Add Test Grey in the Create "
                                                  "menu")),
                qPrintable(shown));
            // Listed among the effects in the chain's order, after the frame.
            const qsizetype frame = shown.indexOf(QLatin1String("picture frame\n"));
            // The line break and the small letters find the list entry and not the heading "Test
            // Grey". Without the check on frame, a missing frame entry (-1) would let any position
            // pass.
            QVERIFY2(frame >= 0 && shown.indexOf(QLatin1String("\ntest grey")) > frame,
                qPrintable(shown));
        }
    }

    void theIndexFollowsWhatIsTyped()
    {
        HelpWindow help(Testing::shippedHelp());

        QVERIFY(help.showIndex().ok());
        QCOMPARE(help.tabs()->currentIndex(), 1);
        QTest::keyClicks(help.searchBox(), QStringLiteral("entire"));

        // "entire" stands in the middle of the keyword: the search matches anywhere and ignores
        // case.
        QCOMPARE(
            help.keywordList()->currentItem()->text(), QStringLiteral("Process Entire Folder"));
        // Each \b is typed as Backspace. Six of them remove the six letters of "entire", so the
        // box then holds only "sepia".
        QTest::keyClicks(help.searchBox(), QStringLiteral("\b\b\b\b\b\bsepia"));
        QCOMPARE(help.keywordList()->currentItem()->text(), QStringLiteral("Sepia Settings"));
        for (int i = 0; i < help.keywordList()->count(); ++i) {
            const QListWidgetItem *item = help.keywordList()->item(i);
            // Compared in both directions: a match must be visible and everything else hidden.
            QCOMPARE(item->isHidden(),
                !item->text().contains(QLatin1String("sepia"), Qt::CaseInsensitive));
        }
        help.searchBox()->setText(QStringLiteral("Process"));
        QTest::keyClick(help.searchBox(), Qt::Key_Return);
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("create.html"));
        QCOMPARE(help.browser()->source().fragment(), QStringLiteral("process-folder"));
    }

    void theIndexTabPutsTheCursorInItsSearchBoxAndTitlesSayThePageOnce()
    {
        HelpWindow help(Testing::shippedHelp());
        QVERIFY(help.showContents().ok());
        // A widget has the keyboard focus only in an active window, so the focus check below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QCOMPARE(help.windowTitle(), QStringLiteral("Orvella Help"));
        help.browser()->setFocus(); // reading a page

        // tabRect() is in the tab bar's coordinates, so the click goes to the bar and not to the
        // tab widget around it.
        QTest::mouseClick(
            help.tabs()->tabBar(), Qt::LeftButton, {}, help.tabs()->tabBar()->tabRect(1).center());

        QCOMPARE(help.tabs()->currentIndex(), 1);
        QTRY_VERIFY(help.searchBox()->hasFocus());
        help.searchBox()->setText(QStringLiteral("sepia"));
        QTest::keyClick(help.searchBox(), Qt::Key_Return);
        QVERIFY(help.windowTitle().startsWith(QStringLiteral("Orvella Help: ")));
    }

    void missingHelpSaysWhereItBelongs()
    {
        QTemporaryDir program;
        // The temporary folder is empty, so the help folder named inside it does not exist.
        const QString folder = helpFolder(program.path());
        HelpWindow help(folder);

        const Result<void> shown = help.showContents();

        QVERIFY(!shown.ok());
        QVERIFY2(
            failureText(shown.error()).contains(folder), qPrintable(failureText(shown.error())));
        // A failed showContents() must not leave an empty window on the screen.
        QVERIFY(!help.isVisible());
        QVERIFY(!help.showIndex().ok());
    }
};

// The class is declared in a .cpp file, so the meta-object code generated for Q_OBJECT has to be
// included here, after the class.
ORVELLA_WINDOW_TEST(HelpWindowTest)
#include "helpwindow_test.moc"
