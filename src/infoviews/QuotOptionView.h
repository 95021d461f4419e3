#pragma once
// The option chain as a T-quote: calls on the left, strikes in a narrow
// middle column, puts on the right, one strike per row and one vertical
// scroll bar for all three. Above it the series, month and strike-count
// boxes, the underlying month's quote and the user's delta exposure. The
// view has no data source: its host polls and hands the answers in.
#include <QPointer>

#include "QuotOptionViewHook.h"

class CCommonComboBox;
class QBoxLayout;
class CCommonTableItemModel;
class CCommonTableView;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
class QuotOptionModel;
class MiniQuoteRequestView;

// The one quote-request throttle of the process: after a request went out
// no view may send another until the interval has passed. It is a child of
// the application, created on first use, so its timer outlives every view
// and resets the flag whichever view sent.
class QuoteRequestThrottle : public QObject
{
    Q_OBJECT
public:
    static QuoteRequestThrottle* instance();

    bool allowed() const { return m_allowed; }
    // A request was sent: closed until the interval has passed.
    void markSent();
    int interval() const;
    // Tests shorten the minute; also reopens a closed throttle.
    void setInterval(int msec);

private:
    explicit QuoteRequestThrottle(QObject* parent);
    QTimer* m_timer = nullptr;
    bool m_allowed = true;
};

class QuotOptionView : public QuotOptionViewBase
{
    Q_OBJECT
public:
    explicit QuotOptionView(QWidget* parent = nullptr);
    ~QuotOptionView() override;

    QString currentSeries() override;
    void getVisibleRowRange(int& firstRow, int& rowCount) const override;
    void getViewParam(QJsonObject& json) const override;
    void setViewParam(const QJsonObject& json) override;
    void hideRefreshButton() override;
    void retranslate() override;
    void setSeriesList(const QStringList& series) override;
    void setMonthList(const QStringList& months) override;
    void updateOptionRows(const QMap<int, OptionQuotRow>& rows) override { updateOptionQuote(rows); }
    void updateUnderlyingQuote(const OptionBaseQuotItem& quote) override { updateBaseQuote(quote); }

    void updateOptionQuote(const QMap<int, OptionQuotRow>& chain);
    void updateBaseQuote(const OptionBaseQuotItem& quote);
    void updateExposure(const OptionBaseQuotItem& quote);
    void clearAll();

    // The option page's creator; the process entry calls this at start.
    static void registerCreator();

    QString monthCode() const { return m_monthCode; }
    QString series() const { return m_series; }
    int strikeCount() const { return m_strikeCount; }
    bool autoCentre() const { return m_autoCentre; }
    int selectedSide() const { return m_side; }

    CCommonComboBox* seriesBox() const { return m_comboBoxSeries; }
    CCommonComboBox* monthBox() const { return m_comboBoxDateList; }
    CCommonComboBox* strikesBox() const { return m_strikesCombo; }
    QPushButton* refreshButton() const { return m_refreshButton; }
    QPushButton* quoteButton() const { return m_quotebutton; }
    QLabel* symbolLabel() const { return m_symbolLabel; }
    QLabel* exposureLabel() const { return m_exposureLabel; }
    QLabel* exposureOnLabel() const { return m_label; }
    CCommonTableView* callTable() const { return m_callTableView; }
    CCommonTableView* strikeTable() const { return m_strikeTableView; }
    CCommonTableView* putTable() const { return m_putTableView; }
    CCommonTableView* underlyingTable() const { return m_tableWidgetSymbolInfo; }
    CCommonTableView* exposureTable() const { return m_tableWidgetExposureOn; }
    CCommonTableItemModel* underlyingModel() const { return m_symbolInfoModel; }
    CCommonTableItemModel* exposureModel() const { return m_exposureModel; }
    QuotOptionModel* callModel() const { return m_callModel; }
    QuotOptionModel* strikeModel() const { return m_strikeModel; }
    QuotOptionModel* putModel() const { return m_putModel; }
    QScrollBar* sharedScrollBar() const { return m_scrollBar; }
    // The last quote-request dialog opened (null once it closed).
    MiniQuoteRequestView* requestDialog() const;

public slots:
    void onSeriesChanges(const QString& series);
    void onDateChanged();
    void onCurrentIndexChanged();
    void onSymbolInfoClicked(const QModelIndex& index);
    void on_themeChanged();
    void on_ClickedProcess(const QModelIndex& index);
    void on_doubleClickedProcess(const QModelIndex& index);
    void on_tableselectionChanged(const QModelIndex& index);
    void onQuoteRequestBtnClicked();
    // Sends the dialog's request unless one went out within the interval.
    void onQuoteRequest(const QVariant& request);
    // The watch-list menu's entries, for the option under the last menu.
    void onAddOptionalSlot();
    void onAddOptionalSlotGroups(int groupId);
    void onDeleteOptionalSlot(int groupId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void fitExposureHeight();
    void fitQuoteRow();
    void connectMirrors(bool on);
    QString getMonthCode() const;
    int strikesFromBox() const;
    void clearQuotes();
    void clearModels();
    QStringList sideTitles(bool call, bool retranslated) const;
    void setUnderlyingTitles();
    QString sideWord(int side) const;
    void selectRow(CCommonTableView* table, int row);
    CCommonTableView* otherSide(QObject* table) const;
    // The watch-list menu for the option under the cursor in a side table.
    void showWatchListMenu(CCommonTableView* table, const QPoint& globalPos);
    int showBox(int type, const QString& title, const QString& text);

    QString m_monthCode;
    QString m_series;
    QString m_menuSymbol; // the option under the last context menu
    // The box's first entry: a view saved before its lists arrived keeps
    // what it shows instead of turning into "All".
    int m_strikeCount = 6;
    bool m_autoCentre = true;
    int m_side = -1;
    bool m_headerDrag = false;
    bool m_syncingScroll = false;

    QBoxLayout* m_quoteRow = nullptr;
    QLabel* m_seriesLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_strikesLabel = nullptr;
    CCommonComboBox* m_comboBoxSeries = nullptr;
    CCommonComboBox* m_comboBoxDateList = nullptr;
    CCommonComboBox* m_strikesCombo = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QPushButton* m_quotebutton = nullptr;
    QLabel* m_symbolLabel = nullptr;
    CCommonTableView* m_tableWidgetSymbolInfo = nullptr;
    CCommonTableItemModel* m_symbolInfoModel = nullptr;
    QLabel* m_exposureLabel = nullptr;
    QLabel* m_label = nullptr;
    CCommonTableView* m_tableWidgetExposureOn = nullptr;
    CCommonTableItemModel* m_exposureModel = nullptr;
    QLabel* m_labelLong = nullptr;
    QLabel* m_labelShort = nullptr;
    QWidget* m_splitterH = nullptr;
    CCommonTableView* m_callTableView = nullptr;
    CCommonTableView* m_strikeTableView = nullptr;
    CCommonTableView* m_putTableView = nullptr;
    QuotOptionModel* m_callModel = nullptr;
    QuotOptionModel* m_strikeModel = nullptr;
    QuotOptionModel* m_putModel = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QPointer<MiniQuoteRequestView> m_requestDialog;
};
