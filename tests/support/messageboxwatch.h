// Accepts every message box the window opens, as soon as it is up, and keeps
// what each said: for tests of commands that tell the user something.
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace Orvella::Testing {

class MessageBoxWatch : public QObject
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString text;
    };

    MessageBoxWatch()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes.append({ box->icon(), box->text() });
                box->accept();
            }
        });
        m_poll.start(5);
    }

    QStringList texts() const
    {
        QStringList said;
        for (const Box &box : boxes)
            said << box.text;
        return said;
    }

    QList<Box> boxes; // in the order they appeared

private:
    QTimer m_poll;
};

} // namespace Orvella::Testing
