// orvella_samplemaker: draws photo-like pictures for Orvella's bundled samples and benchmarks.
//
//   orvella_samplemaker samples OUTDIR        the sample photographs kept in samples/
//   orvella_samplemaker large COUNT OUTDIR [jpg|heic|png]
//                                            COUNT 4000 x 3000 photographs, large-001.jpg ...
//                                            (HEIC with a 320-pixel thumbnail image, as phones
//                                            write)
//
// Every picture comes from a fixed seed, so a run writes the same bytes each time on a
// given machine and Qt build. Scenes are laid out in fractions of the frame, so any of
// them can be drawn at any size; textures and grain make them look photographed rather
// than drawn.

#include "error.h"
#include "samplefiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: orvella_samplemaker samples OUTDIR\n"
               "       orvella_samplemaker large COUNT OUTDIR [jpg|heic|png]\n",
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

    QString folder;
    int count = 0;
    QString format = QStringLiteral("jpg");
    if (arguments.size() == 2 && arguments[0] == QLatin1String("samples")) {
        folder = arguments[1];
    } else if ((arguments.size() == 3 || arguments.size() == 4)
        && arguments[0] == QLatin1String("large")) {
        bool ok = false;
        count = arguments[1].toInt(&ok);
        if (!ok || count < 1)
            return usage();
        folder = arguments[2];
        if (arguments.size() == 4)
            format = arguments[3];
        if (format != QLatin1String("jpg") && format != QLatin1String("heic")
            && format != QLatin1String("png"))
            return usage();
    } else {
        return usage();
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(
            stderr, "orvella_samplemaker: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    const Orvella::SampleMaker::Error error = count > 0
        ? Orvella::SampleMaker::writeLarge(count, folder, format)
        : Orvella::SampleMaker::writeSamples(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "orvella_samplemaker: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
