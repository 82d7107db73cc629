// Shows one settings dialog over a stand-in main window, for screenshots:
//   dialogshots output|album|colours|buttonizer|pattern|sepia|border|image|jpeg PROGRAM_FOLDER
//   [FONT_SCALE]
// The dialog stays open until the process is ended; nothing is stored.
#include "common/settings.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/borderdialog.h"
#include "ui/dialogs/buttonizerdialog.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/jpegdialog.h"
#include "ui/dialogs/outputsettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/dialogs/sepiadialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

using namespace Orvella;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the program's own name, so three entries mean that both the dialog and
    // the folder were given.
    if (args.size() < 3) {
        std::fprintf(stderr,
            "usage: dialogshots output|album|colours|buttonizer|pattern|sepia|border|image|jpeg "
            "PROGRAM_FOLDER [FONT_SCALE]\n");
        return 2;
    }
    const QString which = args[1];
    const QString programFolder = args[2];
    if (args.size() > 3) {
        QFont font = QApplication::font();
        // A scale of 1.5 turns a 10-point font into 15 points. Text that is not a number reads as
        // 0, a size Qt refuses, which leaves the font as it was.
        font.setPointSizeF(font.pointSizeF() * args[3].toDouble());
        QApplication::setFont(font);
    }

    // The pointer away from the dialog, so its help box shows the general text.
    QCursor::setPos(0, 0);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvella"));
    window.resize(900, 640);
    window.show();

    Settings settings = defaultSettings(programFolder, QString());
    settings.HtmlTitle = QStringLiteral("Summer 2024");
    settings.HtmlBackColor = { 0, 128, 255 };
    settings.HtmlHeader = QStringLiteral("<h1>Our holiday</h1>\r\n<p>Photos from the coast</p>");
    // The effect dialogs preview one of the bundled sample photos.
    settings.CurDir
        = QDir(programFolder + QStringLiteral("/../../samples")).absolutePath() + QLatin1Char('/');
    // A bare name, apart from its folder in CurDir. With /work/build/bin as the program folder,
    // CurDir comes out as /work/samples/ with the closing slash.
    const QString sample = QStringLiteral("landscape.jpg");
    // Declared after window, so it is destroyed first and takes itself off its parent's list of
    // children; the other order would delete it twice. The word "colours" has no test below: it
    // reaches the last branch, as does an unknown name.
    std::unique_ptr<QDialog> dialog;
    if (which == QLatin1String("output"))
        dialog = std::make_unique<frmOutName>(settings, &window);
    else if (which == QLatin1String("album"))
        dialog = std::make_unique<frmHTMLSet>(settings, programFolder, &window);
    else if (which == QLatin1String("buttonizer"))
        dialog = std::make_unique<frmBSets>(settings, sample, programFolder, &window);
    else if (which == QLatin1String("pattern"))
        dialog = std::make_unique<frmPatSet>(settings, sample, programFolder, &window);
    else if (which == QLatin1String("sepia"))
        dialog = std::make_unique<frmSepiaSets>(settings, sample, programFolder, &window);
    else if (which == QLatin1String("border"))
        dialog = std::make_unique<frmPixelSet>(settings, sample, programFolder, &window);
    else if (which == QLatin1String("image"))
        dialog = std::make_unique<frmImageSet>(settings, &window);
    else if (which == QLatin1String("jpeg"))
        dialog = std::make_unique<frmJPEGComp>(settings, &window);
    else
        dialog = std::make_unique<frmColors>(settings.HtmlBackColor, &window);
    // Fires once app.exec() is running. The dialog's exec() then runs a loop of its own inside
    // that one, and the reference to dialog stays good because main does not return before then.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->exec(); });
    return app.exec();
}
