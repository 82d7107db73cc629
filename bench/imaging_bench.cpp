// Loading, thumbnail scaling and JPEG output on a 12-megapixel photograph.
#include "imaging/imageloader.h"
#include "imaging/jpegwriter.h"
#include "imaging/pixelpool.h"
#include "imaging/thumbnail.h"
#include "support/fixtures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// A photo-like 4000 × 3000 JPEG, made once.
struct Photo
{
    Photo()
    {
        QImage image = gradientImage(4000, 3000);
        // Texture, so the encoder has real detail to chew on.
        for (int y = 0; y < image.height(); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                row[4 * x + 1] = uchar(row[4 * x + 1] ^ ((x * 7 + y * 13) & 7));
        }
        writeFile(dir.filePath(QStringLiteral("photo.jpg")), encodeJpeg(image, 92));
    }
    QTemporaryDir dir;
};

Photo &photo()
{
    static Photo instance;
    return instance;
}

void BM_GetThumb_12MP_JPEG(benchmark::State &state)
{
    Settings settings;
    settings.CurDir = photo().dir.path() + QLatin1Char('/');
    settings.MakeThumb = 1;
    settings.ThumbSize = 120;
    WorkingPictures pictures;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetThumb(pictures, settings, QStringLiteral("photo.jpg")).ok());
    }
}
BENCHMARK(BM_GetThumb_12MP_JPEG)->Unit(benchmark::kMillisecond);

// As a job loads: the decoded pixels come from its pool, so after the first
// image no fresh memory is faulted in.
void BM_LoadFullSize_12MP_JPEG(benchmark::State &state)
{
    const QString path = photo().dir.filePath(QStringLiteral("photo.jpg"));
    PixelPool pool;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(path, {}, DefaultMaxImagePixels, &pool));
}
BENCHMARK(BM_LoadFullSize_12MP_JPEG)->Unit(benchmark::kMillisecond);

void BM_WriteJpeg(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = width * 3 / 4;
    const Picture picture(gradientImage(width, height));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.jpg"));
    for (auto _ : state) {
        const Result<QByteArray, JpegError> jpeg = compressJpeg(picture, 90);
        benchmark::DoNotOptimize(jpeg.ok() && writeJpegFile(*jpeg, path).ok());
    }
}
BENCHMARK(BM_WriteJpeg)->Arg(120)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
