#pragma once

#include <QString>

#include <functional>

namespace Orvella {

class RunMemory;

enum class MessageIcon { None, Information, Question, Exclamation, Critical };

// Polled at the points where a long piece of work may end early; true ends it.
// Must be cheap and callable from any thread.
using StopCheck = std::function<bool()>;

// What a core job needs from whoever runs it: the user's attention, progress,
// and the stop request. The window implements it with dialogs on the
// user-interface thread; the command-line run with text on standard error.
// Core code never shows anything itself, it asks its host. A host keeps no
// memory of a run: what a run has already said lives in its RunMemory.
//
// A job calls its host from the thread it runs on (a worker thread in the
// window). The calls that wait for the user block that thread until the user
// has answered: showMessage, showMessageWithDetail, showMessageOnce (when
// it shows), askYesNo,
// askText and choosePatternFile. The others (progress, progressDone, beep,
// openDocument) return at once. stopRequested() may be called from any thread
// at any time, also from the workers of a folder run, and must be
// thread-safe.
class JobHost
{
public:
    virtual ~JobHost();

    // A message box with one OK button; returns when the user has seen it
    // (immediately where nobody can answer). A CR in the text is a line break.
    virtual void showMessage(
        MessageIcon icon, const QString &text, const QString &title = defaultTitle())
        = 0;

    // A failure's message with what lies behind it (a path and the system's
    // reason): the message is what the user reads; the detail is there for
    // whoever wants to know more. This default shows the message alone.
    virtual void showMessageWithDetail(
        MessageIcon icon, const QString &text, const QString &detail);

    // As showMessage, but a text this run has already shown is not shown
    // again: for trouble that would otherwise repeat for every image of a run.
    virtual void showMessageOnce(MessageIcon icon, const QString &text, RunMemory &run);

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

    // The messages that follow are about this image (its full path); empty:
    // about the run as a whole. A front end may use it to list problems by
    // file. Returns at once.
    virtual void aboutImage(const QString &path) { Q_UNUSED(path); }

    // Polled at the points where a long job may end early.
    virtual bool stopRequested() const { return false; }

    // stopRequested() as a StopCheck for the work this host's job does.
    StopCheck stopCheck() const
    {
        return [this] { return stopRequested(); };
    }

    // Progress of a folder run: `position` of `count` images is done; `text`
    // is the status line for it.
    virtual void progress(int position, int count, const QString &text);
    // The run is over: progress display back to rest.
    virtual void progressDone();

    // The system beep (a front end's choice: the jobs themselves never beep).
    virtual void beep();

    static QString defaultTitle() { return QStringLiteral("Orvella"); }
};

} // namespace Orvella
