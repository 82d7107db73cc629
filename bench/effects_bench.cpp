// The effects on a 12-megapixel picture (thumbnails off) and on a 120-pixel thumbnail.
#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// A job on a fresh copy of a photo-like picture for every iteration; the copy
// is made outside the timing.
class EffectBench
{
public:
    explicit EffectBench(int width)
        : m_photo(gradientImage(width, width * 3 / 4))
    {
        settings = jobSettings(m_dir.path());
        writeFile(
            m_dir.filePath(QStringLiteral("pattern.jpg")), encodeJpeg(gradientImage(160, 120)));
        settings.PatFile = m_dir.filePath(QStringLiteral("pattern.jpg"));
        settings.BtnStrength = 80;
        settings.BtnDepth = 5;
        settings.BtnContrast = 90;
        settings.BtnEdgeOnly = 0; // the whole picture too: the slowest case
        settings.PatDepth = 6;
        settings.PatContrast = 80;
        settings.PatEdgeOnly = 0;
        settings.BorderWidth = 1;
    }

    template<typename Effect> void run(benchmark::State &state, Effect effect)
    {
        for (auto _ : state) {
            state.PauseTiming();
            SetPicture(pictures.Picture1, m_photo);
            state.ResumeTiming();
            effect(*this);
            benchmark::DoNotOptimize(ReadPixel(pictures.Picture1, 0, 0));
        }
    }

    Settings settings;
    WorkingPictures pictures;
    RecordingHost host;

private:
    QTemporaryDir m_dir;
    Picture m_photo;
};

int widthOf(const benchmark::State &state)
{
    return int(state.range(0));
}

void BM_ApplyButtonizer(benchmark::State &state)
{
    EffectBench(widthOf(state)).run(state, [](EffectBench &b) {
        ApplyButtonizer(b.pictures.Picture1, buttonizerParameters(b.settings), b.host.stopCheck());
    });
}
BENCHMARK(BM_ApplyButtonizer)->Arg(120)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ApplyPattern(benchmark::State &state)
{
    EffectBench(widthOf(state)).run(state, [](EffectBench &b) {
        ApplyPattern(b.pictures, patternParameters(b.settings));
    });
}
BENCHMARK(BM_ApplyPattern)->Arg(120)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ApplyBorder(benchmark::State &state)
{
    EffectBench(widthOf(state)).run(state, [](EffectBench &b) {
        ApplyBorder(b.pictures.Picture1, borderWidth(b.settings), borderColour(b.settings));
    });
}
BENCHMARK(BM_ApplyBorder)->Arg(120)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

// ---- sepia tone ----

namespace {

// All four stages on a photo-like picture: negative, tone with the default
// fades, developer's edge, and a caption with name and date (fixed noise).
void BM_ApplySepia(benchmark::State &state)
{
    const int width = int(state.range(0));
    const Picture photo(gradientImage(width, width * 3 / 4));
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("photo.jpg")), QByteArray("jpeg"));
    Settings settings = jobSettings(dir.path());
    settings.SepNegative = 1;
    settings.SepColorFade = 80;
    settings.SepCenterFade = 40;
    settings.SepDevEdge = 1;
    settings.SepAddName = 1;
    settings.SepAddDate = 1;
    WorkingPictures pictures;
    pictures.source = photo;
    RecordingHost host;
    for (auto _ : state) {
        state.PauseTiming();
        SetPicture(pictures.Picture1, photo);
        state.ResumeTiming();
        RandomUnit random(42);
        ApplySepia(pictures, sepiaParameters(settings, QStringLiteral("photo.jpg")),
            host.stopCheck(), random);
        benchmark::DoNotOptimize(ReadPixel(pictures.Picture1, 0, 0));
    }
}
BENCHMARK(BM_ApplySepia)->Arg(120)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
