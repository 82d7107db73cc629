/*
 * Reduces an image to a small palette and maps its pixels onto such a palette with ordered
 * dithering. The first function groups similar colours into bins, then keeps splitting groups of
 * bins until there are enough; the second can take the list it returns. Both read pixels as four
 * bytes with red, green and blue first, so the image must be in such a format.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Orvella::SampleMaker {

QList<QRgb> medianCutPalette(const QImage &image, int maxColours)
{
    // One bin for each combination of the top five bits of the channels, 32 * 32 * 32. The sums
    // keep full bytes, so averages lose nothing to the binning.
    std::vector<qint64> count(32768, 0);
    std::vector<std::array<qint64, 3>> sum(32768, { 0, 0, 0 });
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *px = line + x * 4;
            // For (200, 100, 50) the parts are 25, 12 and 6, giving key 25990.
            const int key = (px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3);
            ++count[size_t(key)];
            for (int c = 0; c < 3; ++c)
                sum[size_t(key)][size_t(c)] += px[c];
        }
    }
    struct Entry
    {
        std::array<int, 3> rgb;
        qint64 count;
        std::array<qint64, 3> sum;
    };
    std::vector<Entry> entries;
    for (size_t key = 0; key < count.size(); ++key) {
        if (count[key] == 0)
            continue;
        const qint64 n = count[key];
        entries.push_back(
            { { int(sum[key][0] / n), int(sum[key][1] / n), int(sum[key][2] / n) }, n, sum[key] });
    }

    struct Box
    {
        size_t begin, end;
    };
    // Each box is a half-open range of entries. Together the boxes cover them all without overlap,
    // so sorting inside one leaves the others untouched.
    std::vector<Box> boxes { { 0, entries.size() } };
    while (int(boxes.size()) < maxColours) {
        int best = -1;
        int bestChannel = 0;
        double bestScore = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            std::array<int, 3> low { 255, 255, 255 };
            std::array<int, 3> high { 0, 0, 0 };
            qint64 population = 0;
            for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
                for (size_t c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], entries[i].rgb[c]);
                    high[c] = std::max(high[c], entries[i].rgb[c]);
                }
                population += entries[i].count;
            }
            for (int c = 0; c < 3; ++c) {
                // Weighs spread against population: a spread of 40 over 10000 pixels scores 4000
                // and beats a spread of 100 over 900 pixels, which scores 3000.
                const double score
                    = (high[size_t(c)] - low[size_t(c)]) * std::sqrt(double(population));
                if (score > bestScore) {
                    bestScore = score;
                    best = int(b);
                    bestChannel = c;
                }
            }
        }
        // No box can be divided further, so an image with few colours gets a palette shorter than
        // maxColours.
        if (best < 0)
            break;
        // A copy, because its slot is overwritten below before box.end is read for the second
        // half.
        const Box box = boxes[size_t(best)];
        std::stable_sort(entries.begin() + qsizetype(box.begin),
            entries.begin() + qsizetype(box.end), [bestChannel](const Entry &a, const Entry &b) {
                return a.rgb[size_t(bestChannel)] < b.rgb[size_t(bestChannel)];
            });
        qint64 total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        size_t split = box.begin + 1;
        qint64 running = 0;
        // Cuts where half the pixels are reached, but stops before the last entry so that neither
        // side is empty. Counts of 10, 20 and 70 split into 10 and 20 against 70.
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            running += entries[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[size_t(best)] = { box.begin, split };
        boxes.push_back({ split, box.end });
    }

    QList<QRgb> palette;
    for (const Box &box : boxes) {
        // Averages over pixels rather than over bins, so common colours pull the result towards
        // themselves.
        std::array<qint64, 3> total { 0, 0, 0 };
        qint64 n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (size_t c = 0; c < 3; ++c)
                total[c] += entries[i].sum[c];
            n += entries[i].count;
        }
        palette << qRgb(int(total[0] / n), int(total[1] / n), int(total[2] / n));
    }
    return palette;
}

// Indices are stored in one byte, so the palette must hold no more than 256 colours.
QImage quantise(const QImage &image, const QList<QRgb> &palette, int ditherStrength)
{
    static constexpr int Bayer[4][4]
        = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Remembers the answer for each dithered colour, so the palette is searched once for each
    // distinct one.
    std::unordered_map<quint32, uchar> nearest;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // The 4 x 4 pattern gives odd numbers from -15 to 15, which strength scales: 32 keeps
            // them as they are, 16 gives -7 to 7, and 0 turns dithering off.
            const int offset = ((2 * Bayer[y & 3][x & 3] + 1) - 16) * ditherStrength / 32;
            std::array<int, 3> rgb;
            for (size_t c = 0; c < 3; ++c)
                rgb[c] = std::clamp(line[x * 4 + int(c)] + offset, 0, 255);
            const quint32 key = quint32(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            auto found = nearest.find(key);
            if (found == nearest.end()) {
                int bestIndex = 0;
                int bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < int(palette.size()); ++i) {
                    const QRgb p = palette[i];
                    const int dr = qRed(p) - rgb[0];
                    const int dg = qGreen(p) - rgb[1];
                    const int db = qBlue(p) - rgb[2];
                    // Squared distance with green weighted most and blue least; the largest
                    // possible value, 9 * 255 * 255 = 585225, fits an int.
                    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    // On a tie the earlier palette entry wins.
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        bestIndex = i;
                    }
                }
                found = nearest.emplace(key, uchar(bestIndex)).first;
            }
            out[x] = found->second;
        }
    }
    return indexed;
}

} // namespace Orvella::SampleMaker
