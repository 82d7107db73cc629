// The real executable, run as a user would, in a program folder of its own:
// the fixture of the command-line tests.
#pragma once

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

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

private:
    QTemporaryDir m_dir;
};

} // namespace Orvella::Testing
