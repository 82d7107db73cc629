#pragma once

#include <QSet>
#include <QString>

#include <mutex>

namespace Orvella {

enum class MessageIcon { None, Information, Question, Exclamation, Critical };

// What a core job needs from whoever runs it: the user's attention, progress,
// and the stop request. The window implements it with dialogs on the
// user-interface thread; the command-line run with text on standard error.
// Core code never shows anything itself, it asks its host.
//
// A job calls its host from the thread it runs on. stopRequested() may also be
// called from the worker threads of a folder run, so it must be thread-safe.
class JobHost
{
public:
    virtual ~JobHost();

    // A message box with one OK button; returns when the user has seen it
    // (immediately where nobody can answer). A CR in the text is a line break.
    virtual void showMessage(MessageIcon icon, const QString &text,
                             const QString &title = defaultTitle())
        = 0;

    // As showMessage, but a text already shown by this host is not shown
    // again: for trouble that would otherwise repeat for every image of a run.
    virtual void showMessageOnce(MessageIcon icon, const QString &text);

    // Offers the user to choose another pattern image when the current one is
    // missing; returns the new path, or nothing when the host cannot ask or
    // the user declined.
    virtual QString choosePatternFile(const QString &current);

    // A question with Yes and No; true for Yes. Where nobody can answer, No.
    virtual bool askYesNo(MessageIcon icon, const QString &text);

    // A text the user types, offered pre-filled with `initial`; empty when
    // the user cancels. Where nobody can answer, `initial` is taken.
    virtual QString askText(const QString &prompt, const QString &title, const QString &initial);

    // Opens a file with the desktop's program for it (a page in the browser).
    virtual void openDocument(const QString &path);

    // Polled at the points where a long job may end early.
    virtual bool stopRequested() const { return false; }

    // Progress of a folder run: `position` of `count` images is done; `text`
    // is the status line for it.
    virtual void progress(int position, int count, const QString &text);
    // The run is over: progress display back to rest.
    virtual void progressDone();

    // The system beep that marks the end of a folder run.
    virtual void beep();

    static QString defaultTitle() { return QStringLiteral("Orvella"); }

private:
    std::mutex m_shownOnceMutex;
    QSet<QString> m_shownOnce;
};

} // namespace Orvella
