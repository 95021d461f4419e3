#pragma once
// The "Font settings" sub-page: a combo of the four font sizes staging
// "Font/FontType" (the item index).
#include <QWidget>

class QComboBox;
class QEvent;
class QLabel;

class FontSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FontSetWidget(QWidget* parent = nullptr);
    ~FontSetWidget() override;

public slots:
    void on_m_fontBox_currentIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_label = nullptr;
    QComboBox* m_fontBox = nullptr;
};
