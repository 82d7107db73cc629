#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"

#include <QList>
#include <QString>

#include <functional>

namespace Orvella {

// A host for work whose messages must wait: a folder run's worker keeps an
// image's messages until the run reaches that image, a preview keeps its
// problems until the window takes its result. Nobody can be asked anything
// through it; Stop comes from the check it is given. Used by one thread at a
// time.
class HeldMessagesHost : public JobHost
{
public:
    struct Message
    {
        MessageIcon icon;
        QString text;
        QString title;
        QString detail;
        bool once = false; // shown through showMessageOnce
    };

    explicit HeldMessagesHost(StopCheck stop = {})
        : m_stop(std::move(stop))
    { }

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override
    {
        m_messages.append({ icon, text, title, {}, false });
    }
    void showMessageWithDetail(
        MessageIcon icon, const QString &text, const QString &detail) override
    {
        m_messages.append({ icon, text, defaultTitle(), detail, false });
    }
    // Whether it is the first time is up to whoever replays the message.
    void showMessageOnce(MessageIcon icon, const QString &text, RunMemory &) override
    {
        m_messages.append({ icon, text, defaultTitle(), {}, true });
    }
    bool stopRequested() const override { return m_stop && m_stop(); }

    QList<Message> takeMessages() { return std::exchange(m_messages, {}); }

    // Shows the messages through `host`, in the order they came; those meant
    // once are shown once per `run`.
    static void replay(const QList<Message> &messages, JobHost &host, RunMemory &run);

private:
    StopCheck m_stop;
    QList<Message> m_messages;
};

} // namespace Orvella
