#include "album/albumphotos.h"

#include "album/albumfolders.h"
#include "album/albumtext.h"
#include "common/filereading.h"
#include "common/paths.h"
#include "common/settingsranges.h"
#include "imaging/filemetadata.h"
#include "imaging/jpegwriter.h"
#include "imaging/thumbnail.h"
#include "jobs/effectchain.h"
#include "jobs/jobmessages.h"
#include "jobs/outputnaming.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <type_traits>

namespace Orvella {

namespace {

// The larger thumbnails a photo of this size gets: none larger than the
// photo itself or its browser-ready version.
QList<std::pair<int, QSize>> largerSizes(const Settings &thumbnails, QSize full)
{
    QList<std::pair<int, QSize>> sizes;
    if (thumbnails.MakeThumb != 1)
        return sizes;
    const int thumbSize = SettingRanges::ThumbSize.held(thumbnails.ThumbSize);
    const int limit = std::min(longerSide(full), WebImageSide);
    // The sizes keep the order of the factors. makeAlbumPhoto walks them from the back, so the
    // factors have to ascend for each picture to be reduced from a larger one.
    for (const int factor : LargerThumbnailFactors) {
        // For a photo 300 pixels long and a ThumbSize of 100, a factor of 2 passes with 200 and a
        // factor of 4 fails with 400.
        if (factor * thumbSize <= limit)
            sizes.append({ factor, thumbnailSize(full, 1, factor * thumbSize) });
    }
    return sizes;
}

// A picture at `size`, reduced from the smallest picture made so far that
// is at least as large.
Picture reduced(const Picture &from, QSize size)
{
    // Equal size alone is not enough: the picture can carry the size of the whole photo while its
    // pixels were decoded at a smaller scale.
    if (from.size() == size && !from.isReduced())
        return from;
    // What the decoder gave at a reduced scale may be the very size.
    if (from.pixels().size() == size)
        return Picture(from.pixels());
    // The proportions are already worked out in the size asked for. Ignoring the ratio here gives
    // exactly that size, where keeping it could leave a side one pixel short through rounding.
    return Picture(from.pixels().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The photo's date as its EXIF says, read from the head of the file where
// every format keeps it.
QDateTime dateTaken(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an invalid date, the same as a photo that does not state
    // one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 HeadBytes = 256 * 1024;
    return exifDateTaken(file.read(HeadBytes));
}

quint32 seedOf(const QString &name)
{
    // A digest rather than qHash, whose result may differ from one run of the program to the next.
    const QByteArray digest
        = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).left(4);
    // The bytes are put together highest first, so 01 02 03 04 gives 0x01020304 on any machine.
    // The casts to uchar keep a byte above 127 from spreading its sign over the higher bits.
    return quint32(uchar(digest[0])) << 24 | uchar(digest[1]) << 16 | uchar(digest[2]) << 8
        | uchar(digest[3]);
}

} // namespace

QSize webImageSize(QSize full)
{
    if (longerSide(full) <= WebImageSide)
        return full;
    for (const int divisor : { 2, 4 }) {
        // Rounds up, as a JPEG decoder does at a reduced scale: a side of 4001 halves to 2001.
        const QSize reduced(
            (full.width() + divisor - 1) / divisor, (full.height() + divisor - 1) / divisor);
        // The first divisor that fits decides. A photo 1.9 times WebImageSide halves to 0.95 of it
        // and is kept so; one of 1.5 times halves to 0.75, below 15/16, and is sized to
        // WebImageSide instead.
        if (longerSide(reduced) <= WebImageSide)
            return longerSide(reduced) >= WebImageSide * 15 / 16
                ? reduced
                : thumbnailSize(full, 1, WebImageSide);
    }
    // Reached only when even a quarter of the photo is longer than WebImageSide.
    return thumbnailSize(full, 1, WebImageSide);
}

QString AlbumPictures::outputsKey() const
{
    // What shapes every picture besides the effects: its size, its quality,
    // and which files are read at all.
    QList<EffectSetting> shaping { &Settings::ThumbSize, &Settings::JpegQuality,
        &Settings::MakeThumb };
    for (const EffectSetting &setting : effectChainSettings()) {
        if (!shaping.contains(setting))
            shaping.append(setting);
    }
    // Whole numbers first, then fractions, then texts, each kind in the
    // order the record declares them: the key is the one albums made before
    // keep, so their pictures stay.
    static const Settings probe;
    const auto place = [](const EffectSetting &setting) {
        const auto offset = std::visit(
            [](auto field) -> std::ptrdiff_t {
                if constexpr (std::is_same_v<decltype(field), SwitchKey>)
                    return 0; // the keys keep the order of the chain's rows
                else
                    return reinterpret_cast<const char *>(&(probe.*field))
                        - reinterpret_cast<const char *>(&probe);
            },
            setting);
        return std::pair(setting.index(), offset);
    };
    std::stable_sort(shaping.begin(), shaping.end(),
        [&](const EffectSetting &a, const EffectSetting &b) { return place(a) < place(b); });

    const Settings &s = thumbnails;
    QStringList parts { QStringLiteral("1"), modern ? QStringLiteral("modern") : QString() };
    for (const EffectSetting &setting : std::as_const(shaping)) {
        if (const auto whole = std::get_if<qint16 Settings::*>(&setting))
            parts << QString::number(s.**whole);
        else if (const auto fraction = std::get_if<float Settings::*>(&setting))
            parts << QString::number(double(s.**fraction));
        else if (const auto text = std::get_if<QString Settings::*>(&setting))
            parts << s.**text;
        // An effect switched by a key counts while it is on, so an album made
        // before the effect was added keeps its pictures while it is off.
        else if (const SwitchKey key = std::get<SwitchKey>(setting);
                 effectSwitchedOn(switchValue(s, key)))
            parts << QLatin1String(key.name) + QStringLiteral("=")
                    + QString::number(switchValue(s, key));
    }
    parts << QString::number(s.maxImagePixels);
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

Settings scaledThumbnailSettings(const Settings &thumbnails, int factor)
{
    Settings scaled = withEffectLengthsScaled(thumbnails, factor);
    scaled.ThumbSize = qint16(factor * SettingRanges::ThumbSize.held(thumbnails.ThumbSize));
    return scaled;
}

void AlbumPhotoLog::record(
    const QString &photo, const QList<MadeFile> &files, const QDateTime &taken)
{
    const QMutexLocker lock(&m_mutex);
    // A photo recorded again replaces its earlier entry.
    m_photos.insert(photo, { files, taken });
}

QList<MadeFile> AlbumPhotoLog::files(const QString &photo) const
{
    const QMutexLocker lock(&m_mutex);
    // Returns a copy, which the caller can use after the lock is gone. A photo that was never
    // recorded gives an empty list, and an invalid date from taken.
    return m_photos.value(photo).first;
}

QDateTime AlbumPhotoLog::taken(const QString &photo) const
{
    const QMutexLocker lock(&m_mutex);
    return m_photos.value(photo).second;
}

void makeAlbumPhoto(const AlbumPictures &plan, AlbumPhotoLog &log, JobContext &job,
    HeldMessagesHost &host, ImageOutcome &outcome)
{
    // The photo's own folder and name, for the effects (a caption names the
    // file) and the outputs beside it.
    const QFileInfo photo(joinPath(job.settings.CurDir, job.CurFile));
    const QString folder = withTrailingSlash(photo.path());
    Settings thumbnails = plan.thumbnails;
    thumbnails.CurDir = folder;
    const QString name = photo.fileName();
    const int makeThumb = thumbnails.MakeThumb;
    const int thumbSize = thumbnails.ThumbSize;
    const bool modern = plan.modern;
    const Result<void, ThumbError> loaded
        = loadSourcePicture(job.pictures, thumbnails, name, [=](QSize full) {
              const QSize thumbnail = thumbnailSize(full, makeThumb, thumbSize);
              if (!modern)
                  return thumbnail;
              const QSize web = webImageSize(full);
              return longerSide(thumbnail) > longerSide(web) ? thumbnail : web;
          });
    if (!loaded) {
        reportThumbError(host, loaded.error());
        outcome.loadFailed = true;
        return;
    }
    const Picture source = job.pictures.source;
    const QSize full = source.size();
    const QString fileName = thumbnailName(name);
    QList<MadeFile> made;
    // Each file at the size it came out (effects may add a border).
    auto add = [&](const Result<QByteArray, JpegError> &jpeg, MadeFile::Role role,
                   const QString &subfolder, QSize size) {
        if (!jpeg) {
            reportJpegError(host, jpeg.error());
            outcome.incomplete = true;
            return;
        }
        const QString target = folder + subfolder + QLatin1Char('/');
        outcome.outputs.append({ target + fileName, *jpeg, target, size, plan.tree });
        made.append({ role, subfolder + QLatin1Char('/') + fileName, size,
            QCryptographicHash::hash(*jpeg, QCryptographicHash::Sha1).toHex(), jpeg->size() });
    };
    // Each picture through the effect chain at its own scale; noise that
    // depends on the photo's name alone, so a photo made again comes out
    // the same.
    auto thumbnail = [&](const Picture &from, const Settings &settings, MadeFile::Role role,
                         const QString &subfolder, QSize size) {
        const Result<void, ThumbError> drawn
            = drawWorkingPicture(job.pictures, from, size, photo.filePath());
        job.pictures.source = source; // the effects measure the photo itself
        if (!drawn) {
            reportThumbError(host, drawn.error());
            outcome.incomplete = true;
            return;
        }
        JobContext scaled = jobPart(job,
            { .settings = &settings,
                .file = name,
                .host = &host,
                .random = RandomUnit(seedOf(job.CurFile)) });
        runEffectChain(scaled);
        PictureBuffer &picture = job.pictures.Picture1;
        add(encodeThumb(picture, thumbnails.JpegQuality), role, subfolder,
            QSize(picture.width(), picture.height()));
    };

    Picture smallest = source;
    if (modern) {
        const QSize web = webImageSize(full);
        smallest = reduced(source, web);
        add(compressJpeg(smallest, thumbnails.JpegQuality, JpegPurpose::WebPhoto),
            MadeFile::WebImage, WebImageFolder, web);
        const QList<std::pair<int, QSize>> larger = largerSizes(thumbnails, full);
        for (auto it = larger.rbegin(); it != larger.rend(); ++it) {
            smallest = reduced(smallest, it->second);
            thumbnail(smallest, scaledThumbnailSettings(thumbnails, it->first),
                MadeFile::LargerThumbnail, largerThumbnailFolder(it->first), it->second);
        }
    }
    const QSize size = thumbnailSize(full, makeThumb, thumbSize);
    thumbnail(smallest, thumbnails, MadeFile::Thumbnail, QStringLiteral("index"), size);
    // The thumbnail in index/ first: the page reads the list in this order.
    std::stable_sort(made.begin(), made.end(), [](const MadeFile &a, const MadeFile &b) {
        return int(a.role) != int(b.role) ? int(a.role) < int(b.role)
                                          : longerSide(a.size) < longerSide(b.size);
    });
    log.record(job.CurFile, made, dateTaken(photo.filePath()));
    outcome.chainMessages = host.takeMessages();
}

} // namespace Orvella
