/*
 * Writes the help text and the index keywords of the added effects from the same rows, those of
 * keyedEffectSteps(). Both functions take the anchor from keyOf(), so a keyword's target and the
 * heading's id agree; change one and the links no longer land.
 */
#include "ui/effecthelp.h"

#include "jobs/effectchain.h"

namespace Orvella {

namespace {

const QString effectsPage = QStringLiteral("effects.html");

QString withoutAccelerator(const char *caption)
{
    return QString::fromUtf8(caption).remove(QLatin1Char('&'));
}

// std::get throws std::bad_variant_access when the switch is not a SwitchKey, so pass only steps
// from keyedEffectSteps().
QString keyOf(const EffectStep &step)
{
    return QString::fromLatin1(std::get<SwitchKey>(step.useSwitch).name);
}

} // namespace

QString withAddedEffects(const QString &page)
{
    static const QString order = QStringLiteral("<!-- added effects: order -->");
    static const QString sections = QStringLiteral("<!-- added effects -->");
    // This placeholder alone decides: a page holding just the order placeholder comes back
    // unfilled.
    if (!page.contains(sections))
        return page;
    QString items;
    QString paragraphs;
    for (const EffectStep &step : keyedEffectSteps()) {
        const QString name = QString::fromUtf8(step.text.name).toHtmlEscaped();
        items += QStringLiteral("<li>%1</li>\n").arg(name.toLower());
        // One arg() call fills all four places in a single pass, so a %1 inside a help text stays
        // as written.
        paragraphs += QStringLiteral("<h2 id=\"%1\">%2</h2>\n<p>%3 Switch it on and off with "
                                     "%4 in the Create menu or the %2 button on the style tool "
                                     "bar.</p>\n")
                          .arg(keyOf(step), name, QString::fromUtf8(step.text.help).toHtmlEscaped(),
                              withoutAccelerator(step.text.menuCaption).toHtmlEscaped());
    }
    QString filled = page;
    filled.replace(order, items);
    filled.replace(sections, paragraphs);
    return filled;
}

QList<HelpKeyword> addedEffectKeywords()
{
    QList<HelpKeyword> keywords;
    for (const EffectStep &step : keyedEffectSteps()) {
        const QString target = effectsPage + QLatin1Char('#') + keyOf(step);
        keywords.append({ QString::fromUtf8(step.text.name), target });
        keywords.append({ withoutAccelerator(step.text.menuCaption), target });
    }
    return keywords;
}

} // namespace Orvella
