#pragma once

#include <QString>

namespace Orvella {

enum class MessageIcon { Information, Question, Exclamation, Critical };

// What a core job needs from whoever runs it: the user's attention and the
// stop request. The window implements it with dialogs on the user-interface
// thread; the command-line run with text on standard error. Core code never
// shows anything itself, it asks its host.
//
// Implementations must be callable from the thread that runs the job.
class JobHost
{
public:
    virtual ~JobHost();

    // A message box with one OK button; returns when the user has seen it
    // (immediately where nobody can answer).
    virtual void showMessage(MessageIcon icon, const QString &text,
                             const QString &title = defaultTitle()) = 0;

    // Polled at the points where a long job may end early.
    virtual bool stopRequested() const { return false; }

    static QString defaultTitle() { return QStringLiteral("Orvella"); }
};

} // namespace Orvella
