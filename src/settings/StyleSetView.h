#pragma once
// The "Appearance" page of the settings window: the theme (SkinSetView) and
// the rise and fall colours (ColcorSetView), staged as "Skin/ThemsType" and
// "QuoteColor/UpOrDownColor" in "TempSystemSet.cfg".
//
// The window constructs StyleSetView(parent) and needs nothing else.
#include <QWidget>
#include <memory>

#include "SettingsPageTools.h"

class ConfirmView;
class QEvent;
class QLabel;
class QPushButton;
class QRadioButton;

class SkinSetView : public QWidget
{
    Q_OBJECT
public:
    explicit SkinSetView(QWidget* parent = nullptr);
    ~SkinSetView() override;

public slots:
    void onDarkSelcet();
    void onDarkBluSelcet();
    void onLightBlueSelcet();
    void onWhiteSelcet();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_label = nullptr;
    QRadioButton* m_radioBtDark = nullptr;
    QRadioButton* m_radioBtDarkBlu = nullptr;
    QRadioButton* m_radioBtLightBlue = nullptr;
    QRadioButton* m_radioBtWhite = nullptr;
};

// Connects its buttons before it shows the stored scheme, so building it
// stages the stored value once; the window empties the file after building
// its pages.
class ColcorSetView : public QWidget
{
    Q_OBJECT
public:
    explicit ColcorSetView(QWidget* parent = nullptr);
    ~ColcorSetView() override;

public slots:
    void onGreenUpRedDown();
    void onRedUpGreenDown();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_labelColor = nullptr;
    QRadioButton* m_btGreenUp = nullptr;
    QRadioButton* m_btRedUp = nullptr;
};

class StyleSetView : public SettingBarPage
{
    Q_OBJECT
public:
    explicit StyleSetView(QWidget* parent = nullptr);
    ~StyleSetView() override;

public slots:
    void on_skinBtSetClicked();
    void on_colorBtSetClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_styleBarWidget = nullptr;
    QPushButton* m_toolBtSkin = nullptr;
    QPushButton* m_toolBtColor = nullptr;
    QWidget* m_setWidget = nullptr;
    QWidget* m_styleSetWidget = nullptr;
    ConfirmView* m_confirmView = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
    // Parentless until first shown; both deleted by the page.
    ColcorSetView* m_colorSet = nullptr;
    SkinSetView* m_skinSet = nullptr;
};
