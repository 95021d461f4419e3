#pragma once
// The "General Settings" sub-page of the Basic settings page: automatic
// login, closed positions, double click in the position window, the link to
// the quote-subscription shop and the idle screen-lock minutes. It reads the
// store once when built and stages each edit in "TempSystemSet.cfg".
#include <QWidget>
#include <memory>

class CCheckBox;
class CDialogRunner;
class QEvent;
class QLabel;
class QLineEdit;

class GeneralSetView : public QWidget
{
    Q_OBJECT
public:
    explicit GeneralSetView(QWidget* parent = nullptr);
    ~GeneralSetView() override;

    // How the buy-service page is run (tests answer it without a nested loop).
    static void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

public slots:
    void onAutoLoginEnableChange(int state);
    void onIfDiaplsyClosedPosition(int state);
    void onDoubleClickPosition(int state);
    void onLinkActived(QString url);
    void onMinuteChangeSlot(QString minute);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void buildLinkText();

    QWidget* m_widget3 = nullptr;
    QLabel* m_loginLabel = nullptr;
    CCheckBox* m_ChBoxAutoLogin = nullptr;
    QWidget* m_widget = nullptr;
    QLabel* m_label3 = nullptr;
    CCheckBox* m_chkBoxPositionSet = nullptr;
    CCheckBox* m_chkBoxClickPosition = nullptr;
    QWidget* m_widget2 = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_sublabel = nullptr;
    QWidget* m_widget4 = nullptr;
    QLabel* m_labelAutoLockSetting = nullptr;
    QLineEdit* m_lineEditMinute = nullptr;
    QLabel* m_labelMinute = nullptr;
    QLabel* m_labelScreemLockNotice = nullptr;
    QLabel* m_labelScreemLockInfo = nullptr;
    int m_maxLockMinute = 30;
};
