#include "app/stderrhost.h"

#include "jobs/jobmessages.h"

#include <unistd.h>

namespace Orvella {

StderrHost::StderrHost(std::FILE *stream)
    : m_stream(stream)
{ }

void StderrHost::writeLine(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), m_stream);
    std::fflush(m_stream);
}

void StderrHost::showMessage(MessageIcon, const QString &text, const QString &)
{
    ++m_messageCount;
    // A CR breaks a message box's lines; here it becomes a line break too.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    writeLine(line);
}

void StderrHost::showMessageWithDetail(MessageIcon icon, const QString &text, const QString &detail)
{
    // A terminal has room for the detail: it goes on the line after.
    showMessage(icon, text + QLatin1Char('\n') + detail, defaultTitle());
}

void StderrHost::progress(int position, int count, const QString &)
{
    // A terminal counts the way people do, from 1 to the number of images;
    // the window's text counts positions from 0 to the last one.
    writeLine(imagesProcessedText(position + 1, count));
}

void StderrHost::beep()
{
    if (::isatty(::fileno(m_stream))) {
        std::fputc('\a', m_stream);
        std::fflush(m_stream);
    }
}

} // namespace Orvella
