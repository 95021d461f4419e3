#pragma once
// The OK / Cancel / Apply bar every settings page carries. Each page relays
// its own bar's clicks to the one process-wide bar (instance()), whose
// signals alone the settings window listens to.
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QEvent;

class ConfirmView : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmView(QWidget* parent = nullptr);
    ~ConfirmView() override;

    // The relay bar: created on the heap on the first call, never shown and
    // never destroyed (a function-static widget would outlive the
    // QApplication).
    static ConfirmView* instance();

    QPushButton* okButton() const { return m_btOK; }
    QPushButton* cancelButton() const { return m_btCancel; }
    QPushButton* applyButton() const { return m_btApply; }
    QPushButton* resetButton() const { return m_btReset; }

signals:
    void btOkClickedSignal();
    void btCancellClickedSignal();
    void btApplyClickedSignal();
    void btResetClickedSignal();

public slots:
    void on_m_btOK_clicked();
    void on_m_btCancel_clicked();
    void on_m_btApply_clicked();
    void on_m_btReset_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_horizontalLayoutWidget = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
    QPushButton* m_btApply = nullptr;
    QPushButton* m_btReset = nullptr;
};
