#pragma once

#include "common/jobhost.h"
#include "ui/runproblems.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QWidget;

namespace Orvella {

// The window's JobHost. Created on the user-interface thread as a child of the
// window; a job calls it from its worker thread. Messages and questions are
// shown as modal dialogs on the window while the job's thread waits for the
// answer (a call from the user-interface thread itself is made directly).
// Progress, beeps and opening a page are queued and return at once; Stop is
// an atomic flag.
//
// Between beginRun() and endRun() (a folder run) each message box offers
// "Don't show again during this run"; messages of a kind the user silenced
// are kept with the image they were about (aboutImage) instead of shown.
//
// Once the window is closing (setClosing), nothing more is shown: every
// question takes its cancel answer at once (No, the offered text refused, no
// other pattern), a worker already waiting for an answer is let go with it,
// and stopRequested() is true, so no job can wait on a window that is going
// away.
class WindowHost : public QObject, public JobHost
{
    Q_OBJECT

public:
    explicit WindowHost(QWidget *window);

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override;
    void showMessageWithDetail(
        MessageIcon icon, const QString &text, const QString &detail) override;
    QString choosePatternFile(const QString &current) override;
    bool askYesNo(MessageIcon icon, const QString &text) override;
    QString askText(const QString &prompt, const QString &title, const QString &initial) override;
    void openDocument(const QString &path) override;
    bool stopRequested() const override { return m_stop.load() || m_closing.load(); }
    void progress(int position, int count, const QString &text) override;
    void progressDone() override;
    void beep() override;
    void aboutImage(const QString &path) override;

    // Runs `show` on the user-interface thread and returns once it has run;
    // once the window is closing, returns at once without running it.
    void showAndWait(std::function<void()> show);

    // Called on the user-interface thread around a run.
    void beginRun();
    RunProblems endRun();

    // What asks the user for another pattern file; runs on the
    // user-interface thread.
    void setPatternChooser(std::function<QString(const QString &)> chooser)
    {
        m_patternChooser = std::move(chooser);
    }

    void requestStop() { m_stop = true; }
    void clearStop() { m_stop = false; }
    void setClosing();
    bool closing() const { return m_closing.load(); }
    // How many workers wait for an answer at this moment; any thread.
    int workersWaiting() const { return m_waiting.load(); }

Q_SIGNALS:
    void progressChanged(int position, int count, const QString &text);
    void progressFinished();

private:
    // Runs `ask` on the user-interface thread and waits for its answer, or
    // takes `cancelAnswer` once the window is closing. `ask` owns copies of
    // what it shows: a worker let go early no longer holds what it passed.
    template<typename Answer>
    Answer answerOnWindowThread(Answer cancelAnswer, std::function<Answer()> ask);
    // A message box, or the message kept when its kind is silenced.
    void showBox(MessageIcon icon, const QString &title, const QString &text, const QString &detail,
        const QString &file);
    QString subject() const;

    QPointer<QWidget> m_window;
    std::function<QString(const QString &)> m_patternChooser;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_closing = false;
    std::atomic<int> m_waiting = 0; // changed under m_mutex
    std::mutex m_mutex; // guards the answers workers wait for
    std::condition_variable m_answered;
    mutable std::mutex m_subjectMutex;
    QString m_subject; // what the job's messages are about
    std::optional<RunProblems> m_run; // user-interface thread only
};

} // namespace Orvella
