/*
 * Walks down a folder tree by open descriptors and puts finished files into it by rename.
 * openFolder gives the first descriptor, openSubfolder turns one into the next below it, and
 * ReplacingFile borrows the last as the place for its file. There the order is open, write as
 * often as needed, then commit; an error from open or write stays in m_error, so the later calls
 * return it too.
 */
#include "frames/folderwalk.h"

#include <cerrno>
#include <random>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvella {

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // Without this test a self-move would close the descriptor and leave the object empty.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    close();
}

int FileDescriptor::close()
{
    if (m_fd < 0)
        return 0;
    // The member is set to -1 before the call, so even a close that reports an error is not tried
    // again on a number the system may have reused.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0 ? 0 : errno;
}

FileIdentity identityOf(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return {};
    return { status.st_dev, status.st_ino };
}

FolderStamp stampOf(int folder)
{
    struct stat status = {};
    if (::fstat(folder, &status) != 0)
        return {};
    return { { status.st_dev, status.st_ino }, status.st_mtim.tv_sec, status.st_mtim.tv_nsec };
}

EntryKind entryKind(int folder, const std::string &name)
{
    struct stat status = {};
    // Only ENOENT counts as Missing; a name that cannot be examined, for instance for lack of
    // permission, is Other and so not taken for a free one.
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    if (S_ISLNK(status.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(status.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

std::vector<std::string> entryNames(int folder)
{
    std::vector<std::string> names;
    // A descriptor of its own: the listing moves its position.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR *entries = ::fdopendir(listing);
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    if (!entries) {
        ::close(listing);
        return names;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

int openFolder(const std::string &path, FileDescriptor &opened)
{
    opened = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened.isOpen() ? 0 : errno;
}

int openSubfolder(int folder, const std::string &name, FileDescriptor &opened)
{
    // A failure here leaves opened untouched. Past this point the new folder is opened before the
    // old descriptor in opened is closed, so folder may be opened.get() itself.
    if (::mkdirat(folder, name.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    // Whatever was made or found, only a real folder is opened: a link put in
    // its place after mkdirat fails here.
    opened = FileDescriptor(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return opened.isOpen() ? 0 : errno;
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

int ReplacingFile::open(int folder, const std::string &name)
{
    m_folder = folder;
    m_name = name;
    // A hidden name of its own, so a file left by a crash is not taken for
    // one of the frame's.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = ".orvella-" + std::to_string(random()) + ".part";
        const int fd = ::openat(
            folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_file = FileDescriptor(fd);
            m_temporary = candidate;
            break;
        }
        // O_EXCL gives EEXIST for a name already taken, which is worth another number; other
        // errors would only repeat.
        if (errno != EEXIST)
            return m_error = errno;
    }
    if (!m_file.isOpen())
        return m_error = EEXIST;

    // The file it replaces keeps its permissions, as an editor's save would.
    struct stat replaced = {};
    // fchmod is not cut by the umask as the creation mode is: with umask 022 the new file starts
    // as 0644, and replacing a 0664 file brings it back to 0664.
    if (::fstatat(folder, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(replaced.st_mode))
        ::fchmod(m_file.get(), replaced.st_mode & 07777);
    return 0;
}

int ReplacingFile::write(const char *data, std::size_t size)
{
    while (m_error == 0 && size > 0) {
        const ssize_t written = ::write(m_file.get(), data, size);
        if (written < 0) {
            if (errno != EINTR)
                m_error = errno;
            // After EINTR m_error is still 0 and the same bytes are tried again; any other error
            // ends the loop. A short write moves on by its count: 4 of 10 bytes written leaves 6.
            continue;
        }
        data += written;
        size -= std::size_t(written);
    }
    return m_error;
}

int ReplacingFile::commit()
{
    if (m_error == 0 && !m_file.isOpen())
        m_error = EBADF;
    // Closed before the rename, so an error reported only by close still leaves the old file in
    // place.
    if (m_error == 0)
        m_error = m_file.close();
    if (m_error == 0 && ::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0)
        m_error = errno;
    if (m_error != 0) {
        discard();
        return m_error;
    }
    // The temporary name is gone after the rename; forgetting it keeps the destructor from
    // unlinking anything.
    m_temporary.clear();
    return 0;
}

void ReplacingFile::discard()
{
    // Also runs for a file never opened or already committed, and then does nothing. Otherwise
    // m_folder, which is not owned here, must still be open for the unlink.
    m_file.close();
    if (!m_temporary.empty())
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
    m_temporary.clear();
}

int syncFileSystem(int folder)
{
    return ::syncfs(folder) == 0 ? 0 : errno;
}

} // namespace Orvella
