#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Photo thumbnails and albums."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
