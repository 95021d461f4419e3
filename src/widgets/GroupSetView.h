#pragma once
// The link-group selector of the mini views' title bars and the group
// button those title bars share.
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QButtonGroup;
class QPushButton;

class GroupSetView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupSetView(QWidget* parent = nullptr);

    QPushButton* buttonOf(int id) const;

signals:
    void groupIdChangeSignal(uint32_t id);
    void closeSignal();

public slots:
    void onGroupIdBtnClicked(int id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_setWieget = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
};

// The group button of a title bar: the stored id, the painting of the
// button and the selector it opens. The title bar forwards its slots here
// and re-emits `changed`.
class GroupButtonControl : public QObject
{
    Q_OBJECT
public:
    GroupButtonControl(QPushButton* button, QWidget* titleBar);
    ~GroupButtonControl() override;

    uint32_t groupId() const { return m_groupId; }
    // Stores and paints; emits nothing.
    void setGroupId(uint32_t id);
    void paint();
    void open();
    void onGroupIdchange(uint32_t id);
    void onGroupViewClose();
    GroupSetView* selector() const { return m_selector; }

signals:
    void changed(uint32_t id);

private:
    QPushButton* m_button;
    QWidget* m_titleBar;
    uint32_t m_groupId = 1;
    // Parentless top-level: deleted with the title bar.
    QPointer<GroupSetView> m_selector;
};

// Sets up a title bar's group button: name, properties, tip, cursor.
void initGroupButton(QPushButton* button, const QString& toolTip);
