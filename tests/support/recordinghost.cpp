/*
 * Appends each message to a list in order of arrival and extracts the texts on request, repeats
 * included.
 */
#include "support/recordinghost.h"

namespace Orvella::Testing {

void RecordingHost::showMessage(MessageIcon icon, const QString &text, const QString &title)
{
    messages.append({ icon, text, title });
}

QStringList RecordingHost::texts() const
{
    QStringList result;
    for (const Message &m : messages)
        result << m.text;
    return result;
}

} // namespace Orvella::Testing
