/*
 * Shows one notice at a time from a list that the caller owns. setTodoList and the Last and Next
 * buttons only change the index; showNotice then rebuilds the page and the button row from it.
 * Notice text is escaped first, and then marks of the form [text](address) are turned into
 * anchors. A clicked anchor goes to openLink, which accepts http and https only and hands the
 * address to a replaceable opener or to the desktop.
 */
#include "TodoListDialog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// One opener shared by all dialogs, created on first use. While it is empty, openLink falls back
// to QDesktopServices.
CTodoListDialog::UrlOpener& urlOpener()
{
    static CTodoListDialog::UrlOpener opener;
    return opener;
}

bool isWebAddress(const QByteArray& address)
{
    const QByteArray lower = address.toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

} // namespace

CTodoListDialog::CTodoListDialog(QWidget* parent) : CommonDialog(parent)
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_textBrowser = new QTextBrowser(content);
    // Links go through openLink, never straight from the browser.
    m_textBrowser->setOpenLinks(false);
    m_textBrowser->setOpenExternalLinks(false);
    connect(m_textBrowser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { openLink(url); });
    layout->addWidget(m_textBrowser, 1);
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->setContentsMargins(0, 5, 0, 5);
    m_buttonLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    m_btnLast = new QPushButton(content);
    m_btnLast->setFixedSize(130, 30);
    m_buttonLayout->addWidget(m_btnLast);
    // The row's items are 0 stretch, 1 Last, 2 gap, 3 Next, 4 stretch; showNotice and gapShown
    // rely on the gap's index 2.
    m_gap = new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_buttonLayout->addItem(m_gap);
    m_btnNext = new QPushButton(content);
    m_btnNext->setFixedSize(130, 30);
    m_buttonLayout->addWidget(m_btnNext);
    m_buttonLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    layout->addLayout(m_buttonLayout);
    for (QPushButton* b : {m_btnLast, m_btnNext}) {
        b->setObjectName(QStringLiteral("btn"));
        b->setCursor(Qt::PointingHandCursor);
    }
    setContentWidget(content);
    setMinimumSize(600, 380);
    hideMaximizeButton(true);
    retranslate();
    connect(m_btnNext, &QPushButton::clicked, this, &CTodoListDialog::btnNextClicked);
    connect(m_btnLast, &QPushButton::clicked, this, &CTodoListDialog::btnLastClicked);
}

CTodoListDialog::~CTodoListDialog()
{
    // Taken out of the row by showNotice: the layout no longer owns it.
    if (m_buttonLayout->indexOf(m_gap) < 0)
        delete m_gap;
    // Sent on destruction, so closing a dialog that is kept alive does not send it from here.
    emit dialogCloseSignal();
}

void CTodoListDialog::retranslate()
{
    setTitle(tr("Announcement"));
    m_btnLast->setText(tr("Last"));
    m_btnNext->setText(tr("Next"));
}

// Redraws nothing; the colours take effect at the next showNotice, so call this before
// setTodoList.
void CTodoListDialog::setTextColors(const QString& titleColor, const QString& textColor)
{
    m_titleColor = titleColor;
    m_textColor = textColor;
}

void CTodoListDialog::setTodoList(const HttpClient::TodoNoticeList& list, int index, int language)
{
    // Only the address is kept: the list must live as long as the dialog can turn pages.
    m_list = &list;
    m_index = index;
    m_language = language;
    showNotice();
}

void CTodoListDialog::btnNextClicked()
{
    // No range check here, because showNotice answers an index outside the list with an empty page
    // and no buttons.
    ++m_index;
    showNotice();
}

void CTodoListDialog::btnLastClicked()
{
    --m_index;
    showNotice();
}

bool CTodoListDialog::gapShown() const
{
    return m_buttonLayout->indexOf(m_gap) == 2;
}

void CTodoListDialog::showNotice()
{
    m_textBrowser->clear();
    m_btnLast->hide();
    // removeItem does not delete the gap, so the same item can be put back later. The check keeps
    // it from being removed twice.
    if (m_buttonLayout->indexOf(m_gap) >= 0)
        m_buttonLayout->removeItem(m_gap);
    m_btnNext->hide();
    if (!m_list || m_index < 0 || m_index >= m_list->size())
        return;
    const HttpClient::STTodoNotice& notice = m_list->at(m_index);
    QString title = notice.cnTitle;
    QString text = notice.cnContent;
    if (m_language == 1) {
        title = notice.tcTitle;
        text = notice.tcContent;
    } else if (m_language == 2) {
        title = notice.enTitle;
        text = notice.enContent;
    }
    m_textBrowser->setHtml(buildPage(title, text, m_titleColor, m_textColor));
    if (m_list->size() == 1)
        return;
    // With three notices, index 0 shows Next, index 1 shows both buttons with the gap, and index 2
    // shows Last.
    if (m_index == 0) {
        m_btnNext->show();
    } else if (m_index == m_list->size() - 1) {
        m_btnLast->show();
    } else {
        m_btnNext->show();
        // Hidden buttons still count as layout items, so 2 always falls between Last and Next.
        m_buttonLayout->insertItem(2, m_gap);
        m_btnLast->show();
    }
}

QString CTodoListDialog::buildPage(const QString& title, const QString& text, const QString& titleColor,
                                   const QString& textColor)
{
    // One-pass arg: a "%2" inside the first value (an address's "%2F") must
    // not be filled by the second.
    QString page = QStringLiteral("<h2 style=\"font-size:18px;color:%1\">%2</h2>")
                       .arg(titleColor, title.toHtmlEscaped());
    // Escaping comes before the link conversion: markup in the notice stays visible text, while
    // the anchors added afterwards remain real HTML. The pre-wrap style keeps the notice's own
    // line breaks.
    page += QStringLiteral("<p style=\"font-size:14px;color:%1;white-space:pre-wrap;\">%2<p>")
                .arg(textColor, convertLinks(text.toHtmlEscaped()));
    return page;
}

QString CTodoListDialog::convertLinks(const QString& escapedText)
{
    // Searching bytes is enough, since no byte of a multi-byte UTF-8 character equals an ASCII
    // bracket.
    QByteArray bytes = escapedText.toUtf8();
    int open = -1;   // after "["
    int close = -1;  // before "]"
    int paren = -1;  // after "("
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '[' && open < 0) {
            open = i + 1;
        } else if (c == ']' && close < 0) {
            close = i - 1;
        } else if (c == '(' && paren < 0) {
            paren = i + 1;
        } else if (c == ')') {
            // The marks must come in the order "[", "]", "(" and the address
            // must be a web address; anything else stays text.
            const bool ordered = open >= 0 && close >= 0 && paren >= 0 && open - 1 < close + 1
                                 && close + 1 < paren - 1;
            if (ordered) {
                // For "[Rules](" plus a ten-character address and ")", open is 1, close 5, paren 8
                // and i 18, giving mid(8, 10) for the address and mid(1, 5) for "Rules". A quote
                // in the address is already &quot; here and cannot end the href attribute.
                const QByteArray address = bytes.mid(paren, i - paren);
                if (isWebAddress(address)) {
                    const QByteArray linkText = bytes.mid(open, close - open + 1);
                    const QByteArray anchor =
                        QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;color:#0078FF\">%2</a>")
                            .arg(QString::fromUtf8(address), QString::fromUtf8(linkText))
                            .toUtf8();
                    const int start = open - 1;
                    bytes.replace(start, i - start + 1, anchor);
                    // Moves to the anchor's last byte, so the loop goes on with the first byte
                    // after it and never scans the inserted HTML.
                    i = start + anchor.size() - 1;
                }
            }
            // Reset after a rejected ")" too, so in "(new) [Rules](...)" the first pair of
            // parentheses does not spoil the link.
            open = close = paren = -1;
        }
    }
    return QString::fromUtf8(bytes);
}

void CTodoListDialog::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool CTodoListDialog::openLink(const QUrl& url)
{
    // Checked again here because openLink can be called with any URL, not just one made by
    // convertLinks. False means that nothing was opened.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}
