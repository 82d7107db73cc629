/*
 * Hands held messages on to another host, picking the call by the once flag first, then by whether
 * a detail is present.
 */
#include "jobs/heldmessages.h"

namespace Orvella {

void HeldMessagesHost::replay(const QList<Message> &messages, JobHost &host, RunMemory &run)
{
    for (const Message &m : messages) {
        if (m.once)
            host.showMessageOnce(m.icon, m.text, run);
        else if (!m.detail.isEmpty())
            host.showMessageWithDetail(m.icon, m.text, m.detail);
        else
            host.showMessage(m.icon, m.text, m.title);
    }
}

} // namespace Orvella
