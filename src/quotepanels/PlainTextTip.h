#pragma once
// Texts that come from the server are shown as plain text: a tool tip made
// of one would otherwise be read as markup.
#include <QString>

inline QString plainTextToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}
