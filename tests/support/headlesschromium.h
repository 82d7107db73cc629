#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QString>

#include <optional>

namespace Orvella::Testing {

// Headless Chromium driven through its DevTools protocol over a pair of
// pipes (--remote-debugging-pipe), so a test can set the screen size, press
// real keys, tap and swipe, read the page's state, see every request the page
// makes and take screenshots, with nothing but the browser installed. Every
// call waits for its answer (at most `timeoutMs`); a browser that went away
// or stopped answering makes the calls fail, never hang.
//
// One browser serves many tests: start() once, then openPage() and
// closePage() around each test. Each page lives in a browser context of its
// own (as a private window has: its own history, storage and caches), and
// its screen, language and time zone are its own, so what one test does to
// a page never reaches the next.
class HeadlessChromium
{
public:
    HeadlessChromium() = default;
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium &) = delete;
    HeadlessChromium &operator=(const HeadlessChromium &) = delete;

    // Starts the browser with a fresh profile in `profileFolder`. Empty when
    // it runs and answers; otherwise why it does not.
    QString start(const QString &executable, const QString &profileFolder);

    // A new blank page in a fresh browser context, which the calls below then
    // drive; the page open before is closed first. Empty when it is open;
    // otherwise why it is not.
    QString openPage();
    // Closes the page and its context (nothing when none is open).
    void closePage();

    // The page as a screen of the given size in CSS pixels; `mobile` also
    // turns on touch input as a phone has it.
    bool setScreen(int width, int height, double pixelRatio, bool mobile);

    // The reader's language and time zone as the page sees them ("de-DE",
    // "America/Los_Angeles"); applies from the next page loaded.
    bool setLocale(const QString &locale, const QString &timeZone);

    // Goes to the address and waits for its load event.
    bool navigate(const QString &url);

    // The value of a JavaScript expression on the page; a promise is waited for.
    QJsonValue evaluate(const QString &expression);

    // A key pressed and released as the keyboard does it (Tab, Escape,
    // ArrowRight...), with Shift held when asked.
    bool pressKey(const QString &key, bool shift = false);
    bool click(QPointF point);
    bool swipe(QPointF from, QPointF to);

    // A PNG of what the screen shows.
    bool screenshot(const QString &path);

    // The addresses the page asked for since the last navigate().
    QStringList requestedUrls() const;

private:
    // The result of a protocol command; nothing when it failed or no answer came.
    std::optional<QJsonObject> call(
        const QString &method, const QJsonObject &params = {}, int timeoutMs = 30000);
    bool send(const QJsonObject &message);
    bool receive(QJsonObject &message, int timeoutMs);
    bool waitForEvent(const QString &method, int timeoutMs);
    // Keeps a message that is an event of the open page; true when it was one.
    bool keepEvent(const QJsonObject &message);
    bool keyEvent(const QString &type, const QString &key, int code, bool shift);

    QProcess m_process;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    QByteArray m_buffer;
    QString m_session; // the open page's; empty for the browser itself
    QString m_context; // the open page's browser context
    int m_lastId = 0;
    QList<QJsonObject> m_events; // of the open page
};

} // namespace Orvella::Testing
