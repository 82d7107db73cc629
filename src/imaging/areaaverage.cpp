/*
 * Spreads each stored row over the target rows it overlaps by whole-number weights, rounding only
 * when a row is written. The constructor works out the column spans once, and addDown() shares the
 * latest row sums between one or two target rows. Rows are written as they complete, or all in
 * finish() with allRows.
 */
#include "imaging/areaaverage.h"

#include <algorithm>

namespace Orvella {

AreaAverage::AreaAverage(QImage &target, QSize stored, bool allRows)
    : m_target(target)
    , m_stored(stored)
    , m_allRows(allRows)
    , m_rowSums(std::size_t(target.width()) * 3)
    , m_sums(std::size_t(target.width()) * 3 * (allRows ? target.height() : 2))
{
    const qint64 from = stored.width();
    const qint64 to = target.width();
    m_columns.reserve(std::size_t(to));
    for (qint64 t = 0; t < to; ++t) {
        // From 5 columns to 2, target 0 spans [0, 5): columns 0, 1 and 2 weigh 2, 2 and 1.
        const qint64 start = t * from;
        const qint64 end = start + from;
        Span span;
        span.first = start / to;
        span.last = (end - 1) / to;
        span.firstWeight = span.first == span.last ? end - start : (span.first + 1) * to - start;
        span.lastWeight = end - span.last * to;
        m_columns.push_back(span);
    }
}

void AreaAverage::finish()
{
    if (m_allRows)
        for (int t = 0; t < m_target.height(); ++t)
            write(t);
}

quint64 *AreaAverage::sumsOf(int targetRow)
{
    // A stored row touches at most two neighbouring target rows, so parity keeps their sums apart.
    const int slot = m_allRows ? targetRow : targetRow % 2;
    return m_sums.data() + std::size_t(slot) * std::size_t(m_target.width()) * 3;
}

void AreaAverage::addDown(int y)
{
    const qint64 from = m_stored.height();
    const qint64 to = m_target.height();
    const qint64 start = qint64(y) * to;
    const int t = int(start / from);
    const qint64 firstEnd = (qint64(t) + 1) * from;
    const qint64 weight = std::min(start + to, firstEnd) - start;
    addWeighted(sumsOf(t), quint64(weight));
    // The last stored row ends exactly on a target boundary, so t + 1 stays inside the picture.
    if (weight < to)
        addWeighted(sumsOf(t + 1), quint64(to - weight));
    if (!m_allRows && start + to >= firstEnd)
        write(t);
}

void AreaAverage::addWeighted(quint64 *sums, quint64 weight)
{
    for (std::size_t i = 0; i < m_rowSums.size(); ++i)
        sums[i] += m_rowSums[i] * weight;
}

void AreaAverage::write(int targetRow)
{
    quint64 *sums = sumsOf(targetRow);
    const quint64 divisor = quint64(m_stored.width()) * quint64(m_stored.height()) * scale;
    uchar *out = m_target.scanLine(targetRow);
    for (int x = 0; x < m_target.width(); ++x) {
        for (int i = 0; i < 3; ++i)
            out[4 * x + i] = uchar((sums[3 * x + i] + divisor / 2) / divisor);
        out[4 * x + 3] = 255;
    }
    // With two slots, row targetRow + 2 adds into this one next and must start from zero.
    std::fill(sums, sums + std::size_t(m_target.width()) * 3, 0);
}

} // namespace Orvella
