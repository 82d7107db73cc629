#include "effects/sepia.h"

#include "common/paths.h"
#include "common/settingsranges.h"
#include "imaging/picturebuffer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace Orvella {

using namespace EffectMath;

namespace {

// Stage 2 walks blocks of columns, row by row inside a block, and looks at
// Stop after each block: at least this many columns, and few enough blocks
// that each row segment is long enough to be read at memory speed.
constexpr int ToneBlockColumns = 32;
constexpr int ToneBlocksAcross = 4;

RgbColor colourOf(quint32 word)
{
    return RgbColor(word & 0x00ffffffu);
}

quint32 wordOf(RgbColor colour)
{
    return quint32(colour) | PictureBuffer::OpaqueBits;
}

bool inside(const PictureBuffer &b, int x, int y)
{
    return unsigned(x) < unsigned(b.width()) && unsigned(y) < unsigned(b.height());
}

// sepiaTone over a run of pixels, written so that the compiler can work on
// several pixels at once (this file is built with a vectoriser that weighs
// the cost): the same operations in the same order and precision, so the
// results are the same to the bit. shares[i] is pixel i's double(weight) × f.
struct ToneRun
{
    double keep; // double(1 - c) with 1 - c in single precision
    float keepSingle;
    double colourFade;
    double notCentre; // 1 - f
};

// Where the processor has AVX2, a second copy of the loop works on wider vectors.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVELLA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORVELLA_VECTOR_CLONES
#endif

ORVELLA_VECTOR_CLONES void toneRun(quint32 *row, const double *shares, int count, const ToneRun &k)
{
    for (int i = 0; i < count; ++i) {
        const quint32 word = row[i];
        const int r = int(word & 0xff);
        const int g = int(word >> 8 & 0xff);
        const int b = int(word >> 16 & 0xff);
        const double brightness = double(r + g + b) * (1.0 / 690.0) * k.colourFade;
        const double mixed = brightness * k.notCentre + shares[i];
        const double red = double(r) * k.keep + mixed * 306.0;
        const double green = double(g) * k.keep + mixed * 192.0;
        const float blue = float(b) * k.keepSingle + float(mixed) * 9.6f;
        const int rr = std::min(roundChannel(red), 255);
        const int gg = std::min(roundChannel(green), 255);
        const int bb = std::min(roundChannel(blue), 255);
        row[i] = quint32(rr) | quint32(gg) << 8 | quint32(bb) << 16 | PictureBuffer::OpaqueBits;
    }
}

// double(centreWeight(x, y, W, H)) × f for the columns left..right - 1.
ORVELLA_VECTOR_CLONES void centreShares(
    double *shares, int left, int right, int y, int width, int height, double centreFade)
{
    for (int x = left; x < right; ++x)
        shares[x - left] = double(centreWeight(x, y, width, height)) * centreFade;
}

// False when Stop was pressed: the columns done so far stay toned.
bool tone(
    PictureBuffer &picture, float colourFade, double centreFade, const StopCheck &stopRequested)
{
    const int width = picture.width();
    const int height = picture.height();
    const float keep = 1.0f - colourFade;
    const ToneRun constants { double(keep), keep, double(colourFade), 1.0 - centreFade };
    const int blockColumns = std::max(ToneBlockColumns, width / ToneBlocksAcross + 1);
    // Without a centre fade the weight is multiplied by 0: its share is 0.
    std::vector<double> shares(std::size_t(blockColumns), double(0.0f) * centreFade);
    for (int left = 0; left < width; left += blockColumns) {
        const int right = std::min(width, left + blockColumns);
        for (int y = 0; y < height; ++y) {
            if (centreFade > 0)
                centreShares(shares.data(), left, right, y, width, height, centreFade);
            toneRun(picture.scanLine(y) + left, shares.data(), right - left, constants);
        }
        if (stopRequested())
            return false;
    }
    return true;
}

void multiplyPixel(PictureBuffer &b, int x, int y, int grey)
{
    if (!inside(b, x, y))
        return;
    quint32 &word = b.scanLine(y)[x];
    word = wordOf(maskMultiply(colourOf(word), grey));
}

void multiplyRow(PictureBuffer &b, int y, int grey)
{
    if (y < 0 || y >= b.height())
        return;
    quint32 *row = b.scanLine(y);
    for (int x = 0; x < b.width(); ++x)
        row[x] = wordOf(maskMultiply(colourOf(row[x]), grey));
}

void multiplyColumn(PictureBuffer &b, int x, int grey)
{
    if (x < 0 || x >= b.width() || b.height() == 0)
        return;
    quint32 *pixel = b.scanLine(0) + x;
    for (int y = 0; y < b.height(); ++y, pixel += b.width())
        *pixel = wordOf(maskMultiply(colourOf(*pixel), grey));
}

// The mirrored positions are W - x and H - y, so index 0 falls just outside
// the right and bottom edges: only the first row and column turn black.
// Pixels that two passes (or, on pictures under 17 pixels, both sides of one
// pass) reach are multiplied in the order of the definition: each side's
// whole row or column before the other's gives the same order per pixel.
// False when Stop was pressed.
bool developersEdge(PictureBuffer &picture, const StopCheck &stopRequested)
{
    const int width = picture.width();
    const int height = picture.height();

    for (int mx = 0; mx < DevelopersEdgeBand; ++mx) {
        for (int my = 0; my < DevelopersEdgeBand; ++my) {
            const int grey = DevelopersEdgeMask[my][mx];
            multiplyPixel(picture, mx, my, grey);
            multiplyPixel(picture, width - mx, my, grey);
            multiplyPixel(picture, mx, height - my, grey);
            multiplyPixel(picture, width - mx, height - my, grey);
        }
        if (stopRequested())
            return false;
    }
    for (int my = 0; my < DevelopersEdgeBand; ++my) {
        const int grey = DevelopersEdgeMask[my][DevelopersEdgeBand - 1];
        multiplyRow(picture, my, grey);
        multiplyRow(picture, height - my, grey);
        if (stopRequested())
            return false;
    }
    for (int mx = 0; mx < DevelopersEdgeBand; ++mx) {
        const int grey = DevelopersEdgeMask[DevelopersEdgeBand - 1][mx];
        multiplyColumn(picture, mx, grey);
        multiplyColumn(picture, width - mx, grey);
        if (stopRequested())
            return false;
    }
    return true;
}

void stampCaption(WorkingPictures &pictures, const QString &caption, RandomUnit &random)
{
    PictureBuffer &strip = pictures.Picture9;
    PictureBuffer &picture = pictures.Picture1;
    strip.setFont(captionFont());
    const int textWidth = roundChannel(MeasureText(strip, caption));
    const int left = picture.width() - textWidth - CaptionRightMargin;
    const int top = picture.height() - CaptionBottomOffset;
    ClearBuffer(strip);
    DrawText(strip, caption);

    // Column t, one past the text, is scanned too. The noise is drawn for
    // every ink pixel, also where the caption is cut, so a cut caption keeps
    // the noise of the uncut one.
    for (int x = 0; x <= textWidth; ++x) {
        for (int y = 0; y < CaptionRows; ++y) {
            if (ReadPixel(strip, x, y) >= CaptionInkThreshold)
                continue;
            const double r = random.next();
            if (!inside(picture, x + left, y + top))
                continue;
            quint32 &word = picture.scanLine(y + top)[x + left];
            word = wordOf(captionInk(colourOf(word), r));
        }
    }
}

} // namespace

QDate captionFileDate(const QString &folder, const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(joinPath(folder, fileName));
    if (!info.isFile())
        return {};
    return info.lastModified().date();
}

QString sepiaCaption(const QString &curFile, const QDate &fileDate, bool addName, bool addDate)
{
    QString caption;
    if (addName) {
        const qsizetype dot = curFile.lastIndexOf(QLatin1Char('.'));
        caption = dot < 0 ? curFile : curFile.left(dot);
    }
    if (addDate && fileDate.isValid()) {
        if (!caption.isEmpty())
            caption += QLatin1String(", ");
        caption += QLocale::system().toString(fileDate, QLocale::ShortFormat);
    }
    return caption;
}

QFont captionFont()
{
    // Worked out once per program run, not for every image of every worker.
    static const QFont font = [] {
        QFont font = QGuiApplication::font();
        for (int size = CaptionRows; size > 1; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).height() <= CaptionRows)
                return font;
        }
        font.setPixelSize(1);
        return font;
    }();
    return font;
}

SepiaParameters sepiaParameters(const Settings &settings, const QString &curFile)
{
    SepiaParameters p;
    p.negative = settings.SepNegative == 1;
    // Held to their ranges; in range no channel can fall below 0.
    const SettingRange colourRange = SettingRanges::SepColorFade;
    const float colourPercent = settings.SepColorFade >= float(colourRange.minimum)
        ? std::min(settings.SepColorFade, float(colourRange.maximum))
        : float(colourRange.minimum); // also for NaN
    p.colourFade = colourPercent / 100.0f;
    p.centreFade = SettingRanges::SepCenterFade.held(settings.SepCenterFade) / 100.0;
    p.developersEdge = settings.SepDevEdge != 0;
    const bool addName = settings.SepAddName == 1;
    const bool addDate = settings.SepAddDate == 1;
    if (addName || addDate) {
        const QDate date = addDate ? captionFileDate(settings.CurDir, curFile) : QDate();
        p.caption = sepiaCaption(curFile, date, addName, addDate);
    }
    return p;
}

void ApplySepia(WorkingPictures &pictures, const SepiaParameters &p, const StopCheck &stopRequested,
    RandomUnit &random)
{
    if (p.negative) {
        // Over the source's full size: all of a thumbnail, only the top-left
        // part of a picture enlarged from a smaller source.
        DrawPicture(pictures.Picture1, pictures.source, 0, 0, DrawOperation::DestinationInvert);
    }
    if ((p.colourFade > 0 || p.centreFade > 0)
        && !tone(pictures.Picture1, p.colourFade, p.centreFade, stopRequested))
        return;
    if (p.developersEdge && !developersEdge(pictures.Picture1, stopRequested))
        return;
    if (!p.caption.isEmpty())
        stampCaption(pictures, p.caption, random);
}

} // namespace Orvella
