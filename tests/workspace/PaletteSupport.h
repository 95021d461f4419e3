#pragma once
// The view palette of a new workspace tab, reached as a user does (the add
// button): for view libraries' tests that open their views through the
// workspace's registry; and a workspace restoring the stored tab backup, as
// the program's start does.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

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

// Replaces the workspace by a new one of the size that restores the stored
// tab backup, and shows it; false when the window never showed.
inline bool restoreInto(std::unique_ptr<CCustomTabWidget>& workspace, const QSize& size,
                        const std::shared_ptr<CDialogRunner>& runner)
{
    workspace.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    workspace = std::make_unique<CCustomTabWidget>(nullptr);
    workspace->setDialogRunner(runner);
    workspace->resize(size);
    workspace->restoreTabsLayout();
    workspace->show();
    return QTest::qWaitForWindowExposed(workspace.get());
}

} // namespace palettetest
