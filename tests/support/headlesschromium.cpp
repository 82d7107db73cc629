/*
 * Drives a headless Chromium over its DevTools protocol, as NUL-ended JSON messages on two pipes.
 * start() launches the browser, openPage() attaches to a fresh page, and the input, emulation and
 * query methods then act on that page. They go through call(), which sends one command and reads
 * until the answer with its id comes. Page events read on the way are kept in m_events, where
 * waitForEvent() and requestedUrls() look for them. m_session decides who is addressed: the
 * browser while it is empty, otherwise the attached page.
 */
#include "support/headlesschromium.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Orvella::Testing {

namespace {

struct KeyCode
{
    const char *key;
    int code; // the keyboard's virtual key code
};

// Only these keys have a code; pressKey() sends 0 for any other name.
const KeyCode keyCodes[]
    = { { "Tab", 9 }, { "Enter", 13 }, { "Escape", 27 }, { "End", 35 }, { "Home", 36 },
          { "ArrowLeft", 37 }, { "ArrowUp", 38 }, { "ArrowRight", 39 }, { "ArrowDown", 40 } };

QJsonObject touchPoint(QPointF point)
{
    return { { "x", point.x() }, { "y", point.y() } };
}

} // namespace

// Both pipes are closed before the wait, since the open input would keep the browser running. One
// that ignores this is killed after 5 seconds and given up to 5 more to end.
HeadlessChromium::~HeadlessChromium()
{
    if (m_toBrowser >= 0)
        ::close(m_toBrowser); // the browser ends when its pipe closes
    if (m_fromBrowser >= 0)
        ::close(m_fromBrowser);
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Returns an empty string on success, otherwise what went wrong.
QString HeadlessChromium::start(const QString &executable, const QString &profileFolder)
{
    int toBrowser[2];
    int fromBrowser[2];
    // Close-on-exec keeps these descriptors out of the browser. If it inherited the writing end of
    // its own input, it would never see that input end when the destructor closes ours.
    if (::pipe2(toBrowser, O_CLOEXEC) != 0 || ::pipe2(fromBrowser, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe for the browser");
    // The protocol's pipe is the browser's file descriptors 3 (in) and 4 (out).
    m_process.setChildProcessModifier([toBrowser, fromBrowser] {
        ::dup2(toBrowser[0], 3);
        ::dup2(fromBrowser[1], 4);
    });
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(executable,
        { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-dev-shm-usage"),
            // Nothing leaves the machine, whatever a page asks for.
            QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
            QStringLiteral("--user-data-dir=") + profileFolder,
            QStringLiteral("--remote-debugging-pipe"), QStringLiteral("about:blank") });
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
    // The browser's ends were closed just above, so when it exits nobody holds the writing end any
    // more and read() reports the end instead of waiting. From here the destructor closes our two
    // ends, also after the early returns below.
    m_toBrowser = toBrowser[1];
    m_fromBrowser = fromBrowser[0];
    if (!m_process.waitForStarted(30000))
        return QStringLiteral("the browser did not start: ") + m_process.errorString();
    // A started process may not be listening yet; an answer to a harmless command shows that both
    // pipes work.
    if (!call(QStringLiteral("Browser.getVersion")))
        return QStringLiteral("the browser does not answer");
    return {};
}

QString HeadlessChromium::openPage()
{
    // This also empties m_session, so the commands up to the attach go to the browser itself. Each
    // page gets a browser context of its own and so shares no cookies or storage with the one
    // before.
    closePage();
    const auto context = call(QStringLiteral("Target.createBrowserContext"));
    m_context = context ? context->value("browserContextId").toString() : QString();
    if (m_context.isEmpty())
        return QStringLiteral("the browser makes no new context");
    const auto created = call(QStringLiteral("Target.createTarget"),
        { { "url", "about:blank" }, { "browserContextId", m_context } });
    const QString page = created ? created->value("targetId").toString() : QString();
    if (page.isEmpty())
        return QStringLiteral("the browser opens no page");
    const auto attached = call(
        QStringLiteral("Target.attachToTarget"), { { "targetId", page }, { "flatten", true } });
    // From here call() addresses the page. The two enable commands must follow: without them the
    // browser sends neither the load event navigate() waits for nor the requests requestedUrls()
    // lists.
    m_session = attached ? attached->value("sessionId").toString() : QString();
    if (m_session.isEmpty() || !call(QStringLiteral("Page.enable"))
        || !call(QStringLiteral("Network.enable")))
        return QStringLiteral("the browser's page cannot be reached");
    return {};
}

void HeadlessChromium::closePage()
{
    // Asked of the browser, not of the page; its pages close with it.
    m_session.clear();
    // With the session already cleared, keepEvent() takes nothing in while the call below reads
    // on, so the list stays empty.
    m_events.clear();
    if (!m_context.isEmpty())
        call(QStringLiteral("Target.disposeBrowserContext"), { { "browserContextId", m_context } });
    m_context.clear();
}

// Applies to the open page only, as setLocale() does, so both are to be called again after
// openPage().
bool HeadlessChromium::setScreen(int width, int height, double pixelRatio, bool mobile)
{
    return call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
               { { "width", width }, { "height", height }, { "deviceScaleFactor", pixelRatio },
                   { "mobile", mobile } })
        && call(QStringLiteral("Emulation.setTouchEmulationEnabled"),
            { { "enabled", mobile }, { "maxTouchPoints", 5 } });
}

bool HeadlessChromium::setLocale(const QString &locale, const QString &timeZone)
{
    return call(QStringLiteral("Emulation.setLocaleOverride"), { { "locale", locale } })
        && call(QStringLiteral("Emulation.setTimezoneOverride"), { { "timezoneId", timeZone } });
}

bool HeadlessChromium::navigate(const QString &url)
{
    // A load event left from the previous page would end the wait below at once. It also makes
    // requestedUrls() start afresh with each navigation.
    m_events.clear();
    const auto navigated = call(QStringLiteral("Page.navigate"), { { "url", url } });
    return navigated && !navigated->contains("errorText")
        && waitForEvent(QStringLiteral("Page.loadEventFired"), 30000);
}

// Waits for a promise to settle and returns its value as JSON. Undefined stands for a failed call
// or a thrown exception, but also for an expression that has no value.
QJsonValue HeadlessChromium::evaluate(const QString &expression)
{
    const auto answer = call(QStringLiteral("Runtime.evaluate"),
        { { "expression", expression }, { "awaitPromise", true }, { "returnByValue", true } });
    if (!answer || answer->contains("exceptionDetails"))
        return QJsonValue(QJsonValue::Undefined);
    return answer->value("result").toObject().value("value");
}

bool HeadlessChromium::keyEvent(const QString &type, const QString &key, int code, bool shift)
{
    // The name serves as both key and code, which fits keys where the two agree, such as "Tab".
    // Modifier 8 is Shift.
    return call(QStringLiteral("Input.dispatchKeyEvent"),
        { { "type", type }, { "key", key }, { "code", key }, { "windowsVirtualKeyCode", code },
            { "modifiers", shift ? 8 : 0 } })
        .has_value();
}

bool HeadlessChromium::pressKey(const QString &key, bool shift)
{
    int code = 0;
    for (const KeyCode &k : keyCodes) {
        if (key == QLatin1String(k.key))
            code = k.code;
    }
    return keyEvent(QStringLiteral("rawKeyDown"), key, code, shift)
        && keyEvent(QStringLiteral("keyUp"), key, code, shift);
}

bool HeadlessChromium::click(QPointF point)
{
    for (const char *type : { "mousePressed", "mouseReleased" }) {
        if (!call(QStringLiteral("Input.dispatchMouseEvent"),
                { { "type", QLatin1String(type) }, { "x", point.x() }, { "y", point.y() },
                    { "button", "left" }, { "clickCount", 1 } }))
            return false;
    }
    return true;
}

bool HeadlessChromium::swipe(QPointF from, QPointF to)
{
    bool ok = call(QStringLiteral("Input.dispatchTouchEvent"),
        { { "type", "touchStart" }, { "touchPoints", QJsonArray { touchPoint(from) } } })
                  .has_value();
    for (int step = 1; ok && step <= 5; ++step) {
        // Five even steps, the last on the end point: from (0, 0) to (100, 50) the finger moves to
        // (20, 10), (40, 20) and so on to (100, 50).
        const QPointF at = from + (to - from) * (step / 5.0);
        ok = call(QStringLiteral("Input.dispatchTouchEvent"),
            { { "type", "touchMove" }, { "touchPoints", QJsonArray { touchPoint(at) } } })
                 .has_value();
    }
    return ok
        && call(QStringLiteral("Input.dispatchTouchEvent"),
            { { "type", "touchEnd" }, { "touchPoints", QJsonArray() } });
}

bool HeadlessChromium::screenshot(const QString &path)
{
    const auto shot = call(QStringLiteral("Page.captureScreenshot"), { { "format", "png" } });
    const QByteArray png
        = shot ? QByteArray::fromBase64(shot->value("data").toString().toLatin1()) : QByteArray();
    QFile file(path);
    // With no picture the file is not even opened, so one already at that path stays as it was.
    return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

// Lists requests in the order they were read, repeats included. Nothing is read here: a request
// shows up only once a later call() or waitForEvent() has taken it from the pipe.
QStringList HeadlessChromium::requestedUrls() const
{
    QStringList urls;
    for (const QJsonObject &event : m_events) {
        if (event.value("method").toString() == QLatin1String("Network.requestWillBeSent"))
            urls << event["params"]["request"]["url"].toString();
    }
    return urls;
}

// Gives nothing on a failed send, an error answer or a timeout. A command that succeeds without
// data gives an empty object, which still counts as success where callers test the result.
std::optional<QJsonObject> HeadlessChromium::call(
    const QString &method, const QJsonObject &params, int timeoutMs)
{
    const int id = ++m_lastId;
    QJsonObject message { { "id", id }, { "method", method }, { "params", params } };
    if (!m_session.isEmpty())
        message.insert("sessionId", m_session);
    if (!send(message))
        return std::nullopt;
    QDeadlineTimer deadline(timeoutMs);
    QJsonObject answer;
    while (receive(answer, int(deadline.remainingTime()))) {
        if (answer.value("id").toInt() == id) {
            if (answer.contains("error"))
                return std::nullopt;
            return answer.value("result").toObject();
        }
        // An answer to an earlier call that timed out also lands here; it has no method, so it is
        // dropped.
        keepEvent(answer);
    }
    return std::nullopt;
}

bool HeadlessChromium::waitForEvent(const QString &method, int timeoutMs)
{
    // The event may have been read already, while call() waited for its answer. Events are not
    // used up: a second wait for the same method succeeds at once until the list is cleared.
    for (const QJsonObject &event : m_events) {
        if (event.value("method").toString() == method)
            return true;
    }
    QDeadlineTimer deadline(timeoutMs);
    QJsonObject message;
    while (receive(message, int(deadline.remainingTime()))) {
        if (keepEvent(message) && message.value("method").toString() == method)
            return true;
    }
    return false;
}

bool HeadlessChromium::keepEvent(const QJsonObject &message)
{
    // Only the open page's: one closed before may still be telling its last.
    if (!message.contains("method") || m_session.isEmpty()
        || message.value("sessionId").toString() != m_session)
        return false;
    m_events << message;
    return true;
}

bool HeadlessChromium::send(const QJsonObject &message)
{
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
    qsizetype written = 0;
    // A pipe may take only part of a long message, so the rest is written in further rounds.
    while (m_toBrowser >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(m_toBrowser, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return written == bytes.size();
}

bool HeadlessChromium::receive(QJsonObject &message, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Messages already buffered are handed out before the time is looked at, even with none
        // left. After reading {"id":1}, a NUL and {"me, the end is at 8; nine bytes are removed
        // and {"me waits for its remainder.
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            message = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            return true;
        }
        pollfd ready { m_fromBrowser, POLLIN, 0 };
        const int left = int(deadline.remainingTime());
        if (m_fromBrowser < 0 || left <= 0 || ::poll(&ready, 1, left) <= 0)
            return false;
        char chunk[65536];
        const ssize_t n = ::read(m_fromBrowser, chunk, sizeof chunk);
        if (n <= 0)
            return false; // the browser has gone
        m_buffer.append(chunk, n);
    }
}

} // namespace Orvella::Testing
