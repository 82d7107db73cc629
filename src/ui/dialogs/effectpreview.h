#pragma once

#include "common/settings.h"

#include <QImage>
#include <QObject>

#include <atomic>
#include <memory>

namespace Orvella {

class BackgroundWork;

// The live preview of an effect dialog: the current image's thumbnail with
// one effect applied with the values the dialog shows. Made off the
// user-interface thread from the image file, by the window's background work
// (given, never one of its own: closing the window stops it); only the
// newest request is shown. Never changes any settings and shows no message (a missing pattern
// simply leaves the effect out of the preview). Used on the user-interface
// thread.
class EffectPreview : public QObject
{
    Q_OBJECT

public:
    EffectPreview(
        QString curFile, QString programFolder, BackgroundWork &work, QObject *parent = nullptr);

    // Makes the preview of `settings` with only the effect `useSwitch` on.
    void request(const Settings &settings, qint16 Settings::*useSwitch);

    bool hasImage() const { return !m_curFile.isEmpty(); }
    BackgroundWork &work() const { return m_work; }

Q_SIGNALS:
    void ready(const QImage &image);

private:
    QString m_curFile;
    QString m_programFolder;
    BackgroundWork &m_work;
    quint64 m_generation = 0;
    // Seen by the worker too: a request overtaken before it starts is skipped.
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace Orvella
