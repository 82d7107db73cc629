#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

namespace Orvella {

// An open file descriptor, closed with its owner.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd)
        : m_fd(fd)
    { }
    FileHandle(FileHandle &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The files and folders below a folder tree the program writes into (a
// published library), reached from the tree's root one name at a time:
// never through a symbolic link and never above the root, so a link
// planted anywhere below it cannot choose what is written, read or deleted.
// The root itself is opened as given (following a link there: that is
// where the user pointed). Relative paths use '/' and hold no "." or ".."
// parts; "" is the root. Safe to use from any thread.
class TreeFiles
{
public:
    // How a path is resolved: by the kernel in one call where it can do so
    // (openat2 with RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS, Linux 5.6),
    // else name by name (openat with O_NOFOLLOW). Both refuse the same paths.
    enum class Resolution { Best, NameByName };

    // Unreachable: a link or a file where a folder on the way belongs, or a
    // folder on the way that cannot be entered.
    enum class Entry { Missing, File, Folder, Link, Other, Unreachable };

    explicit TreeFiles(const QString &root); // with or without its trailing slash
    bool isOpen() const { return m_root.isOpen(); }
    QString root() const { return m_rootPath; } // with its trailing slash

    // The folder at `relative`. A link (or a file) where a folder of the
    // path belongs is refused with Error::LinkInTree naming that part.
    Result<FileHandle> openFolder(const QString &relative, Resolution how = Resolution::Best) const;
    // The same, making every missing folder on the way.
    Result<FileHandle> makeFolder(const QString &relative) const;
    // The names in the folder at `relative` (without "." and ".."), read in
    // one go without looking at each entry.
    Result<QStringList> names(const QString &relative) const;
    // What is at `relative`, the last part not followed either.
    Entry entry(const QString &relative) const;

    // writeWholeFile below the root: a link at the file's place is replaced,
    // one on the way refused; missing folders are not made.
    Result<void> writeFile(const QString &relative, const QByteArray &bytes) const;
    // readSmallFile below the root; a link at the file's place is refused.
    Result<QByteArray> readFile(const QString &relative, qint64 maxBytes) const;
    // Removes the file (a link there is removed itself, never its target).
    Result<void> removeFile(const QString &relative) const;
    // Removes the folder when it is empty; true when it is gone.
    bool removeEmptyFolder(const QString &relative) const;

private:
    QString pathOf(const QString &relative) const; // for errors: without a trailing slash
    Error linkRefused(const QString &relative) const;
    // Each also says the system's error number where the system refused.
    Result<FileHandle> openFolder(const QString &relative, Resolution how, int &systemError) const;
    Result<FileHandle> openParent(const QString &relative, QByteArray &name) const;
    Result<FileHandle> openParent(
        const QString &relative, QByteArray &name, int &systemError) const;

    QString m_rootPath;
    FileHandle m_root;
};

} // namespace Orvella
