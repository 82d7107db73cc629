#pragma once

#include <QString>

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
};

} // namespace Orvella
