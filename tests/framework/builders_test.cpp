// The framework's document builders: function list, DTM information, documentation and the
// parameter document.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes.h"
#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/dtm_doc_builder.h"
#include "framework/dtm_functions_builder.h"
#include "framework/dtm_info_builder.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameter_xml.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

// Entries with an applicationId come out as StandardFunction, the others as Function. The last
// three keys do not end in a number (doc, nothing, 7x), so they must not appear in the built list.
constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="DTMFunctions">
      <Entry key="func_10" label="Parameter" applicationId="fdtOfflineParameterize"/>
      <Entry key="func_40" label="Trend" name="Observe" printable="1"/>
      <Entry key="func_41" label="Live values" name="Observe"/>
      <Entry key="func_50" label="Diagnosis" name="Diagnosis" applicationId="fdtDiagnosis"
             printable="0"/>
      <Entry key="func_60" label="Simulation" name="Simulation"/>
      <Entry key="func_100" label="Style" enabled="0"/>
      <Entry key="func_doc" path="doc/manual.pdf"/>
      <Entry key="func_" label="no id"/>
      <Entry key="func_7x" label="no id"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

// Serves two uses: written out as DTMInformation.xml for the information builder, and parsed
// directly as the device type of a new context. The tests assert its 106 and TQZ410, so a change
// here has to be made there too.
constexpr const char* kInformation = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo><DtmDeviceTypes>
    <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65">
      <fdt:VersionInformation name="TQZ410" vendor="TQZ"/>
    </fdt:DtmDeviceType>
  </DtmDeviceTypes></DtmInfo>
</FDT>)xml";

// An element whose XML members leave a visible trace.
class XmlElement : public testing::FakeElement {
  public:
    XmlElement(std::string name, int32_t mode) : FakeElement(std::move(name), nullptr, mode) {}

    std::vector<std::string> Offered;  // names of the parameter variables offered to it
    // Makes the documentation write fail after it has already touched its node.
    bool ThrowOnDoc = false;

    // Records the offer and accepts it. Offers add up over several imports, so a test can see that
    // a refused import added none; a variable without a name would show up as "?".
    bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode node, DTMContext&) override {
        Offered.push_back(node.GetAttribute("name").value_or("?"));
        return true;
    }
    // Puts the element's own name into the node, so the export test can tell that a variable was
    // filled by the element it is named after.
    bool IPrivateDataElement_WriteToDtmVariable(platform::XmlNode node, DTMContext&) override {
        node.SetAttribute("descriptor", "d:" + IPrivateDataElement_Name());
        return true;
    }
    // The display attribute is set before the error is raised, so the builder is left holding a
    // half-filled node, which must not reach the document.
    bool IPrivateDataElement_WriteToDocVariable(platform::XmlNode node, DTMContext&) override {
        node.SetAttribute("fdt:display", "v:" + IPrivateDataElement_Name());
        if (ThrowOnDoc) platform::RaiseError(platform::vbErrInvalidCall);
        return true;
    }
};

// Supplies the vendor, version and date that the information document should carry. The test
// without an information file uses the plain FakeModel instead and expects no date attribute.
class DatedModel : public testing::FakeModel {
  public:
    DatedModel() : FakeModel(testing::NewLog()) {}
    std::string IPrivateDataModel_DTMVendor() const override { return "TQZ"; }
    std::string IPrivateDataModel_DTMVersion() const override { return "1.2.3"; }
    double IPrivateDataModel_DTMDate() const override {
        return platform::DateSerialTime(2026, 12, 12);
    }
};

// Gives each test its own data folder holding only the dictionary file, and a new context that
// reads from it. The dictionary is not loaded until a test calls LoadDictionary, and a test that
// needs DTMInformation.xml writes it itself.
class BuildersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The component folder outlives the test, so the old one must be read before
        // SetComponentFolder replaces it; TearDown puts it back.
        m_SavedFolder = platform::App().Path;
        // The process id and the test's name keep test processes running at the same time out of
        // each other's folders.
        m_Folder = fs::temp_directory_path() /
                   ("builders_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates m_Folder as well as XMLData; an ofstream does not create missing folders.
        fs::create_directories(m_Folder / "XMLData");
        platform::SetComponentFolder(m_Folder);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(m_Folder / "XMLData" / "DTMDictionary.xml") << kDictionary;
        m_Context = DTMContext::Create();
        m_Context->XMLHelpers()->SetXMLDataPath(m_Folder / "XMLData");
    }
    void TearDown() override {
        platform::SetComponentFolder(m_SavedFolder);
        fs::remove_all(m_Folder);
    }
    // The dictionary is named without its extension, and 9 is the id of the one language in
    // kDictionary.
    void LoadDictionary() {
        ASSERT_TRUE(m_Context->Dictionary()->Load(*m_Context, "DTMDictionary"));
        ASSERT_TRUE(m_Context->Dictionary()->SelectLanguage(9, false));
    }
    // The parameter set and the test share the element, so the test can read Offered or set
    // ThrowOnDoc afterwards. The order of the Add calls matters: the expected lists follow it.
    std::shared_ptr<XmlElement> Add(const std::string& name, int32_t mode) {
        auto element = std::make_shared<XmlElement>(name, mode);
        m_Context->Parameters()->Add(element);
        return element;
    }
    // A failed parse is recorded without ending the test, and an empty document is returned so
    // that callers can still dereference the result.
    static std::shared_ptr<platform::XmlDocument> Parse(const std::string& xml) {
        auto doc = XMLHelpers::createDocFromXML(xml);
        EXPECT_TRUE(doc) << xml;
        return doc ? doc : platform::XmlDocument::Create();
    }
    // "S10:1" for a StandardFunction with id 10 enabled, "F40:0" for a disabled Function.
    static std::string Summary(const std::string& functionList) {
        std::string result;
        auto doc = Parse(functionList);
        for (const auto& f : doc->SelectSingleNode("FDT/Functions").ChildNodes()) {
            // A missing attribute becomes "?" and so breaks the comparison visibly. Each entry
            // ends with a space, which is why the expected strings do too.
            result += (f.NodeName() == "StandardFunction" ? "S" : "F") +
                      f.GetAttribute("functionId").value_or("?") + ":" +
                      f.SelectSingleNode("Status").GetAttribute("enabled").value_or("?") + " ";
        }
        return result;
    }

    fs::path m_SavedFolder;
    fs::path m_Folder;
    DTMContextPtr m_Context;
};

TEST_F(BuildersTest, FunctionListFollowsTheDictionarySection) {
    LoadDictionary();
    DtmFunctionsBuilder builder;
    const std::string xml = builder.BuildXML(*m_Context, "DTMFunctions");
    EXPECT_EQ(Summary(xml), "S10:1 F40:1 F41:1 S50:1 F60:1 F100:0 ");

    auto doc = Parse(xml);
    auto standard = doc->SelectSingleNode("FDT/Functions/StandardFunction");
    // func_10 has no printable attribute, yet counts as printable: the default is 1 for a standard
    // function, but 0 for a plain one, as func_41 shows below.
    EXPECT_EQ(standard.GetAttribute("printableStandardFunction"), "1");
    EXPECT_EQ(standard.SelectSingleNode("appId:ApplicationId").GetAttribute("applicationId"),
              "fdtOfflineParameterize");
    // The dictionary gives func_10 the label "Parameter", but a standard function is identified by
    // its applicationId and carries no label.
    EXPECT_FALSE(standard.GetAttribute("label"));
    auto trend = doc->SelectSingleNode("FDT/Functions/Function");
    EXPECT_EQ(trend.GetAttribute("label"), "Trend");
    EXPECT_EQ(trend.GetAttribute("printable"), "1");
    // The second standard function is func_50, whose explicit printable="0" overrides the default
    // of 1.
    auto diagnosis = doc->SelectNodes("FDT/Functions/StandardFunction").at(1);
    EXPECT_EQ(diagnosis.GetAttribute("printableStandardFunction"), "0");
    auto live = doc->SelectNodes("FDT/Functions/Function").at(1);
    EXPECT_EQ(live.GetAttribute("printable"), "0");
}

TEST_F(BuildersTest, FunctionsAreEnabledAndWithdrawnByName) {
    LoadDictionary();
    struct Case {
        std::vector<std::string> Calls;  // "+name" enables, "-name" disables, "!name" hides
        std::string Expected;
    };
    // func_40 and func_41 share the name Observe, so one call switches both. Names match
    // regardless of case, an unknown name changes nothing, and enabling Style overrides the
    // enabled="0" of its entry.
    const Case cases[] = {
        {{"-Observe", "-Simulation", "-Diagnosis"}, "S10:1 F40:0 F41:0 S50:0 F60:0 F100:0 "},
        {{"-observe", "+OBSERVE"}, "S10:1 F40:1 F41:1 S50:1 F60:1 F100:0 "},
        {{"+Style"}, "S10:1 F40:1 F41:1 S50:1 F60:1 F100:1 "},  // the label serves as name
        {{"!Observe", "-Nothing"}, "S10:1 S50:1 F60:1 F100:0 "},
    };
    for (const auto& c : cases) {
        std::string trace;
        // A new builder for each case, since the calls are kept in the builder until BuildXML; a
        // shared one would carry one case's settings into the next.
        DtmFunctionsBuilder builder;
        for (const auto& call : c.Calls) {
            trace += call + " ";
            const std::string name = call.substr(1);
            if (call[0] == '+') builder.EnableFunction(name);
            if (call[0] == '-') builder.DisableFunction(name, 0, 0);
            // With 1 as the second argument the function is left out of the list; with 0 it stays,
            // marked enabled="0".
            if (call[0] == '!') builder.DisableFunction(name, 1, 0);
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(Summary(builder.BuildXML(*m_Context, "DTMFunctions")), c.Expected);
    }
}

TEST_F(BuildersTest, FunctionListWithoutSectionIsEmpty) {
    LoadDictionary();
    auto doc = Parse(DtmFunctionsBuilder().BuildXML(*m_Context, "NoSuchSection"));
    // Checked first, so that the empty list below is that of an element which is really there.
    ASSERT_TRUE(doc->SelectSingleNode("FDT/Functions"));
    EXPECT_TRUE(doc->SelectSingleNode("FDT/Functions").ChildNodes().empty());
}

TEST_F(BuildersTest, InformationCarriesIdentityAndTheSupportedTypes) {
    m_Context->Init(nullptr, std::make_shared<DatedModel>(), nullptr, nullptr);
    std::ofstream(m_Folder / "XMLData" / "DTMInformation.xml") << kInformation;
    auto doc = Parse(DtmInfoBuilder().BuildXML(*m_Context));
    auto version = doc->SelectSingleNode("FDT/DtmInfo/fdt:VersionInformation");
    EXPECT_EQ(version.GetAttribute("name"), "FakeDTM");
    EXPECT_EQ(version.GetAttribute("vendor"), "TQZ");
    EXPECT_EQ(version.GetAttribute("version"), "1.2.3");
    EXPECT_EQ(version.GetAttribute("date"), "2026-12-12");

    DtmDeviceType type;
    // Reads the built document back. The name must be the device type's TQZ410, not the FakeDTM of
    // the document's own VersionInformation.
    ASSERT_TRUE(type.ParseXML(doc->Xml()));
    EXPECT_EQ(platform::CLng(type.ManufacturerId()), 106);
    EXPECT_EQ(type.Name(), "TQZ410");
    EXPECT_EQ(doc->SelectNodes("FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType").size(), 1u);
}

// SetUp writes only the dictionary, so DTMInformation.xml does not exist here. The builder still
// has to give a document with an empty DtmDeviceTypes element.
TEST_F(BuildersTest, InformationWithoutFileListsNoTypes) {
    m_Context->Init(nullptr, std::make_shared<testing::FakeModel>(testing::NewLog()), nullptr,
                    nullptr);
    auto doc = Parse(DtmInfoBuilder().BuildXML(*m_Context));
    EXPECT_TRUE(doc->SelectSingleNode("FDT/DtmInfo/DtmDeviceTypes"));
    EXPECT_TRUE(doc->SelectNodes("FDT/DtmInfo/DtmDeviceTypes/*").empty());
    EXPECT_FALSE(doc->SelectSingleNode("FDT/DtmInfo/fdt:VersionInformation").GetAttribute("date"));
}

TEST_F(BuildersTest, DocumentationListsTheElementsOfTheScope) {
    Add("a", 0x400000 | 0x90);
    Add("b", 0x2000000);
    Add("c", 0x400000);
    // Its mode fits the scope 0x400000, but its write fails. It is missing from the expected list
    // while "d", added after it, is there: one failing element does not stop the rest.
    Add("bad", 0x400000)->ThrowOnDoc = true;
    Add("d", 0x400003);

    struct Case {
        int32_t Scope;
        std::string Title;
        std::string Expected;  // fdt:name=fdt:display of each variable
    };
    // An element is listed when its mode has the scope's bit, whatever its other bits: 0x400003
    // fits 0x400000. Scope 0 selects nothing. A title becomes a first variable with a name and no
    // display, hence "HEAD= ".
    const Case cases[] = {
        {0x400000, "", "a=v:a c=v:c d=v:d "},
        {0x2000000, "", "b=v:b "},
        {0x2000000, "HEAD", "HEAD= b=v:b "},
        {0x10000, "", ""},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scope);
        auto doc = Parse(DtmDocBuilder().BuildXML(*m_Context, "DTMDoc", c.Scope, c.Title));
        auto variables = doc->SelectSingleNode("FDT/DocumentVariables");
        ASSERT_TRUE(variables);
        std::string listed;
        for (const auto& v : variables.ChildNodes()) {
            listed += v.GetAttribute("fdt:name").value_or("?") + "=" +
                      v.GetAttribute("fdt:display").value_or("") + " ";
        }
        EXPECT_EQ(listed, c.Expected);
    }
}

TEST_F(BuildersTest, ParameterDocumentExportsTheSelectedElements) {
    auto type = std::make_shared<DtmDeviceType>();
    ASSERT_TRUE(type->ParseXML(kInformation));
    m_Context->InitNew(type);
    // The value of this element is also expected as the fdt:tag attribute of DtmDevice.
    Add("~/Tag", 0x90)->IPrivateDataElement_SetTransientValue("TAG1");
    Add("p1/", 3);
    Add("p1/header", 16);
    Add("p1/p1", 0x90);
    Add("CC042", 4);
    Add("DataStatus", 0x90);

    ParameterXml xml;
    struct Case {
        int32_t Flags;
        std::string Expected;
    };
    // Flag 64 keeps the three elements of mode 0x90 and drops those of modes 3, 16 and 4; 16 alone
    // is not enough, although 0x90 contains it. Without the flag all six are exported, in the
    // order they were added.
    const Case cases[] = {
        {64, "~/Tag p1/p1 DataStatus "},
        {0, "~/Tag p1/ p1/header p1/p1 CC042 DataStatus "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags);
        auto doc = Parse(xml.GetParameters(*m_Context, "FDT", c.Flags));
        std::string names;
        for (const auto& v :
             doc->SelectNodes("FDT/DtmDevice/ExportedVariables/fdt:DtmVariables/fdt:DtmVariable")) {
            names += v.GetAttribute("name").value_or("?") + " ";
            EXPECT_EQ(v.GetAttribute("descriptor"), "d:" + v.GetAttribute("name").value_or(""));
        }
        EXPECT_EQ(names, c.Expected);
        EXPECT_EQ(doc->SelectSingleNode("FDT/DtmDevice").GetAttribute("fdt:tag"), "TAG1");
        EXPECT_EQ(doc->SelectSingleNode("FDT/fdt:DtmDeviceType").GetAttribute("manufacturerId"),
                  "106");
    }
    // Only the root path gives a document; a deeper one gives an empty string. The root is
    // accepted with a leading slash and in lower case.
    EXPECT_EQ(xml.GetParameters(*m_Context, "FDT/DtmDevice", 64), "");
    EXPECT_NE(xml.GetParameters(*m_Context, "/fdt", 64), "");
}

TEST_F(BuildersTest, ParameterImportOffersEachVariableToTheElementsItNames) {
    auto tag = Add("~/Tag", 0x90);
    auto record = Add("p1/", 3);
    auto header = Add("p1/header", 16);
    auto value = Add("p1/p1", 0x90);
    auto other = Add("q1/p1", 0x90);
    auto command = Add("CC042", 4);
    auto status = Add("DataStatus", 0x90);

    // A name without a folder goes to every value element whose last part equals it: "p1" reaches
    // p1/p1 and q1/p1, while "q1/p1" reaches only the latter. "1" matches nothing, as parts are
    // compared whole. The variable without a name is offered to no one, and the nested
    // DtmVariables group is searched too.
    const std::string document =
        "<FDT xmlns=\"x-schema:DTMParameterSchema.xml\" xmlns:fdt=\"x\"><DtmDevice>"
        "<ExportedVariables><fdt:DtmVariables name=\"Parameters\">"
        "<fdt:DtmVariable name=\"p1\"/><fdt:DtmVariable name=\"Tag\"/>"
        "<fdt:DtmVariable name=\"header\"/><fdt:DtmVariable name=\"p1/\"/>"
        "<fdt:DtmVariable name=\"CC042\"/><fdt:DtmVariable name=\"1\"/>"
        "<fdt:DtmVariable name=\"q1/p1\"/><fdt:DtmVariable/>"
        "<fdt:DtmVariables><fdt:DtmVariable name=\"DataStatus\"/></fdt:DtmVariables>"
        "</fdt:DtmVariables></ExportedVariables></DtmDevice></FDT>";
    ParameterXml xml;
    ASSERT_TRUE(xml.SetParameters(document, *m_Context, "FDT", 64));
    EXPECT_EQ(value->Offered, (std::vector<std::string>{"p1"}));
    EXPECT_EQ(other->Offered, (std::vector<std::string>{"p1", "q1/p1"}));
    EXPECT_EQ(tag->Offered, std::vector<std::string>{"Tag"});
    EXPECT_EQ(status->Offered, std::vector<std::string>{"DataStatus"});
    // The document names these three exactly, but their modes 3, 16 and 4 are passed over under
    // flag 64, as in the export.
    EXPECT_TRUE(record->Offered.empty());
    EXPECT_TRUE(header->Offered.empty());
    EXPECT_TRUE(command->Offered.empty());

    // An unknown path, malformed XML and a foreign root are each refused, and the count below
    // shows that none of them offered a variable first.
    EXPECT_FALSE(xml.SetParameters(document, *m_Context, "Other", 64));
    EXPECT_FALSE(xml.SetParameters("<FDT>", *m_Context, "FDT", 64));
    EXPECT_FALSE(xml.SetParameters("<Parameters/>", *m_Context, "FDT", 64));
    EXPECT_EQ(value->Offered.size(), 1u);
}

TEST_F(BuildersTest, ExportedDocumentImportsIntoTheSameElements) {
    auto tag = Add("~/Tag", 0x90);
    auto value = Add("p1/p1", 0x90);
    ParameterXml xml;
    const std::string exported = xml.GetParameters(*m_Context, "FDT", 64);
    ASSERT_TRUE(xml.SetParameters(exported, *m_Context, "FDT", 64));
    // The export writes full paths, so each element gets back exactly its own variable; a bare
    // "p1" could have reached several.
    EXPECT_EQ(tag->Offered, std::vector<std::string>{"~/Tag"});
    EXPECT_EQ(value->Offered, std::vector<std::string>{"p1/p1"});
}

TEST_F(BuildersTest, ImportedValuesAreAnnouncedAsOneBulkChange) {
    auto value = Add("p1/p1", 0x90);
    auto other = Add("p2/p2", 0x90);
    auto log = testing::NewLog();
    m_Context->GUIManager()->AddGUI("page", std::make_shared<testing::FakeGUI>("page", log), true);
    // DtmVariables stands directly under FDT here, without the DtmDevice and ExportedVariables
    // levels of an exported document, and is found all the same.
    const std::string document =
        "<FDT><fdt:DtmVariables><fdt:DtmVariable name=\"p1\"/></fdt:DtmVariables></FDT>";

    m_Context->Parameters()->BeginUpdate();
    ASSERT_TRUE(ParameterXml().SetParameters(document, *m_Context, "FDT", 64));
    m_Context->Parameters()->EndUpdate();

    // Only the element that took a value over changed; the page hears of the bulk change.
    EXPECT_EQ(value->Offered.size(), 1u);
    EXPECT_TRUE(other->Offered.empty());
    // The whole log is compared, so registering the page and taking over the value must add no
    // entry besides this one.
    EXPECT_EQ(*log, (testing::CallLog{"page:set"}));
}

}  // namespace
}  // namespace framework
