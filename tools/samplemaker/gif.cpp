#include "gif.h"

#include <QList>
#include <QRgb>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Orvella::SampleMaker {

namespace {

// GIF's variant of LZW: codes packed least significant bit first, from minimum + 1 bits
// wide up to 12, and a clear code whenever the table of 4096 codes is full.
class GifLzwEncoder
{
public:
    explicit GifLzwEncoder(int minimumCodeSize)
        : m_minimumCodeSize(minimumCodeSize)
        , m_clearCode(1 << minimumCodeSize)
        , m_endCode(m_clearCode + 1)
        , m_codeWidth(minimumCodeSize + 1)
    { }

    QByteArray encode(const std::vector<uchar> &indices)
    {
        writeCode(m_clearCode);
        resetTable();
        if (indices.empty()) {
            writeCode(m_endCode);
            flush();
            return m_bytes;
        }
        int prefix = indices.front();
        for (size_t i = 1; i < indices.size(); ++i) {
            const int next = indices[i];
            const int key = prefix << 8 | next;
            const auto found = m_table.find(key);
            if (found != m_table.end()) {
                prefix = found->second;
                continue;
            }
            writeCode(prefix);
            m_table.emplace(key, m_nextCode++);
            if (m_nextCode == MaxCodes) {
                writeCode(m_clearCode);
                resetTable();
            }
            prefix = next;
        }
        writeCode(prefix);
        writeCode(m_endCode);
        flush();
        return m_bytes;
    }

private:
    static constexpr int MaxCodes = 4096;
    static constexpr int MaxWidth = 12;

    void resetTable()
    {
        m_table.clear();
        m_nextCode = m_endCode + 1;
    }

    // Writes a code as wide as the decoder will read it. A decoder adds a table entry for
    // every code after the first since a clear (one step behind the encoder) and widens
    // when its next free code reaches the next power of two; that is mirrored here.
    void writeCode(int code)
    {
        m_bits |= quint32(code) << m_bitCount;
        m_bitCount += m_codeWidth;
        while (m_bitCount >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
        if (code == m_clearCode) {
            m_codeWidth = m_minimumCodeSize + 1;
            m_decoderNext = m_endCode + 1;
            m_decoderHasPrevious = false;
            return;
        }
        if (code == m_endCode)
            return;
        if (!m_decoderHasPrevious) {
            m_decoderHasPrevious = true;
            return;
        }
        if (m_decoderNext < MaxCodes) {
            ++m_decoderNext;
            if (m_decoderNext == (1 << m_codeWidth) && m_codeWidth < MaxWidth)
                ++m_codeWidth;
        }
    }

    void flush()
    {
        if (m_bitCount > 0)
            m_bytes.append(char(m_bits & 0xff));
        m_bits = 0;
        m_bitCount = 0;
    }

    const int m_minimumCodeSize;
    const int m_clearCode;
    const int m_endCode;
    int m_codeWidth;
    int m_nextCode = 0;
    int m_decoderNext = 0;
    bool m_decoderHasPrevious = false;
    std::unordered_map<int, int> m_table;
    quint32 m_bits = 0;
    int m_bitCount = 0;
    QByteArray m_bytes;
};

} // namespace

QByteArray encodeGif(const QImage &indexed)
{
    const QList<QRgb> palette = indexed.colorTable();
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    put16(indexed.width());
    put16(indexed.height());
    gif.append(char(0x80 | (bits - 1) << 4 | (bits - 1))); // global table, its size
    gif.append('\0'); // background colour
    gif.append('\0'); // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(char(0x2c)); // image descriptor: whole screen, no local table, not interlaced
    put16(0);
    put16(0);
    put16(indexed.width());
    put16(indexed.height());
    gif.append('\0');

    const int minimumCodeSize = std::max(2, bits);
    std::vector<uchar> indices;
    indices.reserve(size_t(indexed.width()) * size_t(indexed.height()));
    for (int y = 0; y < indexed.height(); ++y)
        indices.insert(
            indices.end(), indexed.constScanLine(y), indexed.constScanLine(y) + indexed.width());
    const QByteArray data = GifLzwEncoder(minimumCodeSize).encode(indices);
    gif.append(char(minimumCodeSize));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        gif.append(char(n));
        gif.append(data.constData() + at, n);
    }
    gif.append('\0'); // end of the image data
    gif.append(char(0x3b)); // trailer
    return gif;
}

} // namespace Orvella::SampleMaker
