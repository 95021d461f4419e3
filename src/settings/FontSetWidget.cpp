/*
 * Fills a combo box with four font sizes, selects the stored one and stages the index whenever the
 * selection changes. The items are created empty, get their texts from retranslateUi and last of
 * all their fonts, so the list shows every entry in the size it offers.
 */
#include "FontSetWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "LogThread.h"
#include "LoginDataManager.h"
#include "SettingsPageTools.h"
#include "TempSystemSet.h"

namespace {
// The form's own translation context.
QString trForm(const char* text)
{
    return QCoreApplication::translate("fontsettingwidget", text);
}
// The position is the item index and has to match the texts in retranslateUi: index 2 is 14 here
// and "14 pix (large)" there. A fifth size also needs the literal 4s in the constructor raised.
constexpr int kItemPixelSizes[] = {10, 12, 14, 16};
} // namespace

FontSetWidget::FontSetWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fontsettingwidget"));
    const SubPageFrame frame = buildSubPageFrame(this);
    QVBoxLayout* inner = frame.rows;
    m_label = frame.heading;
    m_fontBox = new QComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("m_fontBox"));
    m_fontBox->setMinimumHeight(30);
    m_fontBox->setMaximumWidth(230);
    // setItemText changes only items that exist, so retranslateUi needs these empty ones first.
    for (int i = 0; i < 4; ++i)
        m_fontBox->addItem(QString());
    inner->addWidget(m_fontBox);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslateUi();
    connect(m_fontBox, &QComboBox::currentIndexChanged, this, &FontSetWidget::on_m_fontBox_currentIndexChanged);

    // A stored value outside 0-3 leaves no item selected. What this stages
    // is dropped: the window empties the staging file after its pages.
    const int stored = CLoginDataManager::instance()->getViewParam(5);
    // The first addItem already selected index 0, so a stored 0 changes nothing and emits no
    // signal. A stored 2 calls the slot and stages "2"; a stored 7 becomes -1 and stages "-1".
    m_fontBox->setCurrentIndex(stored >= 0 && stored < 4 ? stored : -1);

    m_label->setObjectName(QStringLiteral("labelTip"));
    m_fontBox->setObjectName(QStringLiteral("comboBox"));
    // The popup honours item fonts only with a styled delegate.
    m_fontBox->setItemDelegate(new QStyledItemDelegate(m_fontBox));
    for (int i = 0; i < 4; ++i) {
        // Starts from the combo's own font, so the items differ in size only.
        QFont font = m_fontBox->font();
        font.setPixelSize(kItemPixelSizes[i]);
        m_fontBox->setItemData(i, font, Qt::FontRole);
    }
}

FontSetWidget::~FontSetWidget() = default;

void FontSetWidget::retranslateUi()
{
    setWindowTitle(trForm("Form"));
    m_label->setText(trForm("Font Size："));
    // New texts leave the selection and the item fonts alone, so a language change stages nothing.
    m_fontBox->setItemText(0, trForm("10 pix (small)"));
    m_fontBox->setItemText(1, trForm("12 pix (medium)  recommend"));
    m_fontBox->setItemText(2, trForm("14 pix (large)"));
    m_fontBox->setItemText(3, trForm("16 pix (super large）"));
}

void FontSetWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
        return;
    }
    QWidget::changeEvent(event);
}

void FontSetWidget::on_m_fontBox_currentIndexChanged(int index)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[FontSetWidget]  clicked"));
    TempSystemSet::setValue(QStringLiteral("Font/FontType"), QString::number(index));
}
