// The document members of the DTM object: information (with the dictionary language chosen
// first), the parameter document read and written under the lock rules, documentation and
// the control of a function, each with its monitor line and without letting an error out.

#include "dtm/main/dtm_information.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/element_creation.h"
#include "dtm/common_services.h"
#include "dtm/main/dtm_documentation.h"
#include "dtm/main/function_man.h"
#include "framework/fakes.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "function_test_support.h"
#include "platform/guid.h"
#include "platform/xml.h"

namespace dtm {
namespace {

using funcdoc_test::ContextInFolder;

// Records the monitor lines into a log it may share with other recorders.
class RecordingMonitor : public IMonitorSink {
  public:
    explicit RecordingMonitor(framework::testing::CallLogPtr log) : Log(std::move(log)) {}
    // Checks colour and interface flag on each line, so every test that passes this monitor covers
    // them. The prefix keeps the lines apart from the page's entries in a shared log.
    void MessageLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) override {
        EXPECT_EQ(Color, kMonitorInterfaceColor);
        EXPECT_TRUE(IsInterfaceMsg);
        Log->push_back("monitor:" + Textline);
    }
    framework::testing::CallLogPtr Log;
};

// Sets the function id only, so the function alone decides the scope or control.
std::string CallXml(int32_t functionId) {
    framework::FunctionCall call;
    call.SetFunctionId(functionId);
    return call.GetXML();
}

// Page and Monitor write to one log, which shows whether a monitor line comes before or after the
// page's validation. The frame keeps a log of its own for lock, save and unlock. Damping is the
// element in which the imports leave their value.
class DocumentMembers : public ::testing::Test {
  protected:
    DocumentMembers() {
        f.AttachFrame();
        f.Context->GUIManager()->AddGUI("page", Page, true);
        auto& params = *f.Context->Parameters();
        params.SetModelCreated(true);  // the element below stands for a built data set
        Damping = datamodel::CreateDataElement(
            params, "p_damping/p_damping", platform::Variant(int32_t{3}), datamodel::dvtInt32, -1);
        Damping->ElementMode |= datamodel::emDownload;
        // The imports below write 42, 9 or 5, so a 3 found afterwards means that nothing was taken
        // over.
        Damping->TransientValue = platform::Variant(int32_t{3});
    }

    ContextInFolder f;
    // Declared before Page and Monitor, as both are initialised with it.
    framework::testing::CallLogPtr Log = framework::testing::NewLog();
    std::shared_ptr<framework::testing::FakeGUI> Page =
        std::make_shared<framework::testing::FakeGUI>("page", Log);
    RecordingMonitor Monitor{Log};
    clsFunctionMan FunctionMan;
    std::shared_ptr<datamodel::clsDataElement> Damping;
};

// --- Information ---------------------------------------------------------------------------

TEST(DtmInformation, ShapeAndDictionaryLanguage) {
    const std::string dictionary =
        "<DTMDictionary><Language id=\"9\" name=\"English\"/>"
        "<Language id=\"7\" name=\"Deutsch\"/></DTMDictionary>";
    // The language selected is the low ten bits of the frame's language id: 1031 is 1024 + 7 and
    // 2055 is 2048 + 7, both giving 7, and 2057 gives 9 in the same way. 1036 gives 12, which the
    // dictionary does not offer, so none is selected.
    const struct {
        int32_t frameLanguage;
        int32_t selected;  // 0: none could be selected
    } cases[] = {{1031, 7}, {2055, 7}, {9, 9}, {2057, 9}, {1036, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameLanguage);
        // Folder and context are new in each case, because a language once selected would stay and
        // decide the cases after it.
        datamodel_test::TempComponentFolder folder;
        folder.WriteDictionary(dictionary);
        folder.Write("XMLData/DTMInformation.xml",
                     R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo><DtmDeviceTypes>
                        <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65"/>
                        </DtmDeviceTypes></DtmInfo></FDT>)");
        auto context = framework::DTMContext::Create();
        context->GUIManager()->SetLanguage(c.frameLanguage);
        auto log = framework::testing::NewLog();
        RecordingMonitor monitor(log);

        const std::string xml = GetDtmInformation(*context, &monitor);

        EXPECT_EQ(context->Dictionary()->GetLanguageId(), c.selected);
        // Holds for 1036 too: the dictionary is loaded even when none of its languages could be
        // selected.
        EXPECT_NE(context->Dictionary()->Document(), nullptr);
        auto doc = platform::XmlDocument::Create();
        ASSERT_TRUE(doc->LoadXml(xml)) << xml;
        EXPECT_EQ(doc->DocumentElement().NodeName(), "FDT");
        // The information file written above has no such node, so it is added while the document
        // is built; the device type below comes from the file.
        EXPECT_TRUE(doc->SelectSingleNode("FDT/DtmInfo/fdt:VersionInformation"));
        const auto deviceType =
            doc->SelectSingleNode("FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType");
        EXPECT_EQ(deviceType.GetAttribute("manufacturerId"), "106");
        EXPECT_EQ(*log, std::vector<std::string>{"monitor:IDtmInformation_GetInformation()"});
    }
}

TEST(DtmInformation, SelectedLanguageIsNotLoadedAgain) {
    ContextInFolder f;  // English loaded and selected
    const auto loaded = f.Context->Dictionary()->Document();
    // Would select language 7 if the choice were still open; the English already selected has to
    // stay.
    f.Context->GUIManager()->SetLanguage(1031);
    GetDtmInformation(*f.Context);
    EXPECT_EQ(f.Context->Dictionary()->Document(), loaded);
    EXPECT_EQ(f.Context->Dictionary()->GetLanguageId(), 9);
}

// --- Parameter document ----------------------------------------------------------------------

TEST_F(DocumentMembers, ParameterRoundTrip) {
    f.Context->UserAccess()->SetUserLevel(framework::kUserLevelOperator);
    const std::string xml = GetDtmParameters(*f.Context, "FDT", &Monitor);
    // The page commits its pending edits after the monitor line but before the document is
    // written, so the document holds what the user sees.
    const std::vector<std::string> firstCalls = {"monitor:IDtmParameter_GetParameters()",
                                                 "page:validate"};
    EXPECT_EQ(*Log, firstCalls);
    EXPECT_TRUE(f.Frame->Log.empty());  // reading takes no lock

    auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(xml)) << xml;
    platform::XmlNode display;
    // The element is searched by its full name among all the variables, so the test does not
    // depend on how many others the document contains or on their order.
    for (const auto& variable : doc->SelectNodes("//fdt:DtmVariable")) {
        if (variable.GetAttribute("name") == "p_damping/p_damping") {
            display = variable.SelectSingleNode("fdt:Value/fdt:Display");
        }
    }
    ASSERT_TRUE(display) << xml;
    EXPECT_EQ(display.GetAttribute("string"), "3");
    // The node belongs to doc, so the edit is part of the text that doc->Xml() returns for the
    // import.
    display.SetAttribute("string", "42");

    Log->clear();
    EXPECT_TRUE(SetDtmParameters(*f.Context, "FDT", doc->Xml(), &Monitor));
    EXPECT_EQ(platform::CLng(Damping->TransientValue), 42);
    EXPECT_EQ(f.Frame->Log, (std::vector<std::string>{"lock:SYS1", "save:SYS1", "unlock:SYS1"}));
    EXPECT_FALSE(f.Context->Parameters()->IsLocked());
    // Back at 0, so each bulk change that was begun has been ended; a depth left over would keep
    // later changes from being announced.
    EXPECT_EQ(f.Context->Parameters()->UpdateDepth(), 0);
    // The import is one bulk change: the open page is told once.
    EXPECT_EQ(*Log,
              (std::vector<std::string>{"monitor:IDtmParameter_SetParameters()", "page:set"}));
}

// A data element whose import raises an error.
class FailingElement : public framework::testing::FakeElement {
  public:
    FailingElement() : FakeElement("p_fail", nullptr, 0) {}
    // Raises in the middle of the import, which lets the lock test check that the lock and the
    // bulk change are undone on that way out as well.
    bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode,
                                                 framework::DTMContext&) override {
        platform::RaiseError(platform::vbErrTypeMismatch);
    }
};

TEST_F(DocumentMembers, SetParametersLockRules) {
    // The variable carries the short name p_damping although the element was created as
    // p_damping/p_damping; the import has to find it by either form.
    const std::string good = R"(<FDT xmlns:fdt="x"><fdt:DtmVariable name="p_damping"><fdt:Value>)"
                             R"(<fdt:Display string="9"/></fdt:Value></fdt:DtmVariable></FDT>)";
    const std::string failing = R"(<FDT xmlns:fdt="x"><fdt:DtmVariable name="p_fail"/></FDT>)";
    const std::vector<std::string> lockSaveUnlock = {"lock:SYS1", "save:SYS1", "unlock:SYS1"};
    // User level and foreign lock are checked first and leave the frame uncalled. A refusal by the
    // frame ends the call after the lock request. Once the lock is granted, save and unlock follow
    // whatever becomes of the import, even for a bad path or text. The path "/fdt" is accepted
    // like "FDT", so a leading slash and the case of the letters do not matter.
    const struct {
        const char* name;
        int32_t userLevel;
        bool frameGrantsLock;
        bool foreignLock;
        std::string path;
        std::string xml;
        bool result;
        std::vector<std::string> frameCalls;
    } cases[] = {
        {"observer: no lock is even asked", 0, true, false, "FDT", good, false, {}},
        {"lock refused by the frame", 1, false, false, "FDT", good, false, {"lock:SYS1"}},
        {"foreign lock", 2, true, true, "FDT", good, false, {}},
        {"document does not parse", 1, true, false, "FDT", "<FDT>", false, lockSaveUnlock},
        {"path refused", 1, true, false, "Other", good, false, lockSaveUnlock},
        {"element raises during the import", 1, true, false, "FDT", failing, false, lockSaveUnlock},
        {"taken over", 2, true, false, "/fdt", good, true, lockSaveUnlock},
    };
    f.Context->Parameters()->Add(std::make_shared<FailingElement>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The successful case and the failures share this element, so it starts each case from 3.
        Damping->TransientValue = platform::Variant(int32_t{3});
        f.Frame->Log.clear();
        f.Frame->LockAnswer = c.frameGrantsLock;
        f.Context->UserAccess()->SetUserLevel(c.userLevel);
        // Locks the data set for another owner, which must make the import fail before it turns to
        // the frame.
        if (c.foreignLock) f.Context->Parameters()->OnLockDataSet("SYS1", "someone");

        EXPECT_EQ(SetDtmParameters(*f.Context, c.path, c.xml), c.result);

        EXPECT_EQ(f.Frame->Log, c.frameCalls);
        EXPECT_EQ(platform::CLng(Damping->TransientValue), c.result ? 9 : 3);
        EXPECT_EQ(f.Context->Parameters()->UpdateDepth(), 0);
        // After a foreign lock the data set must still be locked: a refused import may not release
        // what it did not take.
        EXPECT_EQ(f.Context->Parameters()->IsLocked(), c.foreignLock);
        // Given back here, or the cases that follow would be refused as well.
        if (c.foreignLock) f.Context->Parameters()->OnUnlockDataSet("SYS1", "someone");
    }
}

TEST_F(DocumentMembers, SetParametersWithoutFrameContainer) {
    // With no container there is no one to ask for the lock. The import must then go ahead instead
    // of counting this as a refusal.
    f.Context->SetContainer(nullptr);
    f.Context->UserAccess()->SetUserLevel(framework::kUserLevelOperator);
    EXPECT_TRUE(
        SetDtmParameters(*f.Context, "FDT",
                         R"(<FDT xmlns:fdt="x"><fdt:DtmVariable name="p_damping"><fdt:Value>)"
                         R"(<fdt:Display string="5"/></fdt:Value></fdt:DtmVariable></FDT>)"));
    EXPECT_EQ(platform::CLng(Damping->TransientValue), 5);
    EXPECT_FALSE(f.Context->Parameters()->IsLocked());
}

// --- Documentation and controls ------------------------------------------------------------

TEST_F(DocumentMembers, DocumentationNeedsUserLevelAndParsedCall) {
    Damping->ElementMode |= 0x8000000;  // in the scope of function 20
    // Each refusal gives an empty text, never an error. Function 10 needs the navigation tree,
    // which this fixture does not write; GetDocumentation raises for that, and GetDtmDocumentation
    // has to catch it.
    const struct {
        const char* name;
        int32_t userLevel;
        std::string call;
        bool documented;
    } cases[] = {
        {"observer", 0, CallXml(20), false},
        {"call does not parse", 1, "<FDT>", false},
        {"call without function id", 1, "<FDT><FunctionCall/></FDT>", false},
        {"documented", 1, CallXml(20), true},
        {"tree file missing: error caught", 1, CallXml(10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log->clear();
        f.Context->UserAccess()->SetUserLevel(c.userLevel);
        const std::string xml = GetDtmDocumentation(*f.Context, FunctionMan, c.call, &Monitor);
        // Pending edits are committed first, whatever the user level.
        const std::vector<std::string> calls = {"page:validate",
                                                "monitor:IDtmDocumentation_GetDocumentation()"};
        EXPECT_EQ(*Log, calls);
        if (c.documented) {
            EXPECT_NE(xml.find("p_damping/p_damping"), std::string::npos) << xml;
        } else {
            EXPECT_EQ(xml, "");
        }
    }
}

TEST_F(DocumentMembers, ActiveXProgIdAndGuid) {
    const std::string progId = "kv83mt06_1_00.ctlNavigContainer";
    platform::Guid clsid;
    // An id of the test's own, so that the expected answer can come only from the registration
    // below and not from the real class.
    ASSERT_TRUE(platform::GuidFromString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", clsid));
    // A DTM object of an earlier test in this process registered the real class once for the
    // process: it is given back at the end.
    platform::Guid heldClsid;
    const bool held = GetCLSIDFromProgID(progId, heldClsid);
    RegisterClass(progId, clsid);

    EXPECT_EQ(GetActiveXProgId(*f.Context, FunctionMan, CallXml(10), &Monitor), progId);
    EXPECT_EQ(*Log, std::vector<std::string>{"monitor:IDtmActiveXInformation_GetActiveXProgId()"});

    Log->clear();
    // The id is returned without the braces it was parsed with.
    EXPECT_EQ(GetActiveXGuid(*f.Context, FunctionMan, CallXml(10), &Monitor),
              "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    // The class id is found by way of the ProgID, and the monitor is passed along, so one request
    // leaves two lines, the outer one first.
    const std::vector<std::string> twoLines = {"monitor:IDtmActiveXInformation_GetActiveXGuid()",
                                               "monitor:IDtmActiveXInformation_GetActiveXProgId()"};
    EXPECT_EQ(*Log, twoLines);

    // No control, a control whose ProgID is not registered, a call that does not parse. A DTM
    // object of an earlier test may have registered the trend's class: it is taken out here.
    const std::string trendProgId = "kv83mt06_1_00.measured_values";
    platform::Guid trendClsid;
    const bool trendRegistered = GetCLSIDFromProgID(trendProgId, trendClsid);
    // Function 40 has a control, so only a missing registration can make its answer empty.
    UnregisterClass(trendProgId);
    for (const std::string& call : {CallXml(20), CallXml(40), std::string("not xml")}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(GetActiveXGuid(*f.Context, FunctionMan, call), "");
    }
    if (trendRegistered) RegisterClass(trendProgId, trendClsid);
    EXPECT_EQ(GetActiveXProgId(*f.Context, FunctionMan, "not xml"), "");
    // Taken out first and put back only if it was there before, which leaves the registrations as
    // the test found them.
    UnregisterClass(progId);
    if (held) RegisterClass(progId, heldClsid);
}

}  // namespace
}  // namespace dtm
