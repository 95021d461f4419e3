// The keyboard-wizard opener hook: unset nothing opens; set, the typed key
// reaches the registered opener; cleared again, nothing opens.
#include "KeyboardWizardOpener.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

TEST(KeyboardWizardOpenerTest, OpensOnlyThroughTheRegisteredOpener)
{
    struct Reset
    {
        ~Reset() { CKeyboardWizardOpener::setOpener({}); }
    } reset;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));

    CKeyboardWizardOpener::setOpener({});
    EXPECT_FALSE(CKeyboardWizardOpener::isSet());
    EXPECT_FALSE(CKeyboardWizardOpener::open(&typed));

    QStringList opened;
    CKeyboardWizardOpener::setOpener([&](QKeyEvent* event) {
        opened << QStringLiteral("%1:%2").arg(event->key()).arg(event->text());
        // The wizard may clear the hook while it opens.
        CKeyboardWizardOpener::setOpener({});
    });
    EXPECT_TRUE(CKeyboardWizardOpener::isSet());
    EXPECT_FALSE(CKeyboardWizardOpener::open(nullptr));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(CKeyboardWizardOpener::open(&typed));
    EXPECT_EQ(opened, QStringList({QStringLiteral("%1:7").arg(int(Qt::Key_7))}));
    EXPECT_FALSE(CKeyboardWizardOpener::open(&typed));
    EXPECT_EQ(opened.size(), 1);
}
