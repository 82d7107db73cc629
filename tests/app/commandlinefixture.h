// The real executable, run as a user would, in a program folder of its own:
// the fixture of the command-line tests.
#pragma once

#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/resource.h>

namespace Orvella::Testing {

struct ProcessRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLA_EXECUTABLE), executable()));
        QFile::setPermissions(executable(), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QDir().mkpath(photos()));
    }

    QString programFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString executable() const { return programFolder() + QStringLiteral("/orvella"); }
    QString photos() const { return m_dir.filePath(QStringLiteral("My Photos")); }

    void addPhoto(const QString &name, const QByteArray &data)
    {
        writeFile(photos() + QLatin1Char('/') + name, data);
    }

    ProcessRun run(
        const QStringList &arguments, const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (adjust)
            adjust(environment);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        if (m_fileSizeLimit != RLIM_INFINITY) {
            // Writes beyond the limit fail as on a full disk; a program on a
            // full disk gets no signal for it, so neither does this one.
            process.setChildProcessModifier([limit = m_fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit small { limit, limit };
                setrlimit(RLIMIT_FSIZE, &small);
            });
        } else if (m_user) {
            process.setChildProcessModifier([user = *m_user] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0
                    || ::setuid(user.pw_uid) != 0)
                    ::_exit(125);
            });
        }
        process.start(executable(), arguments);
        process.closeWriteChannel(); // nothing may wait for input
        EXPECT_TRUE(process.waitForFinished(60000));
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError()) };
    }

    // Files the program writes may grow no larger than this (no limit: RLIM_INFINITY).
    rlim_t m_fileSizeLimit = RLIM_INFINITY;

    // From here on the program runs as an ordinary user, for whom file
    // modes bite: run as root (as in CI), every file made so far is handed
    // to "nobody" and the program runs as that user. False when that user
    // is not there.
    bool runAsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return true;
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            return false;
        m_user = *nobody;
        const auto handOver = [&](const QString &path) {
            return ::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid)
                == 0;
        };
        bool handed = handOver(m_dir.path());
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            handed = handOver(it.next()) && handed;
        return handed;
    }

private:
    QTemporaryDir m_dir;
    std::optional<passwd> m_user;
};

} // namespace Orvella::Testing
