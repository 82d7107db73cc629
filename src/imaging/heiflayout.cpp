/*
 * Walks the nested boxes of a HEIF file to learn its item counts, its largest grid and the turns
 * and mirrors of its items, decoding no pixel. One reader covers the file, and each box found
 * gives a narrower reader over its body, so a wrong size cannot lead a read outside the enclosing
 * box. Property types are collected and the association box is set aside during the walk, then
 * joined at the end, because associations name properties by their position. The readers only
 * point into the caller's bytes, which must outlive them.
 */
#include "imaging/heiflayout.h"

#include <QList>
#include <QtEndian>

namespace Orvella {

namespace {

// A bounds-checked view of bytes; every read past the end gives 0 and marks
// the reader failed.
class BoxReader
{
public:
    BoxReader(const char *begin, qint64 size)
        : m_data(reinterpret_cast<const uchar *>(begin))
        , m_size(size)
    { }

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at >= m_size; }
    qint64 left() const { return m_size - m_at; }

    // Big-endian, at most 8 bytes: 0x01 0x02 gives 258. A failed read also moves to the end, so
    // loops over the reader stop.
    quint64 number(int bytes)
    {
        if (bytes < 0 || left() < bytes) {
            m_failed = true;
            m_at = m_size;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | m_data[m_at++];
        return value;
    }

    void skip(qint64 bytes)
    {
        if (bytes < 0 || left() < bytes) {
            m_failed = true;
            m_at = m_size;
            return;
        }
        m_at += bytes;
    }

    // The next box: its type and a reader over its body.
    bool nextBox(QByteArray &type, BoxReader &body)
    {
        // Fewer than 8 bytes cannot hold a box header; this ends the list without marking the
        // reader failed.
        if (left() < 8)
            return false;
        const qint64 start = m_at;
        quint64 size = number(4);
        type = QByteArray(reinterpret_cast<const char *>(m_data + m_at), 4);
        m_at += 4;
        // The size counts the header too. 1 means a 64-bit size follows the type, 0 that the box
        // runs to the end of its parent.
        if (size == 1)
            size = number(8);
        else if (size == 0)
            size = quint64(m_size - start);
        const qint64 header = m_at - start;
        // Compared unsigned, before the cast below, so a huge 64-bit size cannot turn negative. A
        // size below the header's would give a body of negative length.
        if (m_failed || size < quint64(header) || size > quint64(m_size - start)) {
            m_failed = true;
            return false;
        }
        body = BoxReader(reinterpret_cast<const char *>(m_data + m_at), qint64(size) - header);
        m_at = start + qint64(size);
        return true;
    }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_failed = false;
};

} // namespace

// Property numbers have at most 15 bits; associations beyond this many belong
// to a file refused on its count anyway, and are not read (each costs memory).
constexpr qsizetype MaxProperties = 0x7fff;
constexpr qint64 MaxAssociationsRead = 1 << 16;

std::optional<HeifLayout> readHeifLayout(const QByteArray &data)
{
    BoxReader file(data.constData(), data.size());
    QByteArray type;
    BoxReader meta(nullptr, 0);
    bool found = false;
    // Each call overwrites the reader, so it holds the meta box's body when the loop stops on a
    // match.
    while (!found && file.nextBox(type, meta))
        found = type == "meta";
    if (!found)
        return std::nullopt;
    meta.skip(4); // version and flags

    HeifLayout layout;
    QList<QByteArray> properties; // each property's type, with its first byte
    BoxReader associations(nullptr, 0);
    BoxReader child(nullptr, 0);
    while (meta.nextBox(type, child)) {
        if (type == "iinf" || type == "iloc" || type == "iref") {
            const int version = int(child.number(1));
            child.skip(3); // flags
            if (type == "iinf") {
                // The largest count wins, so a small number in one box cannot hide a large one in
                // another.
                layout.items = std::max(layout.items, qint64(child.number(version == 0 ? 2 : 4)));
            } else if (type == "iloc") {
                child.skip(2); // field sizes
                layout.items = std::max(layout.items, qint64(child.number(version < 2 ? 2 : 4)));
            } else {
                BoxReader reference(nullptr, 0);
                while (child.nextBox(type, reference)) {
                    reference.skip(version == 0 ? 2 : 4); // the item it is from
                    if (type == "dimg")
                        layout.largestGrid
                            = std::max(layout.largestGrid, qint64(reference.number(2)));
                }
            }
        } else if (type == "iprp") {
            BoxReader part(nullptr, 0);
            while (child.nextBox(type, part)) {
                if (type == "ipco") {
                    BoxReader property(nullptr, 0);
                    // A property of unknown type or with an empty body is appended too: skipping
                    // one would shift the numbers of those after it.
                    while (properties.size() < MaxProperties && part.nextBox(type, property))
                        properties.append(type + char(property.number(1)));
                } else if (type == "ipma") {
                    associations = part;
                }
            }
        }
    }

    // Read once the properties are known, whichever box came first.
    const int version = int(associations.number(1));
    // The lowest flag bit makes each property number two bytes wide instead of one.
    const bool wide = associations.number(3) & 1;
    const qint64 count = qint64(associations.number(4));
    layout.items = std::max(layout.items, count);
    // The declared count can reach 32 bits, so the loop also ends at the cap and as soon as the
    // data runs out.
    for (qint64 i = 0; i < std::min(count, MaxAssociationsRead) && !associations.failed(); ++i) {
        const quint32 item = quint32(associations.number(version < 1 ? 2 : 4));
        QByteArray transforms;
        for (int n = int(associations.number(1)); n > 0 && !associations.failed(); --n) {
            // The top bit marks a property as essential and is masked off: 0x83 is property 3.
            // Numbers start at 1; 0 stands for no property.
            const qsizetype number
                = qsizetype(associations.number(wide ? 2 : 1) & (wide ? 0x7fff : 0x7f));
            if (number < 1 || number > properties.size())
                continue;
            const QByteArray &property = properties[number - 1];
            // Index 4 is the body's first byte, stored after the four letters of the type. An
            // angle byte of 1 gives "r1".
            if (property.startsWith("irot"))
                transforms += 'r' + QByteArray::number(property[4] & 3);
            else if (property.startsWith("imir"))
                transforms += 'm' + QByteArray::number(property[4] & 1);
        }
        if (!transforms.isEmpty())
            layout.transforms.insert(item, transforms);
    }
    return layout;
}

} // namespace Orvella
