#include "common/filewriting.h"

#include "common/systemreason.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Orvella {

namespace {

Error writeFailure(const QString &path, const QString &reason)
{
    return Error { .kind = Error::WriteFailed, .path = path, .reason = reason };
}

// A new file beside `target` that no one else has opened: its mode is what
// the user's umask gives a new file, as for any file the program makes.
int createTemporaryBeside(const QByteArray &target, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36)
            + ".part";
        const int fd = ::open(
            temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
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
    // A file replaced keeps its permissions; a link (or anything else) in its
    // place is replaced itself, never written through: whoever could plant a
    // link in an output folder must not choose what the program overwrites.
    struct stat existing;
    const bool keepMode = ::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);

    QByteArray temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return writeFailure(path, systemReason(errno));
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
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
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(path, systemReason(error));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(path, systemReason(error));
    }
    return {};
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
