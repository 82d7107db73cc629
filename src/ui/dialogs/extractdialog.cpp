#include "ui/dialogs/extractdialog.h"

#include "frames/framelibrary.h"
#include "jobs/jobmessages.h"
#include "jobs/packagemessages.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/windowhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace Orvella {

namespace {

constexpr int windowWidth = 320;

} // namespace

// The installer's host for the worker: every call reaches the window on the
// user-interface thread. The current file is shown before the worker goes
// on, so that a Cancel pressed while an entry is shown stops before it is
// written; progress is queued; messages wait for the user. Waiting goes
// through the window's host, so once the installer's work is stopped nothing
// waits any more. Lives on the user-interface thread, as long as the window.
class InstallBridge : public QObject, public PackageInstallHost
{
public:
    InstallBridge(frmExtract &window, WindowHost &host)
        : m_window(window)
        , m_host(host)
    { }

    void showMessage(MessageIcon icon, const QString &text, const QString &title) override
    {
        m_host.showMessage(icon, text, title);
    }
    void status(const QString &currentFile) override
    {
        m_host.showAndWait([this, currentFile] { m_window.showCurrentFile(currentFile); });
    }
    void progressLine(const QString &line) override
    {
        onWindowThread([this, line] { m_window.m_label5->setText(line); }, Qt::QueuedConnection);
    }
    void packageProgress(int value, int maximum) override
    {
        onWindowThread([this, value, maximum] { m_window.showProgress(value, maximum); },
            Qt::QueuedConnection);
    }
    bool stopRequested() const override { return m_host.stopRequested(); }
    void beep() override { QApplication::beep(); } // from the finish, on the window's thread

private:
    template<typename Fn> void onWindowThread(Fn fn, Qt::ConnectionType fromWorker)
    {
        if (QThread::currentThread() == thread())
            fn();
        else
            QMetaObject::invokeMethod(this, std::move(fn), fromWorker);
    }

    frmExtract &m_window;
    WindowHost &m_host;
};

frmExtract::frmExtract(const QString &programFolder, FrameLibrary &library, Settings &settings,
    BackgroundWork &work, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_programFolder(programFolder)
    , m_library(library)
    , m_settings(settings)
    , m_work(work)
    , m_host(new WindowHost(this))
    , m_bridge(std::make_unique<InstallBridge>(*this, *m_host))
    , m_label1(new QLabel(this))
    , m_label5(new QLabel(this))
    , m_label3(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmExtract"));
    setHelpPage(this, QStringLiteral("packages.html"));
    setWindowTitle(tr("New Package Detection"));
    setModal(true);

    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setWordWrap(true);
    QFont bold = m_label5->font();
    bold.setBold(true);
    m_label5->setFont(bold);
    // Room for the line before the first package's header is read.
    m_label5->setMinimumHeight(QFontMetrics(bold).height() * 2);
    m_label5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *label2 = new QLabel(tr("Current File:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label3->setMargin(3);
    m_label3->setAutoFillBackground(true);
    m_label3->setBackgroundRole(QPalette::ToolTipBase);
    m_label3->setForegroundRole(QPalette::ToolTipText);
    m_label3->setTextFormat(Qt::PlainText);
    auto *label4 = new QLabel(tr("Package Progress:"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_cancel->setObjectName(QStringLiteral("Command1"));
    connect(m_cancel, &QPushButton::clicked, this, &frmExtract::cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addSpacing(6);
    layout->addWidget(m_label5);
    layout->addWidget(label2);
    layout->addWidget(m_label3);
    layout->addSpacing(4);
    layout->addWidget(label4);
    layout->addWidget(m_progress);
    layout->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    setFixedWidth(windowWidth);

    m_start.setSingleShot(true);
    connect(&m_start, &QTimer::timeout, this, &frmExtract::startUnpacking);

    m_work.onStop([installer = QPointer<frmExtract>(this)] {
        if (installer)
            installer->workStopped();
    });
}

frmExtract::~frmExtract() = default;

int frmExtract::exec()
{
    m_label1->setText(packageIntroduction(int(waitingPackages(m_programFolder).size())));
    setWindowModality(Qt::ApplicationModal);
    adjustSize();
    setFixedHeight(sizeHint().height());
    placeOnScreen();
    show();
    m_cancel->setFocus();
    // Started once the window has been drawn.
    m_start.start(200);

    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    if (m_stage != Stage::Ended)
        loop.exec(QEventLoop::DialogExec);
    // Once the application has been told to quit, event loops return at
    // once; the worker is still waited for, so it never outlives the window.
    if (m_stage != Stage::Ended) {
        cancel();
        while (m_stage != Stage::Ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return m_result;
}

void frmExtract::reject()
{
    cancel();
}

void frmExtract::closeEvent(QCloseEvent *event)
{
    cancel();
    event->accept();
}

void frmExtract::cancel()
{
    switch (m_stage) {
    case Stage::Waiting: // nothing read yet: nothing to unpack or rescan
        m_start.stop();
        m_cancelled = true;
        end(Rejected);
        break;
    case Stage::Unpacking: // the finish follows once the worker has stopped
        m_cancelled = true;
        m_host->requestStop();
        hide();
        break;
    case Stage::Finishing:
    case Stage::Ended:
        break;
    }
}

void frmExtract::startUnpacking()
{
    if (m_stage != Stage::Waiting)
        return;
    if (m_work.cancelled()) { // the window is closing: nothing is begun
        m_cancelled = true;
        end(Rejected);
        return;
    }
    m_stage = Stage::Unpacking;
    m_work.run<PackageInstallSummary>(
        this,
        [folder = m_programFolder, bridge = m_bridge.get()] {
            return ExtractPackages(folder, *bridge);
        },
        [this](std::optional<PackageInstallSummary> summary, const QString &failure) {
            unpackingEnded(std::move(summary), failure);
        });
}

void frmExtract::workStopped()
{
    if (m_stage == Stage::Ended)
        return;
    m_host->setClosing();
    m_cancelled = true;
    m_summary.cancelled = true;
    // Stopped work hands back nothing: the installer ends once the stop has
    // waited for its worker, without the finish.
    QTimer::singleShot(0, this, [this] {
        if (m_stage != Stage::Ended)
            end(Rejected);
    });
}

void frmExtract::unpackingEnded(
    std::optional<PackageInstallSummary> summary, const QString &failure)
{
    m_stage = Stage::Finishing;
    if (summary) {
        m_summary = std::move(*summary);
    } else {
        QMessageBox::critical(
            this, QStringLiteral("Orvella"), unexpectedErrorMessage(failure, u'\n'));
    }
    m_summary.cancelled = m_summary.cancelled || m_cancelled;
    if (finishPackageInstall(m_programFolder, m_library, m_settings, *m_bridge)
        == FrameLibrary::Scan::TooManyCategories) {
        m_bridge->showMessage(
            MessageIcon::None, tooManyCategoriesMessage(), JobHost::defaultTitle());
    }
    m_rescanned = true;
    end(m_cancelled ? Rejected : Accepted);
}

void frmExtract::end(int result)
{
    m_stage = Stage::Ended;
    m_result = result;
    done(result);
}

void frmExtract::showCurrentFile(const QString &text)
{
    const int room = m_label3->contentsRect().width() - 2 * m_label3->margin();
    m_label3->setText(
        m_label3->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(room, 40)));
    m_label3->setToolTip(text);
    Q_EMIT currentFileShown(text);
}

void frmExtract::showProgress(int value, int maximum)
{
    // A package of one entry gives 0 of 0: an empty bar, not a busy one.
    m_progress->setRange(0, std::max(maximum, 1));
    m_progress->setValue(maximum > 0 ? value : 0);
}

void frmExtract::placeOnScreen()
{
    // Right of centre, near the top of the screen.
    const QScreen *screen
        = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(
        area.x() + int((area.width() - width()) / 1.25), area.y() + (area.height() - height()) / 6);
}

} // namespace Orvella
