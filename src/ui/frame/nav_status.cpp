/*
 * Turns the connection state and the state of the data set into pictures, labels and tool tips of
 * the navigation browser. The values come from the context's parameters and its communication
 * manager; small helpers cast, find and read them, and a missing object or a value that is not
 * numeric ends in a null pointer or nullopt that the callers test. An update without an element
 * refreshes both states, one with an element only the state that it names. The connection step
 * also decides whether the cyclic refresh runs, comparing the state that the status bar showed
 * before with the new one.
 */
#include "ui/frame/nav_status.h"

#include "datamodel/data_model.h"
#include "datamodel/text_services.h"
#include "dtm/comm_status.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "framework/communication_manager.h"
#include "framework/dtm_device_type.h"
#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "platform/vb_string.h"
#include "ui/frame/ctl_nav_status_window.h"
#include "ui/frame/style_guide_services.h"

namespace ui {

namespace {

constexpr const char* kCommStatus = "CommStatus";
constexpr const char* kDataStatus = "DataStatus";
constexpr int32_t kLayout = 7000;
constexpr int32_t kConnected = 3;

// A null pointer and an object of another type both give null here, so callers need only one test.
std::shared_ptr<framework::IPrivateDataElement> AsElement(const platform::ObjectPtr& element) {
    return std::dynamic_pointer_cast<framework::IPrivateDataElement>(element);
}

bool IsNamed(const platform::ObjectPtr& element, const char* name) {
    auto data = AsElement(element);
    return data && platform::SameText(data->IPrivateDataElement_Name(), name);
}

// A lookup that throws and absent parameters give the same null. UpdateConnectionState still does
// its work with a null element, while UpdateDataState and DataLine then leave the display as it
// is.
platform::ObjectPtr FindElement(framework::DTMContext& context, const char* name) {
    if (!context.Parameters()) return nullptr;
    try {
        return context.Parameters()->Find(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The element's value as a number; nullopt for a value that is not numeric.
std::optional<int32_t> ValueOf(const platform::ObjectPtr& element) {
    auto data = AsElement(element);
    if (!data) return std::nullopt;
    const platform::Variant value = data->IPrivateDataElement_TransientValue();
    if (!value.IsNumericType()) return std::nullopt;
    return static_cast<int32_t>(value.NumericValue());
}

// "DataStatus" as shown: changed also while an open run's end would leave other than the file.
std::optional<int32_t> DataStatusOf(const platform::ObjectPtr& element,
                                    const framework::DTMContext& context) {
    const std::optional<int32_t> stored = ValueOf(element);
    if (!stored) return std::nullopt;
    return datamodel::ShownDataStatus(context, *stored);
}

// Without parameters the result is 0, the same as for a data set in state 0, so a stored status of
// 0 is then shown as initial.
int32_t DataSetState(framework::DTMContext& context) {
    return context.Parameters() ? context.Parameters()->DataSetState() : 0;
}

std::shared_ptr<framework::ctlNavBrowser> AsBrowser(const platform::ObjectPtr& browser) {
    return std::dynamic_pointer_cast<framework::ctlNavBrowser>(browser);
}

// Connection picture and tool-tip key by "CommStatus"; states 2, 4 and others leave them.
struct ConnectRow {
    int32_t CommStatus;
    int32_t ConnectState;
    const char* ToolTipKey;
};
constexpr ConnectRow kConnectRows[] = {
    {6, 6, "ctlNavigContainer_StatusBar_cscDisconnected_ToolTip"},
    {1, 1, "ctlNavigContainer_StatusBar_cscConnecting_ToolTip"},
    {3, 3, "ctlNavigContainer_StatusBar_cscConnected_ToolTip"},
    {5, 5, "ctlNavigContainer_StatusBar_cscDisconnecting_ToolTip"},
};

// Tool-tip keys of DataState 0 to 3.
constexpr const char* kDataStateToolTips[] = {
    "ctlNavigContainer_StatusBar_dscInitial_ToolTip",
    "ctlNavigContainer_StatusBar_dscChanged_ToolTip",
    "ctlNavigContainer_StatusBar_dscSaved_ToolTip",
    "ctlNavigContainer_StatusBar_dscOnline_ToolTip",
};

struct PanelText {
    int32_t Panel;
    const char* Key;
};
// General texts for the panels. Those of panels 1 and 2 are replaced as soon as
// UpdateConnectionState or UpdateDataState sets the text for a particular state.
constexpr PanelText kPanelToolTips[] = {
    {1, "ctlNavigContainer_StatusBar_stbConnectState_ToolTip"},
    {2, "ctlNavigContainer_StatusBar_stbDataState_ToolTip"},
    {3, "ctlNavigContainer_StatusBar_stbChangedOrError_ToolTip"},
    {5, "ctlNavigContainer_StatusBar_stbCycleState_ToolTip"},
    {7, "ctlNavigContainer_StatusBar_stbUserRole_ToolTip"},
};

// Gives null unless style guide 1 is in use and the frame really holds a ctlNavStatusWindow;
// callers take null as having no status window to fill.
std::shared_ptr<ctlNavStatusWindow> PrivateStatusWindow(framework::ctlNavBrowser& browser,
                                                        framework::DTMContext& context) {
    if (GetUsedStyleGuide(&context) != 1) return nullptr;
    return std::dynamic_pointer_cast<ctlNavStatusWindow>(
        browser.FrameControl(ctlNavStatusWindow::kFrameName));
}

// Asks the communication manager and not the "CommStatus" element, so there are just two outcomes:
// a missing manager counts as disconnected, and states in between show as whatever IsOnline says.
void ConnectionLine(ctlNavStatusWindow& window, framework::DTMContext& context) {
    const bool online =
        context.CommunicationManager() && context.CommunicationManager()->IsOnline();
    window.SetConnectStateLabel(datamodel::GetKeyText(
        context, online ? "ctlNavigContainer_StatusBar_ConnectStateLabel"
                        : "ctlNavigContainer_StatusBar_DisconnectStateLabel"));
    // The image list may lack the icon; the window then keeps its previous picture while the label
    // has already changed.
    auto icon = window.IconListImages().find(online ? "cscConnected" : "cscDisconnected");
    if (icon != window.IconListImages().end()) window.SetConnectStatePicture(icon->second);
}

// Status 0 is split by the data set's state: 0 with data set state 0 reads as initial, 0 with any
// other state as database. Status 1 gives the device text and 2 the changed text. Any other number
// leaves the label untouched, whereas UpdateDataState shows such a number as changed.
void DataLine(ctlNavStatusWindow& window, const platform::ObjectPtr& element,
              framework::DTMContext& context) {
    const std::optional<int32_t> status = DataStatusOf(element, context);
    if (!status) return;
    const char* key = nullptr;
    if (*status == 0) {
        key = DataSetState(context) == 0 ? "ctlNavigContainer_StatusWindow_DataStateInitial"
                                         : "ctlNavigContainer_StatusWindow_DataStateDatabase";
    } else if (*status == 1) {
        key = "ctlNavigContainer_StatusWindow_DataStateDevice";
    } else if (*status == 2) {
        key = "ctlNavigContainer_StatusWindow_DataStateChanged";
    }
    if (key) window.SetDataStateLabel(datamodel::GetKeyTextExpanded(context, key));
}

}  // namespace

void InitStatusWindowColumns(const platform::ObjectPtr& browser,
                             framework::DTMContext* DTMContext) {
    auto nav = AsBrowser(browser);
    if (!nav || !DTMContext) return;
    using platform::Variant;
    if (GetUsedStyleGuide(DTMContext) == 1) {
        nav->SetFrameLayout(kLayout,
                            {Variant(3), Variant(2), Variant(4), Variant(1), Variant(5), Variant(6),
                             Variant(std::string("StatusWindow")), Variant(std::string("Info"))});
    } else {
        // This look passes frame names where the private look passes numbers; the order 3, 2, 4,
        // 1, 5, 6 is the same in both.
        std::vector<Variant> frames;
        for (int32_t number : {3, 2, 4, 1, 5, 6}) {
            frames.emplace_back(framework::NavFrameHelper::FrameName(number));
        }
        nav->SetFrameLayout(kLayout, frames);
    }
}

void InitStatusBar(const platform::ObjectPtr& statusBar, framework::DTMContext* DTMContext) {
    auto bar = std::dynamic_pointer_cast<framework::NavStatusBar>(statusBar);
    if (!bar || !DTMContext) return;
    const auto& manager = DTMContext->CommunicationManager();
    // Only connected (3) and disconnected (6) are possible at the start, and a missing manager
    // gives 6. The value matters beyond the picture, because the next UpdateConnectionState takes
    // it as the previous state: a bar that starts with 3 has no change into 3 to report.
    bar->ConnectState = manager && manager->ConnectionState() == kConnected ? 3 : 6;
    bar->ToolTipsEnabled = true;
}

// Panels 1 and 2 get their general tool tips here. Called after an update, this puts them back
// over the texts for the current state until the next update sets those again.
void SetStatusBarTexts(const platform::ObjectPtr& statusBar, framework::DTMContext* DTMContext) {
    auto bar = std::dynamic_pointer_cast<framework::NavStatusBar>(statusBar);
    if (!bar || !DTMContext) return;
    bar->CyclicRefresh->Label =
        datamodel::GetKeyText(*DTMContext, "ctlNavigContainer_StatusBar_CyclicRefreshLabel");
    bar->CyclicRefresh->IntervalLabel =
        datamodel::GetKeyText(*DTMContext, "ctlNavigContainer_StatusBar_CycleIntervalLabel");
    bar->ToolTipsEnabled = true;
    if (!bar->ToolTipsEnabled) return;
    for (const PanelText& row : kPanelToolTips) {
        bar->PanelToolTip(row.Panel, datamodel::GetKeyText(*DTMContext, row.Key));
    }
}

void UpdateStatusBar(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                     framework::DTMContext* DTMContext) {
    auto nav = AsBrowser(browser);
    if (!nav || !DTMContext || !nav->GetNavStatusBar()) return;
    // The element decides the amount of work: none refreshes both parts, and one with a name other
    // than the two known ones changes nothing.
    if (!element) {
        UpdateConnectionState(browser, FindElement(*DTMContext, kCommStatus), DTMContext);
        UpdateDataState(nav->GetNavStatusBar(), FindElement(*DTMContext, kDataStatus), DTMContext);
    } else if (IsNamed(element, kCommStatus)) {
        UpdateConnectionState(browser, element, DTMContext);
    } else if (IsNamed(element, kDataStatus)) {
        UpdateDataState(nav->GetNavStatusBar(), element, DTMContext);
    }
}

// Works in three steps: mirror the state, show it on the bar, then derive from the old and the new
// state whether the cyclic refresh may run. The element may be null or not numeric; the bar then
// keeps its state, so old and new are equal, but the refresh is still decided.
void UpdateConnectionState(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                           framework::DTMContext* DTMContext) {
    auto nav = AsBrowser(browser);
    if (!nav || !DTMContext) return;
    auto bar = nav->GetNavStatusBar();
    auto ext = nav->GetNavStatusBarExt();
    if (!bar || !ext) return;

    const bool cyclicPage = HasCyclicPage(browser);
    // Must come before the element and the bar are read below: a value that this call writes into
    // the element is then the one shown, and a nested run has finished with the bar by then.
    dtm::SetCommStatus(DTMContext, 0);

    const auto& manager = DTMContext->CommunicationManager();
    const bool online = manager && manager->IsOnline();
    // Kept before the table changes the bar, since the rules below depend on the change and not
    // only on the new state.
    const int32_t previous = bar->ConnectState;
    if (const std::optional<int32_t> status = ValueOf(element)) {
        // Each "CommStatus" occurs in one row at most, so the loop needs no break. A status
        // without a row, such as 2, leaves picture and tool tip alone, and current then equals
        // previous.
        for (const ConnectRow& row : kConnectRows) {
            if (row.CommStatus != *status) continue;
            bar->ConnectState = row.ConnectState;
            if (bar->ToolTipsEnabled) {
                bar->PanelToolTip(1, datamodel::GetKeyText(*DTMContext, row.ToolTipKey));
            }
        }
    }

    const int32_t current = bar->ConnectState;
    auto state = std::dynamic_pointer_cast<dtm::DTMState>(DTMContext->DTMState());
    const bool autoConnect = state && state->DTMOptions && state->DTMOptions->AutoConnect();
    bool mayRun;
    if (autoConnect) {
        // With AutoConnect only the change into connected gives permission: from 1 to 3 mayRun is
        // true, from 3 to 3 or from 3 to 5 it is false. The control itself can be used only while
        // online with a cyclic page.
        mayRun = current == 3 && previous != 3;
        bar->CyclicRefresh->Enabled = online && cyclicPage;
    } else {
        // Without AutoConnect a communication object is enough, even when not connected, except
        // while disconnecting (5) and on the drop from 3 to 6. From 1 to 6 mayRun stays true, from
        // 3 to 6 it is false.
        mayRun = manager && manager->Communication() != nullptr && current != 5 &&
                 !(current == 6 && previous == 3);
        bar->CyclicRefresh->Enabled = cyclicPage;
    }
    // Running is set to 0 only if it is 1, so a refresh that is already stopped is not written
    // again. When it may run but no cyclic page is hosted, Running keeps its value.
    if (!mayRun) {
        if (ext->CyclicRefresh->Running == 1) ext->CyclicRefresh->Running = 0;
    } else if (cyclicPage) {
        ext->CyclicRefresh->Running = 1;
    }
}

// Maps "DataStatus" to the bar's own numbering: 1 becomes 3 (online), 0 becomes 0 (initial) or 2
// (saved) by the data set's state, and everything else, a value that is not numeric included,
// becomes 1 (changed). For example, status 0 with data set state 4 gives 2. An object that is no
// data element changes nothing.
void UpdateDataState(const platform::ObjectPtr& statusBar, const platform::ObjectPtr& element,
                     framework::DTMContext* DTMContext) {
    auto bar = std::dynamic_pointer_cast<framework::NavStatusBar>(statusBar);
    if (!bar || !DTMContext || !AsElement(element)) return;
    const std::optional<int32_t> status = DataStatusOf(element, *DTMContext);
    if (!status || (*status != 0 && *status != 1)) {
        bar->DataState = 1;
    } else if (*status == 1) {
        bar->DataState = 3;
    } else {
        bar->DataState = DataSetState(*DTMContext) == 0 ? 0 : 2;
    }
    if (!bar->ToolTipsEnabled) return;
    const int32_t shown = bar->DataState;
    // Keeps the index inside the four entries of the tool-tip table.
    if (shown < 0 || shown > 3) return;
    bar->PanelToolTip(2, datamodel::GetKeyText(*DTMContext, kDataStateToolTips[shown]));
}

// One matching page is enough. An entry without an object fails the cast and is passed over like
// any other page.
bool HasCyclicPage(const platform::ObjectPtr& browser) {
    auto nav = AsBrowser(browser);
    auto container = nav ? nav->GetNavContainer() : nullptr;
    if (!container) return false;
    for (const framework::NavGUIControl& hosted : container->GUIControls()) {
        if (std::dynamic_pointer_cast<framework::NavCyclicPage>(hosted.object)) return true;
    }
    return false;
}

// Sets the two tool tips, which do not depend on the state, and then fills both lines as an update
// without an element does.
void SetStatusWindowTexts(const platform::ObjectPtr& browser, framework::DTMContext* DTMContext) {
    auto nav = AsBrowser(browser);
    if (!nav || !DTMContext) return;
    if (auto window = PrivateStatusWindow(*nav, *DTMContext)) {
        window->SetDataStateLabelToolTip(datamodel::GetKeyTextExpanded(
            *DTMContext, "ctlNavigContainer_StatusWindow_DataStateTooltip"));
        window->SetConnectStateLabelToolTip(datamodel::GetKeyTextExpanded(
            *DTMContext, "ctlNavigContainer_StatusWindow_ConnectStateTooltip"));
        ConnectionLine(*window, *DTMContext);
        DataLine(*window, FindElement(*DTMContext, kDataStatus), *DTMContext);
    }
    UpdateInfoLine(nav->FrameControl(ctlNavInfo::kFrameName), nav->GetNavTreeView(), DTMContext);
}

void UpdateStatusWindow(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                        framework::DTMContext* DTMContext) {
    auto nav = AsBrowser(browser);
    if (!nav || !DTMContext) return;
    if (auto window = PrivateStatusWindow(*nav, *DTMContext)) {
        if (!element) {
            ConnectionLine(*window, *DTMContext);
            DataLine(*window, FindElement(*DTMContext, kDataStatus), *DTMContext);
        } else if (IsNamed(element, kCommStatus)) {
            ConnectionLine(*window, *DTMContext);
        } else if (IsNamed(element, kDataStatus)) {
            DataLine(*window, element, *DTMContext);
        }
    }
    // Runs for every element, even one that is neither status, and in both looks; UpdateInfoLine
    // itself checks whether the frame holds an info line.
    UpdateInfoLine(nav->FrameControl(ctlNavInfo::kFrameName), nav->GetNavTreeView(), DTMContext);
}

void UpdateInfoLine(const platform::ObjectPtr& control, const platform::ObjectPtr& treeView,
                    framework::DTMContext* DTMContext) {
    auto info = std::dynamic_pointer_cast<ctlNavInfo>(control);
    auto tree = std::dynamic_pointer_cast<framework::NavTreeView>(treeView);
    if (!info || !tree || !DTMContext) return;
    // With no node selected the label keeps the caption it had.
    if (auto node = tree->SelectedNode()) info->SetInfoLabel(node->Text);
}

// Gives an empty string when the context or its device type is missing.
std::string GetDeviceTypeName(framework::DTMContext* DTMContext) {
    if (!DTMContext || !DTMContext->DeviceType()) return {};
    return DTMContext->DeviceType()->Name();
}

}  // namespace ui
