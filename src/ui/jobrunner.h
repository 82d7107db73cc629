#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>

namespace Orvella {

// Runs one piece of work on a worker thread and hands its result back on the
// user-interface thread. The work gets copies of whatever it needs (never the
// window's own settings or pictures), so the window stays free to repaint.
// An exception in the work never ends the program: the result is then empty
// and `failure` says what happened. Used from the user-interface thread.
template<typename Result>
void runOffThread(QObject *context, QThreadPool *pool, std::function<Result()> work,
    std::function<void(std::optional<Result> result, const QString &failure)> done)
{
    struct Outcome
    {
        std::optional<Result> result;
        QString failure;
    };
    auto *watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, context, [watcher, done] {
        Outcome outcome = watcher->result();
        watcher->deleteLater();
        done(std::move(outcome.result), outcome.failure);
    });
    watcher->setFuture(QtConcurrent::run(pool, [work = std::move(work)]() -> Outcome {
        try {
            return { work(), {} };
        } catch (const std::exception &e) {
            return { std::nullopt, QString::fromLocal8Bit(e.what()) };
        } catch (...) {
            return { std::nullopt, QStringLiteral("unknown error") };
        }
    }));
}

} // namespace Orvella
