// The formats as the user reads them, worded from the format table, and the
// documents that ship with the program (help pages, manual page, desktop
// entry, AppStream description) as the build writes them from their
// templates: each names what the table holds, so a row added there is named
// in every one of them without editing it.
#include "jobs/formatnames.h"

#include "imaging/imageformats.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Orvella;

namespace {

// A template of the source tree with its placeholders filled, as the build
// writes it, its runs of white space made one space. Every placeholder in it
// must be known.
QString shipped(const char *relative)
{
    QFile file(QFileInfo(QStringLiteral(__FILE__))
                   .dir()
                   .filePath(QStringLiteral("../../") + QLatin1String(relative)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    QStringList unknown;
    const QString filled = withFormatNames(QString::fromUtf8(file.readAll()), &unknown);
    EXPECT_EQ(unknown, QStringList()) << relative;
    return filled.simplified();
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

// The rows the program read when its texts were written by hand, as the
// table holds them: worded, they must give those texts. A row added to the
// table is not among them, so it changes none of these checks.
QList<ImageFormat> rowsOnceNamedByHand()
{
    const QStringList names { "JPEG", "BMP", "GIF", "PNG", "TIFF", "WebP", "HEIC", "AVIF" };
    QList<ImageFormat> rows;
    for (const ImageFormat &format : imageFormats())
        if (names.contains(format.name))
            rows << format;
    EXPECT_EQ(rows.size(), names.size());
    return rows;
}

} // namespace

TEST(FormatNames, TheSwitchAndTheHintNameTheFormatsReadOnRequest)
{
    const QList<ImageFormat> rows = rowsOnceNamedByHand();
    EXPECT_EQ(allFormatsSwitchText(rows), "Also read PNG, TIFF, WebP, HEIC and AVIF photos");
    EXPECT_EQ(formatsReadOnRequestAsChoice(rows), "PNG, TIFF, WebP, HEIC or AVIF");
    EXPECT_EQ(otherNamesReadOnRequest(rows), "JPEGs named .jpeg, .jpe, .jfif");
}

// What the placeholders become: the words the documents said when they were
// written by hand.
TEST(FormatNames, PlaceholdersBecomeTheTablesFormats)
{
    const QList<ImageFormat> rows = rowsOnceNamedByHand();
    const struct
    {
        const char *document;
        const char *filled;
    } cases[] = {
        { "(@FORMATS_READ_ALWAYS@ files)", "(JPEG, BMP and GIF files)" },
        { "file (@FORMATS_READ_ALWAYS_AS_CHOICE@),", "file (JPEG, BMP or GIF)," },
        { "<b>@ALL_FORMATS_SWITCH@</b>", "<b>Also read PNG, TIFF, WebP, HEIC and AVIF photos</b>" },
        { "ending in @HTML_EXTENSIONS_READ_ALWAYS@, in",
            "ending in <code>.jpg</code>, <code>.bmp</code> or <code>.gif</code>, in" },
        { "@HTML_EXTENSIONS_ON_REQUEST@",
            "<code>.png</code>, <code>.tif</code>, <code>.tiff</code>, <code>.webp</code>, "
            "<code>.heic</code>, <code>.heif</code>, <code>.avif</code>, <code>.jpeg</code>, "
            "<code>.jpe</code> and <code>.jfif</code>" },
        { "MimeType=@MIME_TYPES_READ_ALWAYS@inode/directory;",
            "MimeType=image/jpeg;image/bmp;image/gif;inode/directory;" },
        { "(@MAN_PATTERNS_READ_ALWAYS@\n",
            R"((\fI*.jpg\fR, \fI*.bmp\fR, \fI*.gif\fR)"
            "\n" },
        { "also @MAN_READ_ON_REQUEST@),",
            R"(also PNG, TIFF, WebP, HEIC, AVIF and JPEGs named \fI.jpeg\fR, \fI.jpe\fR, \fI.jfif\fR),)" },
        { "take @MAN_TAKEN_ON_REQUEST@,",
            R"(take PNG (\fI*.png\fR), TIFF (\fI*.tif\fR, \fI*.tiff\fR), WebP (\fI*.webp\fR), )"
            R"(HEIC (\fI*.heic\fR, \fI*.heif\fR), AVIF (\fI*.avif\fR) and JPEGs named )"
            R"(\fI*.jpeg\fR, \fI*.jpe\fR or \fI*.jfif\fR,)" },
        // Only names in capitals between two '@' are placeholders.
        { "orvella@example.org, index@2x, @@", "orvella@example.org, index@2x, @@" },
    };
    for (const auto &c : cases) {
        QStringList unknown;
        EXPECT_EQ(withFormatNames(QString::fromUtf8(c.document), &unknown, rows), c.filled);
        EXPECT_EQ(unknown, QStringList()) << c.document;
    }

    QStringList unknown;
    EXPECT_EQ(withFormatNames(QStringLiteral("a @NO_SUCH@ b @ALL_FORMATS@"), &unknown),
        "a @NO_SUCH@ b @ALL_FORMATS@");
    EXPECT_EQ(unknown, QStringList({ "NO_SUCH", "ALL_FORMATS" }));
}

TEST(FormatNames, TheShippedDocumentsNameEveryRow)
{
    const Listed always = listed(false);
    const Listed onRequest = listed(true);
    const QString switchName = QStringLiteral("<b>") + allFormatsSwitchText() + "</b>";

    // The desktop entry offers to open what is read without the switch.
    QStringList mimeTypes;
    for (const ImageFormat &format : imageFormats())
        if (!format.readOnRequest())
            mimeTypes << format.mimeType;
    EXPECT_TRUE(shipped("data/org.orvella.Orvella.desktop.in")
                    .contains("MimeType=" + mimeTypes.join(';') + ";inode/directory;"));
    for (const char *document :
        { "data/org.orvella.Orvella.metainfo.xml.in", "assets/help/contents.html" }) {
        const QString text = shipped(document);
        EXPECT_EQ(
            matches(between(text, QStringLiteral("folders of photographs ("), QStringLiteral(")")),
                R"(([A-Z][A-Za-z]+))"),
            always.names)
            << document;
    }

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
    const QString manual = shipped("data/orvella.1.in");
    const QString description
        = between(manual, QStringLiteral("Given an image file ("), QStringLiteral("then ends."));
    EXPECT_EQ(matches(between(description, QStringLiteral("("), QStringLiteral(")")),
                  R"(([A-Z][A-Za-z]+))"),
        always.names)
        << "orvella.1, the formats in the description";
    EXPECT_EQ(matches(description, R"(\*\.(\w+))"), always.extensions) << "orvella.1";
    EXPECT_EQ(matches(description, R"(\\fI\.([a-z]+))"), always.otherNames) << "orvella.1";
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
