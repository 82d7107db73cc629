#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// Writing below a folder one trusts without ever following a symbolic link.
// Each folder is opened relative to the one above it (openat with O_NOFOLLOW)
// and a file is created in the open folder itself, so the folder that was
// looked at is the folder written to, whatever is renamed or linked in its
// place in the meantime. Plain POSIX, no Qt: names are the bytes on disk.
// Failures are errno values, 0 meaning none. Not thread-safe per object.
namespace Orvella {

// An open file descriptor, closed when it goes.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    FileDescriptor(FileDescriptor &&other) noexcept;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now; the result is close()'s error, 0 when it went well.
    int close();

private:
    int m_fd = -1;
};

// Which file an open descriptor is: two descriptors of one folder compare
// equal however they were reached.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
FileIdentity identityOf(int fd);

// A folder and the last time its list of names changed (its modification
// time, to the nanosecond where the file system keeps it): while the stamp
// stays the same, a listing taken of the folder still holds, short of a
// change within the file system's clock step.
struct FolderStamp
{
    FileIdentity identity;
    long long seconds = 0;
    long nanoseconds = 0;

    friend bool operator==(const FolderStamp &, const FolderStamp &) = default;
};
FolderStamp stampOf(int folder);

// What a name in an open folder is, not following a link.
enum class EntryKind { Missing, Folder, File, Link, Other };
EntryKind entryKind(int folder, const std::string &name);

// The names in an open folder, without "." and "..".
std::vector<std::string> entryNames(int folder);

// Opens a folder by its path, links and all: the trusted start of a walk.
int openFolder(const std::string &path, FileDescriptor &opened);

// Opens the folder `name` in `folder`, creating it first when it is missing.
// A link in its place fails with ELOOP, anything but a folder with ENOTDIR.
int openSubfolder(int folder, const std::string &name, FileDescriptor &opened);

// A file written to the side, in the folder it belongs to, and put in place
// under its name in one step once every byte is written. Until then an
// existing file of that name stays as it was; a file not committed is
// removed. A link or anything else under the name is replaced, never
// followed. Reaching the disk itself is the caller's to wait for, once for
// many files (syncFileSystem): a flush per file would cost a disk round trip
// for every one of them.
// Waits until everything written to the file system that holds `folder` is
// on disk; 0, or the system's error number.
int syncFileSystem(int folder);

class ReplacingFile
{
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;
    ~ReplacingFile();

    // Creates the temporary file in `folder` (which must stay open until
    // commit()), with the permissions of the file it replaces if any.
    int open(int folder, const std::string &name);
    // Writes all bytes; the first failure is kept and returned from here on.
    int write(const char *data, std::size_t size);
    // Closes the file and renames it onto the name. On any failure the
    // temporary file goes and the old file stays.
    int commit();

private:
    void discard();

    int m_folder = -1;
    std::string m_name;
    std::string m_temporary;
    FileDescriptor m_file;
    int m_error = 0;
};

} // namespace Orvella
