#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

namespace Orvella {

// What one run (a thumbnail, a folder run, an album, a preview) remembers
// while it lasts, so it says things once: the messages it has shown once and
// the answers it has worked out (is this frame complete?). Each run owns one;
// nothing of it outlives the run, so a preview made in the window can never
// change what a running job remembers. Thread-safe: a folder run's workers
// share their run's memory.
class RunMemory
{
public:
    // True the first time `key` is offered, false every time after.
    bool firstTime(const QString &key);

    // An answer remembered under `key`, if any.
    std::optional<QString> recall(const QString &key) const;
    void remember(const QString &key, const QString &answer);

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_seen;
    QHash<QString, QString> m_answers;
};

} // namespace Orvella
