#pragma once
// The "Basic" page of the settings window: a bar switching between the
// General, Language, Font and Hotkeys sub-pages, and the page's own
// OK/Cancel/Apply bar whose clicks go on to the relay bar.
#include <QWidget>
#include <memory>

#include "SettingsPageTools.h"

class ConfirmView;
class FontSetWidget;
class GeneralSetView;
class HotKeysSetView;
class LanguageSet;
class QEvent;
class QPushButton;

class CDialogRunner;
class CLoginDataManager;

class BasicSetView : public SettingBarPage
{
    Q_OBJECT
public:
    // store: where the Hotkeys sub-page saves (the process-wide one when
    // null); runner: how its conflict question runs (modal when null).
    explicit BasicSetView(QWidget* parent = nullptr, CLoginDataManager* store = nullptr,
                          std::shared_ptr<CDialogRunner> runner = nullptr);
    ~BasicSetView() override;

    // Stores the hot keys edited on the Hotkeys sub-page; 1 when some were
    // edited since the last store, else 0 (the window's commit counts it).
    int saveHotkeySettings();

    QWidget* currentSubPage() const;
    GeneralSetView* generalSetView() const { return m_generalSetView; }
    LanguageSet* languageSet() const { return m_languageSet; }
    FontSetWidget* fontSetWidget() const { return m_fontSetWidget; }
    HotKeysSetView* hotKeysSetView() const { return m_hotKeysSetView; }

public slots:
    void on_loginBtSetClicked();
    void on_languageBtSetClicked();
    void on_fontBtSetClicked();
    void onHotketBtSetViewClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_basicBar = nullptr;
    QPushButton* m_btGernaral = nullptr;
    QPushButton* m_btLanguage = nullptr;
    QPushButton* m_btnFont = nullptr;
    QPushButton* m_btHotkeys = nullptr;
    QWidget* m_SetWidegt = nullptr;
    QWidget* m_basicSetWidegt = nullptr;
    ConfirmView* m_confirmView = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
    // The General sub-page is a child from the start; the other three stay
    // without a parent until first shown and are deleted here when never
    // shown.
    GeneralSetView* m_generalSetView = nullptr;
    LanguageSet* m_languageSet = nullptr;
    FontSetWidget* m_fontSetWidget = nullptr;
    HotKeysSetView* m_hotKeysSetView = nullptr;
};
