// The service parameters, factory calibration and special functions pages opened on the real
// model: their page rules, and the masking of the device passwords.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "framework/communication_manager.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "page_fixture.h"
#include "rules/service_access.h"
#include "ui/frame/control_pictures.h"
#include "ui/pages/page_factory_calibration.h"
#include "widgets/dump.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

constexpr const char* kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
constexpr const char* kDensityAvailable = "p53637_32_density_available/p53637_32_density_available";
constexpr const char* kCommunicationSelect =
    "p43333_32_communication_select/p43333_32_communication_select";
constexpr const char* kQuickSetupPassword =
    "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup";
constexpr const char* kSetupPassword = "p43161_32_passwort_setup/p43161_32_passwort_setup";

// A user interface registered beside the pages that records the change notices.
class NoticeSpy : public framework::IPrivateGUI {
  public:
    std::vector<std::string> Changed;
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override {
        Changed.push_back(pda->IPrivateDataElement_Name());
    }
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}

    // The notices of these elements, in order.
    std::vector<std::string> Of(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const std::string& changed : Changed) {
            for (const std::string& name : names) {
                if (changed == name) found.push_back(changed);
            }
        }
        return found;
    }
};

class ServicePagesTest : public PageTest {
  protected:
    void SetUp() override { NewRealInstance(); }

    std::shared_ptr<datamodel::clsDataElement> Element(const std::string& path) {
        return std::dynamic_pointer_cast<datamodel::clsDataElement>(Params().Item(path));
    }
    bool Valid(const std::string& path) { return Element(path)->Validity(); }
    int32_t Retries() { return Comm().RetryCount(); }

    std::shared_ptr<NoticeSpy> Spy() {
        auto spy = std::make_shared<NoticeSpy>();
        Ctx().GUIManager()->AddGUI("spy", spy, false);
        return spy;
    }

    // A page created and started by hand (not released by the fixture).
    std::shared_ptr<ui::pages::PageTemplate> NewPage(const std::string& name) {
        return std::dynamic_pointer_cast<ui::pages::PageTemplate>(
            ui::CreateControl(std::string(ui::kProjectName) + "." + name));
    }
};

// --- Service parameters ------------------------------------------------------------------------

TEST_F(ServicePagesTest, ServiceParametersHideTheOptionRowsWithOneNoticeEachAndMarkTheSet) {
    const std::vector<std::string> options = {kConcentrationEnable, kDensityAvailable,
                                              kCommunicationSelect};
    for (const std::string& option : options) ASSERT_TRUE(Valid(option)) << option;
    ASSERT_EQ(DataStatus(), 0);
    const auto spy = Spy();

    const auto first = OpenPage("service_parameters", "first.1$");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(spy->Of(options), options);
    for (const std::string& option : options) {
        EXPECT_FALSE(Valid(option)) << option;
        EXPECT_FALSE(Shows(*first, option)) << option;
    }
    EXPECT_EQ(VisibleTags(*first).size(), 4u);  // the four command buttons
    // The page keeps the use it cleared with the data set: a change a save writes, so the set
    // is marked changed as by a changed value.
    EXPECT_EQ(DataStatus(), 2);

    // Valid again (as a loaded data set may have them): the open page shows them ...
    for (const std::string& option : options) {
        Element(option)->SetValidity(true);
        Params().DataChanged(Params().Item(option), "");
    }
    for (const std::string& option : options) EXPECT_TRUE(Shows(*first, option)) << option;
    // ... until another service page opens: gone from both.
    spy->Changed.clear();
    const auto second = OpenPage("service_parameters", "second.1$");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(spy->Of(options), options);
    for (const std::string& option : options) {
        EXPECT_FALSE(Shows(*first, option)) << option;
        EXPECT_FALSE(Shows(*second, option)) << option;
    }
    EXPECT_EQ(DataStatus(), 2);

    // Opened once more: nothing left to change, nothing announced.
    spy->Changed.clear();
    ASSERT_NE(OpenPage("service_parameters", "third.1$"), nullptr);
    EXPECT_TRUE(spy->Of(options).empty());

    // A real change marks the data set too.
    SetValue(kConcentrationEnable, Variant(1));
    EXPECT_EQ(DataStatus(), 2);
    Ctx().GUIManager()->RemoveGUI("spy");
}

TEST_F(ServicePagesTest, ServiceParametersSwitchRetriesOffWhileOpen) {
    struct Case {
        const char* name;
        bool terminate;  // dropped without release
    };
    for (const Case& c : {Case{"released", false}, Case{"terminated", true}}) {
        SCOPED_TRACE(c.name);
        Comm().SetRetryCount(5);
        const auto page = NewPage("service_parameters");
        ASSERT_TRUE(
            page->IDtmActiveXControl_Init("sp.1$", "<FunctionCall functionId=\"1\"/>", dtm));
        EXPECT_EQ(Retries(), 0);
        Comm().SetRetryCount(7);  // another part of the system while the page is open
        if (c.terminate) {
            page->Terminate();
        } else {
            ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
            EXPECT_EQ(Retries(), 3);
            Comm().SetRetryCount(4);
            page->Terminate();  // after the release: written once only
            EXPECT_EQ(Retries(), 4);
            Comm().SetRetryCount(3);
        }
        EXPECT_EQ(Retries(), 3);
    }
}

TEST_F(ServicePagesTest, ServiceParametersThatNeverReachedTheRetryStepLeaveItAlone) {
    Comm().SetRetryCount(5);
    // No invoke id: nothing is touched.
    const auto refused = NewPage("service_parameters");
    EXPECT_FALSE(refused->IDtmActiveXControl_Init("", "<FunctionCall functionId=\"1\"/>", dtm));
    EXPECT_TRUE(Valid(kConcentrationEnable));
    EXPECT_EQ(Retries(), 5);

    // A set-up that fails on its last option element: registered, undone, never zeroed.
    Params().Remove(kCommunicationSelect);
    const auto failed = NewPage("service_parameters");
    EXPECT_FALSE(failed->IDtmActiveXControl_Init("sp.1$", "<FunctionCall functionId=\"1\"/>", dtm));
    EXPECT_TRUE(Ctx().GUIManager()->InvokeIds().empty());
    EXPECT_EQ(Retries(), 5);
    failed->Terminate();
    refused->Terminate();
    EXPECT_EQ(Retries(), 5);
}

// --- Factory calibration -----------------------------------------------------------------------

// The rows of a page that are locked, by tag.
std::vector<std::string> LockedTags(const ui::pages::PageTemplate& page) {
    std::vector<std::string> tags;
    for (const auto& control : page.Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (row && row->Locked()) tags.push_back(row->ParameterTag());
    }
    return tags;
}

constexpr size_t kFactoryRows = 30;

TEST_F(ServicePagesTest, FactoryCalibrationIsEditableOnlyForItsFunctionId) {
    framework::FunctionCall navigation;
    navigation.SetFunctionId(8193);
    struct Case {
        const char* name;
        std::string call;
        bool locked;
    };
    const Case cases[] = {
        {"the node's function call", navigation.GetXML(), false},
        {"attribute anywhere in the text",
         R"(<X a="1"><FunctionCall b="2" functionId="8193"/></X>)", false},
        {"another function", R"(<FunctionCall functionId="10"/>)", true},
        {"a longer number", R"(<FunctionCall functionId="81930"/>)", true},
        {"single quotes", R"(<FunctionCall functionId='8193'/>)", true},
        {"other letter case", R"(<FunctionCall FunctionId="8193"/>)", true},
        {"empty call", "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::dynamic_pointer_cast<ui::pages::factory_calibration>(
            NewPage("factory_calibration"));
        ASSERT_NE(page, nullptr);
        page->SetWidth(9855);
        ASSERT_TRUE(page->IDtmActiveXControl_Init("fc." + std::to_string(++n) + "$", c.call, dtm));
        EXPECT_EQ(page->ControlsLocked(), c.locked);
        EXPECT_EQ(LockedTags(*page).size(), c.locked ? kFactoryRows : 0u);
        EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

TEST_F(ServicePagesTest, LockedFactoryCalibrationLocksAgainAfterEveryRefresh) {
    auto page = OpenPage("factory_calibration");  // started with function 1
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(LockedTags(*page).size(), kFactoryRows);
    const auto cf1 = Row(*page, 11);
    struct Case {
        const char* name;
        std::function<void()> refresh;
    };
    const Case cases[] = {
        {"a shown element changes",
         [&] { SetValue("p53754_32_f_cf1/p53754_32_f_cf1", Variant(1.5)); }},
        {"an element the page does not show",
         [&] {
             SetValue("p53457_32_f_meter_correction_factor/p53457_32_f_meter_correction_factor",
                      Variant(1.01));
         }},
        {"the whole set", [&] { page->IPrivateGUI_ParameterSetChanged(); }},
        {"the sensor type, which the rules follow",
         [&] {
             SetValue("p53636_32_uc_transducer_type/p53636_32_uc_transducer_type", Variant(1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.refresh();
        EXPECT_EQ(LockedTags(*page).size(), kFactoryRows);
        // A locked row takes no typed value.
        EXPECT_FALSE(cf1->Type(Variant(2.5)));
    }
    EXPECT_DOUBLE_EQ(platform::CDbl(Value("p53754_32_f_cf1/p53754_32_f_cf1")), 1.5);
}

// An editable page leaves each row's lock to its link: a row whose element the user may not
// write stays locked.
TEST_F(ServicePagesTest, EditableFactoryCalibrationLeavesTheLinksLocksInPlace) {
    const std::string cf1 = "p53754_32_f_cf1/p53754_32_f_cf1";
    const std::string cf2 = "p53756_32_f_cf2/p53756_32_f_cf2";
    Element(cf1)->RequiredUserLevel = 99;
    Element(cf2)->SetStatusFlag(datamodel::sfReadOnly);
    auto page =
        std::dynamic_pointer_cast<ui::pages::factory_calibration>(NewPage("factory_calibration"));
    ASSERT_NE(page, nullptr);
    framework::FunctionCall call;
    call.SetFunctionId(8193);
    ASSERT_TRUE(page->IDtmActiveXControl_Init("fc.1$", call.GetXML(), dtm));
    const std::vector<std::string> locked = {cf1, cf2};
    EXPECT_EQ(LockedTags(*page), locked);
    // Their owners give the locks back.
    Element(cf2)->ClearStatusFlag(datamodel::sfReadOnly);
    Params().DataChanged(Params().Item(cf2), "");
    EXPECT_EQ(LockedTags(*page), std::vector<std::string>{cf1});
    EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
}

// --- Special functions -------------------------------------------------------------------------

TEST_F(ServicePagesTest, SpecialFunctionsStackThreePanelsWhateverTheWidth) {
    const auto page = OpenPage("special_functions");
    ASSERT_NE(page, nullptr);
    for (const int width : {9855, 5000, 12000, 12000}) {
        SCOPED_TRACE(width);
        page->SetWidth(width);
        page->RaiseEvent("Resize");
        const int tops[] = {0, 1770, 5700};
        const int heights[] = {1695, 3855, 1695};
        for (int i = 0; i < 3; ++i) {
            const auto panel = page->Item("Shape", i);
            EXPECT_EQ(panel->Left(), 0);
            EXPECT_EQ(panel->Top(), tops[i]);
            EXPECT_EQ(panel->Height(), heights[i]);
            EXPECT_EQ(panel->Width(), width + 10);
        }
        EXPECT_EQ(Row(*page, 3)->Top(), 6720);  // rows keep their places
    }
    // Every label has its caption.
    for (const char* label :
         {"lblReset", "lblBackup", "lblCommunicationErrorInfo", "lblRemarkUpload", "lblPassword"}) {
        EXPECT_FALSE(page->Item(label)->Caption().empty()) << label;
    }
    // The backup choice reaches the copy command through the rules.
    ASSERT_TRUE(Row(*page, 7)->StartEdit());
    ASSERT_TRUE(Row(*page, 7)->Type(Variant(2)));
    Row(*page, 7)->EndEdit(true);
    EXPECT_EQ(platform::CLng(Value("p32767_28_kopiere_parameterblock/"
                                   "p32767_28_kopiere_parameterblock")),
              2);
}

// The copy command of a new data set carries the backup function the page shows: the converter
// is asked for the copy the user sees chosen (object &H7FFF, sub &H1D, function 2).
TEST_F(ServicePagesTest, CopyParameterBlockSendsTheBackupFunctionShown) {
    StartDevice();
    ASSERT_TRUE(Connect());
    const auto page = OpenPage("special_functions");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Row(*page, 7)->DisplayText(), "Parameter block copy 2");
    device->ClearRequests();
    host->QueueMsgBoxAnswer(platform::vbYes);  // "Execute ... now?"
    Row(*page, 5)->Click();
    const auto copy = [&]() -> const device::ReceivedRequest* {
        for (const device::ReceivedRequest& request : device->Requests()) {
            if (request.Command == 128 && request.Data.size() >= 5 && request.Data[0] == 0x7F &&
                request.Data[1] == 0xFF && request.Data[2] == 0x1D) {
                return &request;
            }
        }
        return nullptr;
    };
    RunUntil([&] { return copy() != nullptr; });
    ASSERT_NE(copy(), nullptr);
    EXPECT_EQ(copy()->Data[4], 2);
}

// The device passwords never show: not on the page, in its dump or picture, nor in the
// documentation output.
TEST_F(ServicePagesTest, DevicePasswordsAreMaskedEverywhere) {
    SetValue("ServicePassword", Variant(rules::ServiceAccessCode()));  // service nodes shown
    SetValue(kQuickSetupPassword, Variant(8642));
    SetValue(kSetupPassword, Variant(9753));
    const auto page = OpenPage("special_functions");
    ASSERT_NE(page, nullptr);
    for (const int index : {2, 3}) {
        EXPECT_TRUE(Row(*page, index)->ValuePassword()) << index;
        EXPECT_EQ(Row(*page, index)->DisplayText(), framework::kMaskedValue) << index;
    }
    for (const std::string& text : {widgets::DumpControlTree(*page), ui::ControlPicture(*page)}) {
        EXPECT_EQ(text.find("8642"), std::string::npos);
        EXPECT_EQ(text.find("9753"), std::string::npos);
    }

    framework::FunctionCall documentation;
    documentation.SetFunctionId(10);
    const std::string document = dtm->IDtmDocumentation_GetDocumentation(documentation.GetXML());
    // The page is documented: its passwords are listed, masked.
    const std::string label = Element(kQuickSetupPassword)->Label();
    ASSERT_FALSE(label.empty());
    EXPECT_NE(document.find(label), std::string::npos);
    EXPECT_NE(document.find(std::string("fdt:display=\"") + framework::kMaskedValue + "\""),
              std::string::npos);
    EXPECT_EQ(document.find("8642"), std::string::npos);
    EXPECT_EQ(document.find("9753"), std::string::npos);
}

}  // namespace
}  // namespace ui_pages_test
