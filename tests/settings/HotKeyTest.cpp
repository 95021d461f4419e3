// Global hot keys through the in-process backend (the tests run offscreen).
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "GlobalShortcut.h"

using hotkeys::NativePair;

namespace {

struct OccupiedReset
{
    ~OccupiedReset() { hotkeys::FallbackHotKeyBackend::setOccupied({}); }
};

} // namespace

TEST(HotKeys, WindowsMappingOfKeysAndModifiers)
{
    const std::pair<int, quint32> keys[] = {
        {Qt::Key_Space, 0x20}, {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Slash, 0x6F},  {Qt::Key_A, 0x41},
        {Qt::Key_9, 0x39},     {Qt::Key_Backtab, 0x09},  {Qt::Key_Enter, 0x0D},  {Qt::Key_Print, 0x2A},
        {Qt::Key_Down, 0x28},  {Qt::Key_F5, 0x74},       {Qt::Key_F24, 0x87},    {Qt::Key_MediaNext, 0xB0},
        {Qt::Key_Percent, 0},  {Qt::Key_F25, 0},
    };
    for (const auto& k : keys)
        EXPECT_EQ(hotkeys::mapKeyToNative(k.first), k.second) << std::hex << k.first;
    EXPECT_EQ(hotkeys::mapModifiersToNative(Qt::ControlModifier | Qt::ShiftModifier), 6u);
    EXPECT_EQ(hotkeys::mapModifiersToNative(Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier), 9u);
    // Ctrl+Shift+F5: virtual key 0x74, bits 6; only the first key of a sequence counts.
    const QPair<int, int> split = hotkeys::splitSequence(QKeySequence(QStringLiteral("Ctrl+Shift+F5, A")));
    EXPECT_EQ(hotkeys::mapKeyToNative(split.first), 0x74u);
    EXPECT_EQ(hotkeys::mapModifiersToNative(split.second), 6u);
}

TEST(HotKeys, RegistrySemantics)
{
    OccupiedReset reset;
    const QKeySequence combo(QStringLiteral("Ctrl+Shift+F5"));
    auto first = std::make_unique<QxtGlobalShortcut>();
    QxtGlobalShortcut second;
    EXPECT_TRUE(first->setShortcut(combo));
    EXPECT_EQ(first->shortcut(), combo);
    // The same pair for a second object fails; the registry keeps the first.
    EXPECT_FALSE(second.setShortcut(combo));
    EXPECT_EQ(second.shortcut(), combo);  // stored though not registered
    EXPECT_EQ(hotkeys::registeredCount(), 1);
    EXPECT_FALSE(second.unSetShortcut(combo));
    EXPECT_TRUE(second.shortcut().isEmpty());

    QSignalSpy firstSpy(first.get(), &QxtGlobalShortcut::activated);
    EXPECT_TRUE(hotkeys::dispatchNativeHotKey(0x74, 6));
    EXPECT_EQ(firstSpy.size(), 1);
    first->setEnabled(false);
    EXPECT_FALSE(hotkeys::dispatchNativeHotKey(0x74, 6));
    first->setDisabled(false);
    EXPECT_TRUE(hotkeys::dispatchNativeHotKey(0x74, 6));
    EXPECT_EQ(firstSpy.size(), 2);

    // Destroying the first object releases its pair and leaves the others working.
    EXPECT_TRUE(second.setShortcut(QKeySequence(QStringLiteral("Alt+X"))));
    first.reset();
    QSignalSpy secondSpy(&second, &QxtGlobalShortcut::activated);
    EXPECT_TRUE(hotkeys::dispatchNativeHotKey(0x58, 1));
    EXPECT_EQ(secondSpy.size(), 1);
    EXPECT_FALSE(hotkeys::FallbackHotKeyBackend::grabbed().contains(NativePair(0x74, 6)));

    // Probe use: set, then release at once.
    QxtGlobalShortcut probe;
    EXPECT_TRUE(probe.setShortcut(combo));
    EXPECT_TRUE(probe.unSetShortcut(combo));
    EXPECT_TRUE(probe.setShortcut(combo));
}

TEST(HotKeys, RefusedCombinations)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "the in-process backend serves the other platforms";
    OccupiedReset reset;
    hotkeys::FallbackHotKeyBackend::setOccupied({NativePair(0x41, 2)});
    QxtGlobalShortcut shortcut;
    // Held by another program.
    EXPECT_FALSE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+A"))));
    // Empty, a bare modifier and an unmapped key would mean "any key" natively.
    EXPECT_FALSE(shortcut.setShortcut(QKeySequence()));
    EXPECT_TRUE(shortcut.shortcut().isEmpty());
    EXPECT_FALSE(shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Percent)));
    EXPECT_EQ(hotkeys::registeredCount(), 0);
    EXPECT_TRUE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+B"))));
    EXPECT_STREQ(qxtVersion(), "0.7.0");
}
