/*
 * Turns the outcome of unpacking a frame package into the text the user reads. A problem enters
 * through packageProblemMessage, which picks the wording by its kind; the helpers above it build
 * the longer texts from quoted names, shortened lists and reasons. The remaining functions give
 * the installer window its fixed or filled-in lines. Nothing here keeps state or touches a file:
 * each text depends on its arguments, except that the introduction also takes in the host's
 * default title.
 */
#include "jobs/packagemessages.h"

#include "common/jobhost.h"

#include <QStringList>

namespace Orvella {

namespace {

// A message lists this many paths, then counts the rest.
constexpr int listedPathsPerMessage = 10;

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// With 12 lines the result is the first ten and then "(and 2 more)"; with exactly ten there is no
// counting line. A shorter list comes back whole, since mid() stops at the end.
QString listedPaths(const QStringList &lines)
{
    QStringList shown = lines.mid(0, listedPathsPerMessage);
    if (lines.size() > listedPathsPerMessage)
        shown << QStringLiteral("(and %1 more)").arg(lines.size() - listedPathsPerMessage);
    return shown.join(QLatin1Char('\r'));
}

// Gives a fragment without a full stop, because unpackedMessage sets it after "path: " as one line
// of a list.
QString failureReason(const EntryFailure &failure)
{
    switch (failure.kind) {
    case EntryFailure::Kind::ProgramFolderUnopenable:
        return QStringLiteral("the program folder cannot be opened: %1").arg(failure.systemReason);
    case EntryFailure::Kind::FolderInTheWay:
        return QStringLiteral("a folder of that name is in the way");
    case EntryFailure::Kind::FileInTheWay:
        return QStringLiteral("%1 is a file, not a folder").arg(quotedName(failure.place));
    case EntryFailure::Kind::FolderNotCreated:
        return QStringLiteral("the folder %1 cannot be created: %2")
            .arg(quotedName(failure.place), failure.systemReason);
    // A failed write has no wording of its own; the system's reason is returned as it stands.
    case EntryFailure::Kind::NotWritten:
        break;
    }
    return failure.systemReason;
}

// Built in steps: the damage, then whether earlier files stay, then what became of the package.
// Each piece is filled in before it is appended, so a "%1" inside a name already in the text is
// not taken for a placeholder.
QString damagedMessage(const PackageProblem &problem)
{
    QString text = QStringLiteral("The frame package %1 is damaged and cannot be unpacked. %2")
                       .arg(quotedName(problem.package), packageDamageMessage(problem.damage));
    if (problem.filesWrittenBefore > 0)
        text += QStringLiteral("\rThe files unpacked before the damage was found stay.");
    // An empty brokenName means the rename did not happen, and renameError then supplies the
    // reason.
    if (!problem.brokenName.isEmpty()) {
        text += QStringLiteral("\rIt has been renamed to %1 and will not be unpacked again.")
                    .arg(quotedName(problem.brokenName));
    } else {
        text += QStringLiteral("\rIt cannot be renamed (%1) and stays in the program folder.")
                    .arg(problem.renameError);
    }
    return text;
}

// Refused and protected files each get a paragraph, and at most one more follows about the
// package's own fate. One refused path plus a failed delete thus gives two paragraphs with an
// empty line between them. With none of these set, the text is empty.
QString unpackedMessage(const PackageProblem &problem)
{
    const QString name = quotedName(problem.package);
    QStringList paragraphs;
    if (!problem.refused.isEmpty()) {
        paragraphs << QStringLiteral("These files of the frame package %1 were not unpacked, "
                                     "because their paths do not lead below the program "
                                     "folder:\r%2")
                          .arg(name, listedPaths(problem.refused));
    }
    if (!problem.protectedFiles.isEmpty()) {
        paragraphs << QStringLiteral("These files of the frame package %1 were not unpacked, "
                                     "because they would replace the program itself or its "
                                     "settings file:\r%2")
                          .arg(name, listedPaths(problem.protectedFiles));
    }
    // The order of this chain decides which trouble is told: entries that failed hide a sync
    // error, and either hides a failed delete.
    if (!problem.failed.isEmpty()) {
        QStringList lines;
        // Each entry becomes one line, so listedPaths cuts the list after ten failures with their
        // reasons, not only after ten paths.
        for (const EntryFailure &failure : problem.failed)
            lines << failure.path + QStringLiteral(": ") + failureReason(failure);
        paragraphs << QStringLiteral("These files of the frame package %1 could not be "
                                     "written:\r%2\rThe package stays in the program folder "
                                     "and is unpacked again at the next start.")
                          .arg(name, listedPaths(lines));
    } else if (!problem.syncError.isEmpty()) {
        paragraphs << QStringLiteral("The files of the frame package %1 could not be "
                                     "written to disk: %2\rThe package stays in the program "
                                     "folder and is unpacked again at the next start.")
                          .arg(name, problem.syncError);
    } else if (problem.deleteFailed) {
        paragraphs << QStringLiteral("The frame package %1 has been unpacked but cannot be "
                                     "deleted. Please delete it, or it is unpacked again at "
                                     "the next start.")
                          .arg(name);
    }
    return paragraphs.join(QStringLiteral("\r\r"));
}

} // namespace

QString readingIndexStatus()
{
    return QStringLiteral("Reading Archive Index");
}

// Both values go into one arg() call, so a "%2" within the content name is kept as text and not
// replaced by the source.
QString extractingLine(const QString &content, const QString &source)
{
    return QStringLiteral("Currently extracting %1 from %2").arg(content, source);
}

QString packageReadStatus()
{
    return QStringLiteral("Done");
}

// A count of 3 gives "3 new package" and then "packages are"; 0 and 1 both take "package is".
QString packageIntroduction(int count)
{
    // "new package." stays singular whatever the count.
    return JobHost::defaultTitle() + QStringLiteral(" has detected ") + QString::number(count)
        + QStringLiteral(" new package. Please wait while the ")
        + (count < 2 ? QStringLiteral("package is") : QStringLiteral("packages are"))
        + QStringLiteral(" extracted out. This only needs to be done once per package.");
}

// Returns a complete sentence with its full stop, which damagedMessage appends unchanged. For a
// size that is not a number, entry 3 with the detail 12x reads: The size of entry 3 is not a
// number: "12x".
QString packageDamageMessage(const PackageDamage &damage)
{
    const QString entry = QString::number(damage.entry);
    const QString field = QLatin1Char('"') + damage.detail + QLatin1Char('"');
    switch (damage.kind) {
    case PackageDamage::Kind::EndsInHeader:
        return QStringLiteral("The package ends inside its header.");
    case PackageDamage::Kind::EndsInIndex:
        return QStringLiteral("The package ends inside its index.");
    case PackageDamage::Kind::SizeNotANumber:
        return QStringLiteral("The size of entry %1 is not a number: %2.").arg(entry, field);
    case PackageDamage::Kind::SizeBelowMinusOne:
        return QStringLiteral("The size of entry %1 is below -1: %2.").arg(entry, field);
    case PackageDamage::Kind::SizeTooLarge:
        return QStringLiteral("The size of entry %1 is too large: %2.").arg(entry, field);
    case PackageDamage::Kind::EndsInPath:
        return QStringLiteral("The package ends inside the path of entry %1.").arg(entry);
    // The detail goes in parentheses here, without the quotes that the size messages put around
    // it.
    case PackageDamage::Kind::EndsInData:
        break;
    }
    return QStringLiteral("The package ends inside the data of entry %1 (%2).")
        .arg(entry, damage.detail);
}

QString packageProblemMessage(const PackageProblem &problem)
{
    switch (problem.kind) {
    case PackageProblem::Kind::CannotOpen:
        // The full stop after the reason comes from this text, so openError is expected without
        // one.
        return QStringLiteral("The frame package %1 cannot be opened: %2.\rIt stays in the "
                              "program folder.")
            .arg(quotedName(problem.package), problem.openError);
    case PackageProblem::Kind::Damaged:
        return damagedMessage(problem);
    case PackageProblem::Kind::Unpacked:
        break;
    }
    return unpackedMessage(problem);
}

} // namespace Orvella
