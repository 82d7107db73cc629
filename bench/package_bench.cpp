// Unpacking a frame package of many small entries, as the installer does at
// start-up, without a window (the package's own cost) and through the
// installer window's host.
#include "frames/packageinstaller.h"
#include "support/fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Entries of 64 bytes spread over 100 frame folders.
QByteArray manyEntryPackage(int entries)
{
    QByteArray index = "Bench\tMany frames\tFrames\\Bench\\\t";
    QByteArray data;
    for (int i = 0; i < entries; ++i) {
        const QByteArray bytes(64, char('a' + i % 26));
        index += QByteArray::number(bytes.size() - 1) + '\t' + "F" + QByteArray::number(i % 100)
            + "\\E" + QByteArray::number(i) + ".bmp\t";
        data += bytes;
    }
    return index + '\0' + data;
}

class QuietHost : public PackageInstallHost
{
public:
    void showMessage(MessageIcon, const QString &, const QString &) override { }
};

void BM_ExtractPackage(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray package = manyEntryPackage(entries);
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir program;
        writeFile(program.filePath(QStringLiteral("many.cfp")), package);
        state.ResumeTiming();
        const PackageInstallSummary summary = ExtractPackages(program.path(), host);
        benchmark::DoNotOptimize(summary.filesWritten);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ExtractPackage)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
