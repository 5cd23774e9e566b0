#pragma once
// ctlNavigContainer: the main user interface of the DTM (function 10). Its surface is the
// navigation browser (headline, tool bar, tree, page area, status bar, status window and info
// line); the page manager NavGUIControlsMan starts the page of the selected node and asks the
// hosted pages before they are released.
//
// Init parses the function call first: an empty id, no DTM object or a call that does not
// parse answer False and register nothing. Otherwise the container registers, sets up its
// controls (the first language set-up has the browser load the navigation file of the look,
// whose NavigationLoaded sets up every part, loads the tree and selects the start node) and
// asks for the data-set lock as every top-level user interface does.
//
// A page the browser creates gets the invoke id "<container id>.<GUID of 36 capitals>$" and
// the container's function call with the node's "functionId" (-1 without one).
//
// Release: refused ("Fehler 1") while Init runs and the navigation is not loaded yet; refused
// ("Fehler 2") when a hosted page refuses; deferred ("Fehler 3", answered True) while a
// recorded page is still registered: the page manager's AllControlsReleased then ends it. A
// container destroyed while its release waits destroys its hosted pages first and then ends
// the release, so the data set is unlocked as the last user interface closes (never a
// foreign lock).
//
// Tool bar: button 7 opens the device documentation (dictionary "DTMFunctions" "func_doc"
// "path" below the component folder, through dtm::ShellOpen); button 10 fills the print
// drop-down ("All", "Current" and "ID<function id>" per printable function); a print item
// becomes the frame's print request (501 all, 502 the parameters of the hosted pages, marked
// and numbered, or the function of an "ID" item followed by digits only).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dtm/i_navig_tree_receiver.h"
#include "framework/function_call.h"
#include "ui/frame/frame_control.h"
#include "ui/frame/nav_browser.h"
#include "ui/frame/page_manager.h"

namespace ui {

class ctlNavigContainer final : public FrameControl, public dtm::INavigTreeReceiver {
  public:
    static constexpr int32_t kDocumentationButton = 7;
    static constexpr int32_t kPrintButton = 10;
    static constexpr int32_t kElementSelectedForPrint = 0x400000;

    ctlNavigContainer();
    ~ctlNavigContainer() override;

    bool IDtmActiveXControl_PrepareToRelease() override;

    void IPrivateGUI_LockStateChanged(bool bLockState) override;
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override;
    void IPrivateGUI_ParameterSetChanged() override;

    // The container has no look of its own: the browser's parts take it.
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

    // The tree part's tree; "" while the browser has none.
    std::string GuiTreeStructure() const;
    // Reloads the tree from the navigation object (the argument is not used).
    void SetGuiTreeStructure(const std::string& New_GUITreeStructure);
    void INavigTreeReceiver_SetGuiTreeStructure(const std::string& TreeXml) override {
        SetGuiTreeStructure(TreeXml);
    }

    const std::shared_ptr<NavBrowser>& Browser() const { return m_Browser; }
    // The page the page area hosts for the selected node (one whose start failed included);
    // null while it hosts none.
    std::shared_ptr<widgets::UserControl> HostedPage() const;
    std::shared_ptr<ctlNavGUIControlsMan> PageManager() const;
    bool NavigationLoaded() const { return m_bNavigationLoaded; }
    // The function id of the container's function call (0 before Init).
    int32_t FunctionId() const { return m_FunctionCall.FunctionId(); }
    // The tree text the last LoadTreeStructure loaded.
    const std::string& TreeXml() const { return m_TreeXml; }

  protected:
    void AfterDtmKept() override;
    void InitControls() override;
    void InitLanguageDependedControls(int32_t LanguageId) override;
    void BeforeTerminate() override;

  private:
    void OnNavigationLoaded();
    void OnGUIControlCreated(const std::shared_ptr<widgets::Control>& CtlObject,
                             const std::string& NodeKey);
    void OnAllControlsReleased();
    bool QueryGUIControlsRelease();
    void HandleToolbarButton(int32_t Button);
    void OpenDocumentation();
    void FillPrintMenu();
    void RequestPrint(const std::string& Item);
    void MarkCurrentParameters(framework::DTMContext& context);
    void ApplyNavigationFile();
    void InitNavigationParts(framework::DTMContext& context);
    void SetNavigationTexts(framework::DTMContext& context);
    void UpdateNavigationParts(const platform::ObjectPtr& pda);
    // The hosted pages of the page area; null while the browser has none.
    const std::vector<framework::NavGUIControl>* GetGUIControls() const;

    std::shared_ptr<NavBrowser> m_Browser = NavBrowser::Create();
    framework::FunctionCall m_FunctionCall;
    std::string m_TreeXml;
    std::string m_LastNodeKey;
    bool m_bNavigationLoaded = false;
};

}  // namespace ui
