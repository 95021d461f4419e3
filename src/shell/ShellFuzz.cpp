/*
 * Builds a notice page from raw bytes and aborts the process if the page holds a foreign tag or
 * unequal numbers of opening and closing link tags.
 */
#include "ShellFuzz.h"

#include "TodoListDialog.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cstdlib>

int fuzzNoticePageBytes(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const int split = bytes.indexOf('\0');
    const QString title = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    // Without a zero byte the whole input is the title and the text is empty.
    const QString text = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    const QString page = CTodoListDialog::buildPage(title, text, QStringLiteral("#FFFFFF"), QStringLiteral("#B4B6D2"));

    // Only the page's own tags: the heading, two paragraph marks and one
    // anchor per link, each to a web address.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The address may hold no quote or angle bracket, so it cannot end its attribute early; ^ and
    // $ make the pattern cover the whole tag.
    static const QRegularExpression ownTag(QStringLiteral(
        "^(<h2 style=\"font-size:18px;color:#FFFFFF\">|</h2>|<p>|"
        "<p style=\"font-size:14px;color:#B4B6D2;white-space:pre-wrap;\">|"
        "<a href=\"https?://[^\"<>]*\" style=\"text-decoration:none;color:#0078FF\">|</a>)$"),
        QRegularExpression::CaseInsensitiveOption);
    int anchors = 0;
    int ends = 0;
    for (auto it = tag.globalMatch(page); it.hasNext();) {
        const QString found = it.next().captured(0);
        if (!ownTag.match(found).hasMatch())
            std::abort();
        anchors += found.startsWith(QLatin1String("<a ")) ? 1 : 0;
        ends += found == QLatin1String("</a>") ? 1 : 0;
    }
    // Compares totals only, not nesting: two openings need two closings.
    if (anchors != ends)
        std::abort();
    return 0;
}
