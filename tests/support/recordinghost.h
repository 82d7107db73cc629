#pragma once

#include "common/jobhost.h"
#include "support/qtprinters.h"

#include <QStringList>

#include <atomic>

namespace Orvella::Testing {

// A job host that answers nothing and remembers every message it was given.
class RecordingHost : public JobHost
{
public:
    struct Message
    {
        MessageIcon icon;
        QString text;
        QString title;
    };

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override;
    bool stopRequested() const override { return m_stop.load(); }

    void requestStop() { m_stop = true; }

    QList<Message> messages;

    // The texts alone, for compact assertions.
    QStringList texts() const;

private:
    std::atomic<bool> m_stop = false;
};

} // namespace Orvella::Testing
