/*
 * Gathers the problems of a run that were not shown one by one, and lists them in a single dialog.
 * RunProblems keeps two separate records: the kinds of message that are silenced, and the problems
 * added. Neither changes the other, so the caller asks isSilenced and calls add itself. The dialog
 * takes its text from asText once, when it is built.
 */
#include "ui/runproblems.h"

#include "ui/dialogs/dialoghelp.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Orvella {

namespace {

// "\r\n" stands first in the pattern so that it matches as one break.
QStringList lines(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}

// Only the icon and the first line count, so "Cannot read:\r/a/1.jpg" and "Cannot read:\r/a/2.jpg"
// are one kind and silencing either silences both. A first line that names the file makes a kind
// of its own.
QString kindOf(MessageIcon icon, const QString &text)
{
    return QString::number(int(icon)) + QLatin1Char(':') + lines(text).value(0).trimmed();
}

} // namespace

bool RunProblems::isSilenced(MessageIcon icon, const QString &text) const
{
    return m_silenced.contains(kindOf(icon, text));
}

void RunProblems::silence(MessageIcon icon, const QString &text)
{
    m_silenced.insert(kindOf(icon, text));
}

void RunProblems::add(const QString &file, const QString &text, const QString &detail)
{
    // The path stands in its own column: the message's line naming it goes.
    QStringList parts;
    // For the file "/a/1.jpg", the text "Cannot read:\r/a/1.jpg\rDisk full" becomes "Cannot read:
    // Disk full". Only a line equal to the path is dropped; a path within a sentence stays.
    for (const QString &line : lines(text) + lines(detail)) {
        QString part = line.trimmed();
        if (part == file)
            continue;
        // The join below puts in its own colon, so one left here would show twice.
        while (part.endsWith(QLatin1Char(':')))
            part = part.chopped(1).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    // The reason holds no line break by now, which lets asText give each problem one line.
    // Repeated problems are kept.
    m_problems.append({ file, parts.join(QStringLiteral(": ")) });
}

QString RunProblems::asText() const
{
    QStringList text;
    for (const Problem &p : m_problems)
        text << p.file + QLatin1Char('\t') + p.reason;
    return text.join(QLatin1Char('\n'));
}

RunProblemsDialog::RunProblemsDialog(const RunProblems &problems, QWidget *parent)
    : QDialog(parent)
    , m_list(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("RunProblems"));
    setHelpPage(this, QStringLiteral("create.html#process-folder"));
    setWindowTitle(JobHost::defaultTitle());
    setModal(true);
    const qsizetype count = problems.problems().size();
    auto *heading
        = new QLabel(count == 1 ? tr("1 problem was not shown during the run:")
                                : tr("%1 problems were not shown during the run:").arg(count),
            this);
    heading->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("ProblemList"));
    m_list->setReadOnly(true);
    // Long reasons wrap at the window's edge (a path without spaces
    // anywhere), so nothing needs scrolling sideways to be read.
    m_list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_list->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_list->setPlainText(problems.asText());
    m_list->setAccessibleName(tr("Problems not shown"));
    m_list->setAccessibleDescription(tr("Each line: the file, then the reason"));
    m_list->setTabChangesFocus(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole leaves the dialog open after copying; Close has the reject role, which the second
    // connection uses.
    QPushButton *copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("Copy"));
    copy->setToolTip(tr("Copy the whole list"));
    // The lambda owns its copy of the text, so a click does not reach back to `problems`.
    connect(copy, &QPushButton::clicked, this,
        [text = problems.asText()] { QApplication::clipboard()->setText(text); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 320);
}

void showRunProblems(const RunProblems &problems, QWidget *parent)
{
    if (problems.isEmpty())
        return;
    // exec() returns only once the dialog is closed, so it can live on the stack.
    RunProblemsDialog dialog(problems, parent);
    dialog.exec();
}

} // namespace Orvella
