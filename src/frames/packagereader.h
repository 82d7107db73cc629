#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringView>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

// A frame package (".cfp") is a byte stream in three parts, read strictly in
// sequence:
//  - header: three text fields, each ended by a TAB byte: source name, content
//    name, destination folder (relative to the program folder, empty or
//    ending with a backslash);
//  - index: entries of two TAB-ended text fields, the size (decimal text of
//    the data length minus one: "-1" is an empty file) and the path below the
//    destination, folders separated by backslashes. A 0 byte where a size
//    field begins, or anywhere inside one, ends the index; the part of the
//    size field read before it is dropped;
//  - data: every entry's bytes back to back, in index order.
// Text is Windows-1252, one byte per character. There is no signature or
// checksum: the delimiters are all there is to trust.
namespace Orvella {

struct PackageHeader
{
    QString source; // shown after " from " in the progress line
    QString content; // shown after "Currently extracting "
    QString destination; // stored form, backslashes and all

    friend bool operator==(const PackageHeader &, const PackageHeader &) = default;
};

struct PackageEntry
{
    QString path; // stored form, below the destination
    qint64 length = 0; // bytes of data: the size field plus one

    friend bool operator==(const PackageEntry &, const PackageEntry &) = default;
};

// What is wrong with a damaged package; the jobs word it.
struct PackageDamage
{
    enum class Kind {
        EndsInHeader,
        EndsInIndex,
        SizeNotANumber,
        SizeBelowMinusOne,
        SizeTooLarge,
        EndsInPath, // of `entry`
        EndsInData, // of `entry`
    };
    Kind kind = Kind::EndsInHeader;
    qsizetype entry = 0; // counted from 1, where one entry is concerned
    // The size field as stored, cut short and with control characters
    // replaced (the size problems), or the entry's stored path (EndsInData).
    QString detail;

    friend bool operator==(const PackageDamage &, const PackageDamage &) = default;
};

// Reads one package from a device opened for reading, in order: readHeader(),
// readIndex(), then copyEntry() for each entry of the index. Each step fails
// with the damage it found; after a failure the reader is of no further use. Writes nothing
// but the target devices it is given. Not thread-safe; the device must stay
// open while the reader is used.
class PackageReader
{
public:
    explicit PackageReader(QIODevice &package);

    Result<PackageHeader, PackageDamage> readHeader();

    // When the device knows its size (a file, a buffer), a package too short
    // for the data its index announces fails here, before anything is copied,
    // naming the first entry whose data is cut.
    Result<QList<PackageEntry>, PackageDamage> readIndex();

    // Copies the entry's bytes from the package to the target, or reads past
    // them when the target is null. A target that refuses a write gets
    // nothing more, but the bytes are still read past, so the next entry
    // starts in its place; the target keeps the write error for its owner.
    // Fails only when the package ends inside the entry's data.
    Result<void, PackageDamage> copyEntry(const PackageEntry &entry, QIODevice *target);

private:
    enum class FieldEnd { Tab, Zero, EndOfData };
    FieldEnd readField(QByteArray &field, bool zeroEnds);

    QIODevice &m_package;
    QList<PackageEntry> m_entries;
    qsizetype m_nextEntry = 0;
};

// Whether an entry may be written below the program folder at destination +
// entry path: neither the destination nor the entry path absolute (a leading
// backslash or slash, or a drive such as "C:"), and the two joined not empty,
// with no ".." component and no NUL, ending in a file name. Backslashes and
// slashes both separate folders.
bool isSafePackagePath(QStringView destination, QStringView entryPath);

} // namespace Orvella
