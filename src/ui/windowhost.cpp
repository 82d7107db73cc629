/*
 * Carries a job's messages and questions from its worker thread to the window's thread and brings
 * the answers back. Blocking calls go through answerOnWindowThread, which queues the dialog and
 * sleeps on m_answered until an answer is stored or the window closes. Calls that need no answer
 * are queued or emitted as signals. During a run, showBox also consults m_run to decide whether a
 * message is shown or kept.
 */
#include "ui/windowhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include <memory>
#include <optional>

namespace Orvella {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A CR breaks a message box's lines.
QString boxText(const QString &text)
{
    QString shown = text;
    // CR LF goes first: replacing single CRs before it would turn each pair into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

WindowHost::WindowHost(QWidget *window)
    : QObject(window)
    , m_window(window)
{ }

void WindowHost::setClosing()
{
    {
        // The flag changes under the mutex so that a worker between testing its condition and
        // falling asleep cannot miss the notification.
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_answered.notify_all();
}

template<typename Answer>
Answer WindowHost::answerOnWindowThread(Answer cancelAnswer, std::function<Answer()> ask)
{
    if (m_closing)
        return cancelAnswer;
    // A queued call could not run while this same thread waited for it, so the window's thread
    // asks directly.
    if (QThread::currentThread() == thread())
        return ask();

    struct Call
    {
        std::optional<Answer> answer;
    };
    // Shared ownership keeps the slot alive when closing releases the worker before the queued
    // call has run.
    const auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        this,
        [this, call, ask = std::move(ask)] {
            // The window may have begun closing while the call was queued. The empty answer is
            // then only a filler, as the worker returns cancelAnswer.
            Answer answer = m_closing ? Answer() : ask();
            {
                const std::lock_guard lock(m_mutex);
                call->answer = std::move(answer);
            }
            m_answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    // The wait gives up the mutex while asleep, which lets the window's thread store the answer.
    // The condition is tested again at each wake-up, since one notification wakes the workers of
    // other calls too.
    m_answered.wait(lock, [&] { return call->answer.has_value() || m_closing; });
    --m_waiting;
    // Closing wins even over an answer that has already arrived.
    if (m_closing)
        return cancelAnswer;
    return *call->answer;
}

void WindowHost::showAndWait(std::function<void()> show)
{
    answerOnWindowThread<bool>(false, [show = std::move(show)] {
        show();
        return true;
    });
}

void WindowHost::showMessage(MessageIcon icon, const QString &text, const QString &title)
{
    // subject() is read here on the calling thread, so the message stays tied to the image that
    // was current when it was raised.
    answerOnWindowThread<bool>(false, [this, icon, text, title, file = subject()] {
        showBox(icon, title, text, {}, file);
        return true;
    });
}

void WindowHost::showMessageWithDetail(MessageIcon icon, const QString &text, const QString &detail)
{
    answerOnWindowThread<bool>(false, [this, icon, text, detail, file = subject()] {
        showBox(icon, defaultTitle(), text, detail, file);
        return true;
    });
}

void WindowHost::showBox(MessageIcon icon, const QString &title, const QString &text,
    const QString &detail, const QString &file)
{
    // Kinds are compared by the raw text, before boxText changes line ends; silence() below must
    // be given the same form.
    if (m_run && m_run->isSilenced(icon, text)) {
        m_run->add(file, text, detail);
        return;
    }
    QMessageBox box(boxIcon(icon), title, boxText(text), QMessageBox::Ok, m_window);
    if (!detail.isEmpty())
        box.setDetailedText(boxText(detail));
    if (m_run) {
        auto *silence = new QCheckBox(tr("Don't show again during this run"), &box);
        silence->setObjectName(QStringLiteral("DontShowAgain"));
        box.setCheckBox(silence);
    }
    box.exec();
    // exec() runs its own event loop, in which endRun() may be called, so m_run is tested again
    // before use.
    if (m_run && box.checkBox() && box.checkBox()->isChecked())
        m_run->silence(icon, text);
}

void WindowHost::aboutImage(const QString &path)
{
    const std::lock_guard lock(m_subjectMutex);
    m_subject = path;
}

QString WindowHost::subject() const
{
    const std::lock_guard lock(m_subjectMutex);
    return m_subject;
}

void WindowHost::beginRun()
{
    // Replaces any earlier record, so kinds silenced in one run are shown again in the next.
    m_run.emplace();
}

RunProblems WindowHost::endRun()
{
    // Without a matching beginRun() the result is an empty record.
    RunProblems problems = m_run.value_or(RunProblems());
    m_run.reset();
    return problems;
}

QString WindowHost::choosePatternFile(const QString &current)
{
    return answerOnWindowThread<QString>(QString(),
        [this, current] { return m_patternChooser ? m_patternChooser(current) : QString(); });
}

bool WindowHost::askYesNo(MessageIcon icon, const QString &text)
{
    return answerOnWindowThread<bool>(false, [this, icon, text] {
        QMessageBox box(boxIcon(icon), defaultTitle(), boxText(text),
            QMessageBox::Yes | QMessageBox::No, m_window);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    });
}

QString WindowHost::askText(const QString &prompt, const QString &title, const QString &initial)
{
    return answerOnWindowThread<QString>(QString(), [this, prompt, title, initial] {
        bool ok = false;
        const QString typed
            = QInputDialog::getText(m_window, title, prompt, QLineEdit::Normal, initial, &ok);
        // Cancelling and confirming an empty field both give an empty string, so callers cannot
        // tell them apart.
        return ok ? typed : QString();
    });
}

void WindowHost::openDocument(const QString &path)
{
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            // The page is still opened while the window is closing; only the failure message is
            // left out.
            if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)) || m_closing)
                return;
            QMessageBox::warning(m_window, defaultTitle(),
                QStringLiteral("The page could not be opened:\n%1").arg(path));
        },
        Qt::QueuedConnection);
}

void WindowHost::progress(int position, int count, const QString &text)
{
    // Emitted on the job's thread. With Qt's default connection type, receivers living on the
    // window's thread get it through their event queue.
    Q_EMIT progressChanged(position, count, text);
}

void WindowHost::progressDone()
{
    Q_EMIT progressFinished();
}

void WindowHost::beep()
{
    QMetaObject::invokeMethod(
        this, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

} // namespace Orvella
