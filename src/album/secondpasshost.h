#pragma once

#include "common/jobhost.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace Orvella {

// The host of a job that goes over the same images twice (the album's
// thumbnails, then the same thumbnails at twice the size): it passes every
// call on to the run's host, but in the second pass it repeats no message the
// first pass showed and asks no question about a pattern file the first pass
// asked, taking the answer given then. What only the second pass meets (a
// folder of its own that cannot be made) is shown as usual.
//
// Messages and questions come from the thread that runs the folder job;
// stopRequested() may be called from any thread, as the run's host allows.
class SecondPassHost : public JobHost
{
public:
    explicit SecondPassHost(JobHost &host)
        : m_host(host)
    { }

    // From here on, what the first pass said is not said again.
    void startSecondPass() { m_secondPass = true; }

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override;
    void showMessageWithDetail(
        MessageIcon icon, const QString &text, const QString &detail) override;
    void showMessageOnce(MessageIcon icon, const QString &text, RunMemory &run) override;
    QString choosePatternFile(const QString &current) override;
    bool askYesNo(MessageIcon icon, const QString &text) override;
    QString askText(const QString &prompt, const QString &title, const QString &initial) override;
    void openDocument(const QString &path) override;
    // Passed on in both passes, so each message keeps the image it is about.
    void aboutImage(const QString &path) override { m_host.aboutImage(path); }
    bool stopRequested() const override { return m_host.stopRequested(); }
    void progress(int position, int count, const QString &text) override;
    void progressDone() override;
    void beep() override;

private:
    // True when the text is to be shown: always in the first pass, which
    // remembers it; in the second only when the first did not show it.
    bool firstSaying(const QString &text);

    JobHost &m_host;
    bool m_secondPass = false;
    QSet<QString> m_said;
    QHash<QString, QString> m_patternAnswers; // the missing file, the user's answer
};

} // namespace Orvella
