/*
 * Orders names by a case-blind comparison, then by an exact one on a tie: "B" goes before "b".
 */
#include "common/nameorder.h"

#include <algorithm>

namespace Orvella {

bool nameBefore(const QString &a, const QString &b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

void sortNamesIgnoringCase(QStringList &names)
{
    std::sort(names.begin(), names.end(), nameBefore);
}

} // namespace Orvella
