#pragma once
// The hot-key page: one capture field per function, conflict question,
// status probe against other programs, restore of the defaults. Edits stay
// here until the window's OK or Apply calls saveHotkeySettings(), which
// hands the table, the key map and the on/off switch to the settings store
// and returns 1 when the table was edited or restored since the last save.
#include <QLineEdit>
#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"

class CCheckBox;
class CDialogRunner;
class CLoginDataManager;
class QEvent;
class QKeyEvent;
class QContextMenuEvent;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QxtGlobalShortcut;

class CShortCutsLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    CShortCutsLineEdit();

    // The text of a combination as the page stores it; empty when the key
    // is not taken (Backspace is handled by the caller).
    static QString keyText(int key, Qt::KeyboardModifiers modifiers);

    QString preText() const { return m_preText; }
    void setRejectChange(bool reject) { m_rejectChange = reject; }

signals:
    void textChangeSignal(QString preText, QString text);

public slots:
    void on_textChangeSlot(const QString& str);
    void keyPressEvent(QKeyEvent* event) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_preText;
    bool m_rejectChange = false;
};

class HotKeysSetView : public QWidget
{
    Q_OBJECT
public:
    explicit HotKeysSetView(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~HotKeysSetView() override;

    int saveHotkeySettings();
    // How the conflict question runs; modal when unset.
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

    QTableWidget* table() const { return m_hotkeySetTable; }
    CCheckBox* enableBox() const { return m_enableKeysBox; }
    QPushButton* restoreButton() const { return m_restoreButton; }

    // Status codes of column 2 (user-role data).
    enum Status { NotSet = 0, Normal = 1, Occupied = 2 };

public slots:
    void onRestorehotkeyConf();
    void onItemEnter(QTableWidgetItem* item);
    void onTextChange(QString preText, QString text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void loadHotkeySettings();
    void fillHotkeyTable();
    QTableWidgetItem* statusItem(int status) const;
    void setStatus(int row, int status);
    int probe(const QString& text);
    int rowOf(QObject* field) const;
    CLoginDataManager* store() const;
    void retranslateUi();

    QTableWidget* m_hotkeySetTable = nullptr;
    HotkeyTable m_hotkeyTable;
    HotkeyCodeMap m_hotkeyMap;
    QxtGlobalShortcut* m_probeShortcut = nullptr;
    QMap<QString, int> m_keyRowMap;
    int m_languageIndex = 0;
    bool m_modified = false;
    CLoginDataManager* m_store = nullptr;
    CCheckBox* m_enableKeysBox = nullptr;
    QPushButton* m_restoreButton = nullptr;
    std::shared_ptr<CDialogRunner> m_runner;
};
