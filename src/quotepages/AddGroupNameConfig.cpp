/*
 * Asks for the name of a group in a small form, which a modal framed dialog hosts. Save tidies the
 * text and refuses an empty one, then emits the name followed by CloseSignal; the dialog passes
 * the name on through BtnAddSlot() and closes on the second signal. Cancel and Escape send
 * CloseSignal alone.
 */
#include "AddGroupNameConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int kMaxNameLength = 10;
}

AddGroupNameConfig::AddGroupNameConfig(QWidget* parent)
    : QDialog(parent)
{
    // Has to come first, as it creates the widgets used below.
    setupUi();
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_labelTip->setAlignment(Qt::AlignHCenter);
    // The style sheet draws the parts by these names.
    m_labelTip->setObjectName(QStringLiteral("labelTip"));
    // The buttons may change names only now: setupUi() has already connected the click slots by
    // the old m_ names, and those connections outlast the renaming.
    m_BtnSave->setObjectName(QStringLiteral("BtnSave"));
    m_BtnCanel->setObjectName(QStringLiteral("BtnCanel"));
    m_GroupEdit->setObjectName(QStringLiteral("GroupEdit"));
    m_LabelName->setObjectName(QStringLiteral("LabelName"));
    // The limit applies to the text as typed; simplified() can only shorten it, so a name sent out
    // never exceeds it.
    m_GroupEdit->setMaxLength(kMaxNameLength);
}

void AddGroupNameConfig::setupUi()
{
    setObjectName(QStringLiteral("AddGroupNameConfig"));
    setWindowModality(Qt::NonModal);
    resize(200, 130);
    // Equal minimum and maximum fix the form at 200 by 130.
    setMinimumSize(200, 130);
    setMaximumSize(200, 130);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);

    m_horizontalLayout_10 = new QHBoxLayout();
    m_horizontalLayout_10->setObjectName(QStringLiteral("horizontalLayout_10"));
    m_horizontalLayout_10->setSpacing(10);
    m_horizontalLayout_10->setContentsMargins(0, 0, 9, 0);
    m_LabelName = new QLabel(this);
    m_LabelName->setObjectName(QStringLiteral("m_LabelName"));
    m_LabelName->setMinimumHeight(20);
    m_LabelName->setMaximumHeight(20);
    m_horizontalLayout_10->addWidget(m_LabelName);
    m_GroupEdit = new QLineEdit(this);
    m_GroupEdit->setObjectName(QStringLiteral("m_GroupEdit"));
    m_GroupEdit->setMinimumHeight(20);
    m_GroupEdit->setMaximumHeight(20);
    m_horizontalLayout_10->addWidget(m_GroupEdit);
    m_verticalLayout->addLayout(m_horizontalLayout_10);

    m_labelTip = new QLabel(this);
    m_labelTip->setObjectName(QStringLiteral("m_labelTip"));
    m_labelTip->setMinimumHeight(15);
    m_labelTip->setMaximumHeight(15);
    // A name typed by the user may come back in the tip: never rich text.
    m_labelTip->setTextFormat(Qt::PlainText);
    m_verticalLayout->addWidget(m_labelTip);

    m_horizontalLayout_11 = new QHBoxLayout();
    m_horizontalLayout_11->setObjectName(QStringLiteral("horizontalLayout_11"));
    // The expanding spacers at both ends share the width left over by 60 + 20 + 60 = 140 pixels,
    // which keeps the two buttons centred.
    m_horizontalLayout_11->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_BtnSave = new QPushButton(this);
    m_BtnSave->setObjectName(QStringLiteral("m_BtnSave"));
    m_BtnSave->setFixedSize(60, 20);
    m_horizontalLayout_11->addWidget(m_BtnSave);
    m_horizontalLayout_11->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_BtnCanel = new QPushButton(this);
    m_BtnCanel->setObjectName(QStringLiteral("m_BtnCanel"));
    m_BtnCanel->setFixedSize(60, 20);
    m_horizontalLayout_11->addWidget(m_BtnCanel);
    m_horizontalLayout_11->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout->addLayout(m_horizontalLayout_11);

    retranslateUi();
    // Finds the children by object name, so both buttons must exist and still carry the names that
    // the on_..._clicked slots contain.
    QMetaObject::connectSlotsByName(this);
}

void AddGroupNameConfig::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_LabelName->setText(tr("Name"));
    // The tip is emptied, not translated, so a message on show is lost when the language changes.
    m_labelTip->setText(QString());
    m_BtnSave->setText(tr("Save"));
    m_BtnCanel->setText(tr("Cancel"));
}

void AddGroupNameConfig::on_m_BtnSave_clicked()
{
    // Trims the ends and joins inner white space: "  My   group " becomes "My group", and a text
    // of blanks alone becomes empty and is refused.
    const QString name = m_GroupEdit->text().simplified();
    if (name.isEmpty()) {
        m_labelTip->setText(tr("Name is Null,Please enter a group name"));
        m_GroupEdit->setFocus();
        return;
    }
    emit confirmSettingChanged(name);
    emit CloseSignal();
}

void AddGroupNameConfig::on_m_BtnCanel_clicked()
{
    emit CloseSignal();
}

void AddGroupNameConfig::reject()
{
    emit CloseSignal();
}

AddGroupNameConfigDialog::AddGroupNameConfigDialog(QWidget* parent)
    : CommonDialog(parent)
    , m_form(new AddGroupNameConfig(this))
{
    setTitle(tr("Add Groups"));
    setContentWidget(m_form);
    // Zero asks for the smallest size the layout allows, so the frame closes around the fixed
    // form.
    resize(0, 0);
    setModal(true);
    connect(m_form, &AddGroupNameConfig::confirmSettingChanged, this, &AddGroupNameConfigDialog::BtnAddSlot);
    connect(m_form, &AddGroupNameConfig::CloseSignal, this, &QWidget::close);
    m_form->groupEdit()->setFocus();
}

void AddGroupNameConfigDialog::BtnAddSlot(QString name)
{
    emit confirmSettingChanged(name);
}

// Lets the caller show its own message in the form's tip line; the next retranslate() empties it.
void AddGroupNameConfigDialog::setTipText(const QString& text)
{
    m_form->tipLabel()->setText(text);
}

void AddGroupNameConfigDialog::retranslate()
{
    setTitle(tr("Add Groups"));
    m_form->retranslateUi();
}
