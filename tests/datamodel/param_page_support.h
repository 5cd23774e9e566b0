/*
 * Gives each test a model built from a fixed catalogue and a page on top of it that can be driven
 * without a real device. PageTest sets up the folder, host, loop and rules first, because the
 * model is created on top of them, and registers the page last under the key "page-1". A test then
 * adds rows with AddRow, calls Bind to hand the site its link prototype, and looks at single links
 * through LinkOf. Change notices arrive at TestPage, which logs the element's name and passes the
 * element on to its site. SpyRules stands in for the device rules, so a test can count evaluations
 * or hook into them.
 */
#pragma once
// Support for the parameter-link and transfer-gathering tests: a built data model with a small
// catalogue, a dictionary with the link's texts, a scripted host and a manual event loop, and
// a page (user control) with a parameter site, a help pane and rows, registered with the GUI
// manager so that change notices refresh its rows as a real page's do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/device_rules.h"
#include "datamodel/element_creation.h"
#include "datamodel/param_link.h"
#include "datamodel/transfer_gathering.h"
#include "dtm/page_interfaces.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/user_access.h"
#include "model_test_support.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/scripted_host.h"
#include "platform/vb_error.h"
#include "widgets/user_control.h"

namespace param_page_test {

using datamodel::DataElementRef;
using platform::Variant;

// The raw string needs its own delimiter: the text contains (%1) directly followed by a quote,
// which would end a plain raw string there. That same entry uses %1 twice, so a substitution that
// stops after the first one leaves a visible %1.
inline constexpr const char* kPageDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="paramhelp_shortcut" text="Shift+F1"/>
      <Entry key="paramhelp_menuitem" text="Help"/>
      <Entry key="paramdefault_menuitem" text="Default: "/>
      <Entry key="paramlowrange_menuitem" text="Min: "/>
      <Entry key="paramuprange_menuitem" text="Max: "/>
      <Entry key="paramicon_CommErr" text="No answer"/>
      <Entry key="paramicon_RangeErr" text="Out of range"/>
      <Entry key="paramicon_InputErr" text="Invalid input"/>
      <Entry key="paramicon_Needed" text="Needed"/>
      <Entry key="paramicon_Changed" text="Changed"/>
      <Entry key="paramicon_Dynamic" text="Dynamic"/>
      <Entry key="paramicon_Locked" text="Locked"/>
      <Entry key="paramicon_Initial" text="Initial value"/>
      <Entry key="paramicon_OnlineValue" text="From the device"/>
      <Entry key="paramicon_Saved" text="Saved"/>
      <Entry key="exec_this_cmd_now" text="Execute %1 now? (%1)"/>
      <Entry key="command_already_active" text="A command is running"/>
      <Entry key="cmderr_not_connected" text="Not connected"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

// HART unit codes.
inline constexpr uint8_t kKgPerS = 73;
inline constexpr uint8_t kKgPerH = 75;

// The small catalogue:
// - "Flow": Single 1.5 (written by command 128), ranges 0..10 and 20..30, texts;
// - "Mode": Byte list "0:Off|1:On"; "Enable": Boolean without control type; "Tag": String
//   of 8;
// - "Bits": Byte bit list with the no-bit entry 8; "Run": device command (control type 5);
// - "AccessProtection": Byte 64, user level 2, no page may write it;
// - records "p100_32_rec_a/" (one member) and "s200_32_struct_b/" (members "x" and "y"),
//   the read-only record "TC_view/" (one member) and the standalone transfer unit "Solo".
inline datamodel::CatalogueBuilders PageCatalogue() {
    using datamodel::CreateDataElement;
    // The builder captures nothing and takes the parameters from the context it is given, so each
    // model built from the catalogue gets elements of its own.
    return {
        [](framework::DTMContext& c) {
            framework::Parameters& p = *c.Parameters();
            auto flow = CreateDataElement(p, "Flow", Variant(1.5F), datamodel::dvtFloat, -1);
            flow->SetLabel("Flow");
            flow->SetDescription("Mass flow");
            flow->SetHelp("Help on the mass flow");
            // The two ranges leave a gap: 1.5 lies in the first and 25 in the second, while 15
            // lies in neither although it is between the lowest and the highest limit.
            flow->SetRange(0, Variant(0.0F), Variant(10.0F));
            flow->SetRange(1, Variant(20.0F), Variant(30.0F));
            flow->HARTParamWriteCommand = 128;
            auto mode = CreateDataElement(p, "Mode", Variant(uint8_t{0}), datamodel::dvtUInt8, -1);
            mode->SetValueList("0:Off|1:On");
            mode->SetControlType(datamodel::pctList);
            CreateDataElement(p, "Enable", Variant(false), datamodel::dvtBoolean, -1)
                ->SetControlType(datamodel::pctNotSet);
            CreateDataElement(p, "Tag", Variant("TAG"), datamodel::dvtString, 8);
            auto bits = CreateDataElement(p, "Bits", Variant(uint8_t{0}), datamodel::dvtUInt8, -1);
            // A Byte has bits 0 to 7, so the key 8 lies past the last bit and is free for the
            // entry that means no bit.
            bits->SetValueList("0:A|1:B|2:C|8:None");
            bits->SetControlType(datamodel::pctBitList);
            // A command has no value to show, so it starts with an empty Variant instead of a
            // typed zero.
            auto run = CreateDataElement(p, "Run", Variant(), datamodel::dvtUInt8, -1);
            run->ElementMode = datamodel::emDeviceCommand;
            run->HARTParamWriteCommand = 128;
            run->WriteRequestPosition = 5;
            run->SetControlType(datamodel::pctButton);
            run->SetLabel("Reset");
            auto access = CreateDataElement(p, "AccessProtection", Variant(uint8_t{64}),
                                            datamodel::dvtUInt8, -1);
            access->ElementMode = 0x80;
            // PageTest works at this same user level, so the level is met there and does not
            // explain a refused write.
            access->RequiredUserLevel = 2;

            datamodel::CreateGdcRecord(p, "p100_32_rec_a", false, 100, 33, 4);
            auto a = CreateDataElement(p, "p100_32_rec_a/p100_32_rec_a", Variant(1.0F),
                                       datamodel::dvtFloat, -1);
            datamodel::SetCmd128Access(*a, 5);
            datamodel::CreateGdcRecord(p, "s200_32_struct_b", false, 200, 33, 8);
            // Two Single members of four bytes each fill the record's length of 8: the first
            // starts at position 5, the second at 5 + 4 = 9. Another member would need the next
            // position, 13, and a record length of 12.
            const std::pair<const char*, int> members[] = {{"s200_32_struct_b/x", 5},
                                                           {"s200_32_struct_b/y", 9}};
            for (const auto& [member, position] : members) {
                auto m = CreateDataElement(p, member, Variant(2.0F), datamodel::dvtFloat, -1);
                datamodel::SetCmd128Access(*m, position);
            }
            datamodel::CreateGdcRecord(p, "TC_view", true, 300, 13, 4);
            auto view =
                CreateDataElement(p, "TC_view/TC_view", Variant(0.0F), datamodel::dvtFloat, -1);
            // Only the read command and its position are set, which matches the record being
            // created as read-only.
            view->HARTParamReadCommand = 128;
            view->ReadResponsePosition = 5;
            // Solo has no record: its name carries no record prefix, and it brings its own pair of
            // commands, 12 to read and 17 to write, with its data at position 0 in both.
            auto solo = CreateDataElement(p, "Solo", Variant(int32_t{0}), datamodel::dvtInt32, -1);
            solo->ElementMode = datamodel::emUpload | datamodel::emDownload | 0x90;
            solo->HARTParamReadCommand = 12;
            solo->ReadResponsePosition = 0;
            solo->HARTParamWriteCommand = 17;
            solo->WriteRequestPosition = 0;
        },
        {}};
}

// Device rules that record "name@depth" and can fail on demand.
class SpyRules : public datamodel::IDeviceRules {
  public:
    void EvaluateParamDependencies(const DataElementRef& Element, framework::DTMContext& context,
                                   int32_t Depth) override {
        // The entry is added before the hook runs, so an evaluation that the hook makes fail is
        // still counted, and evaluations nested in the hook are listed after the one that caused
        // them.
        Calls.push_back(Element->Name + "@" + std::to_string(Depth));
        if (OnEvaluate) OnEvaluate(Element, context, Depth);
    }
    void SyncTwinParameters(const DataElementRef&, framework::DTMContext&, int32_t) override {}
    void SelectHardwareValueLists(framework::DTMContext&) override { ++HardwareListSelections; }
    bool CheckCNumbersFit(framework::DTMContext&) override { return true; }

    // Compares the whole entry, depth included: "Flow@0" does not count an evaluation recorded as
    // "Flow@1".
    int CallsOf(const std::string& call) const {
        int n = 0;
        for (const std::string& c : Calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> Calls;
    int HardwareListSelections = 0;
    // Left empty, evaluations are only recorded. Whatever the hook throws passes through to the
    // code that asked for the evaluation.
    std::function<void(const DataElementRef&, framework::DTMContext&, int32_t)> OnEvaluate;
};

// A parameter page: rows "ctlParameter(i)", the site "ctlParamSite" and the help pane
// "ctlParamHelp"; logs the elements it is told about.
class TestPage : public widgets::UserControl,
                 public framework::IPrivateGUI,
                 public dtm::IPrivateGUIExtenstions,
                 public dtm::IPrivatePrint {
  public:
    // Pages are made here and not through the constructor, which only passes on the name: Context,
    // Site and Help are null until this has run, and Bind and the notice handlers use Site without
    // checking it.
    static std::shared_ptr<TestPage> Create(std::shared_ptr<framework::DTMContext> context,
                                            const std::string& name = "testpage") {
        auto page = std::make_shared<TestPage>(name);
        page->Context = std::move(context);
        page->Site = page->Add<framework::ctlParamSite>("ctlParamSite");
        page->Help = page->Add<framework::ctlParamHelp>("ctlParamHelp");
        return page;
    }
    explicit TestPage(const std::string& name) : UserControl(name) {}

    std::shared_ptr<framework::ctlParameter> AddRow(const std::string& tag, int top = 0,
                                                    int left = 0, int controlType = 0,
                                                    widgets::Control* container = nullptr) {
        // The index runs on across all containers, so rows in different frames still get different
        // indexes: the first row is ctlParameter(0), the next ctlParameter(1). The size is fixed,
        // so rows left at the default position cover each other; tops 300 apart keep them
        // separate.
        auto row = Add<framework::ctlParameter>("ctlParameter", m_NextIndex++, container);
        row->SetParameterTag(tag);
        row->SetControlType(controlType);
        row->Move(left, top, 3000, 300);
        return row;
    }

    // Binds the rows as a page's InitControls does.
    std::shared_ptr<datamodel::clsParamLink> Bind(bool online = false, int32_t index = 0) {
        // Mode and index are set before Init receives the prototype. The caller gets the same
        // object back and can compare or inspect it later.
        auto prototype = std::make_shared<datamodel::clsParamLink>();
        prototype->bOnlineMode = online;
        prototype->Index = index;
        Site->Init(Context, "page-1", prototype);
        // 1033 is the Windows locale id 0x0409 for US English; its low ten bits are the primary
        // language 9, the id under which the dictionary holds its texts.
        Site->SetLanguage(1033);
        Site->ParameterSetChanged();
        return prototype;
    }
    std::shared_ptr<datamodel::clsParamLink> LinkOf(const framework::ctlParameter& row) const {
        // The cast gives null when the site has no link for the row or the link is of another
        // type, so tests should check the result before using it.
        return std::dynamic_pointer_cast<datamodel::clsParamLink>(Site->GetParamLink(row));
    }

    bool IPrivateGUI_CloseGUI() override { return true; }
    // The sense is reversed: a lock state of true disables the site, false enables it again.
    void IPrivateGUI_LockStateChanged(bool bLockState) override { Site->SetEnabled(!bLockState); }
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override {
        // Logged before the site refreshes, so the notice is on record even if the refresh throws.
        // Elements without a row are logged too, and repeated notices give repeated entries.
        Notices.push_back(pda->IPrivateDataElement_Name());
        Site->ParameterChanged(pda);
    }
    void IPrivateGUI_ParameterSetChanged() override { Site->ParameterSetChanged(); }
    void IPrivateGUI_SetLanguage(int32_t LanguageId) override { Site->SetLanguage(LanguageId); }
    void IPrivateGUI_ValidateParameters() override { Site->ValidateParameters(); }

    platform::ObjectPtr IPrivateGUIExtenstions_GetParamHelpCtl() override {
        // Switching WithHelpPane off only hides the pane from callers; the control itself stays on
        // the page.
        return WithHelpPane ? Help : nullptr;
    }
    void IPrivateGUIExtenstions_GetDisplayedParameters(
        platform::Collection<framework::DataElementPtr>& collPars) override {
        datamodel::CollectDisplayedParameters(collPars, Controls(), *Context, *Site);
    }
    platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string&) override {
        // Raised before anything is collected, so the caller gets an error and no partial list.
        if (FailPrint) platform::RaiseError(platform::vbErrObjectNotSet);
        return datamodel::CollectPageParameterControls(Controls());
    }

    std::shared_ptr<framework::DTMContext> Context;
    std::shared_ptr<framework::ctlParamSite> Site;
    std::shared_ptr<framework::ctlParamHelp> Help;
    bool WithHelpPane = true;
    bool FailPrint = false;
    std::vector<std::string> Notices;

  private:
    int m_NextIndex = 0;
};

// The component folder with the settings and the dictionary, ready before the model exists.
struct PageFolder : datamodel_test::TempComponentFolder {
    PageFolder() {
        WriteIni("[TimeCritical]\nTrace=Off\n");
        WriteDictionary(kPageDictionary);
    }
};

// A built model of the page catalogue as a new data set, user level 2 (maintenance), and a
// registered page.
class PageTest : public ::testing::Test {
  protected:
    PageTest() {
        platform::SetHost(Host);
        // The rules go in before the model is created, so evaluations made during creation and
        // InitNew already reach the spy.
        M.Model->SetDeviceRules(Rules);
        M.Model->IPrivateDataModel_CreateModel(*M.Context);
        Params().InitNew();
        M.Context->UserAccess()->SetUserLevel(framework::kUserLevelMaintenance);
        Page = TestPage::Create(M.Context);
        M.Context->GUIManager()->AddGUI("page-1", Page, true);
        // Drops what the setup recorded, so a test sees only its own evaluations.
        // HardwareListSelections is not reset; compare it with a value taken at the start of the
        // test.
        Rules->Calls.clear();
    }
    ~PageTest() override {
        // Unregistered first, so that no change notice reaches the page through the manager while
        // its site is being released.
        M.Context->GUIManager()->RemoveGUI("page-1");
        // A destructor must not let an exception escape, as that would end the test program; a
        // VbError from the release is therefore dropped here.
        try {
            Page->Site->Release();
        } catch (const platform::VbError&) {
        }
        // Comes after the release, which may still need the host.
        platform::SetHost(nullptr);
    }

    framework::Parameters& Params() const { return M.Params(); }
    framework::DTMContext& Ctx() const { return *M.Context; }
    DataElementRef Element(const std::string& name) const { return M.Element(name); }
    dtm::clsDTMOptions& Options() const { return *M.State->DTMOptions; }

    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The folder's files exist before the model, the loop outlives the scope that makes
    // it current, and the page goes before the model it refers to.
    PageFolder Folder;
    std::shared_ptr<platform::ScriptedHost> Host = std::make_shared<platform::ScriptedHost>();
    platform::EventLoop Loop{std::make_shared<platform::ManualClock>()};
    platform::EventLoop::ScopedCurrent CurrentLoop{Loop};
    std::shared_ptr<SpyRules> Rules = std::make_shared<SpyRules>();
    datamodel_test::ModelContext M{PageCatalogue()};
    std::shared_ptr<TestPage> Page;
};

}  // namespace param_page_test
