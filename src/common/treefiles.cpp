/*
 * Opens, lists, makes, writes, reads and deletes entries below one root folder, working from open
 * descriptors so that no link below the root is followed. Paths are resolved in openFolder, which
 * asks the kernel to walk the whole path at once or steps through it name by name. The operations
 * on a single entry go through openParent, which gives an open parent folder and a bare last name,
 * and then act on that name relative to the descriptor. The root descriptor is opened once at
 * construction, and if that fails it shows only in the errors of later calls.
 */
#include "common/treefiles.h"

#include "common/filereading.h"
#include "common/filewriting.h"
#include "common/paths.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Orvella {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// False once the kernel has said it has no openat2 (older than 5.6, or a
// sandbox that forbids it): from then on every path goes name by name.
std::atomic<bool> kernelResolves { true };

int openat2Beneath(int rootFd, const QByteArray &relative)
{
    // Zeroed first because the kernel refuses a call whose unused fields, such as mode without a
    // creating flag, are not zero.
    open_how how {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    return int(::syscall(SYS_openat2, rootFd, relative.constData(), &how, sizeof how));
}

// Both ways of resolving rely on this test: RESOLVE_BENEATH alone would accept "a/../b", since
// that path stays below the root.
bool isPlainName(const QString &part)
{
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..");
}

} // namespace

FileHandle::~FileHandle()
{
    // 0 is a valid descriptor; only a negative value means there is nothing to close.
    if (m_fd >= 0)
        ::close(m_fd);
}

// m_root is opened from m_rootPath, so the path has to stay declared before the descriptor in the
// class. O_PATH needs no read permission on the folder and gives a descriptor that serves only as
// a starting point for other calls.
TreeFiles::TreeFiles(const QString &root)
    : m_rootPath(withTrailingSlash(root))
    , m_root(::open(QFile::encodeName(m_rootPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{ }

QString TreeFiles::pathOf(const QString &relative) const
{
    QString path = m_rootPath + relative;
    // With the root "/lib/", both "" and "a/" lose their last slash, giving "/lib" and "/lib/a";
    // the size test keeps "/" whole.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Also the answer for empty, "." and ".." names, so this kind of error does not prove that a link
// exists.
Error TreeFiles::linkRefused(const QString &relative) const
{
    return Error { .kind = Error::LinkInTree, .path = pathOf(relative) };
}

Result<FileHandle> TreeFiles::openFolder(const QString &relative, Resolution how) const
{
    int systemError = 0;
    return openFolder(relative, how, systemError);
}

Result<FileHandle> TreeFiles::openFolder(
    const QString &relative, Resolution how, int &systemError) const
{
    // Preset for the unopened root. A refused name leaves this value too, so callers must check
    // the error's kind along with the number.
    systemError = ENOENT;
    if (!isOpen())
        return Error {
            .kind = Error::ReadFailed, .path = m_rootPath, .reason = systemReason(ENOENT)
        };
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (!isPlainName(part))
            return linkRefused(relative);
    }
    if (how == Resolution::Best && kernelResolves.load(std::memory_order_relaxed)) {
        // The path is rebuilt from its parts, so leading and doubled slashes are gone; the root
        // itself has to be ".", as an empty path would fail with ENOENT.
        const int fd = openat2Beneath(
            m_root.get(), parts.isEmpty() ? QByteArray(".") : QFile::encodeName(parts.join('/')));
        if (fd >= 0)
            return FileHandle(fd);
        const int error = errno;
        systemError = error;
        // These three errors turn the kernel's way off for the whole process. ELOOP, EXDEV and
        // ENOTDIR concern only this path, so they leave it on and go to the walk below.
        if (error == ENOSYS || error == EPERM || error == E2BIG)
            kernelResolves = false;
        else if (error != ELOOP && error != EXDEV && error != ENOTDIR)
            return Error {
                .kind = Error::ReadFailed, .path = pathOf(relative), .reason = systemReason(error)
            };
        // Refused, or no openat2: name by name, which also says which part.
    }
    // A duplicate, so the walk can close its starting folder and a caller asking for "" owns a
    // descriptor apart from m_root.
    FileHandle folder(::fcntl(m_root.get(), F_DUPFD_CLOEXEC, 0));
    QString reached;
    for (const QString &part : parts) {
        reached += part;
        const QByteArray name = QFile::encodeName(part);
        const int fd = ::openat(
            folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            systemError = error;
            struct stat info;
            // The extra look, without following a link, turns other failures on a link or file
            // into a refusal. It may overwrite errno, which is why the number was saved first.
            if (error == ELOOP || error == ENOTDIR
                || (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
                    && !S_ISDIR(info.st_mode)))
                return linkRefused(reached);
            return Error {
                .kind = Error::ReadFailed, .path = pathOf(reached), .reason = systemReason(error)
            };
        }
        // The assignment swaps, so the temporary takes the previous folder's descriptor and closes
        // it at the end of this statement.
        folder = FileHandle(fd);
        reached += QLatin1Char('/');
    }
    return folder;
}

Result<FileHandle> TreeFiles::makeFolder(const QString &relative) const
{
    int systemError = 0;
    Result<FileHandle> folder = openFolder(relative, Resolution::Best, systemError);
    // Only a missing folder leads on to making one; success, refusals and other failures go
    // straight back.
    if (folder || systemError != ENOENT || folder.error().kind != Error::ReadFailed)
        return folder;
    // Made part by part, each one opened again without following a link,
    // so a link planted in between is refused as well.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString reached;
    for (const QString &part : parts) {
        reached += part + QLatin1Char('/');
        // For "a/b" with only "a" present, "a/" opens and is passed over, "a/b/" fails with
        // ENOENT, and "b" is then made inside the handle of "a".
        Result<FileHandle> opened = openFolder(reached, Resolution::Best, systemError);
        if (opened)
            continue;
        if (systemError != ENOENT || opened.error().kind != Error::ReadFailed)
            return opened;
        QByteArray name;
        const Result<FileHandle> parent = openParent(reached.chopped(1), name);
        if (!parent)
            return parent.error();
        // EEXIST is accepted because another process may have made the folder meanwhile; the next
        // opening still checks that it is a real folder.
        if (::mkdirat(parent->get(), name.constData(), 0777) != 0 && errno != EEXIST)
            return Error {
                .kind = Error::WriteFailed, .path = pathOf(reached), .reason = systemReason(errno)
            };
    }
    return openFolder(relative);
}

Result<FileHandle> TreeFiles::openParent(const QString &relative, QByteArray &name) const
{
    int systemError = 0;
    return openParent(relative, name, systemError);
}

// "a/b/c" gives the folder "a/b" and the name "c"; a plain "c" gives the root. The name is
// meaningful only relative to the returned handle.
Result<FileHandle> TreeFiles::openParent(
    const QString &relative, QByteArray &name, int &systemError) const
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString last = relative.mid(slash + 1);
    systemError = 0;
    // A path that is empty or ends in a slash has an empty last part and is refused, so no
    // operation through here can act on the root itself.
    if (!isPlainName(last))
        return linkRefused(relative);
    name = QFile::encodeName(last);
    return openFolder(slash < 0 ? QString() : relative.left(slash), Resolution::Best, systemError);
}

Result<QStringList> TreeFiles::names(const QString &relative) const
{
    const Result<FileHandle> folder = openFolder(relative);
    if (!folder)
        return folder.error();
    // An O_PATH descriptor cannot be listed, so the same folder is opened again for reading
    // through it, without resolving its path a second time.
    const int fd = ::openat(folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir closes it; on failure it must be
    // closed here, after errno is saved.
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return Error {
            .kind = Error::ReadFailed, .path = pathOf(relative), .reason = systemReason(error)
        };
    }
    QStringList found;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            found << QFile::decodeName(name);
    }
    ::closedir(dir);
    return found;
}

TreeFiles::Entry TreeFiles::entry(const QString &relative) const
{
    QByteArray name;
    int systemError = 0;
    const Result<FileHandle> parent = openParent(relative, name, systemError);
    if (!parent) {
        // A missing folder on the way means the entry is missing too; a link or file in its place
        // makes the entry unreachable.
        const bool missing = parent.error().kind == Error::ReadFailed && systemError == ENOENT;
        return missing ? Entry::Missing : Entry::Unreachable;
    }
    struct stat info;
    if (::fstatat(parent->get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Entry::Missing;
    if (S_ISLNK(info.st_mode))
        return Entry::Link;
    if (S_ISDIR(info.st_mode))
        return Entry::Folder;
    return S_ISREG(info.st_mode) ? Entry::File : Entry::Other;
}

Result<void> TreeFiles::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QByteArray name;
    const Result<FileHandle> parent = openParent(relative, name);
    if (!parent)
        return parent.error();
    return writeWholeFileAt(parent->get(), name, bytes, pathOf(relative));
}

Result<QByteArray> TreeFiles::readFile(const QString &relative, qint64 maxBytes) const
{
    QByteArray name;
    const Result<FileHandle> parent = openParent(relative, name);
    if (!parent)
        return parent.error();
    // O_NOFOLLOW makes a link in the last place fail with ELOOP, and O_NONBLOCK keeps the opening
    // of a named pipe from waiting for a writer.
    const FileHandle file(::openat(parent->get(), name.constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        if (errno == ELOOP)
            return linkRefused(relative);
        return Error {
            .kind = Error::ReadFailed, .path = pathOf(relative), .reason = systemReason(errno)
        };
    }
    return readOpenedSmallFile(file.get(), pathOf(relative), maxBytes);
}

Result<void> TreeFiles::removeFile(const QString &relative) const
{
    QByteArray name;
    const Result<FileHandle> parent = openParent(relative, name);
    if (!parent)
        return parent.error();
    // A file already gone counts as removed, but a missing parent folder has been returned as an
    // error above. Without AT_REMOVEDIR the call does not remove folders.
    if (::unlinkat(parent->get(), name.constData(), 0) != 0 && errno != ENOENT)
        return Error {
            .kind = Error::WriteFailed, .path = pathOf(relative), .reason = systemReason(errno)
        };
    return {};
}

bool TreeFiles::removeEmptyFolder(const QString &relative) const
{
    QByteArray name;
    const Result<FileHandle> parent = openParent(relative, name);
    // The system itself refuses a folder that still has entries, so no separate emptiness check
    // can go stale before the removal.
    return parent && ::unlinkat(parent->get(), name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace Orvella
