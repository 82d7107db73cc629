// Frame packages are files from anywhere: arbitrary bytes go through the
// reader, and some of them through the whole installer in a throw-away
// program folder. Besides the sanitizers, it checks that
//  - after an index that reads well, every entry's data reads too;
//  - a path called safe stays below the folder it is appended to;
//  - the installer writes nothing beside the program folder, and a package
//    it leaves in place was reported.
// ORVELLA_FUZZ_INSTALL=all runs the installer for every input, =none for
// none; by default for one input in 16, chosen by the input's hash so a run
// stays reproducible. ORVELLA_FUZZ_WRITE_SEEDS=<folder> writes seed packages
// there and exits.
#include "common/filewriting.h"
#include "common/paths.h"
#include "frames/packagereader.h"
#include "fuzzseeds.h"
#include "jobs/failuremessages.h"
#include "jobs/packageinstall.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Orvella;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "package_fuzz: %s %s\n", what, qPrintable(detail));
    std::abort();
}

class QuietHost : public PackageInstallHost
{
public:
    void showMessage(MessageIcon, const QString &, const QString &) override { }
};

void checkSafety(const QString &destination, const QString &entryPath)
{
    if (!isSafePackagePath(destination, entryPath))
        return;
    const QString storedPath = destination + entryPath;
    const QString base = QStringLiteral("/program");
    const QString resolved = QDir::cleanPath(base + QLatin1Char('/') + localPath(storedPath));
    if (!resolved.startsWith(base + QLatin1Char('/')))
        fail("a safe path leaves its folder:", storedPath);
}

void read(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    PackageReader reader(buffer);
    const auto header = reader.readHeader();
    if (!header)
        return;
    checkSafety(QString(), header->destination);
    const auto index = reader.readIndex();
    if (!index)
        return;
    for (const PackageEntry &entry : *index) {
        checkSafety(QString(), entry.path);
        checkSafety(header->destination, entry.path);
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        if (!reader.copyEntry(entry, &target))
            fail("an entry of a sound index cannot be read:", entry.path);
        if (target.size() != entry.length)
            fail("an entry copied the wrong number of bytes:", entry.path);
    }
}

void install(const QByteArray &bytes)
{
    QTemporaryDir root;
    if (!root.isValid() || !QDir(root.path()).mkdir(QStringLiteral("program")))
        fail("no temporary folder");
    const QString program = root.filePath(QStringLiteral("program"));
    QFile package(program + QStringLiteral("/input.cfp"));
    if (!package.open(QIODevice::WriteOnly) || package.write(bytes) != bytes.size())
        fail("cannot write the package");
    package.close();

    QuietHost host;
    const PackageInstallSummary summary = ExtractPackages(program, host);

    const QStringList beside
        = QDir(root.path())
              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (beside != QStringList(QStringLiteral("program")))
        fail("written beside the program folder:", beside.join(QLatin1Char(' ')));
    if (!waitingPackages(program).isEmpty() && summary.problems.isEmpty())
        fail("a package stayed without a word");
}

bool installs(const QByteArray &bytes)
{
    static const QByteArray mode = qgetenv("ORVELLA_FUZZ_INSTALL");
    if (mode == "all")
        return true;
    if (mode == "none")
        return false;
    return qHash(bytes, 0) % 16 == 0;
}

// A frame as the program ships it, packed as a package would bring it: its
// nine bitmaps below Frames\Modern\Knit Roses\.
QByteArray shippedFramePackage()
{
    const QDir frame(QStringLiteral(ORVELLA_SOURCE_DIR "/assets/Frames/Modern/Knit Roses"));
    const QStringList names = frame.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        fail("no shipped frame in", frame.path());
    QByteArray index = "Orvella Frames\tKnit Roses\tFrames\\Modern\\\t";
    QByteArray data;
    for (const QString &name : names) {
        QFile file(frame.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fail("cannot read", file.fileName());
        const QByteArray bytes = file.readAll();
        index += QByteArray::number(bytes.size() - 1) + "\tKnit Roses\\" + name.toLatin1() + '\t';
        data += bytes;
    }
    return index + '\0' + data;
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const Result<void> written
            = writeWholeFile(QDir(folder).filePath(QString::fromLatin1(name)), bytes);
        if (!written)
            fail("cannot write a seed:", failureText(written.error()));
    };
    write("knit-roses.cfp", shippedFramePackage());
    write("frame.cfp",
        QByteArray("Orvella Frames\tKnit Roses\tFrames\\Modern\\\t"
                   "3\tKnit Roses\\S_L.bmp\t-1\tKnit Roses\\TP.bmp\t0\tnote.txt\t")
            + '\0' + "BM\x01\x02" + "!");
    write("empty.cfp", QByteArray("Source\tContent\t\t") + '\0');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    read(bytes);
    if (installs(bytes))
        install(bytes);
    return 0;
}
