#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <utility>
#include <variant>

namespace Orvella {

// What went wrong, as its kind and the facts its message needs. No layer
// below the jobs writes a sentence: the jobs put an Error into the user's
// words (failureText in jobs/failuremessages.h), so a translation or a new
// front end changes one file.
struct Error
{
    enum Kind {
        // `reason` is the whole of it: the system's or a library's own words.
        Reason,
        // `reason` is a message already in the user's words, made by the jobs
        // or a front end (see message()).
        Message,

        // Files: `path`, with the system's `reason` where there is one.
        ReadFailed,
        NotRegularFile,
        FileTooLarge, // larger than `limit` bytes
        WriteFailed,
        WriteNotRegularFile,
        FolderNotCreated,
        LinkInTree, // a link (or a file) at `path`, where a folder tree's own folder or file
                    // belongs
        CopyFailed, // `path` to `otherPath`
        FileKeptAsItWas, // not written over, because of `cause`
        SeveralProblems, // `cause` is the first of `amount`

        // Images: what a decoder refuses, and why.
        TooLargeToBeImage, // the file is larger than any image needs
        EmptyFile,
        NotAPicture, // a format the program does not read
        NoPixels,
        LargerThanDeclared, // the data make a larger picture than the header says
        NoMemory,
        ImageTooLarge, // declares `size`, more than `limit` pixels
        TooMuchMemory, // declares `size`, whose decoding needs `amount` bytes, more than `limit`
        DecodingMemory, // the decoder would need more than `limit` bytes
        TooManyScans, // more than `limit` scans
        TooMuchWork, // `amount` scans over `size`
        TooManyItems, // `amount` images and tiles, more than `limit`
        TooManyTiles, // `amount` tiles, more than `limit`
        TruncatedBitmap,
        TruncatedGif,
        TruncatedPng,
        TruncatedTiff,
        TruncatedWebP,
        DamagedWebP, // its data cannot be decoded
        TooMuchPngData, // more than `limit` bytes besides the picture
        PngUnreadable, // libspng's `reason`
        NoPictureToSave, // at `path`
        BitmapNotWritten, // to `path`; Qt's `reason`
    };

    // Each fact has its own initialiser, so a designated initialiser names
    // only the facts of its kind (and GCC does not warn of the rest).
    Kind kind = Reason;
    QString path {};
    QString otherPath {};
    QString reason {};
    QSize size {};
    qint64 amount = 0;
    qint64 limit = 0;
    std::shared_ptr<const Error> cause {};

    // A message worded above the layers that must not word one.
    static Error message(QString text)
    {
        return Error { .kind = Message, .reason = std::move(text) };
    }
    // A failure that follows from an earlier one, whose words it includes.
    static Error because(Kind kind, const Error &cause, QString path = {}, qint64 amount = 0)
    {
        return Error { .kind = kind,
            .path = std::move(path),
            .amount = amount,
            .cause = std::make_shared<const Error>(cause) };
    }
};

// A value or an error, in the manner of std::expected (which C++20 lacks).
// Layers below the jobs use an error type of their own that says what
// happened; the jobs word it for the user.
template<typename T, typename E = Error> class Result
{
public:
    Result(T value)
        : m_state(std::move(value))
    { }
    Result(E error)
        : m_state(std::move(error))
    { }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<T>(m_state); }
    T &value() & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }

    const E &error() const { return std::get<E>(m_state); }

private:
    std::variant<T, E> m_state;
};

template<typename E> class Result<void, E>
{
public:
    Result() = default;
    Result(E error)
        : m_error(std::move(error))
        , m_failed(true)
    { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E &error() const { return m_error; }

private:
    E m_error {};
    bool m_failed = false;
};

} // namespace Orvella
