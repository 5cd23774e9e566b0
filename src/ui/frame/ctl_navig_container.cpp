/*
 * Runs the navigation window: it has the browser load a navigation file, fills the headline, tool
 * bar, tree and status parts, initialises the pages the browser creates, and releases them at the
 * end. The constructor wires the events of the browser and the page manager, and much of the later
 * work arrives through them. The function call is parsed first, because the tree, the start node
 * and the calls of the hosted pages are derived from it. Release asks the pages first; if it is
 * deferred, the page manager's AllControlsReleased event completes it.
 */
#include "ui/frame/ctl_navig_container.h"

#include <charconv>
#include <exception>
#include <optional>

#include "datamodel/data_element.h"
#include "datamodel/param_link.h"
#include "datamodel/text_services.h"
#include "dtm/common_services.h"
#include "dtm/dtm_state.h"
#include "dtm/nav_helpers.h"
#include "dtm/trace.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/gui_manager.h"
#include "framework/i_private_functions.h"
#include "framework/language_dictionary.h"
#include "framework/op_phase.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/guid.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "ui/frame/nav_ctrl_helpers.h"
#include "ui/frame/nav_status.h"
#include "widgets/common_controls.h"
#include "widgets/form.h"

namespace ui {

namespace {

using widgets::New;

constexpr const char* kClass = "ctlNavigContainer";
constexpr const char* kPrepareToRelease = "IDtmActiveXControl_PrepareToRelease";
constexpr const char* kCrLf = "\r\n";
constexpr int kHourglass = 11;

// Serves as the factory of the IconsTreeView row in kForm, so the list already has its images when
// InitNavigationParts gives it to the tree. Each key is also the picture's base name: "tviOpen"
// stands for "tviOpen.bmp".
widgets::ControlPtr NewIcons() {
    auto icons = std::make_shared<widgets::ImageList>();
    for (const char* key : {"tviClosed", "tviOpen", "tviItem"}) {
        icons->ListImages().Add(
            std::make_shared<widgets::Picture>(std::string(key) + ".bmp", 16, 16), key);
    }
    return icons;
}

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 11400, 8400, ""},
    {New<ctlNavGUIControlsMan>, "NavGUIControlsMan", -1, "", 0, 0, 1200, 480, ""},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     0,
     0,
     4500,
     1500,
     "",
     {{"Visible", false}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}}},
    {NewIcons, "IconsTreeView", -1, "", 0, 0, 480, 480, ""},
};

// An attribute read as a Boolean: a number (0 False, else True) or True/False in any case;
// nullopt for anything else and a missing attribute.
std::optional<bool> ReadBoolean(const platform::XmlNode& node, const std::string& name) {
    // For example " TRUE " and "-1" give true, "0" gives false, and "yes" gives nullopt. Callers
    // add value_or, so nullopt selects the default of the attribute in question.
    const std::optional<std::string> text = node.GetAttribute(name);
    if (!text) return std::nullopt;
    const std::string trimmed = platform::Trim(*text);
    if (platform::SameText(trimmed, "True")) return true;
    if (platform::SameText(trimmed, "False")) return false;
    double number = 0;
    if (platform::TryParseNumber(trimmed, number)) return number != 0;
    return std::nullopt;
}

// The function id of an "ID" print item: "ID" and decimal digits only; nullopt otherwise.
std::optional<int32_t> PrintItemFunctionId(const std::string& item) {
    if (item.size() <= 2 || item.compare(0, 2, "ID") != 0) return std::nullopt;
    const char* first = item.data() + 2;
    const char* last = item.data() + item.size();
    // from_chars would accept a minus sign, so the digits are checked first: "ID12" gives 12,
    // while "ID-5" and "ID1a" are refused. A number too large for int32_t passes this loop and is
    // refused by the error test below.
    for (const char* c = first; c != last; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    int32_t id = 0;
    const auto [end, error] = std::from_chars(first, last, id);
    if (error != std::errc() || end != last) return std::nullopt;
    return id;
}

}  // namespace

ctlNavigContainer::ctlNavigContainer() : FrameControl(kClass, LifeCycleKind::TopLevel) {
    // The browser is not a row of kForm but the member m_Browser, which is used right below and
    // therefore must exist before this body runs. The handlers fetch the DTM context when they are
    // called, since there is none yet at construction.
    widgets::BuildForm(*this, kForm);
    Subscribe("Initialize", [this] { m_bNavigationLoaded = false; });
    m_Browser->NavigationLoaded.Subscribe([this] { OnNavigationLoaded(); });
    m_Browser->GUIControlCreated.Subscribe(
        [this](const std::shared_ptr<widgets::Control>& control, const std::string& key) {
            OnGUIControlCreated(control, key);
        });
    // The browser gets its answer through the reference parameter; false tells it that a page does
    // not agree to be released.
    m_Browser->QueryReleaseGUIControls.Subscribe(
        [this](bool& bCanRelease) { bCanRelease = QueryGUIControlsRelease(); });
    m_Browser->TreeUpdateRequest.Subscribe([this] {
        if (const auto context = GetDTMContext()) dtm::UpdateNavigationTree(*context);
    });
    m_Browser->NodeSelected.Subscribe([this] {
        const auto context = GetDTMContext();
        UpdateInfoLine(m_Browser->FrameControl("Info"), m_Browser->GetNavTreeView(), context.get());
    });
    m_Browser->ToolbarButtonClick.Subscribe(
        [this](int32_t button) { HandleToolbarButton(button); });
    m_Browser->ToolbarMenuItemClick.Subscribe(
        [this](const std::string& item) { RequestPrint(item); });
    if (const auto manager = PageManager()) {
        // This event completes a release that IDtmActiveXControl_PrepareToRelease had to defer.
        manager->AllControlsReleased.Subscribe([this] { OnAllControlsReleased(); });
    }
}

ctlNavigContainer::~ctlNavigContainer() = default;

std::shared_ptr<ctlNavGUIControlsMan> ctlNavigContainer::PageManager() const {
    return Get<ctlNavGUIControlsMan>("NavGUIControlsMan");
}

const std::vector<framework::NavGUIControl>* ctlNavigContainer::GetGUIControls() const {
    // The result points into the navigation container's own list and is null while there is no
    // container. Code that calls into the pages while iterating works on a copy, as
    // BeforeTerminate and MarkCurrentParameters do.
    const auto area = m_Browser->GetNavContainer();
    return area ? &area->GUIControls() : nullptr;
}

std::shared_ptr<widgets::UserControl> ctlNavigContainer::HostedPage() const {
    const auto* controls = GetGUIControls();
    if (!controls || controls->empty()) return nullptr;
    // The last entry of the list counts as the hosted page; an object that is not a UserControl
    // gives null.
    return std::dynamic_pointer_cast<widgets::UserControl>(controls->back().object);
}

// --- Start ---------------------------------------------------------------------------------------

void ctlNavigContainer::AfterDtmKept() {
    // A call that does not parse ends Init before anything is registered.
    if (!m_FunctionCall.ParseXML(FunctionCall())) {
        platform::RaiseError(platform::vbErrInvalidCall, "The function call does not parse");
    }
}

void ctlNavigContainer::InitControls() {
    const auto context = RequireContext();
    if (const auto site = ParamSite()) {
        site->Init(context, InvokeId(), std::make_shared<datamodel::clsParamLink>());
    }
    const auto state = dtm::DTMStateOf(*context);
    // Without a state or its options, automatic connecting is off. The flag is set before
    // InitLanguageDependedControls, which loads the navigation.
    m_Browser->SetAutoConnect(state && state->DTMOptions && state->DTMOptions->AutoConnect());
    // Only a lock already held at the start is applied here; later changes arrive in
    // IPrivateGUI_LockStateChanged.
    if (context->GUIManager()->LockState()) SetControlsEnabled(false);
    InitLanguageDependedControls(context->GUIManager()->LanguageId());
    UpdateAllControls();
    if (const auto help = ParamHelp()) help->ZOrder(0);
}

void ctlNavigContainer::InitLanguageDependedControls(int32_t LanguageId) {
    FrameControl::InitLanguageDependedControls(LanguageId);
    ApplyNavigationFile();
}

void ctlNavigContainer::ApplyNavigationFile() {
    const auto context = RequireContext();
    InitStatusWindowColumns(m_Browser, context.get());
    // The selected node's key is noted before a load can replace the tree; SelectStartNode
    // receives it afterwards, so the selection can survive the reload. It stays empty when there
    // is no tree or no selection.
    m_LastNodeKey.clear();
    if (const auto tree = m_Browser->GetNavTreeView()) {
        if (const auto selected = tree->SelectedNode()) m_LastNodeKey = selected->Key;
    }
    const std::string file = GetStyleGuideName(context.get());
    // A different file means a full load, and OnNavigationLoaded then sets the texts as well. If
    // the file is the same, for instance when only the language changes, the parts stay and just
    // get new texts.
    if (m_Browser->NavigationFile() != file) {
        m_Browser->LoadNavigation(file);
    } else {
        SetNavigationTexts(*context);
    }
}

void ctlNavigContainer::OnNavigationLoaded() {
    // The flag stays false until all the steps below have succeeded.
    // IDtmActiveXControl_PrepareToRelease reads it to tell whether there is something to release.
    m_bNavigationLoaded = false;
    // The pointer shape is saved so that each way out, including the early return and a caught
    // error, can put it back.
    const int pointer = MousePointer();
    SetMousePointer(kHourglass);
    const auto context = GetDTMContext();
    if (!context) {
        SetMousePointer(pointer);
        return;
    }
    try {
        // The order matters: SetNavigationTexts uses the tree XML that InitNavigationParts has
        // just loaded, and the update then works on parts that are complete.
        InitNavigationParts(*context);
        SetNavigationTexts(*context);
        UpdateNavigationParts(nullptr);
        m_bNavigationLoaded = true;
    } catch (const std::exception& error) {
        // A VbError brings its own number, description and source; another exception is reported
        // with number 0, its what() text and an empty source. The error ends here as a message and
        // does not reach the browser that raised the event.
        int number = 0;
        std::string description = error.what();
        std::string source;
        if (const auto* vb = dynamic_cast<const platform::VbError*>(&error)) {
            number = vb->Number();
            description = vb->Description();
            source = vb->Source();
        }
        std::string text = "Error '" + std::to_string(number) + "':" + kCrLf + kCrLf;
        text += description + kCrLf + kCrLf + "Source: " + kCrLf + source + "." + kClass +
                ".SelectTreeNode" + kCrLf + kCrLf;
        context->ErrorMessage(text);
    }
    SetMousePointer(pointer);
}

void ctlNavigContainer::InitNavigationParts(framework::DTMContext& context) {
    InitNavContainer(m_Browser->GetNavContainer(), &context);
    InitHeadline(m_Browser->GetNavHeadline(), &context);
    InitToolbar(m_Browser->GetNavToolbar(), &context);
    const auto tree = m_Browser->GetNavTreeView();
    InitTreeView(tree, &context, Find("IconsTreeView"));
    // The tree is initialised with its icons, then filled, and only then can a start node be
    // selected in it. The returned XML is kept because SetTreeTexts needs it again whenever the
    // texts are renewed.
    m_TreeXml = LoadTreeStructure(tree, &context, m_FunctionCall.FunctionId());
    SelectStartNode(tree, &context, m_FunctionCall.FunctionId(), m_LastNodeKey);
    InitStatusBar(m_Browser->GetNavStatusBar(), &context);
}

void ctlNavigContainer::SetNavigationTexts(framework::DTMContext& context) {
    SetHeadlineTexts(m_Browser->GetNavHeadline(), &context);
    SetToolbarTexts(m_Browser->GetNavToolbar(), &context);
    SetTreeTexts(m_Browser->GetNavTreeView(), m_TreeXml, &context);
    SetStatusBarTexts(m_Browser->GetNavStatusBar(), &context);
    SetStatusWindowTexts(m_Browser, &context);
}

void ctlNavigContainer::UpdateNavigationParts(const platform::ObjectPtr& pda) {
    // A null pda means that no single element changed: it is passed after a load and after a
    // change of the whole parameter set. IPrivateGUI_ParameterChanged passes the element
    // concerned.
    const auto context = GetDTMContext();
    if (!context) return;
    UpdateCommunicationSet(m_Browser, pda, context.get());
    UpdateHeadline(m_Browser->GetNavHeadline(), pda, context.get());
    UpdateToolbar(m_Browser->GetNavToolbar(), pda, context.get());
    UpdateStatusBar(m_Browser, pda, context.get());
    UpdateStatusWindow(m_Browser, pda, context.get());
}

// --- Hosted pages --------------------------------------------------------------------------------

void ctlNavigContainer::OnGUIControlCreated(const std::shared_ptr<widgets::Control>& CtlObject,
                                            const std::string& NodeKey) {
    const auto context = GetDTMContext();
    const auto manager = PageManager();
    if (!context || !manager || !CtlObject) return;
    // Each page gets an invoke id of its own, made of the container's id, a dot, a new GUID and
    // "$", so two pages of one container do not share an id.
    const std::string invokeId = InvokeId() + "." + platform::NewGuidString(false) + "$";
    framework::FunctionCall call;
    // The copy goes through XML, so setting the page's function id leaves m_FunctionCall, and with
    // it the container's own function, unchanged.
    call.ParseXML(m_FunctionCall.GetXML());
    call.SetFunctionId(dtm::GetFunctionIdOfNode(*context, NodeKey));
    // The control's own name is only the default; if the navigation container lists the same
    // object, the name from that list is used for the manager.
    framework::NavGUIControl hosted{CtlObject->Name(), CtlObject};
    if (const auto* controls = GetGUIControls()) {
        for (const framework::NavGUIControl& entry : *controls) {
            if (entry.object == CtlObject) hosted.Name = entry.Name;
        }
    }
    manager->InitGUIControl(hosted, invokeId, call.GetXML(), DtmObject());
}

bool ctlNavigContainer::QueryGUIControlsRelease() {
    const auto manager = PageManager();
    // Without a page manager there are no managed pages that could object.
    if (!manager) return true;
    const auto context = GetDTMContext();
    return manager->PrepareToReleaseGUIControls(context.get(), DtmObject(), GetGUIControls());
}

// --- Release -------------------------------------------------------------------------------------

bool ctlNavigContainer::IDtmActiveXControl_PrepareToRelease() {
    Trace(kPrepareToRelease, "Function Begin");
    // No invoke id means that nothing is registered, so there is nothing to give back and the
    // release is granted at once.
    if (InvokeId().empty()) {
        Trace(kPrepareToRelease, "ReturnValue = TRUE");
        return true;
    }
    Trace(kPrepareToRelease, "m_InvokeId <> EmptyString");
    // One of the two is enough to go on; only a container that is neither initialised nor has a
    // loaded navigation refuses.
    if (!Initialised() && !m_bNavigationLoaded) {
        Trace(kPrepareToRelease, "Fehler 1");
        return false;
    }
    try {
        // The pages are asked before the container gives up anything of its own, so one that
        // refuses leaves the container working.
        if (!QueryGUIControlsRelease()) {
            Trace(kPrepareToRelease, "Fehler 2");
            return false;
        }
        const auto manager = PageManager();
        // True is returned although the container has not left its controls yet. ExitControls and
        // FinishRelease follow in OnAllControlsReleased when the last page is done.
        if (manager && manager->CheckForDeferredRelease(GetDTMContext())) {
            Trace(kPrepareToRelease, "Fehler 3");
            return true;
        }
        // If the controls cannot be left, FinishRelease is not reached and the caller learns from
        // false that the container is still in use.
        if (!ExitControls()) {
            Trace(kPrepareToRelease, "ReturnValue = FALSE");
            return false;
        }
        Trace(kPrepareToRelease, "ExitControls Ok");
        FinishRelease();
        Trace(kPrepareToRelease, "ReturnValue = TRUE");
        return true;
    } catch (const std::exception& error) {
        // An error counts as a refusal and is traced; it is not passed on to the caller.
        Trace(kPrepareToRelease, error.what());
        return false;
    }
}

void ctlNavigContainer::OnAllControlsReleased() {
    // Guards against the event arriving when nothing is registered. As an event handler this
    // method has no caller to answer, so an error is only traced.
    if (InvokeId().empty()) return;
    try {
        ExitControls();
        FinishRelease();
    } catch (const std::exception& error) {
        Trace(kPrepareToRelease, error.what());
    }
}

void ctlNavigContainer::BeforeTerminate() {
    // The hosted pages go with the container; their termination unregisters them.
    if (const auto* controls = GetGUIControls()) {
        // The list is copied because terminating a page can change the browser's own list during
        // the loop. The copy also holds a reference to each page until the loop is over.
        const std::vector<framework::NavGUIControl> hosted = *controls;
        for (const framework::NavGUIControl& entry : hosted) {
            if (auto page = std::dynamic_pointer_cast<widgets::UserControl>(entry.object)) {
                page->Terminate();
            }
        }
    }
    const auto manager = PageManager();
    // Only a deferred release that is still registered needs finishing here; in all other cases
    // termination goes on without it.
    if (!manager || !manager->WaitForRelease() || InvokeId().empty()) return;
    // A release that waits for its pages ends now, so the data set does not stay locked.
    manager->TerminateRecordedPages();
    OnAllControlsReleased();
}

// --- Notices from the GUI manager ------------------------------------------------------------

void ctlNavigContainer::IPrivateGUI_LockStateChanged(bool bLockState) {
    SetControlsEnabled(!bLockState);
    Trace("IPrivateGUI_LockStateChanged", bLockState ? "True" : "False");
    // Both parts can be missing while no navigation is loaded. The two flags run in opposite
    // directions: a lock sets Locked to true on the tool bar and Enabled to false on the tree.
    if (const auto toolbar = m_Browser->GetNavToolbar()) toolbar->Locked = bLockState;
    if (const auto tree = m_Browser->GetNavTreeView()) tree->Enabled = !bLockState;
}

void ctlNavigContainer::IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) {
    UpdateParameterControl(pda);
    UpdateNavigationParts(pda);
}

void ctlNavigContainer::IPrivateGUI_ParameterSetChanged() {
    UpdateAllControls();
    UpdateNavigationParts(nullptr);
}

// --- Tree
// ------------------------------------------------------------------------------------------

std::string ctlNavigContainer::GuiTreeStructure() const {
    const auto tree = m_Browser->GetNavTreeView();
    return tree ? tree->TreeXML() : std::string();
}

// Assigning acts as a reload: the argument is ignored, the structure is loaded again for the
// current function id, and the texts follow because they need the new XML.
void ctlNavigContainer::SetGuiTreeStructure(const std::string& /*New_GUITreeStructure*/) {
    const auto context = GetDTMContext();
    const auto tree = m_Browser->GetNavTreeView();
    m_TreeXml = LoadTreeStructure(tree, context.get(), m_FunctionCall.FunctionId());
    SetTreeTexts(tree, m_TreeXml, context.get());
}

// --- Tool bar ----------------------------------------------------------------------------------

void ctlNavigContainer::HandleToolbarButton(int32_t Button) {
    if (Button == kDocumentationButton) OpenDocumentation();
    if (Button == kPrintButton) FillPrintMenu();
}

void ctlNavigContainer::OpenDocumentation() {
    const auto context = GetDTMContext();
    if (!context || !context->Dictionary()) return;
    const platform::Variant path =
        context->Dictionary()->Lookup("DTMFunctions", "func_doc", "path");
    // A missing dictionary entry and an entry with an empty text both end here quietly; an empty
    // text would leave nothing but the component folder as the path to open.
    if (path.IsEmpty()) return;
    const std::string text = platform::CStr(path);
    if (text.empty()) return;
    // dtm::ShellOpen opens only an existing regular file inside the component folder.
    dtm::ShellOpen(platform::ComponentPath("").string() + "/" + text);
}

void ctlNavigContainer::FillPrintMenu() {
    const auto context = GetDTMContext();
    if (!context) return;
    const auto toolbar = m_Browser->GetNavToolbar();
    // The two fixed items are added before the function list is fetched, so the menu has them even
    // when there is no function manager or the list does not parse.
    if (toolbar) {
        toolbar->AddPrintItem("All")->Caption =
            datamodel::GetKeyText(*context, "ctlNavigContainer_Toolbar_PrintAll");
        toolbar->AddPrintItem("Current")->Caption =
            datamodel::GetKeyText(*context, "ctlNavigContainer_Toolbar_PrintCurGUIs");
    }
    const auto& functionMan = context->FunctionMan();
    if (!functionMan) return;
    const auto state = dtm::DTMStateOf(*context);
    // Stands in when no last operation phase is known. It is declared outside the expression
    // because lastOpPhase may refer to it for the rest of the method.
    framework::OpPhase phase;
    framework::OpPhase& lastOpPhase = state && state->LastOpPhase ? *state->LastOpPhase : phase;
    const std::string list = functionMan->IPrivateFunctions_GetFunctions(*context, lastOpPhase);
    std::shared_ptr<platform::XmlDocument> functions;
    if (!framework::XMLHelpers::createDocFromXML(functions, list)) {
        context->ErrorMessage(framework::XMLHelpers::getParseErrorText(*functions));
        return;
    }
    // The expression visits descendants at every depth, so functions nested in groups are found
    // too. Elements with other names keep printable at false and are skipped.
    for (const platform::XmlNode& entry : functions->SelectNodes("FDT/Functions//*")) {
        std::optional<std::string> caption;
        bool printable = false;
        try {
            if (entry.NodeName() == "StandardFunction") {
                // The defaults differ: a standard function is printable unless its attribute says
                // no, a plain function only if its attribute says yes. The caption of the first
                // comes from the dictionary, where an application id "abc" is looked up as
                // "func_abc"; the second carries its own label. As printable is read first, a
                // failing dictionary lookup still leaves the item in the menu, with an empty
                // caption.
                printable = ReadBoolean(entry, "printableStandardFunction").value_or(true);
                const platform::XmlNode app =
                    framework::XMLHelpers::FindChild(entry, "ApplicationId");
                if (const auto id = app ? app.GetAttribute("applicationId") : std::nullopt) {
                    caption = platform::CStr(
                        context->Dictionary()->Lookup("DTMFunctions", "func_" + *id, "label"));
                }
            } else if (entry.NodeName() == "Function") {
                printable = ReadBoolean(entry, "printable").value_or(false);
                caption = entry.GetAttribute("label");
            }
        } catch (const std::exception&) {
            // Attributes that cannot be read leave the entry as far as it got.
        }
        if (!printable || !toolbar) continue;
        // The key is what RequestPrint receives when the item is clicked: function id 12 becomes
        // "ID12", and PrintItemFunctionId turns it back into 12. A missing id gives plain "ID",
        // which is ignored there.
        const std::string id = entry.GetAttribute("functionId").value_or("");
        toolbar->AddPrintItem("ID" + id)->Caption = caption.value_or("");
    }
}

void ctlNavigContainer::RequestPrint(const std::string& Item) {
    const auto context = GetDTMContext();
    if (!context) return;
    const auto state = dtm::DTMStateOf(*context);
    framework::FunctionCall call;
    if (state && state->LastOpPhase) call.SetOperationPhase(state->LastOpPhase->OperationPhase());
    if (Item == "All") {
        call.SetFunctionId(501);
    } else if (Item == "Current") {
        // The elements are marked before the request goes out, so the selection is already in
        // place when the frame handles it.
        MarkCurrentParameters(*context);
        call.SetFunctionId(502);
    } else if (const auto id = PrintItemFunctionId(Item)) {
        call.SetFunctionId(*id);
    } else {
        return;  // not an item of the drop-down
    }
    // Without frame events nobody can take the request, and it is dropped without a message.
    if (const auto events = context->FrameEvents()) {
        events->IDtmEvents_PrintRequest(context->SystemTag(), call.GetXML());
    }
}

void ctlNavigContainer::MarkCurrentParameters(framework::DTMContext& context) {
    platform::Collection<framework::DataElementPtr> gathered;
    if (const auto* controls = GetGUIControls()) {
        // Works on a copy, since the pages run their own code inside the loop. A page that throws
        // is passed over, and the others still contribute their parameters.
        const std::vector<framework::NavGUIControl> hosted = *controls;
        for (const framework::NavGUIControl& entry : hosted) {
            try {
                if (auto page =
                        std::dynamic_pointer_cast<dtm::IPrivateGUIExtenstions>(entry.object)) {
                    page->IPrivateGUIExtenstions_GetDisplayedParameters(gathered);
                }
            } catch (const std::exception&) {
            }
        }
    }
    framework::Parameters& parameters = *context.Parameters();
    // The mark is first taken off every parameter, otherwise those of an earlier print would stay
    // selected. The mask clears this one bit and keeps the other mode flags.
    for (const framework::DataElementPtr& element : parameters) {
        element->IPrivateDataElement_SetElementMode(element->IPrivateDataElement_ElementMode() &
                                                    ~kElementSelectedForPrint);
    }
    int32_t count = 0;
    // The collection counts from 1, so its last item has the index Count().
    for (size_t i = 1; i <= gathered.Count(); ++i) {
        const framework::DataElementPtr& element = gathered.Item(i);
        ++count;
        // A page may hand over an element object other than the one in the context, so the mark
        // goes to the context's element of the same name; a name not found there marks nothing.
        if (const auto own = parameters.Find(element->IPrivateDataElement_Name())) {
            own->IPrivateDataElement_SetElementMode(own->IPrivateDataElement_ElementMode() |
                                                    kElementSelectedForPrint);
        }
        if (auto data = std::dynamic_pointer_cast<datamodel::clsDataElement>(element)) {
            // The order is written to the gathered element itself, starting at 1. The counter also
            // moves on for elements of other classes: if the second of three is one, the others
            // get 1 and 3. An element gathered twice keeps the later number.
            data->TempSortOrder = count;
        }
    }
}

}  // namespace ui
