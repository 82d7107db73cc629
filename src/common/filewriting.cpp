#include "common/filewriting.h"

#include "common/systemreason.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace Orvella {

namespace {

Error writeFailure(const QString &path, const QString &reason)
{
    return Error { .kind = Error::WriteFailed, .path = path, .reason = reason };
}

// The random part of a temporary name: seven base-36 digits, the most a
// 32-bit number takes.
constexpr int RandomDigits = 7;
const QByteArray TemporarySuffix = QByteArrayLiteral(".part");

QByteArray temporaryName(const QByteArray &name)
{
    const int tail = 1 + RandomDigits + int(TemporarySuffix.size());
    QByteArray base = name;
    // Cut where a whole UTF-8 character ends, so the name stays text.
    qsizetype keep = NAME_MAX - tail;
    if (base.size() > keep) {
        while (keep > 0 && (uchar(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.truncate(keep);
    }
    const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate(), 36)
                                  .rightJustified(RandomDigits, '0');
    return base + '.' + random + TemporarySuffix;
}

// A new file in the folder that no one else has opened, locked for as long
// as it is ours: its mode is what the user's umask gives a new file, as for
// any file the program makes.
int createTemporaryIn(int folderFd, const QByteArray &target, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        const int fd = ::openat(folderFd, temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

Result<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".")
        : slash == 0                    ? QByteArray("/")
                                        : target.left(slash);
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return writeFailure(path, systemReason(errno));
    const Result<void> written = writeWholeFileAt(folderFd, target.mid(slash + 1), bytes, path);
    ::close(folderFd);
    return written;
}

Result<void> writeWholeFileAt(
    int folderFd, const QByteArray &name, const QByteArray &bytes, const QString &path)
{
    // A file replaced keeps its permissions; a link (or anything else) in its
    // place is replaced itself, never written through: whoever could plant a
    // link in an output folder must not choose what the program overwrites.
    struct stat existing;
    const bool keepMode = ::fstatat(folderFd, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(existing.st_mode);

    QByteArray temporary;
    const int fd = createTemporaryIn(folderFd, name, temporary);
    if (fd < 0)
        return writeFailure(path, systemReason(errno));
    auto fail = [&](int error) {
        ::unlinkat(folderFd, temporary.constData(), 0);
        ::close(fd);
        return writeFailure(path, systemReason(error));
    };
    if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(errno);
    if (!writeAll(fd, bytes))
        return fail(errno);
    // The bytes reach the disk before the name does, so a crash leaves the
    // old file or the new one, never a short one.
    if (::fdatasync(fd) != 0)
        return fail(errno);
    // Renamed while still locked: a later run that clears what killed runs
    // left can never take it for one of those.
    if (::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0)
        return fail(errno);
    if (::close(fd) != 0)
        return writeFailure(path, systemReason(errno));
    return {};
}

bool isTemporaryFileName(const QByteArray &name)
{
    const qsizetype tail = 1 + RandomDigits + TemporarySuffix.size();
    if (name.size() <= tail || !name.endsWith(TemporarySuffix))
        return false;
    const qsizetype dot = name.size() - tail;
    if (name[dot] != '.')
        return false;
    for (qsizetype i = dot + 1; i < dot + 1 + RandomDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool removeAbandonedTemporary(int folderFd, const QByteArray &name)
{
    const int fd = ::openat(
        folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    struct stat named;
    // A writer holds its lock until the file has its own name, so a lock
    // granted here means no one writes it; the name must still be the file
    // that was locked.
    const bool abandoned = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    const bool removed = abandoned && ::unlinkat(folderFd, name.constData(), 0) == 0;
    ::close(fd);
    return removed;
}

Result<void> replaceRegularFile(const QString &path, const QByteArray &bytes)
{
    // A settings file may be kept elsewhere and linked in by its owner: the
    // link is followed, but only to a regular file (a device or a pipe there
    // is nothing to replace).
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return Error { .kind = Error::WriteNotRegularFile, .path = path };
    if (existing.isSymLink())
        return writeWholeFile(existing.canonicalFilePath(), bytes);
    return writeWholeFile(path, bytes);
}

} // namespace Orvella
