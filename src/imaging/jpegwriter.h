#pragma once

#include "common/result.h"
#include "imaging/picture.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Orvella {

// Why no JPEG file was written.
struct JpegError
{
    enum Kind {
        EncoderUnavailable, // the codec could not be set up
        EncodingFailed, // the codec refused the pixels (or there were none)
        NotWritten, // the file could not be written; `cause` names it and says why
    };
    Kind kind = EncodingFailed;
    std::optional<Error> cause; // the codec's reason, or the writing's
};

// What a JPEG is for: a thumbnail keeps full colour at quality 90 and
// above; a photo for the web always has its colour at half resolution
// (4:2:0), as cameras write it.
enum class JpegPurpose { Thumbnail, WebPhoto };

// Encodes the picture as one JPEG of its size and colours, top row on top, at
// quality 1..100 (values outside are clamped): the very bytes the 24-bit
// bottom-up bitmap of the same pixels gives. No chroma subsampling at quality
// 90 and above for a thumbnail, 4:2:0 below. Workers of a folder run encode
// with this and hand the bytes back; the files are written in list order.
// Shows nothing; the result says what happened. Safe to call from any thread.
Result<QByteArray, JpegError> compressJpeg(
    const Picture &picture, int quality, JpegPurpose purpose = JpegPurpose::Thumbnail);
// Writes an encoded JPEG. An existing file is replaced, and only once the
// whole new file is written: a failure never leaves a partial file under the
// target name.
Result<void, JpegError> writeJpegFile(const QByteArray &jpeg, const QString &fileName);

} // namespace Orvella
