/*
 * Stands between a job and the run's host: the first pass fills a set of shown texts and a table
 * of pattern-file answers, and after startSecondPass() both are looked up before a call goes
 * through. Everything else is forwarded unchanged.
 */
#include "album/secondpasshost.h"

namespace Orvella {

bool SecondPassHost::firstSaying(const QString &text)
{
    // A text new to the second pass is not recorded, so it is shown as often as it comes up.
    if (m_secondPass)
        return !m_said.contains(text);
    m_said.insert(text);
    return true;
}

void SecondPassHost::showMessage(MessageIcon icon, const QString &text, const QString &title)
{
    if (firstSaying(text))
        m_host.showMessage(icon, text, title);
}

void SecondPassHost::showMessageWithDetail(
    MessageIcon icon, const QString &text, const QString &detail)
{
    // The detail is part of the key: the same text with another detail is still shown.
    if (firstSaying(text + QLatin1Char('\n') + detail))
        m_host.showMessageWithDetail(icon, text, detail);
}

void SecondPassHost::showMessageOnce(MessageIcon icon, const QString &text, RunMemory &run)
{
    if (firstSaying(text))
        m_host.showMessageOnce(icon, text, run);
}

QString SecondPassHost::choosePatternFile(const QString &current)
{
    // contains() decides, so an empty answer is reused too.
    if (m_secondPass && m_patternAnswers.contains(current))
        return m_patternAnswers.value(current);
    const QString chosen = m_host.choosePatternFile(current);
    m_patternAnswers.insert(current, chosen);
    return chosen;
}

bool SecondPassHost::askYesNo(MessageIcon icon, const QString &text)
{
    return m_host.askYesNo(icon, text);
}

QString SecondPassHost::askText(const QString &prompt, const QString &title, const QString &initial)
{
    return m_host.askText(prompt, title, initial);
}

void SecondPassHost::openDocument(const QString &path)
{
    m_host.openDocument(path);
}

void SecondPassHost::progress(int position, int count, const QString &text)
{
    m_host.progress(position, count, text);
}

void SecondPassHost::progressDone()
{
    m_host.progressDone();
}

void SecondPassHost::beep()
{
    m_host.beep();
}

} // namespace Orvella
