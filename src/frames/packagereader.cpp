#include "frames/packagereader.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace Orvella {

namespace {

// Far beyond any frame package, yet sums of a few such lengths cannot
// overflow 64 bits.
constexpr qint64 maximumEntryLength = qint64(1) << 50;

// How much of a bad field the damage report keeps.
constexpr qsizetype shownFieldLength = 24;

QString decodeField(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

// A bad field as it may be shown: its start, without control characters.
QString shownField(const QByteArray &field)
{
    QString text = decodeField(field.left(shownFieldLength));
    for (QChar &c : text) {
        if (c.unicode() < 32)
            c = QChar(0xFFFD);
    }
    if (field.size() > shownFieldLength)
        text += QChar(0x2026);
    return text;
}

PackageDamage damage(PackageDamage::Kind kind, qsizetype entry = 0, const QString &detail = {})
{
    PackageDamage found;
    found.kind = kind;
    found.entry = entry;
    found.detail = detail;
    return found;
}

enum class SizeProblem { None, NotANumber, BelowMinusOne, TooLarge };

// Plain decimal with an optional minus sign. Spaces around the digits are
// allowed, as Basic's Str() put one before a positive number.
SizeProblem parseSizeField(QByteArray text, qint64 &length)
{
    text = text.trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size())
        return SizeProblem::NotANumber;
    qint64 value = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return SizeProblem::NotANumber;
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            tooLarge = value > maximumEntryLength;
        }
    }
    if (negative) {
        if (tooLarge || value > 1)
            return SizeProblem::BelowMinusOne;
        length = 1 - value;
        return SizeProblem::None;
    }
    if (tooLarge || value >= maximumEntryLength)
        return SizeProblem::TooLarge;
    length = value + 1;
    return SizeProblem::None;
}

} // namespace

PackageReader::PackageReader(QIODevice &package)
    : m_package(package)
{ }

PackageReader::FieldEnd PackageReader::readField(QByteArray &field, bool zeroEnds)
{
    field.clear();
    char c = 0;
    while (m_package.getChar(&c)) {
        if (c == '\t')
            return FieldEnd::Tab;
        if (c == '\0' && zeroEnds)
            return FieldEnd::Zero;
        field.append(c);
    }
    return FieldEnd::EndOfData;
}

Result<PackageHeader, PackageDamage> PackageReader::readHeader()
{
    std::array<QByteArray, 3> fields;
    for (QByteArray &field : fields) {
        if (readField(field, false) != FieldEnd::Tab)
            return damage(PackageDamage::Kind::EndsInHeader);
    }
    return PackageHeader { decodeField(fields[0]), decodeField(fields[1]), decodeField(fields[2]) };
}

Result<QList<PackageEntry>, PackageDamage> PackageReader::readIndex()
{
    m_entries.clear();
    m_nextEntry = 0;
    QByteArray size;
    QByteArray path;
    for (;;) {
        const qsizetype number = m_entries.size() + 1;
        const FieldEnd sizeEnd = readField(size, true);
        if (sizeEnd == FieldEnd::Zero)
            break;
        if (sizeEnd == FieldEnd::EndOfData)
            return damage(PackageDamage::Kind::EndsInIndex);

        qint64 length = 0;
        switch (parseSizeField(size, length)) {
        case SizeProblem::None:
            break;
        case SizeProblem::NotANumber:
            return damage(PackageDamage::Kind::SizeNotANumber, number, shownField(size));
        case SizeProblem::BelowMinusOne:
            return damage(PackageDamage::Kind::SizeBelowMinusOne, number, shownField(size));
        case SizeProblem::TooLarge:
            return damage(PackageDamage::Kind::SizeTooLarge, number, shownField(size));
        }

        if (readField(path, false) != FieldEnd::Tab)
            return damage(PackageDamage::Kind::EndsInPath, number);
        m_entries.append({ decodeField(path), length });
    }

    // A cut package is known before anything is written, when the device can tell.
    if (!m_package.isSequential()) {
        const qint64 available = m_package.size() - m_package.pos();
        qint64 needed = 0;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            needed += m_entries.at(i).length;
            if (needed > available) {
                return damage(PackageDamage::Kind::EndsInData, i + 1, m_entries.at(i).path);
            }
        }
    }
    return m_entries;
}

Result<void, PackageDamage> PackageReader::copyEntry(const PackageEntry &entry, QIODevice *target)
{
    const qsizetype number = ++m_nextEntry;
    std::array<char, 64 * 1024> buffer;
    qint64 left = entry.length;
    while (left > 0) {
        const qint64 got = m_package.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (got <= 0) {
            return damage(PackageDamage::Kind::EndsInData, number, entry.path);
        }
        if (target && target->write(buffer.data(), got) != got)
            target = nullptr; // its owner finds the error when it commits
        left -= got;
    }
    return {};
}

namespace {

// A leading backslash or slash, or a drive: "C:", "C:\x" and "C:x" all name one.
bool isAbsolutePackagePath(QStringView storedPath)
{
    if (storedPath.isEmpty())
        return false;
    const QChar first = storedPath.front();
    if (first == QLatin1Char('\\') || first == QLatin1Char('/'))
        return true;
    return storedPath.size() >= 2 && storedPath[1] == QLatin1Char(':') && first.isLetter();
}

} // namespace

bool isSafePackagePath(QStringView destination, QStringView entryPath)
{
    // Each half is judged on its own: joined, an absolute entry path would
    // pass for a folder below the destination.
    if (isAbsolutePackagePath(destination) || isAbsolutePackagePath(entryPath))
        return false;
    const QString joined = destination.toString() + entryPath.toString();
    const QStringView storedPath = joined;
    if (storedPath.isEmpty() || storedPath.contains(QChar(0)))
        return false;
    const QChar last = storedPath.back();
    if (last == QLatin1Char('\\') || last == QLatin1Char('/'))
        return false; // a folder, no file
    qsizetype start = 0;
    QStringView component;
    for (qsizetype i = 0; i <= storedPath.size(); ++i) {
        if (i < storedPath.size() && storedPath[i] != QLatin1Char('\\')
            && storedPath[i] != QLatin1Char('/'))
            continue;
        component = storedPath.sliced(start, i - start);
        if (component == QLatin1String(".."))
            return false;
        start = i + 1;
    }
    return component != QLatin1String("."); // the last one must name a file
}

} // namespace Orvella
