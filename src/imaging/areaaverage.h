#pragma once

#include <QImage>
#include <QSize>

#include <QtGlobal>

#include <cstring>
#include <vector>

namespace Orvella {

// The sums of the area average hold a picture's pixel count times a 16-bit
// value times its weights; beyond this many pixels they could overflow.
constexpr qint64 MaxAveragedPixels = qint64(1) << 46;

// Readers of one decoded pixel as opaque red, green and blue: transparency
// goes onto white, pixel by pixel, as for every format. Scale is what the
// channels are multiplied by against eight bits, taken out after averaging.
struct Rgb8Pixel
{
    static constexpr int Bytes = 3;
    static constexpr quint64 Scale = 1;
    static void read(const uchar *p, quint32 (&c)[3])
    {
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
    }
};

struct Rgba8Pixel
{
    static constexpr int Bytes = 4;
    static constexpr quint64 Scale = 1;
    static void read(const uchar *p, quint32 (&c)[3])
    {
        const quint32 a = p[3];
        for (int i = 0; i < 3; ++i)
            c[i] = a == 255 ? p[i] : (p[i] * a + 255 * (255 - a) + 127) / 255;
    }
};

// Four 16-bit channels in the machine's byte order.
struct Rgba16Pixel
{
    static constexpr int Bytes = 8;
    static constexpr quint64 Scale = 257;
    static void read(const uchar *p, quint32 (&c)[3])
    {
        quint16 v[4];
        std::memcpy(v, p, sizeof v);
        const quint32 a = v[3];
        for (int i = 0; i < 3; ++i)
            c[i] = a == 65535
                ? v[i]
                : quint32((quint64(v[i]) * a + quint64(65535) * (65535 - a) + 32767) / 65535);
    }
};

// Area averaging into a smaller picture while rows arrive: each stored
// pixel counts in a target pixel by the part of its area inside it, in whole
// numbers, so the result is the exact area average (the filter pictures are
// drawn with) however the sizes divide, and the full picture is never held.
// Any reader that hands over its rows one by one can reduce with it; the
// target is a PixelFormat picture, written opaque. At most MaxAveragedPixels
// stored pixels.
//
// Along an axis of `from` stored and `to` target pixels (to <= from), stored
// pixel p spans [p * to, (p + 1) * to) and target pixel t spans
// [t * from, (t + 1) * from): a stored pixel's weights add up to `to`, a
// target pixel's to `from`, and a target pixel's sums to from² times a value.
class AreaAverage
{
public:
    // With allRows, sums are kept for every target row, for pixels arriving
    // in any order; the rows are written by finish(). Otherwise two are
    // kept, and each target row is written once its last stored row is in
    // (the rows must then arrive from the top down).
    AreaAverage(QImage &target, QSize stored, bool allRows);

    // Adds stored row y's pixels in columns first, first + step, ... (an
    // interlaced pass brings every step-th pixel), read by Pixel.
    template<typename Pixel> void add(const uchar *row, int y, int first, int step)
    {
        addAcross<Pixel>(row, first, step);
        addDown(y);
    }

    // Adds the row last added (whole, with step 1) again as stored row y:
    // a run of identical rows is summed across once.
    void addAgain(int y) { addDown(y); }

    void finish();

    // What one target pixel's sums take, for a reader that counts what a
    // decode holds before it starts.
    static constexpr qint64 TargetPixelSumBytes = 3 * sizeof(quint64);

    // The Pixel's Scale: set when it is not 1.
    quint64 scale = 1;

private:
    struct Span
    {
        qint64 first, last; // the stored columns it takes from
        qint64 firstWeight, lastWeight; // theirs; those between weigh the target width
    };

    // The row's weighted sums for each target column, from the pixels in
    // columns first, first + step, ...
    template<typename Pixel> void addAcross(const uchar *row, int first, int step)
    {
        const quint64 whole = quint64(m_target.width());
        quint64 *out = m_rowSums.data();
        quint32 c[3];
        for (const Span &span : m_columns) {
            qint64 x = span.first + (((first - span.first) % step) + step) % step;
            quint64 sum[3] = { 0, 0, 0 };
            for (qint64 at = x; at <= span.last; at += step) {
                Pixel::read(row + at * Pixel::Bytes, c);
                sum[0] += c[0];
                sum[1] += c[1];
                sum[2] += c[2];
            }
            for (int i = 0; i < 3; ++i)
                sum[i] *= whole;
            // The end pixels weigh less than a whole one.
            if (x == span.first) {
                Pixel::read(row + span.first * Pixel::Bytes, c);
                for (int i = 0; i < 3; ++i)
                    sum[i] -= (whole - quint64(span.firstWeight)) * c[i];
            }
            if (span.last != span.first && span.last >= x && (span.last - x) % step == 0) {
                Pixel::read(row + span.last * Pixel::Bytes, c);
                for (int i = 0; i < 3; ++i)
                    sum[i] -= (whole - quint64(span.lastWeight)) * c[i];
            }
            out[0] = sum[0];
            out[1] = sum[1];
            out[2] = sum[2];
            out += 3;
        }
    }

    quint64 *sumsOf(int targetRow);
    void addDown(int y);
    void addWeighted(quint64 *sums, quint64 weight);
    void write(int targetRow);

    QImage &m_target;
    const QSize m_stored;
    const bool m_allRows;
    std::vector<Span> m_columns;
    std::vector<quint64> m_rowSums;
    std::vector<quint64> m_sums;
};

} // namespace Orvella
