// A DTM instance through the frame's project and parameter document: the device type comes
// back with a stored instance, stored values the elements cannot hold are refused and reported
// while what an upload brought comes back, every save is announced, an imported document
// passes the input validation and the document carries no password.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/comm_status.h"
#include "dtm_main_fixture.h"
#include "framework/dtm_device_type.h"
#include "framework/fakes.h"
#include "framework/gui_manager.h"
#include "framework/online_process_manager.h"
#include "platform/property_bag.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "rules/device_rules.h"

namespace dtm_main_test {
namespace {

using platform::Variant;

constexpr const char* kTimeConstantA =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
constexpr const char* kTimeConstantC =
    "p38079_32_stromausgang_c_zeitkonstante/p38079_32_stromausgang_c_zeitkonstante";
constexpr const char* kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";
// Device texts shorter than their fields: a download pads them with code 0.
constexpr const char* kPaddedTexts[] = {
    "p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname",
    "p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x",
    "p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor",
};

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
        RunUntil([&] {
            return c.asks ? host->MsgBoxes().size() > boxes &&
                                Comm().ConnectionState() == framework::csDisconnected
                          : Comm().ConnectionState() >= framework::csValidConnected;
        });
        if (c.asks) {
            ASSERT_EQ(host->MsgBoxes().size(), boxes + 1);
            EXPECT_EQ(host->MsgBoxes().back().buttons, platform::vbYesNo | platform::vbCritical);
            EXPECT_NE(
                host->MsgBoxes().back().prompt.find("device type " + std::to_string(c.deviceType)),
                std::string::npos);
            // The Yes ended the connection.
            EXPECT_EQ(Comm().ConnectionState(), framework::csDisconnected);
            EXPECT_EQ(CommStatus(), dtm::kCommStatusReleased);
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

// A stored list value that the list the load's pass chose does not hold stays, as the device
// may hold it, and is marked &H4000; a device value so marked blocks the data set.
TEST_F(ProjectTest, StoredListValuesOutsideTheirListsAreKeptAndMarked) {
    constexpr const char* kOperationMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
    platform::PropertyBag bag = SavedProject();
    bag.WriteProperty("GRAF_SELECTION_1", Variant(9));
    bag.WriteProperty("GRAF_SELECTION_2", Variant(3));
    Reload(bag);
    EXPECT_EQ(platform::CLng(Value("GRAF_SELECTION_1")), 9);
    EXPECT_EQ(Params().Item("GRAF_SELECTION_1")->IPrivateDataElement_StatusFlags() & 0xF000,
              0x4000);
    EXPECT_EQ(Params().Item("GRAF_SELECTION_2")->IPrivateDataElement_StatusFlags() & 0xF000, 0);
    EXPECT_EQ(Params().DataSetState(), 1);  // a DTM setting: nothing to download
    EXPECT_TRUE(Ctx().ErrorMessages().empty());
    EXPECT_EQ(DataStatus(), 0);

    ReleaseInstance();
    bag.WriteProperty(kOperationMode, Variant(77));
    Reload(bag);
    EXPECT_EQ(platform::CLng(Value(kOperationMode)), 77);
    EXPECT_EQ(Params().Item(kOperationMode)->IPrivateDataElement_StatusFlags() & 0xF000, 0x4000);
    EXPECT_EQ(Params().DataSetState(), 2);
}

// What the model holds after an upload, a save stores and a load takes back: texts that a
// download padded with code 0 and a device-specific read kept so are no refused values.
TEST_F(ProjectTest, WhatAnUploadBroughtComesBackWithTheProject) {
    StartDevice();
    // The converter's own serial number, filled up with code 0 as it writes it: a download
    // sends it back as it came (a data set holding no serial number leaves the converter's).
    const std::vector<uint8_t> serial = {'S', 'N', '-', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(device->SetValueBytes({32515, 33}, 5, serial));
    NewInstance();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Upload("UP1"));
    SetValue(kPaddedTexts[0], Variant("APP 1"));
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("DOWN", "FDT"));
    RunUntil([&] {
        return !frame->Downloads.empty() && Ctx().OnlineProcessManager()->ActiveProcess() == 0;
    });
    ASSERT_EQ(frame->Downloads.size(), 1u);
    ASSERT_TRUE(frame->Downloads[0].Success);
    ASSERT_TRUE(Upload("UP2"));
    // The data set holds the texts without their filling; the coding fills the field again.
    for (const char* path : kPaddedTexts) {
        const std::string text = platform::CStr(Value(path));
        EXPECT_TRUE(text.empty() || (text.back() != '\0' && text.back() != ' ')) << path;
    }
    EXPECT_EQ(platform::CStr(Value(kPaddedTexts[0])), "APP 1");

    platform::PropertyBag bag;
    ASSERT_TRUE(dtm->Class_WriteProperties(bag));
    std::vector<std::pair<std::string, Variant>> saved;
    for (const auto& element : Params()) {
        saved.emplace_back(element->IPrivateDataElement_Name(),
                           element->IPrivateDataElement_TransientValue());
    }
    ReleaseInstance();
    Reload(bag);

    EXPECT_TRUE(Ctx().ErrorMessages().empty())
        << (Ctx().ErrorMessages().empty() ? "" : Ctx().ErrorMessages()[0]);
    for (const auto& [name, value] : saved) {
        // Not the project's: the catalogue's record headers and the connection state.
        if (name.ends_with("/header") || name == "CommStatus") continue;
        const auto element = Params().Find(name);
        ASSERT_TRUE(element) << name;
        EXPECT_TRUE(platform::VariantsEqual(element->IPrivateDataElement_TransientValue(), value))
            << name;
    }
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

// An imported value of an element shown as a list must be one of its choices, as on a page.
TEST_F(ProjectTest, ImportedListValuesMustBeChoices) {
    NewInstance();
    const std::string xml = dtm->IDtmParameter_GetParameters("FDT");
    ASSERT_FALSE(xml.empty());
    const struct {
        const char* path;
        const char* offered;
    } cases[] = {
        {"~/Address", "200"},
        {"p24623_32_rs485_parity/p24623_32_rs485_parity", "9"},
        {"p24617_32_baudrate_rs485/p24617_32_baudrate_rs485", "12345"},
        {"p42096_32_hardware_a/p42096_32_hardware_a", "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto element = datamodel::AsDataElement(Params().Item(c.path));
        const Variant before = element->TransientValue;
        auto doc = platform::XmlDocument::Create();
        ASSERT_TRUE(doc->LoadXml(xml));
        platform::XmlNode display = Display(*doc, c.path);
        ASSERT_TRUE(display);
        display.SetAttribute("string", c.offered);
        EXPECT_FALSE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
        EXPECT_TRUE(platform::StrictEquals(element->TransientValue, before));

        // Another of its choices is taken.
        std::string choice;
        for (const std::string& entry : platform::Split(element->ValueList(), "|")) {
            const std::string key = entry.substr(0, entry.find(':'));
            if (!platform::VariantsEqual(Variant(key), before)) {
                choice = key;
                break;
            }
        }
        ASSERT_FALSE(choice.empty()) << element->ValueList();
        display.SetAttribute("string", choice);
        EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
        EXPECT_EQ(platform::CStr(element->TransientValue), choice);
    }
}

// The parameter document carries no device password, not even masked.
TEST_F(ProjectTest, TheParameterDocumentLeavesThePasswordsOut) {
    NewInstance();
    SetValue("p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", Variant(4321));
    const std::string xml = dtm->IDtmParameter_GetParameters("FDT");
    ASSERT_FALSE(xml.empty());
    for (const char* secret : {"p43160", "p43161", "p1716", "ServicePassword", "4321"}) {
        EXPECT_EQ(xml.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(xml.find(kHartTag), std::string::npos);
    // What is left out is no refusal on the way back.
    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", xml));
}

// --- Import answers ------------------------------------------------------------------------

constexpr const char* kFullCurrentA =
    "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom";
constexpr const char* kFullCurrentANonHart =
    "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom";
constexpr const char* kHartOperationMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";

class ImportTest : public ProjectTest {
  protected:
    // A new instance under the device rules themselves (the twins copy each other).
    void NewInstanceUnderDeviceRules() {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        dtm->DataModel()->SetDeviceRules(std::make_shared<rules::DeviceRules>());
        ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
        ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    }
    // The instance's parameter document (or the one given) with the given display texts
    // changed.
    std::string DocumentWith(const std::vector<std::pair<std::string, std::string>>& changes,
                             std::string xml = {}) {
        if (xml.empty()) xml = dtm->IDtmParameter_GetParameters("FDT");
        auto doc = platform::XmlDocument::Create();
        EXPECT_TRUE(doc->LoadXml(xml));
        for (const auto& [path, text] : changes) {
            platform::XmlNode display = Display(*doc, path);
            EXPECT_TRUE(display) << path;
            if (display) display.SetAttribute("string", text);
        }
        return doc->Xml();
    }
    std::string DisplayText(const std::string& path) {
        auto doc = platform::XmlDocument::Create();
        EXPECT_TRUE(doc->LoadXml(dtm->IDtmParameter_GetParameters("FDT")));
        const platform::XmlNode display = Display(*doc, path);
        return display ? display.GetAttribute("string").value_or("") : "";
    }
};

// A document that changes one twin of a range: the other twin, which the document still offers
// with the value both held before, does not undo it, whichever of the two the document names
// first and whichever the converter uses.
TEST_F(ImportTest, ATwinTheDocumentLeavesAsItWasDoesNotUndoTheOther) {
    const struct {
        const char* name;
        int32_t hartMode;
        const char* changed;
        const char* twin;
    } cases[] = {
        {"HART on, the twin in use first", 1, kFullCurrentA, kFullCurrentANonHart},
        {"HART off, the twin in use last", 0, kFullCurrentANonHart, kFullCurrentA},
        {"HART on, maximum current", 1,
         "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom",
         "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"},
        {"HART on, terminal C's twin in use", 1,
         "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom",
         "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewInstanceUnderDeviceRules();
        SetValue(kHartOperationMode, Variant(c.hartMode));
        ASSERT_TRUE(datamodel::AsDataElement(Params().Item(c.changed))->Validity()) << "in use";
        const std::string before = DisplayText(c.changed);
        ASSERT_EQ(before, DisplayText(c.twin));
        const std::string offered = "15" + before.substr(before.find('['));

        EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", DocumentWith({{c.changed, offered}})));
        EXPECT_EQ(DisplayText(c.changed), offered);
        EXPECT_EQ(DisplayText(c.twin), offered);
        ReleaseInstance();
    }
}

// A document that changes the transducer type offers the size and material the data set held
// before; the type's rule resets both during the import. They are taken all the same, whether
// the document names the type before or after them.
TEST_F(ImportTest, ValuesARuleResetDuringTheImportAreTakenWhateverTheOrder) {
    const char* type = "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type";
    const char* size = "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union";
    const char* material =
        "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union";
    for (const bool typeLast : {false, true}) {
        SCOPED_TRACE(typeLast ? "type last" : "type first");
        NewInstanceUnderDeviceRules();
        SetValue(type, Variant(int16_t{1}));
        SetValue(size, Variant(int16_t{3}));
        ASSERT_EQ(DisplayText(size), "3");
        ASSERT_EQ(DisplayText(material), "1");
        auto doc = platform::XmlDocument::Create();
        ASSERT_TRUE(doc->LoadXml(DocumentWith({{type, "2"}})));
        // The type's variable, or those of size and material, move to the end of the list.
        for (const char* moved :
             typeLast ? std::vector<const char*>{type} : std::vector<const char*>{size, material}) {
            platform::XmlNode variable = Display(*doc, moved).ParentNode().ParentNode();
            platform::XmlNode list = variable.ParentNode();
            list.RemoveChild(variable);
            list.AppendChild(variable);
        }

        EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
        EXPECT_EQ(DisplayText(type), "2");
        EXPECT_EQ(DisplayText(size), "3");
        EXPECT_EQ(DisplayText(material), "1");
        // What the rules run over the whole set after the import leaves them so.
        EXPECT_EQ(platform::CLng(Value(size)), 3);
        ReleaseInstance();
    }
}

// A document that names none of the data set's elements takes nothing over.
TEST_F(ImportTest, ADocumentNamingNoElementIsNotTakenOver) {
    NewInstanceUnderDeviceRules();
    const auto document = [](const std::string& variables) {
        return "<FDT xmlns=\"x-schema:DTMParameterSchema.xml\" "
               "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><DtmDevice><ExportedVariables>"
               "<fdt:DtmVariables name=\"Parameters\">" +
               variables + "</fdt:DtmVariables></ExportedVariables></DtmDevice></FDT>";
    };
    const struct {
        const char* name;
        std::string document;
    } cases[] = {
        {"no variable", document("")},
        {"no element of that name",
         document("<fdt:DtmVariable name=\"p99999_32_nothing/p99999_32_nothing\"><fdt:Value>"
                  "<fdt:Display string=\"1\"/></fdt:Value></fdt:DtmVariable>")},
        {"only a record", document("<fdt:DtmVariable name=\"s4430_32_range_a_conc_1/\"/>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int saves = frame->SaveRequests;
        EXPECT_FALSE(dtm->IDtmParameter_SetParameters("FDT", c.document));
        EXPECT_EQ(frame->SaveRequests, saves + 1);
        EXPECT_FALSE(Params().IsLocked());
    }
}

// A document that changes only the unit of the currents is taken over: the currents, which it
// offers in the old unit with the values they held, are converted into the new unit, read-only
// ones included, and count as unchanged.
TEST_F(ImportTest, AUnitChangeAloneIsTakenOver) {
    NewInstanceUnderDeviceRules();
    ASSERT_EQ(DisplayText("Current_Unit"), "39");
    ASSERT_EQ(DisplayText(kFullCurrentA), "20[mA]");
    const std::string inMilliampere = DocumentWith({});

    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", DocumentWith({{"Current_Unit", "180"}})));
    EXPECT_EQ(DisplayText("Current_Unit"), "180");
    EXPECT_EQ(DisplayText(kFullCurrentA), "0.02[A]");
    EXPECT_EQ(DisplayText(kFullCurrentANonHart), "0.02[A]");

    // Offered in mA while the unit stays A, the values the elements hold count as unchanged,
    // and keep their unit.
    EXPECT_TRUE(dtm->IDtmParameter_SetParameters(
        "FDT", DocumentWith({{"Current_Unit", "180"}}, inMilliampere)));
    EXPECT_EQ(DisplayText(kFullCurrentA), "0.02[A]");
    // The document of the start goes back in whole.
    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", inMilliampere));
    EXPECT_EQ(DisplayText("Current_Unit"), "39");
    EXPECT_EQ(DisplayText(kFullCurrentA), "20[mA]");
}

// An import never touches what the converter holds or what was saved: a value in another unit
// is converted into its element's unit, and a document that renames a user unit offers the
// unit's dependents in the old text, which still names the unit: their own values, no refusal.
TEST_F(ImportTest, AValueInAnotherUnitOrAUserUnitRenameKeepsTheDeviceValues) {
    const char* massFlowA =
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
    const char* volumeFlowA =
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
    const char* volumeFlowUnit =
        "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
    const char* volumeFlowText =
        "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";
    const char* volumeUnit = "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen";
    const char* volumeText = "p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume";
    const char* densityUnit = "p42197_32_einheitxdichte/p42197_32_einheitxdichte";
    const char* densityText = "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte";
    using Texts = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        int32_t hartMode;
        std::pair<const char*, int32_t> userUnit;  // selected after the upload
        Texts document;                            // display texts the document changes
        Texts after;  // other display texts afterwards; every other element keeps its value
        // A text replaced throughout the DTM's own document, as a user renames a unit there.
        std::pair<std::string, std::string> replaced = {};
    } cases[] = {
        {"a plain element in t/min", 1, {}, {{massFlowA, "15[t/min]"}}, {{massFlowA, "250[kg/s]"}}},
        {"a current in A, HART",
         1,
         {},
         {{kFullCurrentA, "0.015[A]"}},
         {{kFullCurrentA, "15[mA]"}, {kFullCurrentANonHart, "15[mA]"}}},
        {"a current in A, non-HART",
         0,
         {},
         {{kFullCurrentANonHart, "0.015[A]"}},
         {{kFullCurrentANonHart, "15[mA]"}, {kFullCurrentA, "15[mA]"}}},
        {"a user-unit dependent in m3/h",
         1,
         {volumeFlowUnit, 245},
         {{volumeFlowA, "36[m3/h]"}},
         {{volumeFlowA, "0.1[hl/s]"}}},
        {"volume flow renamed", 1, {volumeFlowUnit, 245}, {{volumeFlowText, "Nm3/h"}}, {}},
        {"volume renamed", 1, {volumeUnit, 242}, {{volumeText, "Nm3"}}, {}},
        {"density renamed", 1, {densityUnit, 248}, {{densityText, "kg/Nm3"}}, {}},
        {"volume flow renamed throughout the document",
         1,
         {volumeFlowUnit, 245},
         {},
         {{volumeFlowText, "Nm3/h"}},
         {"hl/s", "Nm3/h"}},
        {"volume flow renamed throughout the document to a common unit's text",
         1,
         {volumeFlowUnit, 245},
         {},
         {{volumeFlowText, "L/s"}},
         {"hl/s", "L/s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevice();
        NewInstanceUnderDeviceRules();
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Upload("UP"));
        SetValue(kHartOperationMode, Variant(c.hartMode));
        if (c.userUnit.first) SetValue(c.userUnit.first, Variant(c.userUnit.second));
        struct Held {
            Variant value, device, saved;
            uint8_t unit;
        };
        std::vector<Held> before;
        for (const auto& element : Params()) {
            const auto e = datamodel::AsDataElement(element);
            before.push_back({e->TransientValue, e->DeviceValue, e->PersistentValue, e->nUnit});
        }

        std::string xml = dtm->IDtmParameter_GetParameters("FDT");
        if (!c.replaced.first.empty()) {
            ASSERT_NE(xml.find(c.replaced.first), std::string::npos);
            for (size_t at = xml.find(c.replaced.first); at != std::string::npos;
                 at = xml.find(c.replaced.first, at + c.replaced.second.size())) {
                xml.replace(at, c.replaced.first.size(), c.replaced.second);
            }
        }
        EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", DocumentWith(c.document, xml)));
        Texts shown = c.after;
        for (const auto& [path, text] : c.document) {
            if (text.find('[') == std::string::npos) shown.emplace_back(path, text);
        }
        for (const auto& [path, text] : shown) EXPECT_EQ(DisplayText(path), text) << path;
        size_t n = 0;
        for (const auto& element : Params()) {
            const auto e = datamodel::AsDataElement(element);
            const Held& held = before[n++];
            const std::string& name = e->Name;
            EXPECT_TRUE(platform::StrictEquals(e->DeviceValue, held.device)) << name;
            EXPECT_TRUE(platform::StrictEquals(e->PersistentValue, held.saved)) << name;
            EXPECT_EQ(e->nUnit, held.unit) << name;
            const bool changed = std::any_of(shown.begin(), shown.end(),
                                             [&](const auto& text) { return text.first == name; });
            if (changed || name == "DataStatus") continue;
            EXPECT_TRUE(platform::StrictEquals(e->TransientValue, held.value))
                << name << ": " << platform::CStr(e->TransientValue);
        }
        ReleaseInstance();
        channel.reset();
        device.reset();
    }
}

// Before any data set exists nothing can be taken: the answer is False, and the frame is still
// asked to save and the lock given up, as after any import that failed.
TEST_F(DtmMainTest, AnImportBeforeAnyDataSetTakesNothing) {
    NewInstance();
    const std::string document = dtm->IDtmParameter_GetParameters("FDT");
    ReleaseInstance();

    dtm = dtm::CreateDTMMain();
    ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
    dtm->IDtm_Config(kMaintenanceUser);
    const int saves = frame->SaveRequests;
    EXPECT_FALSE(dtm->IDtmParameter_SetParameters("FDT", document));
    EXPECT_EQ(frame->SaveRequests, saves + 1);
    EXPECT_FALSE(Params().IsLocked());
}

}  // namespace
}  // namespace dtm_main_test
