/*
 * Gives mini views a header strip in which the user can pick a symbol or account, lock that
 * choice, set a group id or switch mode. The host sets state through the public setters; user
 * input arrives in slots and event handlers and goes out again as Qt signals such as
 * updateSymbolSignal, accountChangeSignal and groupIdChangeSignal. SymbolTitleBarBase holds the
 * widgets and state of both symbol bars, while the account, order-depth and tool bars derive
 * straight from QWidget and carry their own members. Pointer members start as null.
 */
#pragma once
// Title bars of the mini views: the symbol bars (quote, tick chart, web
// chart, chart trade), the account bar, the order-depth bar and the tool bar.
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "OrderMenus.h"
#include "QuoteDisplayRecords.h"
#include "WatchSymbolData.h"

// Named here only so that pointers to them can be declared. A caller that dereferences what an
// accessor returns has to include the full header of that type. GroupsListMenuWidget needs more
// than this, since QPointer casts down from QObject inside groupsPicker().
class CCommonComboBox;
class CCommonTableItemModel;
class CCommonTableView;
class CComboBox;
class CDialogRunner;
class CSessionManagement;
class GroupButtonControl;
class GroupSetView;

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SymbolCommLineEdit;
class SymbolSearchView;

namespace market_quote {
class MarketDataProvider;
}

// What the two symbol title bars share; each adds its own buttons.
class SymbolTitleBarBase : public QWidget
{
    Q_OBJECT
public:
    // sessions: whose quote-source switches re-check the delay tag (the
    // process-wide session manager when null).
    SymbolTitleBarBase(const char* className, bool chartTrade, QWidget* parent, CSessionManagement* sessions);
    ~SymbolTitleBarBase() override;

    QString currentSymbol() const { return m_symbol; }
    void setSymbolName(const QString& name);
    void setSymbolNameToolTip(const QString& tip);
    void setDelayTagVisible(bool visible);
    // The class declares no lock field, so ask here when the state is needed rather than keep a
    // second copy that can drift from it.
    bool isLocked() const;
    void setLockStatus(bool locked);
    void hideCustomizeBtn();
    // How the title bar runs its boxes (tests answer them).
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

    CComboBox* symbolComboBox() const { return m_symbolComboBox; }
    SymbolCommLineEdit* lineEdit() const { return m_lineEdit; }
    SymbolSearchView* searchView() const { return m_searchView; }
    QLabel* nameLabel() const { return m_labelSymbolName; }
    QPushButton* delayButton() const { return m_btnDelay; }
    QPushButton* customizeButton() const { return m_btnCustomize; }
    QPushButton* lockButton() const { return m_pushButtonLock; }
    QPushButton* groupButton() const { return m_groupBtn; }
    GroupButtonControl* groupControl() const { return m_group; }
    // Turns null by itself once the picker is destroyed, because QPointer tracks the object. Test
    // the result at each use and don't keep the raw pointer across a return to the event loop.
    GroupsListMenuWidget* groupsPicker() const { return m_groupsPicker; }

signals:
    void updateSymbolSignal(QString symbol);
    // String-based SIGNAL/SLOT connections compare type names as text, so the receiving slot must
    // also spell uint32_t; uint or quint32 would not match there. Connections by member pointer
    // don't have this limit.
    void groupIdChangeSignal(uint32_t id);
    void lockStatusChangedSignal(bool isLock);

public slots:
    void buttonClickUpdateSymbol(int index);
    void onpushButtonLock_clicked();
    void onTextEdit(const QString& text);
    void onFocusInSlot();
    void onFocusOutSlot();
    void fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result);
    void setSymbol(QString symbol);
    void onGroupBtnClicked();
    // The index is good only for the duration of the call, as a model change can invalidate it.
    // Keep a row number if the position is needed later.
    void onMouseEnter(const QModelIndex& index);
    void onGroupViewClose();
    void onGroupIdchange(uint32_t id);
    void onComboBoxClicked();
    void onHideSearView();
    void quoteChangeSlot();
    void addCustomizeSymbol();
    void AddGroupsActionSLOT(QList<int> ids);
    void DeleteOptionalActionSLOT(QList<int> ids);

protected:
    void changeEvent(QEvent* event) override;
    // Qt calls this before the watched object sees the event: returning true swallows the event,
    // false lets it through. A filter installed during construction can already run while some of
    // the pointers below are still null.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void fitLineEditHeight();
    // Stands outside the slots sections, so moc doesn't list it: SLOT() with this name would fail
    // at run time, while a member pointer or lambda connects normally. isAdd lets one handler
    // serve both directions.
    void onUpdateWatchSymbolSlot(WatchSymbolData::WatchSymbolInfo info, bool isAdd);
    void applyLock(bool locked);
    void hideSearchView();
    void refreshCustomizeBtn(bool selected);

    // Holds an address, not a copy, so the text must outlive the bar, as a string literal does.
    // This member and m_chartTrade have no default value, unlike the pointers, so the constructor
    // has to set both before they are read.
    const char* m_className;
    // A plain flag can tell the two bars apart even inside the base constructor, where a virtual
    // call would not yet reach the derived class.
    bool m_chartTrade;
    QStringList m_recentSymbols;
    QString m_symbol;
    market_quote::MarketDataProvider* m_provider = nullptr;
    CComboBox* m_symbolComboBox = nullptr;
    QLabel* m_labelSymbolName = nullptr;
    QPushButton* m_btnDelay = nullptr;
    QPushButton* m_btnContractInfo = nullptr;
    QPushButton* m_btnCustomize = nullptr;
    QPushButton* m_groupBtn = nullptr;
    QPushButton* m_pushButtonLock = nullptr;
    QPushButton* m_pushButtonMod = nullptr;
    QLabel* m_tipLabel = nullptr;
    SymbolCommLineEdit* m_lineEdit = nullptr;
    SymbolSearchView* m_searchView = nullptr;
    CCommonTableItemModel* m_listModel = nullptr;
    CCommonTableView* m_listView = nullptr;
    // Starts at 0 even when the list is empty, and a refill can leave it beyond the last row, so
    // check it against the row count before use.
    int m_hoverRow = 0;
    GroupButtonControl* m_group = nullptr;
    // Deletes itself when closed.
    QPointer<GroupsListMenuWidget> m_groupsPicker;
    // Handle for cutting exactly one connection. Assigning a new one does not disconnect the old,
    // so connecting twice without a disconnect in between would run the handler twice per signal.
    // Disconnecting the default, empty handle is harmless.
    QMetaObject::Connection m_resultConnection;
    // Shared ownership keeps a runner alive for the bar even after the caller of setDialogRunner
    // drops its own pointer.
    std::shared_ptr<CDialogRunner> m_runner;
};

// Adds the mode and contract-info buttons to the public face of the base. The pointers themselves
// live in the base, so shared code there can reach them too, but must allow for null.
class SymbolTittleView : public SymbolTitleBarBase
{
    Q_OBJECT
public:
    explicit SymbolTittleView(QWidget* parent = nullptr, CSessionManagement* sessions = nullptr);

    void setSymbolText(const QString& symbol);
    void setGroupId(uint32_t id);
    void updateCustomizeBtn(const QString& symbol);
    void setModBtnHidden(bool hidden);
    void setContractInfoBtnHidden(bool hidden);
    QPushButton* modButton() const { return m_pushButtonMod; }
    QPushButton* contractInfoButton() const { return m_btnContractInfo; }

signals:
    void updateModSignal(QString symbol);
    void clickContractInfoBtnSignal();

public slots:
    void buttonClickUpdateMod();
};

// Exposes the tip label, whose pointer is also a base member; the mode and contract-info accessors
// don't exist on this bar.
class ChartTradeTitleView : public SymbolTitleBarBase
{
    Q_OBJECT
public:
    explicit ChartTradeTitleView(QWidget* parent = nullptr, CSessionManagement* sessions = nullptr);
    QLabel* tipLabel() const { return m_tipLabel; }

public slots:
    void updateTipLabelText(const QString& text);
};

// Has lock and group members of its own instead of inheriting them, so a change to the locking or
// group code of SymbolTitleBarBase does not carry over to this bar.
class AccountTittleView : public QWidget
{
    Q_OBJECT
public:
    explicit AccountTittleView(QWidget* parent = nullptr);

    void setAccountList(const QStringList& accounts, bool withAll);
    QStringList getSelectedAccounts() const;
    bool setAccount(const QString& account);
    bool isLocked() const;
    void setLockStatus(bool locked);
    void setModBtnHidden(bool hidden);
    void setTitle(const QString& title);
    void setGroupId(uint32_t id);
    CCommonComboBox* accountComboBox() const { return m_comboBoxAccount; }
    QPushButton* groupButton() const { return m_groupBtn; }
    QPushButton* lockButton() const { return m_btnLockAccount; }
    GroupButtonControl* groupControl() const { return m_group; }

signals:
    void accountChangeSignal(QString account);
    void updateModSignal(QString symbol);
    void groupIdChangeSignal(uint32_t id);
    void lockStatusChangedSignal(bool isLock);

private slots:
    void onBtnLockAccountClicked();
    void onComboBoxAccountIndexChanged(const QString& text);
    void buttonClickUpdateMod();
    void onGroupBtnClicked();
    void onGroupIdchange(uint32_t id);
    void onGroupViewClose();

protected:
    void changeEvent(QEvent* event) override;

private:
    void connectBox(bool on);
    void applyLock(bool locked);

    CCommonComboBox* m_comboBoxAccount = nullptr;
    QPushButton* m_btnLockAccount = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_groupBtn = nullptr;
    QPushButton* m_pushButtonMod = nullptr;
    QString m_account;
    bool m_withAll = false;
    GroupButtonControl* m_group = nullptr;
    QMetaObject::Connection m_boxConnection;
};

class OrderDepthTitleView : public QWidget
{
    Q_OBJECT
public:
    // today: the clock of the daily refresh (the current date when unset).
    explicit OrderDepthTitleView(QWidget* parent = nullptr, std::function<QDate()> today = {});

    void updateSymbolList();
    void setModeText(int mode);
    void setCurrentSymbol(const QString& symbol);
    // Returns the list held by this bar, whereas the static buildContractList() makes a new one on
    // the call. The two can differ once the current contracts have moved on.
    QStringList contractList() const { return m_symbolList; }
    CCommonComboBox* symbolComboBox() const { return m_symbolComboBox; }
    CCommonTableView* listView() const { return m_listView; }
    QPushButton* modeButton() const { return m_pushButtonMod; }
    QMenu* modeMenu() const { return m_menu; }
    QLabel* nameLabel() const { return m_labelSymbolName; }

    // The contracts of the list: each continuous name's current contract
    // and its next month.
    static QStringList buildContractList();
    // "HSIZ4" -> "HSIF5": the month code at index 3 moved on; empty when the
    // code is missing or the last character is no digit after a Z.
    static QString nextMonthContract(const QString& contract);

signals:
    void updateSymbolSignal(QString symbol);
    void modeChangedSignal(int mode);

private slots:
    void symbolChangedSlot(const QString& text);
    void buttonClickUpdateMod();
    // One slot serves the whole menu, so the chosen mode has to be worked out from the action
    // passed in.
    void onModeChanged(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCommonComboBox* m_symbolComboBox = nullptr;
    QLabel* m_labelSymbolName = nullptr;
    QPushButton* m_pushButtonMod = nullptr;
    QMenu* m_menu = nullptr;
    QStringList m_symbolList;
    // Calling an empty std::function throws std::bad_function_call, so the unset case must be
    // replaced or tested before the call.
    std::function<QDate()> m_today;
    // A default QDate is null and equals no valid date, so a first comparison with today finds a
    // different day.
    QDate m_refreshDay;
    CCommonTableItemModel* m_model = nullptr;
    CCommonTableView* m_listView = nullptr;
    bool m_complete = true;
    QMetaObject::Connection m_textConnection;
};

class ToolTittleView : public QWidget
{
    Q_OBJECT
public:
    explicit ToolTittleView(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setGroupId(uint32_t id);
    void setGroupBtnHidden(bool hidden);
    void setModBtnHidden(bool hidden);
    QLabel* titleLabel() const { return m_labelTittle; }
    QPushButton* groupButton() const { return m_groupBtn; }
    GroupButtonControl* groupControl() const { return m_group; }

signals:
    // Same signature as in SymbolTittleView and AccountTittleView, so one receiving slot fits all
    // three, though this bar stores neither a symbol nor an account.
    void updateModSignal(QString symbol);
    void groupIdChangeSignal(uint32_t id);

public slots:
    void buttonClickUpdateMod();
    void onGroupBtnClicked();
    void onGroupIdchange(uint32_t id);
    void onGroupViewClose();

protected:
    void changeEvent(QEvent* event) override;
    // Pass keys that are not handled here to QWidget::keyPressEvent, which ignores them so that
    // they travel on to the parent widget.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_labelPicture = nullptr;
    QLabel* m_labelTittle = nullptr;
    QPushButton* m_groupBtn = nullptr;
    QPushButton* m_pushButtonMod = nullptr;
    GroupButtonControl* m_group = nullptr;
};
