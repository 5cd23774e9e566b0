// Every tree node of the general pages from calibration to special functions opens its page
// as the navigation container does, on two I/O configurations, with the service password
// entered so that the service nodes are shown.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/dtm_state.h"
#include "dtm/navigation.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "page_fixture.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "rules/service_access.h"
#include "ui/pages/page_factory_calibration.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

const std::set<std::string>& GeneralPageProgIds() {
    static const std::set<std::string> ids = {
        "kv83mt06_1_00.calibration",         "kv83mt06_1_00.filter",
        "kv83mt06_1_00.self_test",           "kv83mt06_1_00.concentration_1",
        "kv83mt06_1_00.concentration_2",     "kv83mt06_1_00.conc__param__1",
        "kv83mt06_1_00.conc__param__2",      "kv83mt06_1_00.service_parameters",
        "kv83mt06_1_00.factory_calibration", "kv83mt06_1_00.special_functions",
    };
    return ids;
}

class GeneralTreeTest : public PageTest {
  protected:
    void SetUp() override { NewRealInstance(); }

    // The order code as the device identification applies it: the code, then the seven
    // mappings to the I/O hardware and the counters.
    void ApplyOrderCode(const std::string& code) {
        SetValue(std::string(rules::kOrderCodePath), Variant(code));
        const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(
            Params().Item(rules::kOrderCodePath));
        for (const auto mapping :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            ASSERT_TRUE(mapping(Ctx(), element));
        }
    }

    std::string CurrentTree() {
        const auto state = dtm::DTMStateOf(Ctx());
        const auto navigation = std::dynamic_pointer_cast<dtm::clsNavigation>(state->Navigation);
        return navigation ? navigation->CurTreeStructure() : std::string();
    }
};

bool Hidden(const platform::XmlNode& node) {
    return platform::SameText(node.GetAttribute("invisibleStatus").value_or(""), "true");
}

// Shown: neither the node nor one of its parents is marked invisible.
bool Shown(platform::XmlNode node) {
    for (; node && node.NodeName() == "node"; node = node.ParentNode()) {
        if (Hidden(node)) return false;
    }
    return true;
}

TEST_F(GeneralTreeTest, EveryGeneralNodeOpensItsPageOnTwoIoConfigurations) {
    struct Config {
        const char* orderCode;
        int concentration;  // concentration measurement enabled
    };
    std::vector<std::string> slots;
    int n = 0;
    for (const Config& config : {Config{"QH52011100", 1}, Config{"QH52011DAK", 0}}) {
        SCOPED_TRACE(config.orderCode);
        ApplyOrderCode(config.orderCode);
        SetValue("p4354_32_concentration_enable/p4354_32_concentration_enable",
                 Variant(config.concentration));
        SetValue("ServicePassword", Variant(rules::ServiceAccessCode()));
        slots.push_back(platform::CStr(Value("p42097_32_hardware_b/p42097_32_hardware_b")) + "," +
                        platform::CStr(Value("p42098_32_hardware_c/p42098_32_hardware_c")));

        auto tree = platform::XmlDocument::Create();
        ASSERT_TRUE(tree->LoadXml(CurrentTree()));
        std::set<std::string> opened;
        for (const platform::XmlNode& node : tree->SelectNodes("//node")) {
            const std::string progId = node.GetAttribute("ctl").value_or("");
            if (!GeneralPageProgIds().contains(progId)) continue;
            const std::string key = node.GetAttribute("key").value_or("");
            SCOPED_TRACE(key + " " + progId);
            // The service nodes are shown with the service password; the concentration nodes
            // follow the enable switch.
            const bool concentrationNode = progId.find("conc") != std::string::npos;
            EXPECT_EQ(Shown(node), !concentrationNode || config.concentration == 1);

            auto control = ui::CreateControl(progId);
            ASSERT_NE(control, nullptr);
            const auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
            ASSERT_NE(page, nullptr);
            page->SetWidth(9855);
            framework::FunctionCall call;
            const std::string functionId = node.GetAttribute("functionId").value_or("10");
            call.SetFunctionId(std::stoi(functionId));
            const std::string invokeId = "nav." + std::to_string(++n) + "$";
            EXPECT_TRUE(page->IDtmActiveXControl_Init(invokeId, call.GetXML(), dtm));
            EXPECT_TRUE(page->ParamSite()->LinkCount() > 0);
            // The factory calibration node's function call makes its page editable.
            if (const auto factory =
                    std::dynamic_pointer_cast<ui::pages::factory_calibration>(page)) {
                EXPECT_FALSE(factory->ControlsLocked());
            }
            EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
            page->Terminate();
            opened.insert(progId);
        }
        EXPECT_EQ(opened, GeneralPageProgIds());
        EXPECT_TRUE(Ctx().GUIManager()->InvokeIds().empty());
    }
    // The two configurations differ in their I/O modules.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_NE(slots[0], slots[1]);
}

}  // namespace
}  // namespace ui_pages_test
