#pragma once
// The status display of the navigation browser: the status bar (connection and data-state
// pictures with tool tips, cyclic refresh), and in the private look the status window (frame
// "StatusWindow") and the info line (frame "Info"). Each procedure does nothing when one of its
// objects is missing or is not what it expects; nothing is reported.

#include <string>

#include "framework/dtm_context.h"
#include "framework/nav_browser.h"

namespace ui {

// Private look: layout 7000 with the frames 3, 2, 4, 1, 5, 6, "StatusWindow" and "Info"; FDT
// look: the same six frames by name, neither status window nor info line.
void InitStatusWindowColumns(const platform::ObjectPtr& browser, framework::DTMContext* DTMContext);
void InitStatusBar(const platform::ObjectPtr& statusBar, framework::DTMContext* DTMContext);
void SetStatusBarTexts(const platform::ObjectPtr& statusBar, framework::DTMContext* DTMContext);
// No element: connection, then data state; "CommStatus" or "DataStatus" only its own step.
void UpdateStatusBar(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                     framework::DTMContext* DTMContext);
// Mirrors the connection state into "CommStatus" first (this can run the procedure again
// through the change announcement), then shows it and starts or stops the cyclic refresh.
void UpdateConnectionState(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                           framework::DTMContext* DTMContext);
void UpdateDataState(const platform::ObjectPtr& statusBar, const platform::ObjectPtr& element,
                     framework::DTMContext* DTMContext);
// A hosted page implements framework::NavCyclicPage.
bool HasCyclicPage(const platform::ObjectPtr& browser);
void SetStatusWindowTexts(const platform::ObjectPtr& browser, framework::DTMContext* DTMContext);
void UpdateStatusWindow(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                        framework::DTMContext* DTMContext);
// Info line := the caption of the tree's selected node.
void UpdateInfoLine(const platform::ObjectPtr& control, const platform::ObjectPtr& treeView,
                    framework::DTMContext* DTMContext);
std::string GetDeviceTypeName(framework::DTMContext* DTMContext);

}  // namespace ui
