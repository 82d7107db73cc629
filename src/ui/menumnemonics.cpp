/*
 * Walks the names in order while one growing string of lower-case letters records what is used up,
 * so an earlier name has first pick. mnemonicsOf reads the marks back out of finished texts, in
 * the form `taken` accepts.
 */
#include "ui/menumnemonics.h"

namespace Orvella {

namespace {

// Where `name` gets its underline: a word's first free letter, else any free
// one; -1 when none is free.
qsizetype mnemonicPosition(const QString &name, const QString &used)
{
    auto isFree = [&](qsizetype i) {
        return name[i].isLetterOrNumber() && !used.contains(name[i].toLower());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool startsWord = i == 0 || !name[i - 1].isLetterOrNumber();
        if (startsWord && isFree(i))
            return i;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isFree(i))
            return i;
    }
    return -1;
}

} // namespace

QStringList withMnemonics(const QStringList &names, const QString &taken)
{
    QString used = taken.toLower();
    QStringList texts;
    for (const QString &name : names) {
        // With "Open" first, 'o' is used up; "Oak" then has no free word start, and the second
        // pass gives "O&ak".
        const qsizetype at = mnemonicPosition(name, used);
        QString text;
        // `at` counts in `name`, not in `text`, which runs ahead once a '&' is added.
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (i == at)
                text += QLatin1Char('&');
            text += name[i];
            if (name[i] == QLatin1Char('&'))
                text += QLatin1Char('&');
        }
        if (at >= 0)
            used += name[at].toLower();
        texts << text;
    }
    return texts;
}

QString mnemonicsOf(const QStringList &texts)
{
    QString letters;
    for (const QString &text : texts) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            // A doubled '&' is stepped over whole, or its second half would pass for a mark:
            // "A&&&B" gives 'b'.
            if (text[i + 1] != QLatin1Char('&')) {
                letters += text[i + 1].toLower();
                break;
            }
            ++i;
        }
    }
    return letters;
}

} // namespace Orvella
