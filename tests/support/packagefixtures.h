#pragma once

// Frame packages made in code, for the tests and benchmarks of the reader,
// the installer and its window.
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

// `entries` entries of 64 bytes spread over `folders` frame folders under
// Frames/Bench/: the shape of a large package, for benchmarks.
inline QByteArray manyEntryPackage(int entries, int folders = 100)
{
    QList<FixtureEntry> list;
    list.reserve(entries);
    for (int i = 0; i < entries; ++i)
        list.append(
            { "F" + QByteArray::number(i % folders) + "\\E" + QByteArray::number(i) + ".bmp",
                QByteArray(64, char('a' + i % 26)) });
    return makePackage("Frames\\Bench\\", list, "Many frames", "Bench");
}

inline QByteArray filler(int length, char first = 'a')
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(first + i % 26);
    return bytes;
}

} // namespace Orvella::Testing
