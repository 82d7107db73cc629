// Answers every message box the window opens, as soon as it is up, and keeps
// what each said: for tests of commands that tell the user something.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace Orvella::Testing {

class MessageBoxWatch : public QObject
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString text;
        QString detail;
        bool offeredSilence = false; // "Don't show again during this run"
    };

    // How a box is answered: it has been recorded in `boxes` already.
    using Answer = std::function<void(QMessageBox &)>;
    // How another modal dialog is answered; left alone when null.
    using DialogAnswer = std::function<void(QWidget &)>;

    explicit MessageBoxWatch(Answer answer = accept, DialogAnswer dialogAnswer = {})
        : m_answer(std::move(answer))
        , m_dialogAnswer(std::move(dialogAnswer))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes.append(
                    { box->icon(), box->text(), box->detailedText(), box->checkBox() != nullptr });
                m_answer(*box);
            } else if (modal && m_dialogAnswer) {
                m_dialogAnswer(*modal);
            }
        });
        m_poll.start(5);
    }

    static void accept(QMessageBox &box) { box.accept(); }

    // Presses `button` on every box.
    static Answer pressing(QMessageBox::StandardButton button)
    {
        return [button](QMessageBox &box) { box.button(button)->click(); };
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
    Answer m_answer;
    DialogAnswer m_dialogAnswer;
    QTimer m_poll;
};

} // namespace Orvella::Testing
