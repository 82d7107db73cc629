#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// How each value of the settings file is written as one line of text and read
// back. Pure functions, no files.
namespace Orvella {

// Numbers are plain decimal with '.' as the decimal point, whatever the
// user's locale: an optional sign, digits with an optional fraction, an
// optional exponent; spaces around them are ignored. Each parser gives
// nothing for empty text, anything else, inf or nan, and a value the type
// cannot hold.

// A fraction is rounded to the nearest whole number, halves to even
// ("80.5" gives 80, "81.5" gives 82); the range is -32768..32767 after rounding.
std::optional<qint16> parseInt16(QStringView text);

// A 32-bit float; a value too small to hold becomes 0.
std::optional<float> parseFloat(QStringView text);

// "True" or "False" in any letter case, or a number: 0 is false, anything else true.
std::optional<bool> parseBool(QStringView text);

// The shortest plain decimal that reads back as the same value, without an
// exponent ("7020", "0.5").
QString formatInt16(qint16 value);
QString formatFloat(float value);
// "True" or "False".
QString formatBool(bool value);

// An HTML fragment on one line: every CR becomes the pilcrow "¶", every LF is
// dropped. Decoding turns every pilcrow into CR LF, so CR LF line breaks
// survive, while a pilcrow typed into the fragment comes back as a line break.
QString encodeFragment(QStringView fragment);
QString decodeFragment(QStringView line);

// The bytes of one text line, without its line end. The file is Windows-1252;
// a text that Windows-1252 cannot hold, or whose Windows-1252 bytes would
// read as UTF-8 (such as "Ã©"), is written as UTF-8 instead. A line is read as
// UTF-8 when it is valid UTF-8 with at least one byte above 127, otherwise as
// Windows-1252. So every text reads back as it was written, and files from
// the Windows-1252 era read as before.
QByteArray encodeTextLine(const QString &text);
QString decodeTextLine(QByteArrayView bytes);

// False for text no one could have typed into a one-line value: control
// characters other than TAB, or bytes the code page does not define. A
// damaged settings file shows itself this way.
bool isTypedText(QStringView text);

} // namespace Orvella
