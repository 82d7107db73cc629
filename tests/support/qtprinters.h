#pragma once

// Readable Qt values in GoogleTest failure messages. Text is printed in
// quotes as a C string spells it, one escape for each character that does
// not show as itself (a line break as \n, a no-break space as \u00A0, a byte
// that is no UTF-8 as \xE9), so GoogleTest also shows two texts that differ
// as a line-by-line diff ("With diff:"). Bytes that are no text (a JPEG, a
// package) are printed as their size and their first bytes in hex.
#include <QByteArray>
#include <QString>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QByteArray &bytes, std::ostream *os);
