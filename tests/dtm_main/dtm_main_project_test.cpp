// A DTM instance through the frame's project and parameter document: the device type comes
// back with a stored instance, stored values the elements cannot hold are refused and reported,
// every save is announced, and an imported document passes the input validation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/comm_status.h"
#include "dtm_main_fixture.h"
#include "framework/dtm_device_type.h"
#include "framework/fakes.h"
#include "framework/gui_manager.h"
#include "platform/property_bag.h"
#include "platform/vb_string.h"
#include "platform/xml.h"

namespace dtm_main_test {
namespace {

using platform::Variant;

constexpr const char* kTimeConstantA =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
constexpr const char* kTimeConstantC =
    "p38079_32_stromausgang_c_zeitkonstante/p38079_32_stromausgang_c_zeitkonstante";
constexpr const char* kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";

class ProjectTest : public DtmMainTest {
  protected:
    // The project of a new instance, saved.
    platform::PropertyBag SavedProject() {
        NewInstance();
        platform::PropertyBag bag;
        EXPECT_TRUE(dtm->Class_WriteProperties(bag));
        ReleaseInstance();
        return bag;
    }

    // A stored instance as the frame brings it back: load, environment, language, user role.
    void Reload(const platform::PropertyBag& bag) {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        dtm->DataModel()->SetDeviceRules(rules);
        ASSERT_TRUE(dtm->Class_ReadProperties(bag));
        ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1031));
        ASSERT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    }

    // The display text of a variable of a parameter document.
    static platform::XmlNode Display(platform::XmlDocument& doc, const std::string& name) {
        for (const auto& variable : doc.SelectNodes("//fdt:DtmVariable")) {
            if (variable.GetAttribute("name") == name) {
                return variable.SelectSingleNode("fdt:Value/fdt:Display");
            }
        }
        return {};
    }
};

TEST_F(ProjectTest, AReloadedInstanceAsksBeforeConnectingToAnotherDeviceType) {
    const struct {
        const char* name;
        bool olderProject;   // saved before the device type was stored
        int32_t storedType;  // 0: as saved
        uint8_t deviceType;
        bool asks;
    } cases[] = {
        {"the same type", false, 0, 65, false},
        {"another type", false, 0, 66, true},
        {"another type, older project", true, 0, 66, true},
        // A stored type the DTM does not support is reported and replaced by its own type:
        // a device of the stored type is then foreign too.
        {"unsupported stored type, device of that type", false, 99, 99, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PropertyBag bag = SavedProject();
        if (c.olderProject) {
            for (const std::string& key : bag.Names()) {
                if (key.starts_with("DTMContext.DeviceType.")) bag.Remove(key);
            }
        }
        if (c.storedType != 0) {
            bag.WriteProperty("DTMContext.DeviceType.DeviceTypeId", Variant(c.storedType));
        }
        channel.reset();
        device.reset();
        device::DeviceOptions options;
        options.DeviceType = c.deviceType;
        StartDevice(options);
        Reload(bag);
        if (c.storedType != 0) {
            ASSERT_EQ(Ctx().ErrorMessages().size(), 1u);
            EXPECT_NE(Ctx().ErrorMessages()[0].find("device type 99"), std::string::npos)
                << Ctx().ErrorMessages()[0];
        } else {
            EXPECT_TRUE(Ctx().ErrorMessages().empty());
        }

        // The device type's languages are back: a language it does not list falls back.
        EXPECT_EQ(Ctx().GUIManager()->LanguageId(), 9);
        EXPECT_EQ(platform::CLng(Ctx().DeviceType()->DeviceTypeId()), 65);

        if (c.asks) host->QueueMsgBoxAnswer(platform::vbYes);
        const size_t boxes = host->MsgBoxes().size();
        ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
        ASSERT_TRUE(Comm().Connect());
        RunUntil([&] { return Comm().ConnectionState() >= framework::csValidConnected; });
        if (c.asks) {
            ASSERT_EQ(host->MsgBoxes().size(), boxes + 1);
            EXPECT_EQ(host->MsgBoxes().back().buttons, platform::vbYesNo | platform::vbCritical);
            EXPECT_NE(
                host->MsgBoxes().back().prompt.find("device type " + std::to_string(c.deviceType)),
                std::string::npos);
            EXPECT_EQ(Comm().ConnectionState(), framework::csInvalidConnected);
            EXPECT_EQ(CommStatus(), dtm::kCommStatusValidationCancelled);
        } else {
            EXPECT_EQ(host->MsgBoxes().size(), boxes);
            EXPECT_EQ(Comm().ConnectionState(), framework::csValidConnected);
            EXPECT_EQ(CommStatus(), dtm::kCommStatusValidated);
        }
        ReleaseInstance();
    }
}

TEST_F(ProjectTest, StoredValuesTheParametersCannotHoldAreRefusedAndReportedOnce) {
    platform::PropertyBag bag = SavedProject();
    bag.WriteProperty(kTimeConstantA, Variant("abc"));                // text in a Single
    bag.WriteProperty(kHartTag, Variant(std::string(1 << 20, 'A')));  // a 1 MB tag
    bag.WriteProperty(kTimeConstantC, Variant(5000.0F));              // beyond 0.1..100
    Reload(bag);

    ASSERT_EQ(Ctx().ErrorMessages().size(), 1u);
    const std::string& report = Ctx().ErrorMessages()[0];
    EXPECT_NE(report.find(kTimeConstantA), std::string::npos) << report;
    EXPECT_NE(report.find(kHartTag), std::string::npos) << report;
    EXPECT_EQ(report.find(kTimeConstantC), std::string::npos) << report;

    for (const char* refused : {kTimeConstantA, kHartTag}) {
        const auto element = datamodel::AsDataElement(Params().Item(refused));
        EXPECT_TRUE(platform::StrictEquals(element->TransientValue, element->InitialValue))
            << refused;
    }
    EXPECT_EQ(platform::CSng(Value(kTimeConstantC)), 5000.0F);  // a device may hold it
    EXPECT_EQ(Params().Item(kTimeConstantC)->IPrivateDataElement_StatusFlags() & 0xF000, 0x4000);
    EXPECT_EQ(Params().Item(kTimeConstantA)->IPrivateDataElement_StatusFlags() & 0xF000, 0);
    EXPECT_EQ(DataStatus(), 0);

    // A clean project reports nothing.
    ReleaseInstance();
    Reload(SavedProject());
    EXPECT_TRUE(Ctx().ErrorMessages().empty());
}

TEST_F(ProjectTest, EverySaveAnnouncesDataStatusAlsoWhenNothingChanged) {
    NewInstance();
    const auto log = framework::testing::NewLog();
    Ctx().GUIManager()->AddGUI("page", std::make_shared<framework::testing::FakeGUI>("page", log),
                               true);
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        log->clear();
        platform::PropertyBag bag;
        ASSERT_TRUE(dtm->Class_WriteProperties(bag));
        EXPECT_EQ(*log, (framework::testing::CallLog{"page:validate", "page:DataStatus"}));
        EXPECT_EQ(DataStatus(), 0);
    }
}

TEST_F(ProjectTest, TheParameterDocumentGoesBackInAndAValueOutOfRangeIsNotTaken) {
    NewInstance();
    SetValue(kTimeConstantA, Variant(12.5F));
    platform::PropertyBag saved;
    ASSERT_TRUE(dtm->Class_WriteProperties(saved));
    std::vector<Variant> before;
    for (const auto& element : Params())
        before.push_back(element->IPrivateDataElement_TransientValue());

    const std::string xml = dtm->IDtmParameter_GetParameters("FDT");
    ASSERT_FALSE(xml.empty());
    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", xml));
    size_t n = 0;
    for (const auto& element : Params()) {
        EXPECT_TRUE(
            platform::VariantsEqual(element->IPrivateDataElement_TransientValue(), before[n++]))
            << element->IPrivateDataElement_Name();
    }
    EXPECT_EQ(DataStatus(), 0);

    auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(xml));
    platform::XmlNode display = Display(*doc, kTimeConstantA);
    ASSERT_TRUE(display);
    const std::string text = display.GetAttribute("string").value_or("");
    ASSERT_TRUE(text.starts_with("12.5[")) << text;
    const std::string unit = text.substr(4);

    display.SetAttribute("string", "5000" + unit);
    EXPECT_FALSE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
    EXPECT_EQ(platform::CSng(Value(kTimeConstantA)), 12.5F);
    EXPECT_EQ(DataStatus(), 0);

    display.SetAttribute("string", "50" + unit);
    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
    EXPECT_EQ(platform::CSng(Value(kTimeConstantA)), 50.0F);
    EXPECT_EQ(DataStatus(), 2);
}

}  // namespace
}  // namespace dtm_main_test
