/*
 * Builds a message box whose height follows its text, and a shared prompt object that opens such
 * boxes on request. The button handlers first finish the dialog with accept or reject and then
 * emit closeSignal, so listeners see a box that is already closed. A prompt request travels as a
 * queued signal to CPromptBox, which picks a parent, opens the box without blocking and reports
 * its end through a closeSignal of its own.
 */
#include "CommonMessageBox.h"

#include "AppContext.h"
#include "CheckBox.h"
#include "LogThread.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CommonMessageBox::CommonMessageBox(int type, const QString& title, const QString& content,
                                   QWidget* parent, bool purchase)
    : QDialog(parent)
{
    Q_UNUSED(title);  // accepted, shown nowhere
    // the form
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CommonMessageBox"));
    resize(286, 252);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    grid->addWidget(m_mainWidget, 0, 0);
    auto* vertical = new QVBoxLayout(m_mainWidget);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);

    auto* titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(0);
    const QMargins def = titleRow->contentsMargins();
    titleRow->setContentsMargins(0, 30, def.right(), def.bottom());
    m_titleLabel = new QLabel(m_mainWidget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setMinimumSize(100, 50);
    titleRow->addWidget(m_titleLabel);
    vertical->addLayout(titleRow);

    m_contentLabel = new QLabel(m_mainWidget);
    m_contentLabel->setObjectName(QStringLiteral("m_contentLabel"));
    m_contentLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    vertical->addWidget(m_contentLabel);

    auto* noticeRow = new QHBoxLayout();
    noticeRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    noticeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_noticeBtn = new QPushButton(m_mainWidget);
    m_noticeBtn->setObjectName(QStringLiteral("m_noticeBtn"));
    noticeRow->addWidget(m_noticeBtn);
    noticeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addLayout(noticeRow);

    auto* checkRow = new QHBoxLayout();
    checkRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    const QMargins cm = checkRow->contentsMargins();
    checkRow->setContentsMargins(58, 8, cm.right(), 8);
    m_checkBox = new CCheckBox(m_mainWidget);
    m_checkBox->setObjectName(QStringLiteral("m_checkBoxSetting"));
    m_checkBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    checkRow->addWidget(m_checkBox);
    checkRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addLayout(checkRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(16);
    const QMargins bm = buttonRow->contentsMargins();
    buttonRow->setContentsMargins(bm.left(), 0, bm.right(), bm.bottom());
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okBtn = new QPushButton(m_mainWidget);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setFixedSize(100, 34);
    buttonRow->addWidget(m_okBtn);
    m_cancelBtn = new QPushButton(m_mainWidget);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setFixedSize(100, 34);
    buttonRow->addWidget(m_cancelBtn);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addLayout(buttonRow);

    m_checkBox->setText(tr("Don't show it again"));
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // Connects on_OKBtn_clicked and on_CancelBtn_clicked by matching the children's object names,
    // so the buttons must exist and carry these names by now. The connections hold the button
    // objects, and renaming them further down does not undo them.
    QMetaObject::connectSlotsByName(this);

    // the constructor proper
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedWidth(360);
    setMinimumHeight(220);
    // This hides the second button whatever text it carries, so type 1 leaves a single button in
    // the purchase variant too.
    if (type == 1)
        m_cancelBtn->hide();
    // The check box appears only after setCheckBoxHidden(false).
    m_checkBox->hide();
    m_noticeBtn->hide();
    if (purchase) {
        m_okBtn->setText(tr("Cancel"));
        m_okBtn->setObjectName(QStringLiteral("CancelBtn"));
        m_cancelBtn->setText(tr("Go Purchase"));
        m_cancelBtn->setObjectName(QStringLiteral("goBtn"));
        connect(m_cancelBtn, &QPushButton::clicked, this, &CommonMessageBox::onLinkActived);
    } else {
        m_okBtn->setObjectName(QStringLiteral("OKBtn"));
        m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    }
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // Wrapping makes the label's height depend on its width, which setVisible relies on when it
    // measures the box.
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignHCenter);
    m_contentLabel->setText(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
}

CommonMessageBox::~CommonMessageBox() = default;

void CommonMessageBox::setCheckBoxHidden(bool hidden)
{
    m_checkBox->setVisible(!hidden);
}

void CommonMessageBox::on_OKBtn_clicked()
{
    LOG_INFO("ui", QStringLiteral("[CommonMessageBox] OK button clicked."));
    // QDialog emits finished within this call, ahead of the signals below. A box with
    // WA_DeleteOnClose is deleted later by the event loop, so the check box can still be read
    // here.
    accept();
    emit closeSignal();
    if (m_checkBox->isChecked())
        emit confirmSettingChanged();
}

void CommonMessageBox::on_CancelBtn_clicked()
{
    LOG_INFO("ui", QStringLiteral("[CommonMessageBox] Cancel button clicked."));
    // The check box is not looked at on this path: a tick followed by Cancel changes no setting.
    reject();
    emit closeSignal();
}

void CommonMessageBox::onLinkActived()
{
    accept();
    emit closeSignal();
    emit linkActivedSignal();
}

void CommonMessageBox::setVisible(bool visible)
{
    // The width is fixed, so a longer text (or a larger font) needs more
    // lines: the box grows to hold them all instead of cutting the last
    // (before it is placed, so it stays centred on its parent).
    if (QLayout* box = visible && !isVisible() ? layout() : nullptr) {
        ensurePolished();  // the sheet's fonts, which the lines are measured in
        // Brings the layout up to date with the current text before it is measured.
        box->activate();
        // A box 252 high whose text needs 300 grows to 300; one that needs 200 stays at 252, as
        // the height is only ever raised here.
        const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width())
                                                    : box->totalSizeHint().height();
        if (needed > height())
            resize(width(), needed);
    }
    QDialog::setVisible(visible);
}

void CommonMessageBox::mousePressEvent(QMouseEvent* event)
{
    // The three mouse handlers share m_drag and then pass the event on to QWidget.
    m_drag.press(event);
    QWidget::mousePressEvent(event);
}

void CommonMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void CommonMessageBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

CPromptBox* CPromptBox::instance()
{
    // The static initialiser runs once, even with several callers at the same time. The object
    // belongs to the thread of the first call, and its queued slot runs there.
    static CPromptBox* box = [] {
        auto* created = new CPromptBox();
        // Queued, so ShowMsg_signal may be emitted from another thread: the widgets are still
        // created in this object's thread, and the emitter goes on before the box appears.
        connect(created, &CPromptBox::ShowMsg_signal, created, &CPromptBox::onShowMsg_signal,
                Qt::QueuedConnection);
        return created;
    }();
    return box;
}

void CPromptBox::onShowMsg_signal(QString title, QString text, QPoint offset)
{
    // The active window comes first, then the main window, then the login dialog. If none exists
    // the box opens without a parent.
    QWidget* parent = QApplication::activeWindow();
    if (!parent && g_appContext)
        parent = g_appContext->m_mainWindow;
    if (!parent && g_appContext)
        parent = g_appContext->m_loginDialog;
    auto* box = new CommonMessageBox(1, title, text, parent, false);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Counted from finished: the buttons' closeSignal misses an Escape or a
    // window close, which would leave the prompt counted as open forever.
    connect(box, &QDialog::finished, this, &CPromptBox::onCloseSlot);
    // Shown before it is moved, because QDialog centres a box on its parent while showing it, and
    // an earlier move would switch that off. A box centred at (500, 300) with offset (0, 30) ends
    // at (500, 330).
    box->show();
    box->move(box->pos() + offset);
}

void CPromptBox::onCloseSlot()
{
    // Sent once for each prompt that finishes, however it was closed.
    emit closeSignal();
}

CommonLabel::CommonLabel(QWidget* parent)
    : QLabel(parent)
{
}
