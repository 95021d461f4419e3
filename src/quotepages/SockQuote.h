/*
 * Declares a page that holds two instances of one list widget, one per market, and shows the one
 * whose button is selected. The list gets its model from outside through setModel and reports a
 * symbol by signal as plain text. The page has slots with the same QString argument and its own
 * signals, which carry a QVariant and, for one of them, the id of a view as well. Both classes
 * write their state to a JSON object and read it back.
 */
#pragma once
// The stock page: Hong Kong and United States securities lists behind two
// buttons. Each list pages its visible rows every 250 ms while shown.
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "QuoteViewId.h"

// Pointers need no full type, so these declarations are enough here; a file that calls through the
// pointers has to include the matching headers itself.
class CCommonTableView;
class CHKSockModle;
class CQuoteBaseModel;
class QPushButton;
class QVBoxLayout;
class UiMarketDataManage;

class CSecuritiesQuoteView : public QWidget
{
    Q_OBJECT
public:
    explicit CSecuritiesQuoteView(QWidget* parent = nullptr);
    ~CSecuritiesQuoteView() override;

    void setModel(CQuoteBaseModel* model);
    // The key lets several lists keep their state in one JSON object, so two lists saved together
    // need different keys.
    void getViewParam(QJsonObject& json, const QString& key) const;
    void setViewParam(const QJsonObject& json, const QString& key);

    CCommonTableView* table() const { return m_table; }
    CQuoteBaseModel* model() const { return m_model; }
    // The const reference lets a caller read the interval or the running state, but not start or
    // stop the timer.
    const QTimer& refreshTimer() const { return m_timer; }

signals:
    void clickedSymbolSignal(QString symbol);
    void displayTradeLaoutSignal(QString symbol);

public slots:
    void OnUpdataQuoteListSlot();
    void clickedProcess(const QModelIndex& index);
    void doubleClickedProcess(const QModelIndex& index);
    void OnVScrollChangedSlot(int firstRow, int endRow);
    void onDeleteOptionalSlot(int groupId);
    void onAddOptionalSlot();
    void onAddOptionalSlotGroups(int groupId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Returning true stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString symbolOfRow(int row) const;
    QString selectedSymbol() const;
    void addToWatchList(const QList<int>& groups);

    QVBoxLayout* m_layout = nullptr;
    CQuoteBaseModel* m_model = nullptr;
    CCommonTableView* m_table = nullptr;
    // Held by value, so it goes away with the view and needs no delete.
    QTimer m_timer;
};

class CSockQuote : public QWidget
{
    Q_OBJECT
public:
    explicit CSockQuote(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CSockQuote() override;

    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);

    ky_quote::QuoteViewId currentViewId() const;
    CSecuritiesQuoteView* hkView() const { return m_hkView; }
    CSecuritiesQuoteView* usView() const { return m_usView; }
    CSecuritiesQuoteView* shownView() const { return m_shownView; }
    QPushButton* hkButton() const { return m_btnHkSock; }
    QPushButton* usButton() const { return m_btnUsSock; }

signals:
    void displayTradeLaoutSignal(QVariant var);
    void displayQuoteSelectSignal(QVariant var, ky_quote::QuoteViewId viewID);

public slots:
    void onBtnHkSockClicked();
    void onBtnUsSockClicked();
    void onDisplayquoteoffer(QString symbol);
    void onDisplayTradeLaoutClicked(QString symbol);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void switchTo(QPushButton* button, CSecuritiesQuoteView* view);

    QWidget* m_bar = nullptr;
    QPushButton* m_btnHkSock = nullptr;
    QPushButton* m_btnUsSock = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    CSecuritiesQuoteView* m_hkView = nullptr;
    CHKSockModle* m_hkModel = nullptr;
    CSecuritiesQuoteView* m_usView = nullptr;
    CHKSockModle* m_usModel = nullptr;
    // This button and the view below describe one choice; switchTo takes both together, so keep
    // them a matching pair.
    QPushButton* m_selectedButton = nullptr;
    CSecuritiesQuoteView* m_shownView = nullptr;
};
