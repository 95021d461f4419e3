#include "HotKeysSetView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "LoginDataManager.h"

CShortCutsLineEdit::CShortCutsLineEdit()
{
    connect(this, &QLineEdit::textChanged, this, &CShortCutsLineEdit::on_textChangeSlot);
}

QString CShortCutsLineEdit::keyText(int, Qt::KeyboardModifiers)
{
    return QString();
}

void CShortCutsLineEdit::on_textChangeSlot(const QString&) {}

void CShortCutsLineEdit::keyPressEvent(QKeyEvent*) {}

void CShortCutsLineEdit::contextMenuEvent(QContextMenuEvent*) {}

HotKeysSetView::HotKeysSetView(QWidget* parent, CLoginDataManager* store) : QWidget(parent), m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    m_hotkeySetTable = new QTableWidget(this);
    m_enableKeysBox = new CCheckBox(this);
    m_restoreButton = new QPushButton(this);
    layout->addWidget(m_hotkeySetTable);
    layout->addWidget(m_enableKeysBox);
    layout->addWidget(m_restoreButton);
}

HotKeysSetView::~HotKeysSetView() = default;

int HotKeysSetView::saveHotkeySettings()
{
    return 0;
}

void HotKeysSetView::onRestorehotkeyConf() {}
void HotKeysSetView::onItemEnter(QTableWidgetItem*) {}
void HotKeysSetView::onTextChange(QString, QString) {}
void HotKeysSetView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}
void HotKeysSetView::loadHotkeySettings() {}
void HotKeysSetView::fillHotkeyTable() {}
QTableWidgetItem* HotKeysSetView::statusItem(int) const
{
    return nullptr;
}
int HotKeysSetView::probe(const QString&)
{
    return 0;
}
CLoginDataManager* HotKeysSetView::store() const
{
    return m_store ? m_store : CLoginDataManager::instance();
}
void HotKeysSetView::retranslateUi() {}
