// Shows one settings dialog over a stand-in main window, for screenshots:
//   dialogshots output|album|colours PROGRAM_FOLDER [FONT_SCALE]
// The dialog stays open until the process is ended; nothing is stored.
#include "common/settings.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/colourpicker.h"
#include "ui/dialogs/outputsettingsdialog.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

using namespace Orvella;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(
            stderr, "usage: dialogshots output|album|colours PROGRAM_FOLDER [FONT_SCALE]\n");
        return 2;
    }
    const QString which = args[1];
    const QString programFolder = args[2];
    if (args.size() > 3) {
        QFont font = QApplication::font();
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
    std::unique_ptr<QDialog> dialog;
    if (which == QLatin1String("output"))
        dialog = std::make_unique<frmOutName>(settings, &window);
    else if (which == QLatin1String("album"))
        dialog = std::make_unique<frmHTMLSet>(settings, programFolder, &window);
    else
        dialog = std::make_unique<frmColors>(settings.HtmlBackColor, &window);
    QTimer::singleShot(0, dialog.get(), [&] { dialog->exec(); });
    return app.exec();
}
