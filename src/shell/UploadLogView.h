#pragma once
// Asks which day's logs to upload: the days that have log folders, OK and
// Cancel.
#include "CommonDialog.h"

class CCommonComboBox;
class QLabel;
class QPushButton;

class UploadLogView : public CommonDialog
{
    Q_OBJECT
public:
    explicit UploadLogView(QWidget* parent = nullptr);

    void setLogDates(const QStringList& days);
    CCommonComboBox* comboBox() const { return m_comboBoxLogDate; }
    void retranslate() override;

signals:
    void uploadLogSignal(const QString& date);

public slots:
    void onOKButtonClicked();

private:
    QWidget* m_mainWidget = nullptr;
    QLabel* m_label = nullptr;
    CCommonComboBox* m_comboBoxLogDate = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
