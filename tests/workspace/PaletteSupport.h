#pragma once
// The view palette of a new workspace tab, reached as a user does (the add
// button): for view libraries' tests that open their views through the
// workspace's registry.
#include <QPushButton>
#include <QTest>

#include "CustomTabWidget.h"
#include "CustomTool.h"

namespace palettetest {

// Shows the workspace, adds a tab and returns its palette with the
// registered kinds enabled; null when the window never showed.
inline CustomTool* openPalette(CCustomTabWidget& workspace)
{
    workspace.resize(1100, 700);
    workspace.show();
    if (!QTest::qWaitForWindowExposed(&workspace))
        return nullptr;
    workspace.addTabButton()->click();
    workspace.refreshToolBoxKinds();
    return workspace.toolBox();
}

} // namespace palettetest
