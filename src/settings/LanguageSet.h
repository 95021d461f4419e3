#pragma once
// The "Language Settings" sub-page: three radio buttons staging
// "General/LanguageType" (0 simplified Chinese, 1 traditional Chinese,
// 2 English).
#include <QWidget>

class QEvent;
class QLabel;
class QRadioButton;

class LanguageSet : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSet(QWidget* parent = nullptr);
    ~LanguageSet() override;

public slots:
    void onEnglishSelcet();
    void onCH_ENSelcet();
    void onCH_HKSelcet();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_label = nullptr;
    QRadioButton* m_btCH_EN = nullptr;
    QRadioButton* m_btCH_HK = nullptr;
    QRadioButton* m_btEnglish = nullptr;
};
