#pragma once

// Frame packages made in code, for the reader's and the installer's tests.
#include <QByteArray>
#include <QList>

namespace Orvella::Testing {

struct FixtureEntry
{
    QByteArray path;
    QByteArray data;
    QByteArray sizeText = {}; // empty: the data length less one
};

// Package bytes: header, index ended by a 0 byte, data.
inline QByteArray makePackage(const QByteArray &destination, const QList<FixtureEntry> &entries,
    const QByteArray &content = "Knit Roses", const QByteArray &source = "Frame Pack 1")
{
    QByteArray bytes = source + '\t' + content + '\t' + destination + '\t';
    for (const FixtureEntry &e : entries) {
        const QByteArray size
            = e.sizeText.isEmpty() ? QByteArray::number(e.data.size() - 1) : e.sizeText;
        bytes += size + '\t' + e.path + '\t';
    }
    bytes += '\0';
    for (const FixtureEntry &e : entries)
        bytes += e.data;
    return bytes;
}

inline QByteArray filler(int length, char first = 'a')
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(first + i % 26);
    return bytes;
}

} // namespace Orvella::Testing
