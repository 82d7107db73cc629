// F1 in each dialog opens the help at that dialog's own page, in a help
// window that takes the keyboard while the dialog is modal.
#include "frames/framelibrary.h"
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/borderdialog.h"
#include "ui/dialogs/buttonizerdialog.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/extractdialog.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/jpegdialog.h"
#include "ui/dialogs/outputsettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/dialogs/sepiadialog.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/runproblems.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>

using namespace Orvella;

// Presses F1 in a freshly built dialog for each data row and checks which page the help window
// under that dialog then shows. The folders, help pages and one picture are set up once before the
// rows, and the data method pairs a maker with the page it expects. The test body starts a main
// window, lets the maker build the dialog over it, and sends the key. It then clicks a topic in
// the contents to show that the modal dialog does not block the help window.
class DialogHelpTest : public Testing::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        renewFolders();
        // The help as it ships, in the program folder where the window looks.
        const QDir shipped(QFileInfo(QStringLiteral(__FILE__))
                               .dir()
                               .filePath(QStringLiteral("../../assets/help")));
        const QString help = programFolder() + QStringLiteral("/help/");
        QDir().mkpath(help);
        // QFile::copy refuses to overwrite, so this relies on the folders having just been
        // renewed. Only plain files are copied, not subfolders.
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), help + name));
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(64, 48)));
    }

    void f1OpensTheDialogsOwnHelpPage_data()
    {
        // QTest matches columns by name and type, so QFETCH in the test must repeat exactly this
        // std::function type.
        QTest::addColumn<std::function<QDialog *(MainWindow *)>>("make");
        QTest::addColumn<QString>("page");
        // Static because the makers run after this method has returned, and the dialogs take these
        // objects by reference. The rows share them, so a change one dialog stored would be seen
        // by the next.
        static Settings settings;
        static FrameLibrary library;
        static RunProblems problems;
        problems.add(
            photoFolder() + QStringLiteral("b.jpg"), QStringLiteral("Image file not found: "), {});
        // Plain locals, unlike the statics above: the makers must capture them by value, since
        // they are gone when the rows run.
        const QString program = programFolder();
        const QString image = QStringLiteral("a.jpg");
        using Make = std::function<QDialog *(MainWindow *)>;
        QTest::newRow("buttonizer") << Make([=](MainWindow *w) {
            return new frmBSets(settings, image, program, w->backgroundWork(), w);
        }) << "buttonizer.html";
        QTest::newRow("pattern") << Make([=](MainWindow *w) {
            return new frmPatSet(settings, image, program, w->backgroundWork(), w);
        }) << "pattern.html";
        QTest::newRow("sepia") << Make([=](MainWindow *w) {
            return new frmSepiaSets(settings, image, program, w->backgroundWork(), w);
        }) << "sepia.html";
        QTest::newRow("border") << Make([=](MainWindow *w) {
            return new frmPixelSet(settings, image, program, w->backgroundWork(), w);
        }) << "border.html";
        QTest::newRow("thumbnail")
            << Make([](MainWindow *w) { return new frmImageSet(settings, w); })
            << "imagesettings.html";
        QTest::newRow("output") << Make([](MainWindow *w) { return new frmOutName(settings, w); })
                                << "output.html";
        QTest::newRow("jpeg") << Make([](MainWindow *w) { return new frmJPEGComp(settings, w); })
                              << "jpeg.html";
        QTest::newRow("album") << Make([=](MainWindow *w) {
            return new frmHTMLSet(settings, program, w);
        }) << "albumsettings.html";
        // A page with a fragment also checks the section the help opens at. A row without one
        // demands that no fragment is set.
        QTest::newRow("about") << Make([](MainWindow *w) { return new frmAbout(w); })
                               << "helpmenu.html#about-orvella";
        QTest::newRow("packages") << Make([=](MainWindow *w) {
            return new frmExtract(program, library, settings, w->backgroundWork(), w);
        }) << "packages.html";
        QTest::newRow("run problems")
            << Make([](MainWindow *w) { return new RunProblemsDialog(problems, w); })
            << "create.html#process-folder";
        // Opened from the album dialog: the window is found above it.
        QTest::newRow("colours") << Make([=](MainWindow *w) {
            // Only the colour dialog is handed back and shown; the album dialog merely stands
            // between it and the window.
            auto *album = new frmHTMLSet(settings, program, w);
            return new frmColors(RgbTriple { 10, 20, 30 }, album);
        }) << "colours.html";
    }

    void f1OpensTheDialogsOwnHelpPage()
    {
        QFETCH(std::function<QDialog *(MainWindow *)>, make);
        QFETCH(QString, page);
        // Declared before the dialog so that it is destroyed after it. A parent window that went
        // first would delete the dialog, and the unique_ptr would delete it again.
        auto window = startWindow();
        std::unique_ptr<QDialog> dialog(make(window.get()));
        // Modality has to be set before the dialog is shown to take effect. Using show() instead
        // of exec() keeps the test running while the dialog is modal.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        QTest::keyClick(dialog.get(), Qt::Key_F1);

        // Looked up below the dialog on purpose: Qt lets a modal dialog's own child windows take
        // input while it blocks the others.
        auto *help = dialog->findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        const QUrl shown = help->browser()->source();
        // Rebuilds the form used in the table, such as helpmenu.html plus # plus about-orvella.
        // Only the file name is compared, not the folder.
        QCOMPARE(
            shown.fileName() + (shown.hasFragment() ? "#" + shown.fragment() : QString()), page);
        // It takes the mouse though the dialog is modal: a click on a topic
        // of its contents opens that page.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTreeWidgetItem *started = help->contentsList()->topLevelItem(1);
        // The item must be in view first, because its rectangle is measured in the viewport and a
        // click outside the visible part would miss it.
        help->contentsList()->scrollToItem(started);
        const QPoint at = help->contentsList()->viewport()->mapTo(
            help, help->contentsList()->visualItemRect(started).center());
        // Sent to the native window rather than to the list widget, so that it passes through Qt's
        // check for windows blocked by a modal one. The handle exists because the window has been
        // exposed.
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(help->browser()->source().fileName(), QStringLiteral("start.html"));
    }
};

ORVELLA_WINDOW_TEST(DialogHelpTest)
#include "dialoghelp_test.moc"
