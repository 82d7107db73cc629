// Unpacking a frame package of many small entries, as the installer does at
// start-up, without a window: the package's own cost. The installer window's
// cost is measured by orvella_installer_bench.
#include "jobs/packageinstall.h"
#include "support/fixtures.h"
#include "support/packagefixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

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
