#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// Underlines a letter of each entry of a menu whose entries come from names
// on disk (the Frames menu's categories and frames): each entry gets a letter
// that neither an entry before it nor `taken` has (the letters the menu's
// fixed entries use), the first letter of a word when one is free, else any
// letter or digit of the name; an entry with none free gets no underline. A
// '&' of the name is doubled, so it shows as itself. Pure.
QStringList withMnemonics(const QStringList &names, const QString &taken = {});

// The underlined letters of menu texts ("&Open" gives 'o'), lower case.
QString mnemonicsOf(const QStringList &texts);

} // namespace Orvella
