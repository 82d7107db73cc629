#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

namespace Orvella {

struct AlbumResult;
struct FolderRunSummary;
struct WorkingPictures;

// The words the status bar's second panel uses for what a command did.
QString savedReport(const QString &path);
// A folder run's outcome: everything saved (and where), stopped, or what
// could not be read or saved. `outputFolder` is where the thumbnails went.
QString folderRunReport(const FolderRunSummary &summary, const QString &outputFolder);
QString albumReport(const AlbumResult &album);
// The current image: its name, its pixel size, its file size and the size of
// the thumbnail made from it.
QString imageReport(const QString &name, QSize pixels, qint64 bytes, QSize thumbnail);
// The same for `file` in `folder`, made into `pictures`.
QString imageReport(const QString &folder, const QString &file, const WorkingPictures &pictures);

// The status bar's second panel, beside the first one's "Ready" and progress
// texts: what the last command did, kept until the user chooses another image
// or starts another command; otherwise the current image's facts. A text too
// long for the panel is shortened in the middle; the whole text is its tool
// tip. Used on the user-interface thread only.
class StatusReport : public QLabel
{
    Q_OBJECT

public:
    explicit StatusReport(QWidget *parent = nullptr);

    void reportOutcome(const QString &text);
    // Another image is current, or another command starts: the last outcome
    // is no longer news.
    void clearOutcome();
    // The current image's facts (empty: none is current).
    void showImage(const QString &facts);

    // The whole text shown (before shortening).
    QString fullText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QString m_outcome;
    QString m_image;
};

} // namespace Orvella
