/*
 * Reads a small regular file into memory, or returns an Error that carries the path and the cause.
 * The path version checks the name, opens it and hands the descriptor to the descriptor version,
 * which repeats the checks on what was really opened and then reads to the end. The size limit is
 * tested twice, against the reported size and against the bytes received.
 */
#include "common/filereading.h"

#include "common/systemreason.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvella {

namespace {

Error unreadable(const QString &path, int error)
{
    return Error { .kind = Error::ReadFailed, .path = path, .reason = systemReason(error) };
}

Error notRegular(const QString &path)
{
    return Error { .kind = Error::NotRegularFile, .path = path };
}

Error tooLarge(const QString &path, qint64 maxBytes)
{
    return Error { .kind = Error::FileTooLarge, .path = path, .limit = maxBytes };
}

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice, perhaps after it was given to another file.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<QByteArray> readSmallFile(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening some devices already does something.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(before.st_mode))
        return notRegular(path);

    // Non-blocking, so a pipe put in the file's place cannot hold the open.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return unreadable(path, errno);
    return readOpenedSmallFile(file.get(), path, maxBytes);
}

Result<QByteArray> readOpenedSmallFile(int fd, const QString &path, qint64 maxBytes)
{
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(opened.st_mode))
        return notRegular(path);
    if (opened.st_size > maxBytes)
        return tooLarge(path, maxBytes);

    // The file may still grow while it is read: one byte more than allowed
    // tells. The buffer starts at the size the file has.
    QByteArray bytes(std::min<qint64>(maxBytes, opened.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        // With a limit of 10 and a reported size of 4, the buffer goes 5, 10, 11; filling all 11
        // proves the file too large.
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                break;
            bytes.resize(std::min<qint64>(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(path, errno);
        // Zero can only mean end of file here, since the step above leaves room for at least one
        // byte.
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        return tooLarge(path, maxBytes);
    bytes.truncate(filled);
    return bytes;
}

} // namespace Orvella
