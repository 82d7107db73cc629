// orvella_framemaker: draws Orvella's picture-frame library, the album backgrounds and the
// sample picture the frame dialogue previews frames on.
//
//   orvella_framemaker frames OUTDIR          category folders of frames (assets/Frames)
//   orvella_framemaker backgrounds OUTDIR     tileable album backgrounds (assets/Backgrounds)
//   orvella_framemaker sample OUTFILE.png     the 128 x 128 frame preview picture
//
// Every picture comes from fixed seeds and fixed drawing steps, so a run writes the same
// bytes each time on a given machine and Qt build.

#include "backgrounds.h"
#include "error.h"
#include "framefolders.h"
#include "framesample.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: orvella_framemaker frames OUTDIR\n"
               "       orvella_framemaker backgrounds OUTDIR\n"
               "       orvella_framemaker sample OUTFILE.png\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2)
        return usage();
    const QString &mode = arguments[0];
    Orvella::FrameMaker::Error error;
    if (mode == QLatin1String("frames"))
        error = Orvella::FrameMaker::writeFrames(arguments[1]);
    else if (mode == QLatin1String("backgrounds"))
        error = Orvella::FrameMaker::writeBackgrounds(arguments[1]);
    else if (mode == QLatin1String("sample"))
        error = Orvella::FrameMaker::writeSample(arguments[1]);
    else
        return usage();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "orvella_framemaker: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
