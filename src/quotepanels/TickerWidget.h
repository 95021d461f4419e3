#pragma once
// The frame around a panel's ticker table: the title "Ticker" with the
// "History Ticker" button, which opens and closes the history dialog of
// the frame's symbol.
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class CTickDetailedDialogBase;

class CTickerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTickerWidget(QWidget* parent = nullptr);
    ~CTickerWidget() override;

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // Moves the panel's table view into the frame.
    void setTableView(QWidget* view);
    // The open history dialog, or null.
    CTickDetailedDialogBase* historyDialog() const { return m_historyDialog; }
    QPushButton* historyButton() const { return m_btnHistory; }

public slots:
    void onHistoryButtonClicked();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_tickerLabel = nullptr;
    QPushButton* m_btnHistory = nullptr;
    QWidget* m_tickerWidget = nullptr;
    QVBoxLayout* m_tableLayout = nullptr;
    QPointer<CTickDetailedDialogBase> m_historyDialog;
    QString m_symbol;
};
