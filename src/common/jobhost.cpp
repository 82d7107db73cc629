/*
 * Answers for a host that cannot ask: notices do nothing and questions return at once, while both
 * message variants end in the host's own showMessage.
 */
#include "common/jobhost.h"

#include "common/runmemory.h"

namespace Orvella {

JobHost::~JobHost() = default;

void JobHost::showMessageWithDetail(MessageIcon icon, const QString &text, const QString &)
{
    showMessage(icon, text);
}

void JobHost::showMessageOnce(MessageIcon icon, const QString &text, RunMemory &run)
{
    // The icon is not part of the key, so a repeated text stays hidden under another icon too.
    if (run.firstTime(QStringLiteral("message:") + text))
        showMessage(icon, text);
}

bool JobHost::askYesNo(MessageIcon, const QString &)
{
    return false;
}

QString JobHost::askText(const QString &, const QString &, const QString &initial)
{
    return initial;
}

void JobHost::openDocument(const QString &) { }

QString JobHost::choosePatternFile(const QString &)
{
    return {};
}

void JobHost::progress(int, int, const QString &) { }

void JobHost::progressDone() { }

void JobHost::beep() { }

} // namespace Orvella
