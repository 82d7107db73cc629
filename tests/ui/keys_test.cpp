// The keys the README promises, pressed in an active window as a person
// would: Escape reaches the focused control unless a job runs, F10 opens the
// menus, and after Enter opens a typed path the keyboard is in the image
// list, so Ctrl+A is the window's Process Entire Folder; in each menu an
// underlined letter leads to one item only.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/helpwindow.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/mainwindow.h"
#include "ui/windowhost.h"
#include "ui/windowopener.h"
#include "ui/workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace Orvella;

class KeysTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Hands back null instead of failing by itself: QVERIFY returns without a value and so cannot
    // stand in a function that returns one.
    std::unique_ptr<MainWindow> activeWindow()
    {
        auto window = startWindow();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        return window;
    }

private Q_SLOTS:
    void init()
    {
        renewFolders({ QStringLiteral("other") });
        // "other" gets two photos, so the Ctrl+A test can tell a run over the whole folder from
        // one over the current image.
        for (const char *name : { "photos/a.jpg", "other/b.jpg", "other/c.jpg" })
            Testing::writeFile(
                path(QLatin1String(name)), Testing::encodeJpeg(Testing::gradientImage(32, 24), 80));
    }

    void escapeInTheLocationFieldPutsThePathBackWhileNoJobRuns()
    {
        auto window = activeWindow();
        QVERIFY(window);
        LocationField *field = window->imageBrowser()->location();
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("zzz"));
        // Makes sure the text differs from the folder's path first; otherwise the comparison after
        // Escape would hold even if Escape did nothing.
        QVERIFY(field->text().endsWith(QLatin1String("zzz")));

        QTest::keyClick(field, Qt::Key_Escape);

        QCOMPARE(field->text(), photos());
        QVERIFY(!window->jobRunning());
    }

    // The list of folders offered while typing closes on the first Escape;
    // the typed text stays, and only a second Escape puts the path back.
    void escapeClosesTheOfferedFoldersFirst()
    {
        auto window = activeWindow();
        QVERIFY(window);
        LocationField *field = window->imageBrowser()->location();
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        const QString typed = path(QStringLiteral("ot"));
        field->clear();
        QTest::keyClicks(field, typed);
        QWidget *offered = field->completer()->popup();
        QTRY_VERIFY(offered->isVisible());

        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key_Escape);

        QTRY_VERIFY(!offered->isVisible());
        QCOMPARE(field->text(), typed);

        QTest::keyClick(field, Qt::Key_Escape);

        QCOMPARE(field->text(), photos());
    }

    void f10OpensTheFirstMenu()
    {
        auto window = activeWindow();
        QVERIFY(window);

        QTest::keyClick(window.get(), Qt::Key_F10);

        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QCOMPARE(menu->menuAction(), window->menuBar()->actions().first());
        menu->close();
    }

    void enterOnATypedPathLeavesTheKeyboardInTheImageList()
    {
        auto window = activeWindow();
        QVERIFY(window);
        LocationField *field = window->imageBrowser()->location();
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        field->setText(path(QStringLiteral("other")));

        QTest::keyClick(field, Qt::Key_Return);

        auto *files = window->findChild<QListWidget *>(QStringLiteral("File1"));
        QTRY_VERIFY(files->hasFocus());
        QCOMPARE(field->text(), path(QStringLiteral("other"))); // the path stays shown
        // Ctrl+A is now the window's: the folder is processed, not the
        // field's text selected.
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("other/index/b.jpg"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("other/index/c.jpg"))));
        // After the run the list has the keyboard again: Down chooses the next.
        QTRY_VERIFY(files->hasFocus());
        QTest::keyClick(files, Qt::Key_Down);
        QTRY_COMPARE(window->currentFile(), QStringLiteral("c.jpg"));
    }

    // Open Folder and Recent Folders end where a click in the folder list
    // would, with the keyboard in the image list.
    void openingAFolderLeavesTheKeyboardInTheImageList()
    {
        auto window = activeWindow();
        QVERIFY(window);
        window->workSpace()->setFocus();

        window->opener()->setFolderChooser(
            [this](QWidget *, const QString &) { return path(QStringLiteral("other")); });
        window->opener()->chooseFolder();

        auto *files = window->findChild<QListWidget *>(QStringLiteral("File1"));
        QTRY_VERIFY(files->hasFocus());
    }

    void eachMenusUnderlinedLettersAreItsOwnAndDialogsEndInDots()
    {
        auto window = startWindow();

        for (QAction *top : window->menuBar()->actions()) {
            QHash<QChar, QString> letters;
            for (QAction *item : top->menu()->actions()) {
                const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
                if (item->isSeparator() || amp < 0 || amp + 1 >= item->text().size())
                    continue;
                const QChar letter = item->text().at(amp + 1).toLower();
                QVERIFY2(!letters.contains(letter),
                    qPrintable(top->text() + QStringLiteral(": ") + letters.value(letter)
                        + QStringLiteral(" and ") + item->text()));
                letters.insert(letter, item->text());
            }
        }
        for (const Command opensADialog : { Command::OpenFolder, Command::ButtonizerSettings,
                 Command::PatternSettings, Command::SepiaSettings, Command::BorderSettings,
                 Command::ThumbnailSettings, Command::OutputSettings, Command::JpegSettings,
                 Command::AlbumSettings, Command::HelpSearch, Command::About }) {
            const QString text = window->menuAction(opensADialog)->text();
            QVERIFY2(text.endsWith(QLatin1String("...")), qPrintable(text));
        }
        // Save opens nothing: no dots.
        QCOMPARE(window->menuAction(Command::Save)->text(), QStringLiteral("&Save"));
    }

    // Ctrl+Q and Ctrl+W close the window as in desktop programs; during a job
    // File > Exit stays usable and stops the job first, as the close box does.
    void ctrlQAndCtrlWCloseTheWindowAndExitWorksDuringAJob()
    {
        for (const auto key : { Qt::Key_Q, Qt::Key_W }) {
            auto window = activeWindow();
            QVERIFY(window);

            QTest::keyClick(window.get(), key, Qt::ControlModifier);

            QTRY_VERIFY(!window->isVisible());
        }

        for (int i = 0; i < 30; ++i) {
            Testing::writeFile(
                path(QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                Testing::encodeJpeg(Testing::gradientImage(800, 600)));
        }
        auto window = activeWindow();
        QVERIFY(window);
        QAction *exit = window->menuAction(Command::Exit);
        bool exitUsable = false;
        Testing::whenRunReaches(*window, 1, [&] {
            exitUsable = exit->isEnabled() && window->menuBar()->actions().first()->isEnabled()
                && !window->menuAction(Command::Save)->isEnabled();
            exit->trigger();
        });

        window->run(Command::ProcessFolder);

        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 30000);
        QVERIFY(exitUsable);
        QVERIFY(!window->jobRunning());
        QVERIFY(QDir(path(QStringLiteral("photos/index"))).entryList(QDir::Files).size() < 30);
    }

    void theHelpWindowClosesOnEscapeAndCtrlW()
    {
        for (const auto &[key, modifier] : { std::pair { Qt::Key_Escape, Qt::NoModifier },
                 std::pair { Qt::Key_W, Qt::ControlModifier } }) {
            HelpWindow help(Testing::shippedHelp());
            help.show();
            QVERIFY(QTest::qWaitForWindowActive(&help));

            QTest::keyClick(&help, key, modifier);

            QTRY_VERIFY(!help.isVisible());
        }
    }
};

ORVELLA_WINDOW_TEST(KeysTest)
#include "keys_test.moc"
