#pragma once

#include "jobs/failuremessages.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Orvella {

// The one owner of the work a window runs off the user-interface thread: its
// jobs, its frame previews and its effect previews. A piece of work only
// computes and hands back a value; the value reaches `done` on the
// user-interface thread, unless the receiver given with it has gone or the
// owner has been stopped by then. An exception in the work never ends the
// program: the value is then empty and `failure` says what happened.
//
// stop() (also run by the destructor) raises the cancel flag, runs the hooks
// given to onStop() (the window's host stops waiting for answers there, so no
// worker can wait on a window that is going away), then waits for every
// worker. Nothing is started after it. The window makes it first and hands it
// to every part that runs work (its jobs, the frame browser, the effect
// dialogs, the package installer); none makes one of its own. Used on the
// user-interface thread only.
class BackgroundWork : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundWork(QObject *parent = nullptr);
    ~BackgroundWork() override;

    template<typename Value>
    void run(QObject *receiver, std::function<Value()> work,
        std::function<void(std::optional<Value> value, const QString &failure)> done);

    // Polled by workers: true once stop() has begun.
    bool cancelled() const { return m_cancelled->load(); }
    std::shared_ptr<const std::atomic<bool>> cancelFlag() const { return m_cancelled; }

    void onStop(std::function<void()> hook) { m_stopHooks.append(std::move(hook)); }
    void stop();

    int running() const;

private:
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    QList<std::function<void()>> m_stopHooks;
};

template<typename Value>
void BackgroundWork::run(QObject *receiver, std::function<Value()> work,
    std::function<void(std::optional<Value> value, const QString &failure)> done)
{
    if (cancelled())
        return;
    struct Outcome
    {
        std::optional<Value> value;
        QString failure;
    };
    auto *watcher = new QFutureWatcher<Outcome>(receiver);
    const QPointer<BackgroundWork> owner(this);
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, receiver, [watcher, done, owner] {
        watcher->deleteLater();
        if (!owner || owner->cancelled())
            return;
        Outcome outcome = watcher->result();
        done(std::move(outcome.value), outcome.failure);
    });
    watcher->setFuture(
        QtConcurrent::run(&m_pool, [work = std::move(work), cancel = m_cancelled]() -> Outcome {
            // Work still queued when the owner stops is not begun.
            if (cancel->load())
                return {};
            try {
                return { work(), {} };
            } catch (const std::exception &e) {
                return { std::nullopt, QString::fromLocal8Bit(e.what()) };
            } catch (...) {
                return { std::nullopt, unknownErrorText() };
            }
        }));
}

} // namespace Orvella
