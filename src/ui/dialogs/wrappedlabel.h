// A label whose text wraps at the dialog's width, for explanations longer
// than a line.
#pragma once

#include <QLabel>

namespace Orvella {

inline QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace Orvella
