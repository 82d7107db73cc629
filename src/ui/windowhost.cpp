#include "ui/windowhost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace Orvella {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A CR breaks a message box's lines.
QString boxText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

WindowHost::WindowHost(QWidget *window)
    : m_window(window)
{ }

template<typename Fn> void WindowHost::onWindowThread(Fn fn)
{
    if (QThread::currentThread() == thread())
        fn();
    else
        QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void WindowHost::showMessage(MessageIcon icon, const QString &text, const QString &title)
{
    onWindowThread([&] {
        if (m_closing)
            return;
        QMessageBox box(boxIcon(icon), title, boxText(text), QMessageBox::Ok, m_window);
        box.exec();
    });
}

void WindowHost::showMessageWithDetail(MessageIcon icon, const QString &text, const QString &detail)
{
    onWindowThread([&] {
        if (m_closing)
            return;
        QMessageBox box(boxIcon(icon), defaultTitle(), boxText(text), QMessageBox::Ok, m_window);
        box.setDetailedText(boxText(detail));
        box.exec();
    });
}

QString WindowHost::choosePatternFile(const QString &current)
{
    QString chosen;
    onWindowThread([&] {
        if (!m_closing && m_patternChooser)
            chosen = m_patternChooser(current);
    });
    return chosen;
}

bool WindowHost::askYesNo(MessageIcon icon, const QString &text)
{
    bool yes = false;
    onWindowThread([&] {
        if (m_closing)
            return;
        QMessageBox box(boxIcon(icon), defaultTitle(), boxText(text),
            QMessageBox::Yes | QMessageBox::No, m_window);
        box.setDefaultButton(QMessageBox::Yes);
        yes = box.exec() == QMessageBox::Yes;
    });
    return yes;
}

QString WindowHost::askText(const QString &prompt, const QString &title, const QString &initial)
{
    QString answer;
    onWindowThread([&] {
        if (m_closing)
            return;
        bool ok = false;
        const QString typed
            = QInputDialog::getText(m_window, title, prompt, QLineEdit::Normal, initial, &ok);
        if (ok)
            answer = typed;
    });
    return answer;
}

void WindowHost::openDocument(const QString &path)
{
    onWindowThread([&] {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return;
        if (!m_closing) {
            QMessageBox::warning(m_window, defaultTitle(),
                QStringLiteral("The page could not be opened:\n%1").arg(path));
        }
    });
}

void WindowHost::progress(int position, int count, const QString &text)
{
    Q_EMIT progressChanged(position, count, text);
}

void WindowHost::progressDone()
{
    Q_EMIT progressFinished();
}

void WindowHost::beep()
{
    QMetaObject::invokeMethod(
        this, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

} // namespace Orvella
