#pragma once

#include "ui/helpwindow.h"

#include <QList>
#include <QString>

// The effects the chain's table adds with a key (jobs/effectchain.h) as the
// help shows them, from their rows, so that no help page is edited for one:
// the effects page names them where it holds a placeholder, and the keyword
// index holds the captions of their menu item and button.
namespace Orvella {

// `page` with its placeholders filled: "<!-- added effects: order -->" by
// one list item each, "<!-- added effects -->" by a heading (anchored at its
// switch's key) and its row's line of help each; other pages are returned
// as they are.
QString withAddedEffects(const QString &page);

// The keywords of the added effects, each leading to its heading on the
// effects page.
QList<HelpKeyword> addedEffectKeywords();

} // namespace Orvella
