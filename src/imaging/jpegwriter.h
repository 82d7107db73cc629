#pragma once

#include "common/result.h"
#include "imaging/dibsection.h"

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

// Encodes the bitmap as one JPEG file of its size and colours, top row on top,
// at quality 1..100 (values outside are clamped). No chroma subsampling at
// quality 90 and above, 4:2:0 below. An existing file is replaced, and only
// once the whole new file is written: a failure never leaves a partial file
// under the target name. Shows nothing; the result says what happened. Safe
// to call from any thread.
Result<void, JpegError> WriteJpeg(const cDIBSection &dib, const QString &fileName, int quality);

// The two halves of WriteJpeg, for a folder run that encodes on worker
// threads and writes files in order.
Result<QByteArray, JpegError> compressJpeg(const cDIBSection &dib, int quality);
// What a JPEG is for: a thumbnail keeps full colour at quality 90 and
// above; a photo for the web always has its colour at half resolution
// (4:2:0), as cameras write it.
enum class JpegPurpose { Thumbnail, WebPhoto };

// The same file straight from a picture's pixels, without a bitmap between.
Result<QByteArray, JpegError> compressJpeg(
    const Picture &picture, int quality, JpegPurpose purpose = JpegPurpose::Thumbnail);
Result<void, JpegError> writeJpegFile(const QByteArray &jpeg, const QString &fileName);

} // namespace Orvella
