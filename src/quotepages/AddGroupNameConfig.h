#pragma once
// The small form and framed dialog in which the user names a new watch
// group. Only an empty name is refused here; the page checks the rest.
#include <QDialog>
#include <QString>

#include "CommonDialog.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class AddGroupNameConfig : public QDialog
{
    Q_OBJECT
public:
    explicit AddGroupNameConfig(QWidget* parent = nullptr);

    void retranslateUi();
    QLineEdit* groupEdit() const { return m_GroupEdit; }
    QLabel* tipLabel() const { return m_labelTip; }
    QPushButton* saveButton() const { return m_BtnSave; }
    QPushButton* cancelButton() const { return m_BtnCanel; }

signals:
    void confirmSettingChanged(QString name);
    void CloseSignal();

public slots:
    void on_m_BtnSave_clicked();
    void on_m_BtnCanel_clicked();
    // Escape in the form closes the whole dialog, as Cancel does, instead
    // of hiding the form alone inside an open frame.
    void reject() override;

private:
    void setupUi();

    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout_10 = nullptr;
    QLabel* m_LabelName = nullptr;
    QLineEdit* m_GroupEdit = nullptr;
    QLabel* m_labelTip = nullptr;
    QHBoxLayout* m_horizontalLayout_11 = nullptr;
    QPushButton* m_BtnSave = nullptr;
    QPushButton* m_BtnCanel = nullptr;
};

class AddGroupNameConfigDialog : public CommonDialog
{
    Q_OBJECT
public:
    explicit AddGroupNameConfigDialog(QWidget* parent = nullptr);

    void setTipText(const QString& text);
    void retranslate() override;
    AddGroupNameConfig* form() const { return m_form; }

signals:
    void confirmSettingChanged(QString name);

public slots:
    void BtnAddSlot(QString name);

private:
    AddGroupNameConfig* m_form = nullptr;
};
