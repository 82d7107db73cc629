// Unpacking a frame package of many small entries, as the installer does at
// start-up, without a window: the package's own cost. The installer window's
// cost is measured by orvella_installer_bench.
#include "jobs/packageinstall.h"
#include "support/fixtures.h"
#include "support/packagefixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

class QuietHost : public PackageInstallHost
{
public:
    void showMessage(MessageIcon, const QString &, const QString &) override { }
};

// Arguments: entries, and the frame folders they are spread over. All in one
// folder shows whether an entry costs more the fuller its folder is.
void BM_ExtractPackage(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray package = manyEntryPackage(entries, int(state.range(1)));
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<QTemporaryDir>();
        writeFile(program->filePath(QStringLiteral("many.cfp")), package);
        state.ResumeTiming();
        const PackageInstallSummary summary = ExtractPackages(program->path(), host);
        benchmark::DoNotOptimize(summary.filesWritten);
        state.PauseTiming();
        program.reset(); // deleting the files is no part of installing them
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ExtractPackage)
    ->Args({ 2000, 100 })
    ->Args({ 5000, 1 })
    ->Args({ 20000, 100 })
    ->Args({ 20000, 1 })
    ->Unit(benchmark::kMillisecond);

} // namespace
