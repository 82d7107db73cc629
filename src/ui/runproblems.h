#pragma once

#include "common/jobhost.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

class QPlainTextEdit;

namespace Orvella {

// What a folder run's message boxes left out once the user ticked "Don't
// show again during this run": the kinds of message silenced (a kind is the
// icon and the first line, so "Image file could not be read" for one image
// silences it for every other image) and each problem not shown, with the
// file it was about. Lives for one run; used on the user-interface thread.
class RunProblems
{
public:
    struct Problem
    {
        QString file; // the image's path; empty for the run as a whole
        QString reason; // the message on one line, without the path
    };

    bool isSilenced(MessageIcon icon, const QString &text) const;
    void silence(MessageIcon icon, const QString &text);
    void add(const QString &file, const QString &text, const QString &detail);

    const QList<Problem> &problems() const { return m_problems; }
    bool isEmpty() const { return m_problems.isEmpty(); }
    // One line per problem: the file, a tab and the reason.
    QString asText() const;

private:
    QSet<QString> m_silenced;
    QList<Problem> m_problems;
};

// The list of problems a run did not show, at its end: the file and the
// reason of each, as text the user can select and copy (or copy whole with
// the "Copy" button). Modal, on the user-interface thread.
class RunProblemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RunProblemsDialog(const RunProblems &problems, QWidget *parent = nullptr);

    QPlainTextEdit *list() const { return m_list; }

private:
    QPlainTextEdit *m_list;
};

// Shows the dialog when the run left anything out; does nothing otherwise.
void showRunProblems(const RunProblems &problems, QWidget *parent);

} // namespace Orvella
