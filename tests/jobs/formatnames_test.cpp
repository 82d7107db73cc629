// The formats as the user reads them, worded from the format table, and the
// documents that ship with the program (help pages, manual page, desktop
// entry) saying what the table holds: a row added there and not to them
// fails here, naming the document.
#include "jobs/formatnames.h"

#include "imaging/imageformats.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Orvella;

namespace {

// A file of the source tree, its runs of white space made one space.
QString shipped(const char *relative)
{
    QFile file(QFileInfo(QStringLiteral(__FILE__))
                   .dir()
                   .filePath(QStringLiteral("../../") + QLatin1String(relative)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(file.readAll()).simplified();
}

// The text from `from` to the first `to` after it; empty when either is missing.
QString between(const QString &text, const QString &from, const QString &to)
{
    const qsizetype start = text.indexOf(from);
    const qsizetype end = start < 0 ? -1 : text.indexOf(to, start + from.size());
    return end < 0 ? QString() : text.mid(start, end - start);
}

// The first group of every match, sorted.
QStringList matches(const QString &text, const char *pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &m :
        QRegularExpression(QLatin1String(pattern)).globalMatch(text))
        found << m.captured(1);
    found.sort();
    return found;
}

struct Listed
{
    QStringList names;
    QStringList extensions;
    QStringList otherNames; // of formats read always, taken only with the switch
};

// The rows read always (onRequest false) or only with the switch, and the
// extensions always taken, or taken only with the switch; each sorted.
Listed listed(bool onRequest)
{
    Listed out;
    for (const ImageFormat &format : imageFormats()) {
        if (format.readOnRequest() == onRequest)
            out.names << format.name;
        out.extensions << (onRequest ? format.extensionsOnRequest : format.extensions);
        if (!format.readOnRequest())
            out.otherNames << format.extensionsOnRequest;
    }
    out.names.sort();
    out.extensions.sort();
    out.otherNames.sort();
    return out;
}

QStringList withDots(QStringList extensions)
{
    for (QString &extension : extensions)
        extension.prepend(QLatin1Char('.'));
    return extensions;
}

} // namespace

TEST(FormatNames, TheSwitchAndTheHintNameTheFormatsReadOnRequest)
{
    EXPECT_EQ(allFormatsSwitchText(), "Also read PNG, TIFF, WebP, HEIC and AVIF photos");
    EXPECT_EQ(formatsReadOnRequestAsChoice(), "PNG, TIFF, WebP, HEIC or AVIF");
    EXPECT_EQ(otherNamesReadOnRequest(), "JPEGs named .jpeg, .jpe, .jfif");
}

TEST(FormatNames, TheShippedDocumentsSayWhatTheTableReads)
{
    const Listed always = listed(false);
    const Listed onRequest = listed(true);
    const QString switchName = QStringLiteral("<b>") + allFormatsSwitchText() + "</b>";

    // The desktop entry offers to open what is read without the switch.
    QStringList mimeTypes;
    for (const ImageFormat &format : imageFormats())
        if (!format.readOnRequest())
            mimeTypes << format.mimeType;
    EXPECT_TRUE(shipped("data/org.orvella.Orvella.desktop")
                    .contains("MimeType=" + mimeTypes.join(';') + ";inode/directory;"));

    const QString settingsRow = between(shipped("assets/help/imagesettings.html"),
        "<td class=\"key\">" + allFormatsSwitchText() + "</td>", QStringLiteral("</tr>"));
    EXPECT_EQ(matches(between(settingsRow, QStringLiteral("ending in"), QStringLiteral("Their")),
                  R"(<code>(\.\w+)</code>)"),
        withDots(onRequest.extensions))
        << "imagesettings.html";
    EXPECT_TRUE(shipped("assets/help/files.html").contains(switchName)) << "files.html";
    const QString fileList = between(shipped("assets/help/window.html"),
        QStringLiteral("The file list shows"), QStringLiteral("</li>"));
    EXPECT_EQ(matches(between(fileList, QStringLiteral("files ending"), QStringLiteral("(more")),
                  R"(<code>(\.\w+)</code>)"),
        withDots(always.extensions))
        << "window.html";
    EXPECT_TRUE(fileList.contains(switchName)) << "window.html";

    // The manual page: its description, then its --all-formats option.
    const QString manual = shipped("data/orvella.1");
    const QString description
        = between(manual, QStringLiteral("Given an image file ("), QStringLiteral("then ends."));
    EXPECT_EQ(matches(between(description, QStringLiteral("("), QStringLiteral(")")),
                  R"(([A-Z][A-Za-z]+))"),
        always.names)
        << "orvella.1, the formats in the description";
    EXPECT_EQ(matches(description, R"(\*\.(\w+))"), always.extensions) << "orvella.1";
    EXPECT_EQ(matches(description, R"([\s"]\.([a-z]+))"), always.otherNames) << "orvella.1";
    for (const QString &name : onRequest.names)
        EXPECT_TRUE(description.contains(name)) << "orvella.1 does not name " << qPrintable(name);
    const QString option
        = between(manual, QStringLiteral(".B \\-\\-all\\-formats For"), QStringLiteral(".TP"));
    EXPECT_EQ(matches(option, R"(\*\.([a-z]+))"), onRequest.extensions)
        << "orvella.1, --all-formats";
    for (const QString &name : onRequest.names)
        EXPECT_TRUE(option.contains(name))
            << "orvella.1 --all-formats does not name " << qPrintable(name);
}
