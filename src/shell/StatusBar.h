#pragma once
// The strip along the bottom of the main window: the premium/discount line,
// the scrolling notice titles and the "Trade Server" and "Quote Server"
// lights, which the user cannot change.
#include <QWidget>
#include <functional>

#include "BaseConfig.h"
#include "HttpClientStruct.h"
#include "UIConnectServerManage.h"

class CCheckBox;
class CHttpClient;
class CLoginDataManager;
class CScrollLabel;
class QHBoxLayout;
class QPushButton;
class QuoteStatusView;
class UiMarketDataManage;

class CStatusBar : public QWidget, public IConnectStatusObserver
{
    Q_OBJECT
public:
    // Where the lights and the notices come from.
    struct Links
    {
        CUIConnectServerManage* connect = nullptr;  // not registered when null
        CHttpClient* notices = nullptr;             // no polling when null
        CLoginDataManager* store = nullptr;         // the process-wide one when null
        UiMarketDataManage* market = nullptr;       // no premium line when null
    };
    // Opens the announcement dialog for a clicked title; the real dialog
    // (modal) unless a test replaces it.
    using DialogOpener = std::function<void(const HttpClient::TodoNoticeList& list, int index,
                                            int language, const QString& titleColor,
                                            const QString& textColor)>;

    explicit CStatusBar(QWidget* parent = nullptr);
    CStatusBar(QWidget* parent, const Links& links);
    ~CStatusBar() override;

    void onConnectStatusDuv(bool connected) override;
    void onUpdateQuoteServerStatus(bool ok) override;

    // The title of a notice in a language (1 traditional, 2 English, else
    // simplified Chinese).
    static QString titleOf(const HttpClient::STTodoNotice& notice, int language);
    static QString highlightColorOf(int theme);

    void setDialogOpener(DialogOpener opener) { m_dialogOpener = std::move(opener); }
    // The premium/discount line (an empty placeholder without a market link).
    QWidget* quoteWidget() const { return m_quoteWidget; }
    QuoteStatusView* quoteStatusView() const { return m_quoteView; }
    CCheckBox* tradeLight() const { return m_ckbTradeServer; }
    CCheckBox* quoteLight() const { return m_ckbQuoteServer; }
    QWidget* todoWidget() const { return m_todoWidget; }
    CScrollLabel* todoLabel() const { return m_todoLabel; }
    QPushButton* todoCloseButton() const { return m_todoCloseBtn; }
    bool isTodoClosed() const { return m_todoClosed; }

signals:
    void enterSignal();
    void todoClosedSignal();

public slots:
    void onThemesChanged(BaseConfig::ThemesType theme);
    void onTodoListSlot(HttpClient::TodoNoticeList todoList);
    void onLabelClicked(const QString& title);
    void onTodoClosed();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void retranslateForm();

    QHBoxLayout* m_layout = nullptr;
    QWidget* m_quoteWidget = nullptr;
    QuoteStatusView* m_quoteView = nullptr;
    CCheckBox* m_ckbTradeServer = nullptr;
    CCheckBox* m_ckbQuoteServer = nullptr;
    CCheckBox* m_ckbDataBus = nullptr;
    CUIConnectServerManage* m_connectManage = nullptr;
    CLoginDataManager* m_store = nullptr;
    QWidget* m_todoWidget = nullptr;
    QPushButton* m_todoIconBtn = nullptr;
    QPushButton* m_todoCloseBtn = nullptr;
    CScrollLabel* m_todoLabel = nullptr;
    bool m_todoClosed = false;
    int m_language = 0;
    HttpClient::TodoNoticeList m_todoList;
    DialogOpener m_dialogOpener;
};
