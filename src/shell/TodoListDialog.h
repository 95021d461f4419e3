#pragma once
// The broker's announcements, one at a time, with "Last" and "Next" to page
// through them. Titles and texts are shown as text: only the bracket form
// "[text](http(s) address)" becomes a link, and links open outside the
// program through one seam that takes http and https addresses only.
#include "CommonDialog.h"
#include "HttpClientStruct.h"

#include <QUrl>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QTextBrowser;

class CTodoListDialog : public CommonDialog
{
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl& url)>;

    explicit CTodoListDialog(QWidget* parent = nullptr);
    ~CTodoListDialog() override;

    // Before setTodoList.
    void setTextColors(const QString& titleColor, const QString& textColor);
    // Keeps a reference to the caller's list, which must outlive the dialog
    // (a newer poll may replace its contents while the dialog is open).
    void setTodoList(const HttpClient::TodoNoticeList& list, int index, int language);

    // The page of one notice: escaped title and text, bracket links made
    // anchors.
    static QString buildPage(const QString& title, const QString& text, const QString& titleColor,
                             const QString& textColor);
    // The bracket-link walk over already escaped text.
    static QString convertLinks(const QString& escapedText);

    // How a clicked link leaves the program (the system browser unless a
    // test replaces it); addresses other than http/https never reach it.
    static void setUrlOpener(UrlOpener opener);
    static bool openLink(const QUrl& url);

    int currentIndex() const { return m_index; }
    QTextBrowser* browser() const { return m_textBrowser; }
    QPushButton* lastButton() const { return m_btnLast; }
    QPushButton* nextButton() const { return m_btnNext; }
    // Whether the 20-pixel gap sits between the buttons.
    bool gapShown() const;

    void retranslate() override;

signals:
    void dialogCloseSignal();

public slots:
    void btnNextClicked();
    void btnLastClicked();

private:
    void showNotice();

    QTextBrowser* m_textBrowser = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
    QPushButton* m_btnLast = nullptr;
    QSpacerItem* m_gap = nullptr;
    QPushButton* m_btnNext = nullptr;
    const HttpClient::TodoNoticeList* m_list = nullptr;
    int m_index = 0;
    int m_language = 0;
    QString m_titleColor;
    QString m_textColor;
};
