#pragma once

#include "common/jobhost.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>

class QWidget;

namespace Orvella {

// The window's JobHost. Created and owned on the user-interface thread; a job
// calls it from its worker thread. Messages and questions are shown as modal
// dialogs on the window: the job's thread waits for the answer through a
// blocking queued call (a call from the user-interface thread itself is made
// directly). Progress and beeps are queued and return at once; Stop is an
// atomic flag.
//
// Once the window is closing, nothing more is shown: a question takes its
// safe answer (No, the offered text refused, no other pattern) so that a job
// waiting on one ends and the window can close.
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
    bool stopRequested() const override { return m_stop.load(); }
    void progress(int position, int count, const QString &text) override;
    void progressDone() override;
    void beep() override;

    // What asks the user for another pattern file; runs on the
    // user-interface thread.
    void setPatternChooser(std::function<QString(const QString &)> chooser)
    {
        m_patternChooser = std::move(chooser);
    }

    void requestStop() { m_stop = true; }
    void clearStop() { m_stop = false; }
    void setClosing() { m_closing = true; }

Q_SIGNALS:
    void progressChanged(int position, int count, const QString &text);
    void progressFinished();

private:
    // Runs fn on the user-interface thread and waits for it.
    template<typename Fn> void onWindowThread(Fn fn);

    QPointer<QWidget> m_window;
    std::function<QString(const QString &)> m_patternChooser;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_closing = false;
};

} // namespace Orvella
