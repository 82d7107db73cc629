#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"
#include "imaging/pixelpool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Orvella {

// One image format the program reads. The rows of imageFormats() are the
// one list of them: which files a folder lists, the names the help and the
// settings show, the mime types the desktop entry claims and which files an
// album leaves as they are all come from the rows (and the help pages and
// the manual page are checked against them). The loader decodes only what
// a row's content check accepts; anything else, whatever Qt might read, is
// not a picture.
struct ImageFormat
{
    using ContentCheck = bool (*)(const QByteArray &data);
    using Reader = Result<Picture> (*)(const QByteArray &data, const DrawSizeRule &drawSize,
        qint64 maxPixels, PixelPool *pool, MemoryBudget *memory);

    QString name; // as users read it: "WebP"
    QString mimeType;
    // The extensions (no dot, lower case) folders are listed by: those taken
    // always, then those taken only with the more-formats switch
    // (Settings::allFormats). A format with none of the first is read only
    // on request.
    QStringList extensions;
    QStringList extensionsOnRequest;
    // Browsers show such a file as it is: an album need not make a copy of
    // it for them.
    bool browsersShow = false;
    // Recognises the format by the file's first bytes, never by its name.
    ContentCheck recognises = nullptr;
    // As LoadPictureFile (imageloader.h) says, for bytes the check accepts.
    Reader read = nullptr;

    bool readOnRequest() const { return extensions.isEmpty(); }
};

// The rows, in the order users read them and the loader checks them.
const QList<ImageFormat> &imageFormats();

// The first row whose content check accepts the bytes; null for none.
const ImageFormat *imageFormatOf(const QByteArray &data);

// The row that lists the extension (no dot, any letter case) in either
// list; null for none.
const ImageFormat *imageFormatWithExtension(const QString &extension);

} // namespace Orvella
