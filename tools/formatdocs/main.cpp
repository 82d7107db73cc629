// orvella_formatdocs: writes the documents that ship with the program with
// the formats of the format table put in for their placeholders
// (withFormatNames, jobs/formatnames.h). The build runs it, so no shipped
// document names the formats by hand.
//
//   orvella_formatdocs TEMPLATE OUTFILE   one document
//   orvella_formatdocs --pages FOLDER     every *.html of the folder, in place
//
// A placeholder it does not know fails the run, naming the file.

#include "jobs/formatnames.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using namespace Orvella;

namespace {

bool fill(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvella_formatdocs: cannot read %s\n", qPrintable(from));
        return false;
    }
    QStringList unknown;
    const QByteArray out = withFormatNames(QString::fromUtf8(in.readAll()), &unknown).toUtf8();
    in.close();
    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "orvella_formatdocs: %s: unknown placeholder %s\n", qPrintable(from),
            qPrintable(unknown.join(QStringLiteral(", "))));
        return false;
    }
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "orvella_formatdocs: cannot write %s\n", qPrintable(to));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: orvella_formatdocs TEMPLATE OUTFILE\n"
                   "       orvella_formatdocs --pages FOLDER\n",
            stderr);
        return 2;
    }
    if (arguments.first() != QLatin1String("--pages"))
        return fill(arguments.at(0), arguments.at(1)) ? 0 : 1;
    const QDir folder(arguments.at(1));
    bool ok = true;
    for (const QString &page : folder.entryList({ QStringLiteral("*.html") }, QDir::Files))
        ok = fill(folder.filePath(page), folder.filePath(page)) && ok;
    return ok ? 0 : 1;
}
