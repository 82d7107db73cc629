/*
 * Turns rows of image formats into wording for the user: lists of names, extensions, patterns and
 * MIME types, and whole documents with their placeholders filled in. The helpers pick rows by
 * readOnRequest(), keep them in table order and wrap each word in its markup, and listed() joins
 * words into a phrase. withFormatNames() first builds a value for each placeholder it knows from
 * these helpers, then goes through the document once, copying the text between placeholders
 * unchanged. Nothing but a compiled pattern is kept between calls, so a result depends only on the
 * arguments.
 */
#include "jobs/formatnames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace Orvella {

namespace {

// "A, B and C": the words joined as a sentence lists them.
QString listed(const QStringList &words, const QString &lastJoin)
{
    // No words give an empty string and a single word comes back as it is; the line below needs at
    // least two, since it splits off the last.
    if (words.size() < 2)
        return words.join(QString());
    // lastJoin brings its own spaces and replaces the last comma: three words joined with " or "
    // become "A, B or C", two become "A or B".
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + lastJoin + words.last();
}

QStringList namesReadOnRequest(const QList<ImageFormat> &formats)
{
    QStringList names;
    for (const ImageFormat &format : formats)
        if (format.readOnRequest())
            names << format.name;
    return names;
}

QStringList namesReadAlways(const QList<ImageFormat> &formats)
{
    QStringList names;
    for (const ImageFormat &format : formats)
        if (!format.readOnRequest())
            names << format.name;
    return names;
}

// The extensions taken always, or those taken only with the switch: first
// the formats read only then, then the other names of formats read always.
QStringList extensionsTaken(const QList<ImageFormat> &formats, bool onRequest)
{
    QStringList extensions;
    if (!onRequest) {
        // Every row is asked here, without a look at readOnRequest(): whatever a row holds in
        // extensions counts as taken always.
        for (const ImageFormat &format : formats)
            extensions << format.extensions;
        return extensions;
    }
    // Two passes, because one would mix both kinds in table order.
    for (const ImageFormat &format : formats)
        if (format.readOnRequest())
            extensions << format.extensionsOnRequest;
    for (const ImageFormat &format : formats)
        if (!format.readOnRequest())
            extensions << format.extensionsOnRequest;
    return extensions;
}

// Each word made into `before` + word + `after`.
QStringList wrapped(QStringList words, const QString &before, const QString &after)
{
    for (QString &word : words)
        word = before + word + after;
    return words;
}

QStringList withDots(const QStringList &extensions)
{
    return wrapped(extensions, QStringLiteral("."), QString());
}

QStringList manItalics(const QStringList &words)
{
    // In roff \fI switches to italics and \fR back to roman, so each word closes its own italics
    // and the commas between stay upright.
    return wrapped(words, QStringLiteral("\\fI"), QStringLiteral("\\fR"));
}

// The formats read only with the switch and the other names of those read
// always, for the manual page: "PNG (*.png), ..." with the patterns when
// asked, "PNG, ... and JPEGs named .jpeg, .jpe, .jfif" without.
QString manReadOnRequest(const QList<ImageFormat> &formats, bool withPatterns)
{
    QStringList parts;
    for (const ImageFormat &format : formats) {
        if (!format.readOnRequest())
            continue;
        const QStringList patterns
            = manItalics(wrapped(format.extensionsOnRequest, QStringLiteral("*."), QString()));
        // Both values go into one arg() call, so a percent sign in the name is not taken for the
        // second marker.
        parts << (withPatterns
                ? QStringLiteral("%1 (%2)").arg(format.name, patterns.join(QStringLiteral(", ")))
                : format.name);
    }
    for (const ImageFormat &format : formats) {
        // A format without other names is left out, or the phrase would end after "named".
        if (format.readOnRequest() || format.extensionsOnRequest.isEmpty())
            continue;
        // The prefix goes on before the italics, so it is set in italics too: jpeg becomes
        // \fI*.jpeg\fR.
        const QStringList names = manItalics(wrapped(format.extensionsOnRequest,
            withPatterns ? QStringLiteral("*.") : QStringLiteral("."), QString()));
        parts << QStringLiteral("%1s named %2")
                     .arg(format.name,
                         withPatterns ? listed(names, QStringLiteral(" or "))
                                      : names.join(QStringLiteral(", ")));
    }
    return listed(parts, QStringLiteral(" and "));
}

QString mimeTypesReadAlways(const QList<ImageFormat> &formats)
{
    QString types;
    // Each type ends with a semicolon, the last one too, as lists in a desktop entry do.
    for (const ImageFormat &format : formats)
        if (!format.readOnRequest())
            types += format.mimeType + QLatin1Char(';');
    return types;
}

} // namespace

QString formatsReadOnRequest(const QList<ImageFormat> &formats)
{
    return listed(namesReadOnRequest(formats), QStringLiteral(" and "));
}

QString formatsReadOnRequestAsChoice(const QList<ImageFormat> &formats)
{
    return listed(namesReadOnRequest(formats), QStringLiteral(" or "));
}

QString allFormatsSwitchText(const QList<ImageFormat> &formats)
{
    return QStringLiteral("Also read %1 photos").arg(formatsReadOnRequest(formats));
}

QString otherNamesReadOnRequest(const QList<ImageFormat> &formats)
{
    QStringList parts;
    for (const ImageFormat &format : formats) {
        if (format.readOnRequest() || format.extensionsOnRequest.isEmpty())
            continue;
        QStringList names;
        for (const QString &extension : format.extensionsOnRequest)
            names << QLatin1Char('.') + extension;
        parts << QStringLiteral("%1s named %2").arg(format.name, names.join(QStringLiteral(", ")));
    }
    return listed(parts, QStringLiteral(" and "));
}

QString withFormatNames(
    const QString &document, QStringList *unknown, const QList<ImageFormat> &formats)
{
    const QString code = QStringLiteral("<code>");
    const QString codeEnd = QStringLiteral("</code>");
    const QHash<QString, QString> values {
        { QStringLiteral("FORMATS_READ_ALWAYS"),
            listed(namesReadAlways(formats), QStringLiteral(" and ")) },
        { QStringLiteral("FORMATS_READ_ALWAYS_AS_CHOICE"),
            listed(namesReadAlways(formats), QStringLiteral(" or ")) },
        { QStringLiteral("ALL_FORMATS_SWITCH"), allFormatsSwitchText(formats) },
        { QStringLiteral("HTML_EXTENSIONS_READ_ALWAYS"),
            listed(wrapped(withDots(extensionsTaken(formats, false)), code, codeEnd),
                QStringLiteral(" or ")) },
        { QStringLiteral("HTML_EXTENSIONS_ON_REQUEST"),
            listed(wrapped(withDots(extensionsTaken(formats, true)), code, codeEnd),
                QStringLiteral(" and ")) },
        { QStringLiteral("MIME_TYPES_READ_ALWAYS"), mimeTypesReadAlways(formats) },
        { QStringLiteral("MAN_PATTERNS_READ_ALWAYS"),
            manItalics(wrapped(extensionsTaken(formats, false), QStringLiteral("*."), QString()))
                .join(QStringLiteral(", ")) },
        { QStringLiteral("MAN_READ_ON_REQUEST"), manReadOnRequest(formats, false) },
        { QStringLiteral("MAN_TAKEN_ON_REQUEST"), manReadOnRequest(formats, true) },
    };
    static const QRegularExpression placeholder(QStringLiteral("@([A-Z][A-Z_]*)@"));
    QString out;
    qsizetype done = 0;
    // Matches are sought in the document, not in out, so inserted values are never searched for
    // placeholders. In "Reads @X@." the match spans 6 to 9: "Reads " is copied, done becomes 9,
    // and the full stop is left for the return.
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(document)) {
        out += document.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        const auto value = values.constFind(m.captured(1));
        if (value != values.cend()) {
            out += *value;
        } else {
            // An unknown placeholder stays in the text with both its '@', while its bare name is
            // appended to the caller's list, once for each occurrence.
            out += m.captured();
            if (unknown)
                *unknown << m.captured(1);
        }
    }
    // The text after the last match; without a match done is still 0 and the whole document comes
    // back.
    return out + document.mid(done);
}

} // namespace Orvella
