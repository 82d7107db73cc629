#pragma once

#include "common/jobhost.h"

#include <cstdio>

namespace Orvella {

// The host of the command-line run: messages and progress as lines on
// standard error ("1 of 6 Images processed..." to "6 of 6 ..."), nothing
// ever waits for an answer, and the beep is the terminal bell (only when
// standard error is a terminal).
class StderrHost : public JobHost
{
public:
    explicit StderrHost(std::FILE *stream = stderr);

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override;
    void showMessageWithDetail(
        MessageIcon icon, const QString &text, const QString &detail) override;
    void progress(int position, int count, const QString &text) override;
    void beep() override;

    int messageCount() const { return m_messageCount; }

private:
    void writeLine(const QString &line);

    std::FILE *m_stream;
    int m_messageCount = 0;
};

} // namespace Orvella
