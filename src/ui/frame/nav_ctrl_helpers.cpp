/*
 * Fills in and refreshes the parts of the navigation browser for one DTM context. Each procedure
 * casts the plain object to the part it handles and returns early when the cast or the context
 * fails, so callers may pass parts that do not exist. Looks, texts and states are read from the
 * context at every call and nothing is cached here. The Init procedures set appearance and first
 * states, the Texts procedures bring in language-dependent strings, and the Update procedures
 * follow later changes, where a null element stands for a general update. For the tree, the text
 * is loaded first, its captions can then be expanded and loaded again, and a start node is
 * selected.
 */
#include "ui/frame/nav_ctrl_helpers.h"

#include <filesystem>
#include <system_error>

#include "datamodel/text_services.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/communication_manager.h"
#include "framework/dtm_device_type.h"
#include "framework/i_private_data_element.h"
#include "framework/language_dictionary.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "ui/frame/style_guide_services.h"

namespace ui {

namespace {

constexpr int32_t kPrivateLook = 1;
constexpr const char* kCommStatus = "CommStatus";

// Decides between the two looks; every result of GetUsedStyleGuide other than kPrivateLook counts
// as the FDT look.
bool IsPrivateLook(framework::DTMContext* context) {
    return GetUsedStyleGuide(context) == kPrivateLook;
}

// Gives an empty name for a null element or one without the IPrivateDataElement interface. Such an
// element therefore never passes for "CommStatus" in the callers.
std::string ElementName(const platform::ObjectPtr& element) {
    auto data = std::dynamic_pointer_cast<framework::IPrivateDataElement>(element);
    return data ? data->IPrivateDataElement_Name() : std::string();
}

// A null or empty key yields an empty text without a dictionary lookup. The headline table relies
// on this for items that have no label or tool tip.
std::string Key(framework::DTMContext& context, const char* key) {
    return key && *key ? datamodel::GetKeyText(context, key) : std::string();
}

// Headline items: label in the FDT look (the private look has none), tool tips per look.
struct HeadlineItemKeys {
    const char* LabelFdt;
    const char* ToolTipPrivate;
    const char* ToolTipFdt;
};
// Row order is the link to the headline: SetHeadlineTexts reads row i - 1 for item i, so the table
// needs at least NavHeadline::kItems rows. The last row is blank on purpose of the lookup: its
// item gets an empty label and tool tip in both looks.
constexpr HeadlineItemKeys kHeadlineItems[] = {
    {"ctlNavigContainer_Headline_DeviceTypeNameLabel",
     "ctlNavigContainer_Headline_DeviceTypeNameToolTip",
     "ctlNavigContainer_Headline_DeviceTypeNameToolTip"},
    {"ctlNavigContainer_Headline_DescriptionLabel", "ctlNavigContainer_Headline_DescriptionToolTip",
     "ctlNavigContainer_Headline_DescriptionToolTip"},
    {"ctlNavigContainer_Headline_DeviceVendorNameLabel", "",
     "ctlNavigContainer_Headline_DeviceVendorNameToolTip"},
    {"ctlNavigContainer_Headline_PVLabel", "ctlNavigContainer_Headline_PVToolTip",
     "ctlNavigContainer_Headline_PVToolTip"},
    {"ctlNavigContainer_Headline_DeviceVersionLabel", "",
     "ctlNavigContainer_Headline_DeviceVersionToolTip"},
    {"", "", ""},
};

struct ToolbarButtonRow {
    int32_t Number;
    const char* Key;
    bool EnabledAtSetUp;
};
// Button numbers are not contiguous, so the rows carry them explicitly; 2, 5 and 8 are not touched
// by the helpers here. For buttons 3 and 4 the set-up state is only provisional, because
// ApplyUserLevelRule decides them afterwards.
constexpr ToolbarButtonRow kToolbarButtons[] = {
    {1, "ctlNavigContainer_Toolbar_Navig", false},  {3, "ctlNavigContainer_Toolbar_Read", true},
    {4, "ctlNavigContainer_Toolbar_Write", true},   {6, "ctlNavigContainer_Toolbar_Manual", false},
    {7, "ctlNavigContainer_Toolbar_Help", true},    {9, "ctlNavigContainer_Toolbar_Search", false},
    {10, "ctlNavigContainer_Toolbar_Print", false},
};

// Sets the read and write buttons (3 and 4) from the user level. Level 0, also assumed when the
// context has no user access object, disables both; level 1 allows reading only; any other level
// allows both. InitToolbar and UpdateToolbar both end up here, so the rule overrides whatever was
// set before.
void ApplyUserLevelRule(framework::NavToolbar& toolbar, framework::DTMContext& context) {
    const int32_t level = context.UserAccess() ? context.UserAccess()->UserLevel() : 0;
    if (level == 0) {
        toolbar.Button(3)->Enabled = false;
        toolbar.Button(4)->Enabled = false;
        toolbar.Refresh();
    } else if (level == 1) {
        toolbar.Button(3)->Enabled = true;
        toolbar.Button(4)->Enabled = false;
    } else {
        toolbar.Button(3)->Enabled = true;
        toolbar.Button(4)->Enabled = true;
    }
}

}  // namespace

std::string GetStyleGuideName(framework::DTMContext* DTMContext) {
    if (!DTMContext || !DTMContext->XMLHelpers()) return {};
    const std::string name = datamodel::GetKeyTextExpanded(
        *DTMContext, IsPrivateLook(DTMContext) ? "styleGuidePrivate" : "styleGuideFDT");
    const std::filesystem::path folder = DTMContext->XMLHelpers()->XMLDataPath();
    const std::filesystem::path relative(name);
    // Joining an absolute path to the folder would replace the folder instead of extending it, so
    // such texts are turned down before the join.
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    std::error_code ec;
    // Both paths are made canonical so that symbolic links and ".." are resolved before they are
    // compared; a comparison of the raw texts could be misled by either. The error_code overloads
    // turn file system errors into an empty result instead of an exception.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return {};
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder / relative, ec);
    if (ec || !std::filesystem::is_regular_file(target, ec)) return {};
    // The relative path shows whether the target lies under the folder. With base /data/xml, a
    // target /data/xml/nav/a.xml gives nav/a.xml and is accepted, while /data/other/a.xml gives
    // ../other/a.xml, whose first component ".." rejects it. An empty result means that no
    // relative path exists.
    const std::filesystem::path inside = target.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") return {};
    return (folder / relative).string();
}

void UpdateCommunicationSet(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                            framework::DTMContext* DTMContext) {
    auto nav = std::dynamic_pointer_cast<framework::ctlNavBrowser>(browser);
    if (!nav || !DTMContext || !DTMContext->CommunicationManager()) return;
    // A null element passes as a general update; a named element other than the communication
    // status cannot have changed this flag, so it is ignored.
    if (element && !platform::SameText(ElementName(element), kCommStatus)) return;
    nav->SetCommunicationSet(DTMContext->CommunicationManager()->Communication() != nullptr);
}

void InitNavContainer(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto container = std::dynamic_pointer_cast<framework::NavContainer>(part);
    if (!container || !DTMContext) return;
    auto state = std::dynamic_pointer_cast<dtm::DTMState>(DTMContext->DTMState());
    // Tool tips stay off unless the context's state really is a DTMState, has options and those
    // options ask for them.
    container->ToolTips =
        state && state->DTMOptions && state->DTMOptions->DisplayNavigationToolTips();
    container->LayoutMode = 0;
    container->LayoutSpacing = 10.0;
    container->BackColor = IsPrivateLook(DTMContext) ? widgets::vbWhite : widgets::vbButtonFace;
}

void InitHeadline(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto headline = std::dynamic_pointer_cast<framework::NavHeadline>(part);
    if (!headline || !DTMContext) return;
    const bool privateLook = IsPrivateLook(DTMContext);
    headline->Visible = true;
    headline->DevicePictureFile = platform::ComponentPath("\\Resources\\DTM_device.gif").string();
    headline->DevicePictureVisible = true;
    headline->PictureHeight = 3000.0;
    // Both branches set the logo file and both visibility flags, so running this again after a
    // change of look leaves nothing of the other look's logo behind.
    if (privateLook) {
        headline->LogoFile.clear();
        headline->LogoVisible = false;
        headline->LogoAreaVisible = false;
        headline->BackColor = PageBackColor;
        headline->Font = widgets::StdFont{"Arial", 9, false, false};
        headline->Refresh();
    } else {
        // Without XML helpers there is no data folder to prepend, and the bare file name is used.
        headline->LogoFile =
            DTMContext->XMLHelpers()
                ? (DTMContext->XMLHelpers()->XMLDataPath() / "manufacturer_logo.bmp").string()
                : std::string("manufacturer_logo.bmp");
        headline->LogoVisible = true;
        headline->LogoAreaVisible = true;
        headline->BackColor = widgets::vbWhite;
    }
}

void ResetHeadlineItemStates(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto headline = std::dynamic_pointer_cast<framework::NavHeadline>(part);
    if (!headline || !DTMContext) return;
    // Item states are numbered from 1, so the upper bound is included.
    for (int32_t i = 1; i <= framework::NavHeadline::kItemStates; ++i) {
        headline->ItemState(i) = 0;
    }
}

void SetHeadlineTexts(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto headline = std::dynamic_pointer_cast<framework::NavHeadline>(part);
    if (!headline || !DTMContext) return;
    const bool privateLook = IsPrivateLook(DTMContext);
    ResetHeadlineItemStates(part, DTMContext);
    headline->LinkText(1) = datamodel::GetKeyText(*DTMContext, "deviceLink");
    headline->LinkText(2) = datamodel::GetKeyText(*DTMContext, "companyLink");
    // The device name is set here as well as in UpdateHeadline, so item 1 has its value as soon as
    // the texts are set. A context without a device type leaves it empty.
    headline->ItemAt(1).Value = DTMContext->DeviceType() ? DTMContext->DeviceType()->Name() : "";
    for (int32_t i = 1; i <= framework::NavHeadline::kItems; ++i) {
        const HeadlineItemKeys& keys = kHeadlineItems[i - 1];
        // In the private look the label is assigned an empty text rather than skipped, which
        // removes a label left from the FDT look.
        headline->ItemAt(i).Label = privateLook ? "" : Key(*DTMContext, keys.LabelFdt);
        headline->ItemAt(i).ToolTip =
            Key(*DTMContext, privateLook ? keys.ToolTipPrivate : keys.ToolTipFdt);
    }
}

void UpdateHeadline(const platform::ObjectPtr& part, const platform::ObjectPtr& element,
                    framework::DTMContext* DTMContext) {
    auto headline = std::dynamic_pointer_cast<framework::NavHeadline>(part);
    // Only a general update rewrites the headline; a change of any single element leaves values
    // and item states as they are.
    if (!headline || !DTMContext || element) return;
    const auto& type = DTMContext->DeviceType();
    headline->ItemAt(1).Value = type ? type->Name() : "";
    headline->ItemAt(2).Value = "HART DTM";
    // The vendor appears in the FDT look only, and only when a device type is known.
    headline->ItemAt(3).Value = IsPrivateLook(DTMContext) || !type ? "" : type->Vendor();
    // Items from 4 on have no value of their own at this point, so values from before the update
    // are cleared.
    for (int32_t i = 4; i <= framework::NavHeadline::kItems; ++i) headline->ItemAt(i).Value.clear();
    ResetHeadlineItemStates(part, DTMContext);
}

void InitToolbar(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto toolbar = std::dynamic_pointer_cast<framework::NavToolbar>(part);
    if (!toolbar || !DTMContext) return;
    for (const ToolbarButtonRow& row : kToolbarButtons) {
        toolbar->Button(row.Number)->Enabled = row.EnabledAtSetUp;
    }
    toolbar->BackColor = IsPrivateLook(DTMContext) ? widgets::vbWhite : widgets::vbButtonFace;
    // Must follow the loop, which enables buttons 3 and 4 from the table. At user level 0, for
    // instance, both go from true to false here.
    ApplyUserLevelRule(*toolbar, *DTMContext);
}

void SetToolbarTexts(const platform::ObjectPtr& part, framework::DTMContext* DTMContext) {
    auto toolbar = std::dynamic_pointer_cast<framework::NavToolbar>(part);
    if (!toolbar || !DTMContext) return;
    for (const ToolbarButtonRow& row : kToolbarButtons) {
        toolbar->Button(row.Number)->Caption = datamodel::GetKeyText(*DTMContext, row.Key);
    }
}

void UpdateToolbar(const platform::ObjectPtr& part, const platform::ObjectPtr& element,
                   framework::DTMContext* DTMContext) {
    auto toolbar = std::dynamic_pointer_cast<framework::NavToolbar>(part);
    if (!toolbar || !DTMContext) return;
    // The refresh is limited to general updates and connection changes, whereas the user level
    // rule and the visibility of button 7 are applied again for every element.
    if (!element || platform::SameText(ElementName(element), kCommStatus)) toolbar->Refresh();
    ApplyUserLevelRule(*toolbar, *DTMContext);
    toolbar->Button(7)->Visible = DTMContext->PrivateDialogEnabled();
}

void InitTreeView(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                  const platform::ObjectPtr& ImageList) {
    auto tree = std::dynamic_pointer_cast<framework::NavTreeView>(part);
    if (!tree || !DTMContext || !IsPrivateLook(DTMContext)) return;
    tree->BackColor = PageBackColor;
    tree->Font = widgets::StdFont{"Arial", 9, false, false};
    tree->ImageList = ImageList;
    tree->Style = 5;
    tree->LineStyle = 0;
}

std::string LoadTreeStructure(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                              int32_t FunctionId) {
    auto tree = std::dynamic_pointer_cast<framework::NavTreeView>(part);
    if (!tree || !DTMContext) return {};
    std::string text;
    try {
        auto state = std::dynamic_pointer_cast<dtm::DTMState>(DTMContext->DTMState());
        auto navigation =
            state ? std::dynamic_pointer_cast<dtm::clsNavigation>(state->Navigation) : nullptr;
        // Without a navigation object the text stays empty, and that empty text still goes to
        // SetTreeXML below.
        if (navigation) text = navigation->CurTreeStructure();
        // An empty tree could not be computed (the navigation object has said why).
        if (FunctionId != 10 && !text.empty()) {
            // Function 10 keeps the whole tree; for function 42, say, the text is replaced by the
            // sub-tree whose functionId is "42". The number is passed as text because it is
            // matched against an XML attribute.
            text = dtm::GetSubTreeXml(text, "functionId", std::to_string(FunctionId));
        }
        // Standard exceptions from the steps above or from this load do not reach the caller, who
        // gets the text as it stood at that moment.
        tree->SetTreeXML(text);
    } catch (const std::exception&) {
    }
    return text;
}

void SelectStartNode(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                     int32_t FunctionId, const std::string& LastKey) {
    auto tree = std::dynamic_pointer_cast<framework::NavTreeView>(part);
    if (!tree || !DTMContext) return;
    // The order sets the priority: a remembered key wins even when a particular function was asked
    // for. FunctionId 42 with LastKey "Node3" selects Node3; with an empty LastKey it selects the
    // node of function 42.
    if (!LastKey.empty()) {
        tree->SelectNode("key", LastKey);
    } else if (FunctionId != 10) {
        tree->SelectNode("functionId", std::to_string(FunctionId));
    } else {
        tree->SelectNode("key", "Node0");
    }
}

std::string ExpandTreeTexts(const std::string& TreeText, framework::DTMContext* DTMContext) {
    if (!DTMContext || !DTMContext->Dictionary()) return TreeText;
    // Both sections are fetched once, before the walk, and shared by all captions.
    const platform::XmlNode keys = DTMContext->Dictionary()->Section("keys");
    const platform::XmlNode functions = DTMContext->Dictionary()->Section("DTMFunctions");
    auto expand = [&](const std::string& text) {
        // The inner call resolves references against "keys" first; the outer one then works on
        // that result and takes the "label" attribute from the function section.
        return datamodel::ExpandTextRefsAttr(datamodel::ExpandTextRefs(text, *DTMContext, keys),
                                             *DTMContext, functions, "label");
    };
    // The captions are expanded as attribute values, so the document writes the inserted
    // texts escaped and stays well formed.
    auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(TreeText)) return TreeText;
    // Walks the tree with an explicit stack, starting at the root element itself. Siblings are
    // visited last to first, which does not matter because each caption is expanded independently
    // of the others.
    std::vector<platform::XmlNode> pending{doc->DocumentElement()};
    while (!pending.empty()) {
        platform::XmlNode node = pending.back();
        pending.pop_back();
        // Nodes without a caption are left without one, but their children are still visited.
        if (auto caption = node.GetAttribute("caption")) {
            node.SetAttribute("caption", expand(*caption));
        }
        for (const platform::XmlNode& child : node.ChildNodes()) pending.push_back(child);
    }
    return doc->Xml();
}

void SetTreeTexts(const platform::ObjectPtr& part, const std::string& TreeText,
                  framework::DTMContext* DTMContext) {
    auto tree = std::dynamic_pointer_cast<framework::NavTreeView>(part);
    // With no dictionary the tree part keeps what it shows, instead of being loaded again with
    // unexpanded captions.
    if (!tree || !DTMContext || !DTMContext->Dictionary()) return;
    tree->SetTreeXML(ExpandTreeTexts(TreeText, DTMContext));
}

}  // namespace ui
