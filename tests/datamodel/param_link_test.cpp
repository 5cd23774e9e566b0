/*
 * Checks how clsParamLink ties a parameter row on a page to an element of the data set: binding by
 * tag, what the row shows, its menu and help, edits, commands and release. Most tests create or
 * fetch an element, add a row with its tag and bind it, then drive the row as a user would and
 * read back both the element and the row. Rows are bound either by BindAlone, which gives one link
 * without the site, or by Page->Bind, which the tests on change notices, edits and commands need.
 * An edit runs in the order StartEdit, Type, EndEdit, and the element's TransientValue takes the
 * typed value only on a commit. State shared by a test's steps, such as the user level, options
 * and queued message box answers, has to be set before the step that reads it.
 */
#include "datamodel/param_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/communication_manager.h"
#include "framework/fdt/i_fdt_communication.h"
#include "framework/online_process_manager.h"
#include "framework/status_icons.h"
#include "param_page_support.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "widgets/dump.h"

namespace param_page_test {
namespace {

using datamodel::clsParamLink;
using framework::ctlParameter;

// A channel that accepts every request and never answers: a command started on it stays
// pending until the test ends it.
class SilentChannel : public fdt::IFdtCommunication {
  public:
    // The events object is dropped here, so the channel holds nothing through which it could
    // report back.
    bool IFdtCommunication_ConnectRequest(std::shared_ptr<fdt::IFdtCommunicationEvents>,
                                          const std::string&, const std::string&) override {
        return true;
    }
    bool IFdtCommunication_DisconnectRequest(const std::string&, const std::string&) override {
        return true;
    }
    bool IFdtCommunication_TransactionRequest(const std::string&, const std::string&) override {
        return true;
    }
    bool IFdtCommunication_AbortRequest(const std::string&) override { return true; }
};

// Used on lists where one name may occur several times, so that a test can tell one notice from
// two. The cast keeps comparisons with plain int literals free of mixed signedness.
int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Looks the picture up in the same shared set that BindAlone hands to the link, so the result can
// be compared directly with what a row shows.
const widgets::PicturePtr& Icon(const char* key) {
    return framework::StatusIcons()->Item(key);
}

// Adds element builders and a binding without the site to PageTest. A test that counts notices or
// asks for Page->LinkOf binds through the page; one that only looks at a row after a refresh can
// use BindAlone.
class ParamLinkTest : public PageTest {
  protected:
    // A new element as a new data set holds it.
    DataElementRef NewElement(const std::string& name, const Variant& initial,
                              datamodel::DataValueType type, int32_t length = -1) {
        auto element = datamodel::CreateDataElement(Params(), name, initial, type, length);
        // With the transient value equal to the initial one an untouched element shows the
        // "Initial" icon; any other starting value would show as "Changed".
        element->TransientValue = element->InitialValue;
        return element;
    }
    // A "Flow"-like element: Single 1.5 with the ranges 0..10 and 20..30.
    DataElementRef NewFlow(const std::string& name) {
        // The value 1.5 lies in the first range. The gap between 10 and 20 is what the tests use
        // for a refused number: 15 is above the first range and below the second.
        auto element = NewElement(name, Variant(1.5F), datamodel::dvtFloat);
        element->SetRange(0, Variant(0.0F), Variant(10.0F));
        element->SetRange(1, Variant(20.0F), Variant(30.0F));
        return element;
    }
    // Binds one row through a link of its own, as the site does, without the site.
    std::shared_ptr<clsParamLink> BindAlone(const std::shared_ptr<ctlParameter>& row) {
        auto link = std::make_shared<clsParamLink>();
        link->IPrivateParamLink_InitLink(M.Context, row, framework::StatusIcons(), "page-1");
        // The fixture keeps the link for the whole test, since many callers use the returned
        // pointer in one statement and drop it.
        m_Alone.push_back(link);
        return link;
    }
    std::vector<std::string> MenuCaptions(const ctlParameter& row) const {
        std::vector<std::string> captions;
        // Menu items count from 1, so the loop includes MenuItemsCount() itself, and caption i
        // ends up at position i - 1.
        for (int32_t i = 1; i <= row.MenuItemsCount(); ++i) {
            captions.push_back(row.MenuItemCaption(i));
        }
        return captions;
    }
    // Gives the states in menu order, position 0 being the help item, so one comparison covers
    // both the number of items and which of them can be chosen.
    std::vector<bool> MenuEnabled(const ctlParameter& row) const {
        std::vector<bool> enabled;
        for (int32_t i = 1; i <= row.MenuItemsCount(); ++i)
            enabled.push_back(row.MenuItemEnabled(i));
        return enabled;
    }

    // Links made by BindAlone, held until the fixture is destroyed.
    std::vector<std::shared_ptr<clsParamLink>> m_Alone;
};

// --- Binding -------------------------------------------------------------------------------

TEST_F(ParamLinkTest, ControlTypeSettlesFromElementAndRow) {
    // One combination of what the element and the row bring along, with the type the row must have
    // after binding.
    struct Case {
        int32_t elementType;
        int32_t elementMode;
        datamodel::DataValueType valueType;
        int32_t rowType;
        int32_t expected;
    };
    // The cases pin an order of decision. A row of type 5 or 4 keeps its type, then the element's
    // own type counts, then mode 0x4, and only then the value type. So {0, 0x4, dvtBoolean, 0}
    // gives 5, while the same value type with mode 0x90 gives 2.
    const Case cases[] = {
        {3, 0x90, datamodel::dvtFloat, 5, 5},  // a command button stays one
        {3, 0x90, datamodel::dvtFloat, 1, 3},  // the element's type wins over an edit field
        {0, 0x4, datamodel::dvtFloat, 0, 5},   // a device command makes a button
        {0, 0x4, datamodel::dvtBoolean, 0, 5},  {0, 0x90, datamodel::dvtUInt8, 0, 3},
        {0, 0x90, datamodel::dvtBoolean, 0, 2}, {0, 0x90, datamodel::dvtDouble, 0, 1},
        {0, 0x90, datamodel::dvtInt16, 0, 1},   {0, 0x90, datamodel::dvtHartDate, 0, 1},
        {0, 0x90, datamodel::dvtString, 0, 1},  {0, 0x90, datamodel::dvtUInt32, 0, 1},
        {0, 0x90, datamodel::dvtUInt16, 0, 0},  // UI2 leaves the type unset
        {0, 0x90, datamodel::dvtUInt24, 0, 0},  {0, 0x90, datamodel::dvtByteArray, 0, 0},
        {0, 0x90, datamodel::dvtFloat, 4, 4},  // the row keeps its own type
    };
    int n = 0;
    for (const Case& c : cases) {
        // Traces n before the next line increments it, so the trace and the element name carry the
        // same number.
        SCOPED_TRACE(n);
        const std::string name = "T" + std::to_string(n++);
        // The value is left empty, so the control type has to come from the declared value type
        // and not from a value.
        auto element = NewElement(name, Variant(), c.valueType);
        element->SetControlType(c.elementType);
        element->ElementMode = c.elementMode;
        auto row = Page->AddRow(name, 0, 0, c.rowType);
        BindAlone(row);
        // No refresh is run before this check: the type must be settled by
        // IPrivateParamLink_InitLink alone.
        EXPECT_EQ(row->ControlType(), c.expected);
    }
}

TEST_F(ParamLinkTest, TagPlaceholdersTakeTheLinkIndex) {
    NewElement("Cnt3x3", Variant(int16_t{0}), datamodel::dvtInt16);
    NewElement("Cnt0x0", Variant(int16_t{0}), datamodel::dvtInt16);

    // The prototype is never bound. Its Index and bOnlineMode must pass to the link it creates,
    // because the index is needed as soon as the new link resolves its tag.
    auto prototype = std::make_shared<clsParamLink>();
    prototype->Index = 3;
    prototype->bOnlineMode = true;
    // The new link is returned through an interface, so it is cast back to reach Index,
    // bOnlineMode and Element().
    auto link =
        std::dynamic_pointer_cast<clsParamLink>(prototype->IPrivateParamLink_GetNewParamLink());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Index, 3);
    EXPECT_TRUE(link->bOnlineMode);
    auto row = Page->AddRow("Cnt%dx%d");
    // Both placeholders take the same index: with Index 3 the tag "Cnt%dx%d" finds the element
    // "Cnt3x3".
    link->IPrivateParamLink_InitLink(M.Context, row, framework::StatusIcons(), "");
    EXPECT_EQ(link->Element()->Name, "Cnt3x3");
    EXPECT_EQ(link->IPrivateParamLink_ParameterCtl(), row);
    link->IPrivateParamLink_TerminateLink();

    EXPECT_EQ(BindAlone(Page->AddRow("Cnt%dx%d"))->Element()->Name, "Cnt0x0");  // Index 0
    // A tag without placeholders is looked up as it stands.
    EXPECT_EQ(BindAlone(Page->AddRow("Flow"))->Element()->Name, "Flow");
}

TEST_F(ParamLinkTest, SiteReportsARowWithoutElementAndBindsTheOthers) {
    // The row without an element is added first, so the test also shows that the failed binding
    // does not stop the rows after it.
    auto missing = Page->AddRow("NoSuchElement");
    auto flow = Page->AddRow("Flow");
    Page->Bind();
    EXPECT_EQ(Page->Site->LinkCount(), 1u);
    EXPECT_EQ(Page->LinkOf(*missing), nullptr);
    // With no link behind it the row is left locked, so nothing can be typed into a row that has
    // no element to take it.
    EXPECT_TRUE(missing->Locked());
    // The ASSERT guards the index on the next line, and exactly one message means that the bound
    // row reported nothing.
    ASSERT_EQ(Ctx().ErrorMessages().size(), 1u);
    EXPECT_NE(Ctx().ErrorMessages()[0].find("NoSuchElement"), std::string::npos);
    ASSERT_TRUE(Page->LinkOf(*flow));
    EXPECT_EQ(Page->LinkOf(*flow)->Element(), Element("Flow"));
}

// --- Presentation ------------------------------------------------------------------------------

// Characters are counted, not bytes: a description in a language with letters of two or three
// bytes keeps its 70 characters, and a longer one is cut between characters.
TEST_F(ParamLinkTest, DescriptionToolTipIsCutAt70Characters) {
    // Repeats a whole UTF-8 sequence n times, so n counts characters while the string is two or
    // three times as many bytes long.
    const auto times = [](const std::string& text, size_t n) {
        std::string result;
        for (size_t i = 0; i < n; ++i) result += text;
        return result;
    };
    struct Case {
        std::string description;
        std::string shown;
    };
    // A cut text keeps 66 characters and adds the four of " ...", which makes 70 again. In the
    // last case 65 letters and 6 three-byte signs are 71 characters, so the 65 letters and one
    // whole sign remain before the dots.
    const Case cases[] = {
        {std::string(70, 'd'), std::string(70, 'd')},
        {std::string(71, 'd'), std::string(66, 'd') + " ..."},
        {"", ""},
        {times("\xC3\xA4", 70), times("\xC3\xA4", 70)},
        {times("\xC3\xA4", 71), times("\xC3\xA4", 66) + " ..."},
        {std::string(65, 'd') + times("\xE2\x82\xAC", 6),
         std::string(65, 'd') + "\xE2\x82\xAC ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Element("Flow")->SetDescription(c.description);
        auto row = Page->AddRow("Flow");
        // Tool tip, label and menu caption must come from this call alone, as no refresh follows
        // before they are checked.
        BindAlone(row)->IPrivateParamLink_InitLanguageDependent(1033);
        // The key hint is added after the cut and does not count towards the 70 characters. An
        // empty description leaves just the hint.
        EXPECT_EQ(row->ParameterToolTip(), c.shown + " (-> Shift+F1)");
        EXPECT_EQ(row->LabelText(), "Flow");
        EXPECT_EQ(row->MenuItemCaption(1), "Help\tShift+F1");
    }
}

TEST_F(ParamLinkTest, ToolTipsStayUnwrittenWhenSwitchedOff) {
    // The option is set before binding, so neither the language call nor the refresh may write a
    // tool tip at any point.
    Options().SetDisplayParameterToolTips(false);
    auto row = Page->AddRow("Flow");
    auto link = BindAlone(row);
    link->IPrivateParamLink_InitLanguageDependent(1033);
    link->IPrivateParamLink_UpdateParameter();
    EXPECT_EQ(row->ParameterToolTip(), "");
    EXPECT_EQ(row->IconToolTip(), "");
    EXPECT_EQ(row->StatusIcon(), Icon("Initial"));  // the icon itself is shown
    EXPECT_EQ(row->LabelText(), "Flow");
}

TEST_F(ParamLinkTest, StatusIconFollowsTheFirstMatchingRow) {
    // A setup that brings one element into a state, with the icon key and tool tip one refresh
    // must then show. The setup runs before the row is bound.
    struct Case {
        const char* name;
        std::function<void(datamodel::clsDataElement&)> setup;
        int32_t rowType;
        const char* key;
        std::string toolTip;
    };
    // The cases run from the strongest condition to the weakest, and several setups meet two
    // conditions at once to prove which one wins. For instance 0x320008 contains all bits of
    // 0x200008, yet the communication error is shown, and 15 is both changed and out of range, yet
    // the range error is shown.
    const Case cases[] = {
        {"communication error", [](auto& e) { e.SetStatusFlags(0x320008); }, 0, "CommErr",
         "No answer"},
        {"command error", [](auto& e) { e.SetStatusFlags(0x200008); }, 0, "AnyErr",
         "paramicon_AnyErr"},  // no dictionary entry: the key itself
        {"command error with text",
         [](auto& e) {
             // When the element has an error text of its own, that text is the tool tip and no
             // dictionary entry is looked for.
             e.SetStatusFlags(0x200000);
             e.SetCmdErr("Device busy");
         },
         0, "AnyErr", "Device busy"},
        {"out of range", [](auto& e) { e.TransientValue = Variant(15.0F); }, 0, "RangeErr",
         "Out of range, 0..10, 20..30"},
        {"other input error",
         [](auto& e) {
             // Text in a float element is an input error that is not a range error. The needed
             // flag is set as well, and the input error must win.
             e.TransientValue = Variant("abc");
             e.SetStatusFlag(datamodel::sfNeeded);
         },
         0, "InputErr", "Invalid input"},
        {"needed",
         [](auto& e) {
             // Needed and changed together: 2.0 differs from the initial 1.5, but the needed icon
             // comes first.
             e.SetStatusFlag(datamodel::sfNeeded);
             e.TransientValue = Variant(2.0F);
         },
         0, "Needed", "Needed"},
        {"changed",
         [](auto& e) {
             // Changed and dynamic together: the change wins.
             e.TransientValue = Variant(2.0F);
             e.SetStatusFlag(datamodel::sfDynamic);
         },
         0, "Changed", "Changed"},
        {"dynamic",
         [](auto& e) {
             // Dynamic and not in use together: the dynamic icon wins, in its first picture
             // because the link has just been made.
             e.SetStatusFlag(datamodel::sfDynamic);
             e.SetParamOptional(true);
             e.SetInUse(false);
         },
         0, "Dynamic1", "Dynamic"},
        {"not in use",
         [](auto& e) {
             // Not in use and a required level above the user's: the optional icon wins over the
             // lock.
             e.SetParamOptional(true);
             e.SetInUse(false);
             e.RequiredUserLevel = 3;
         },
         0, "OptionalParam", "paramicon_Optional"},
        {"user level too low", [](auto& e) { e.RequiredUserLevel = 3; }, 0, "Locked", "Locked"},
        {"command button", [](auto& e) { e.ElementMode = datamodel::emDeviceCommand; }, 5, "Blank",
         "previous"},  // no tool tip of its own: the old one stays
        {"initial", [](auto&) {}, 0, "Initial", "Initial value"},
        {"from the device", [](auto& e) { e.DeviceValue = Variant(1.5F); }, 0, "OnlineValue",
         "From the device"},
        {"saved",
         [](auto& e) {
             // The device value 3.0 differs from the shown 1.5 and the saved one equals it, so
             // "SavedValue" is chosen. In the case before, the device value is 1.5 too and wins
             // over the equal initial value.
             e.DeviceValue = Variant(3.0F);
             e.PersistentValue = Variant(1.5F);
         },
         0, "SavedValue", "Saved"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Icon" + std::to_string(n++);
        auto element = NewFlow(name);
        c.setup(*element);
        auto row = Page->AddRow(name, 0, 0, c.rowType);
        // A known text put in beforehand tells a tool tip that was left alone from one that was
        // written empty.
        row->SetIconToolTip("previous");
        BindAlone(row)->IPrivateParamLink_UpdateParameter();
        EXPECT_EQ(row->StatusIcon(), Icon(c.key));
        EXPECT_EQ(row->IconToolTip(), c.toolTip);
    }
}

TEST_F(ParamLinkTest, DynamicIconAlternatesAtEveryRefresh) {
    Element("Flow")->SetStatusFlag(datamodel::sfDynamic);
    auto row = Page->AddRow("Flow");
    auto link = BindAlone(row);
    std::vector<widgets::PicturePtr> shown;
    // Nothing on the element changes between the rounds, so the refresh itself must switch the
    // picture. The third round shows that it returns to the first one and does not stop at the
    // second.
    for (int i = 0; i < 3; ++i) {
        link->IPrivateParamLink_UpdateParameter();
        shown.push_back(row->StatusIcon());
    }
    EXPECT_EQ(shown, (std::vector<widgets::PicturePtr>{Icon("Dynamic1"), Icon("Dynamic2"),
                                                       Icon("Dynamic1")}));
}

TEST_F(ParamLinkTest, RefreshFailsWhenTheImagesLackTheChosenPicture) {
    // The test takes a picture set apart from the shared one, since a picture removed there would
    // be lacking for other tests as well.
    auto images = framework::CreateStatusIcons();
    // An untouched "Flow" needs just this picture. Binding still succeeds without it; the error
    // comes with the refresh.
    images->Remove("Initial");
    auto link = std::make_shared<clsParamLink>();
    link->IPrivateParamLink_InitLink(M.Context, Page->AddRow("Flow"), images, "");
    EXPECT_THROW(link->IPrivateParamLink_UpdateParameter(), platform::VbError);
}

TEST_F(ParamLinkTest, LockStateFollowsUserLevelReadOnlyFlagAndProtectedElements) {
    struct Case {
        const char* name;
        std::function<void(datamodel::clsDataElement&)> setup;
        bool locked;
    };
    // Upload mode alone locks the row because its value is never written to the device. Adding
    // emDownload makes the same row editable again.
    const Case cases[] = {
        {"editable", [](auto&) {}, false},
        {"user level too low", [](auto& e) { e.RequiredUserLevel = 3; }, true},
        {"read-only flag", [](auto& e) { e.SetStatusFlag(datamodel::sfReadOnly); }, true},
        {"read from the device, never written",
         [](auto& e) { e.ElementMode = datamodel::emUpload; }, true},
        {"read from the device and written to it",
         [](auto& e) { e.ElementMode = datamodel::emUpload | datamodel::emDownload; }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Lock" + std::to_string(n++);
        c.setup(*NewFlow(name));
        auto row = Page->AddRow(name);
        BindAlone(row)->IPrivateParamLink_UpdateParameter();
        EXPECT_EQ(row->Locked(), c.locked);
        // Six items: help, the default, and a minimum and maximum for each of the two ranges of
        // NewFlow.
        ASSERT_EQ(row->MenuItemsCount(), 6);
        // The help item stays enabled in each case; the five items that would change the value
        // follow the lock.
        EXPECT_EQ(MenuEnabled(*row),
                  (std::vector<bool>{true, !c.locked, !c.locked, !c.locked, !c.locked, !c.locked}));
    }
    {
        SCOPED_TRACE("AccessProtection is the rules' own");
        auto row = Page->AddRow("AccessProtection");
        BindAlone(row)->IPrivateParamLink_UpdateParameter();
        // The user level is exactly the required one, so the level check cannot be what locks this
        // row.
        EXPECT_EQ(Ctx().UserAccess()->UserLevel(), Element("AccessProtection")->RequiredUserLevel);
        EXPECT_TRUE(row->Locked());
    }
}

TEST_F(ParamLinkTest, RowLockedByItsFormStaysLocked) {
    auto row = Page->AddRow("Flow");
    // The lock is set before binding because the link notes the row's state at that moment and
    // treats it as the form's own wish.
    row->SetLocked(true);
    auto link = BindAlone(row);
    EXPECT_TRUE(link->LockedByForm());
    link->IPrivateParamLink_UpdateParameter();
    // A higher user level followed by another refresh must not lift a lock that did not come from
    // the level.
    Ctx().UserAccess()->SetUserLevel(framework::kUserLevelOemService);
    link->IPrivateParamLink_UpdateParameter();
    EXPECT_TRUE(row->Locked());
    EXPECT_EQ(MenuEnabled(*row), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(ParamLinkTest, VisibilityAndColoursFollowUseValidityAndTabStop) {
    struct Case {
        bool inUse;
        bool showOptional;
        bool validity;
        bool tabStop;
        bool visible;
    };
    // The row shows when validity and tab stop are both set and the parameter is either in use or
    // shown although optional. So {false, false, true, true} hides it and {false, true, true,
    // true} does not.
    const Case cases[] = {
        {true, true, true, true, true},    {false, true, true, true, true},
        {false, false, true, true, false}, {true, false, true, true, true},
        {true, true, false, true, false},  {true, true, true, false, false},
    };
    auto element = Element("Flow");
    element->SetParamOptional(true);
    auto row = Page->AddRow("Flow");
    // The form's colours have to be in place before binding, as the link keeps them for the way
    // back. Two different values reveal a mix-up of label and value colour.
    row->SetForeColor(0x123456);
    row->SetValueForeColor(0x654321);
    auto link = BindAlone(row);
    // One link passes through all cases, so the colours must also return: the third case leaves
    // the row grey and the fourth, in use again, expects the form's colours.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inUse << c.showOptional << c.validity << c.tabStop);
        element->SetInUse(c.inUse);
        element->SetValidity(c.validity);
        Options().SetVisibleOptionalParameters(c.showOptional);
        row->SetTabStop(c.tabStop);
        link->IPrivateParamLink_UpdateParameter();
        EXPECT_EQ(row->Visible(), c.visible);
        EXPECT_EQ(row->ForeColor(), c.inUse ? 0x123456 : widgets::vbGrayText);
        EXPECT_EQ(row->ValueForeColor(), c.inUse ? 0x654321 : widgets::vbGrayText);
    }
    // The last case ended with the parameter in use. It is switched off here so that the row is
    // grey and the release has something to restore.
    element->SetInUse(false);
    link->IPrivateParamLink_UpdateParameter();
    link->IPrivateParamLink_TerminateLink();  // the form's colours come back
    EXPECT_EQ(row->ForeColor(), 0x123456);
    EXPECT_EQ(row->ValueForeColor(), 0x654321);
}

TEST_F(ParamLinkTest, BitListShowsTheNoBitEntryForAZeroValue) {
    // The field noBit is the index just past the last bit of the value: 8 for one byte, 16 for
    // two, 32 for a long.
    struct Case {
        const char* name;
        datamodel::DataValueType type;
        int32_t length;
        Variant value;
        const char* valueList;
        size_t noBit;
        std::string expected;  // "" compares the no-bit entry only
    };
    // Entry i stands for bit i. The value 5 sets bits 0 and 2 and gives "1|0|1|0|0|0|0|0" without
    // a ninth entry; the value 0 adds a ninth entry "1", but only if the value list names one at
    // 8.
    const Case cases[] = {
        {"byte zero", datamodel::dvtUInt8, -1, Variant(uint8_t{0}), "0:A|8:None", 8,
         "0|0|0|0|0|0|0|0|1"},
        {"byte five", datamodel::dvtUInt8, -1, Variant(uint8_t{5}), "0:A|8:None", 8,
         "1|0|1|0|0|0|0|0"},
        {"no entry at 8", datamodel::dvtUInt8, -1, Variant(uint8_t{0}), "0:A", 8,
         "0|0|0|0|0|0|0|0"},
        {"two bytes", datamodel::dvtByteArray, 2, Variant::FromBytes({0, 0}), "0:A|16:None", 16,
         ""},
        {"long", datamodel::dvtInt32, -1, Variant(int32_t{0}), "0:A|32:None", 32, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "BitList" + std::to_string(n++);
        auto element = NewElement(name, c.value, c.type, c.length);
        element->SetValueList(c.valueList);
        element->SetControlType(datamodel::pctBitList);
        auto row = Page->AddRow(name);
        BindAlone(row)->IPrivateParamLink_UpdateParameter();
        const std::string shown = platform::CStr(row->Value());
        if (!c.expected.empty()) {
            EXPECT_EQ(shown, c.expected);
        } else {
            const auto entries = platform::Split(shown, "|");
            // The exact count shows that the no-bit entry is the last one, and the ASSERT keeps
            // the next line from reading past the end.
            ASSERT_EQ(entries.size(), c.noBit + 1);
            EXPECT_EQ(entries[c.noBit], "1");
        }
    }
}

TEST_F(ParamLinkTest, SetBitListEntryExtendsAndClears) {
    // Index 4 lies beyond the two entries given, so positions 2 and 3 are filled with empty
    // entries and not with "0".
    EXPECT_EQ(clsParamLink::SetBitListEntry("1|0", 4, true), "1|0|||1");
    // Clearing leaves an empty entry in place, so the entries after it keep their positions.
    EXPECT_EQ(clsParamLink::SetBitListEntry("1|0|1", 1, false), "1||1");
    // An empty string counts as a list without entries; setting index 0 adds no separator.
    EXPECT_EQ(clsParamLink::SetBitListEntry("", 0, true), "1");
}

// --- Context menu --------------------------------------------------------------------------

TEST_F(ParamLinkTest, ContextMenuListsHelpDefaultAndRangeEnds) {
    // The function make runs inside the loop and not while the table is built, so each element is
    // created or fetched just before its row is bound.
    struct Case {
        const char* name;
        std::function<DataElementRef()> make;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"numeric with initial value and two ranges",
         [&] { return Element("Flow"); },
         {"Help\tShift+F1", "Default: 1.5", "Min: 0", "Max: 10", "Min: 20", "Max: 30"}},
        {"string: no range items",
         [&] { return Element("Tag"); },
         {"Help\tShift+F1", "Default: TAG"}},
        {"hardware element: no default item",
         [&] {
             // The element does have an initial value, 1, so the default item is left out because
             // of the element itself and not for want of a value.
             auto e = NewElement("p42096_32_hardware_a/p42096_32_hardware_a", Variant(uint8_t{1}),
                                 datamodel::dvtUInt8);
             e->SetRange(0, Variant(uint8_t{0}), Variant(uint8_t{3}));
             return e;
         },
         {"Help\tShift+F1", "Min: 0", "Max: 3"}},
        {"no initial value, open upper end",
         [&] {
             // An empty Variant as an end means that the range is open there, and an open end gets
             // no menu item.
             auto e = NewElement("NoInit", Variant(), datamodel::dvtFloat);
             e->SetRange(0, Variant(0.0F), Variant());
             return e;
         },
         {"Help\tShift+F1", "Min: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataElementRef element = c.make();
        auto row = Page->AddRow(element->Name);
        auto link = BindAlone(row);
        link->IPrivateParamLink_InitLanguageDependent(1033);
        link->IPrivateParamLink_UpdateParameter();
        EXPECT_EQ(MenuCaptions(*row), c.captions);
    }
    EXPECT_GT(Rules->HardwareListSelections, 0);  // before a default item is laid out
}

TEST_F(ParamLinkTest, MenuChoiceTakesTheConvertedDefaultOrARangeEnd) {
    auto converted = NewFlow("Converted");
    // The initial value 1.5 is held in kKgPerS while the element now uses kKgPerH, so the default
    // has to be converted before it is taken.
    converted->nInitUnit = kKgPerS;
    converted->nUnit = kKgPerH;
    auto noInit = NewElement("NoInit", Variant(), datamodel::dvtFloat);
    noInit->SetRange(0, Variant(0.0F), Variant(10.0F));
    auto convertedRow = Page->AddRow("Converted");
    auto noInitRow = Page->AddRow("NoInit");
    Page->Bind();

    // Item 1 is the help and item 2 the default. The converted value is 1.5 * 3600 = 5400.
    EXPECT_TRUE(convertedRow->ChooseMenuItem(2));
    EXPECT_DOUBLE_EQ(platform::CDbl(converted->TransientValue), 1.5 * 3600);
    EXPECT_EQ(Count(Page->Notices, "Converted"), 1);

    // Without an initial value there is no default item and the others move up: item 2 is now the
    // minimum and item 3 the maximum.
    EXPECT_TRUE(noInitRow->ChooseMenuItem(2));
    EXPECT_DOUBLE_EQ(platform::CDbl(noInit->TransientValue), 0.0);
    EXPECT_TRUE(noInitRow->ChooseMenuItem(3));
    EXPECT_DOUBLE_EQ(platform::CDbl(noInit->TransientValue), 10.0);
    // A number beyond the last item takes nothing, but the change notice still follows.
    widgets::EventParams beyond{Variant(int16_t{9})};
    // Raised directly, because the menu has only three items here and could not deliver the number
    // 9.
    noInitRow->RaiseEvent("MenuClick", beyond);
    EXPECT_DOUBLE_EQ(platform::CDbl(noInit->TransientValue), 10.0);
    // Two real choices and the number without an item give three notices.
    EXPECT_EQ(Count(Page->Notices, "NoInit"), 3);
}

TEST_F(ParamLinkTest, MenuChoiceOnALockedRowChangesNothing) {
    auto element = Element("Flow");
    element->RequiredUserLevel = 3;
    // A value other than the default 1.5, so that a default wrongly taken by item 2 would be seen.
    element->TransientValue = Variant(5.0F);
    auto row = Page->AddRow("Flow");
    Page->Bind();
    ASSERT_TRUE(row->Locked());
    EXPECT_FALSE(row->ChooseMenuItem(2));  // disabled item
    widgets::EventParams item{Variant(int16_t{2})};
    // The event bypasses the disabled menu item, so the link must check the lock itself when the
    // choice arrives.
    row->RaiseEvent("MenuClick", item);  // arrives all the same
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(5.0F)));
    EXPECT_EQ(Count(Page->Notices, "Flow"), 0);

    EXPECT_TRUE(row->ChooseMenuItem(1));  // the help is there for a locked row too
    EXPECT_EQ(Page->Help->ShowCount(), 1);
    EXPECT_EQ(Page->Help->HelpText(), "Help on the mass flow");
}

// --- Help -------------------------------------------------------------------------------------

TEST_F(ParamLinkTest, ShiftF1AloneShowsTheHelpAndConsumesTheKey) {
    struct Case {
        int32_t key;
        int32_t shift;
        bool help;
    };
    // The shift value must be exactly 1. The value 3 contains that bit along with another and is
    // refused, and so is a different key with shift 1.
    const Case cases[] = {{framework::vbKeyF1, 1, true},
                          {framework::vbKeyF1, 0, false},
                          {framework::vbKeyF1, 2, false},
                          {framework::vbKeyF1, 3, false},
                          {113, 1, false}};
    auto row = Page->AddRow("Flow");
    Page->Bind();
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << "/" << c.shift);
        // KeyDown returns the key code that is left after the row's listeners: 0 when the link
        // consumed the key, the code itself when it is passed on.
        const int32_t left = row->KeyDown(c.key, c.shift);
        EXPECT_EQ(left, c.help ? 0 : c.key);
        // A running total, so a key that must not open the help is checked by the count staying
        // where it was.
        shown += c.help ? 1 : 0;
        EXPECT_EQ(Page->Help->ShowCount(), shown);
    }
    EXPECT_EQ(Page->Help->AnchorWindow(), row->hWnd());
    EXPECT_TRUE(Page->Help->Visible());
}

TEST_F(ParamLinkTest, HelpFallsBackToTheDescriptionAndNeverFails) {
    // With an empty help text the description "Mass flow" is shown in its place.
    Element("Flow")->SetHelp("");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->ChooseMenuItem(1);
    EXPECT_EQ(Page->Help->HelpText(), "Mass flow");

    // Now the page offers no pane. The choice must pass without an error, and the count stays at
    // the one display from before.
    Page->WithHelpPane = false;
    EXPECT_NO_THROW(row->ChooseMenuItem(1));
    EXPECT_EQ(Page->Help->ShowCount(), 1);

    // A row on a user control that is no page shows nothing.
    auto plain = std::make_shared<widgets::UserControl>("plain");
    auto lone = plain->Add<ctlParameter>("ctlParameter", 0);
    lone->SetParameterTag("Flow");
    BindAlone(lone)->IPrivateParamLink_UpdateParameter();
    // The key is consumed even though no help can be shown.
    EXPECT_EQ(lone->KeyDown(framework::vbKeyF1, framework::vbShiftMask), 0);
}

// --- Editing ---------------------------------------------------------------------------------

TEST_F(ParamLinkTest, OutOfRangeInputIsShownAndNeverTaken) {
    auto element = Element("Flow");
    // These bits lie within the mask 0xFF0000 checked after typing, and until then they make the
    // row show the communication error.
    element->SetStatusFlags(0x320000);  // errors of the last transfer
    auto row = Page->AddRow("Flow");
    Page->Bind();
    ASSERT_EQ(row->StatusIcon(), Icon("CommErr"));
    ASSERT_TRUE(row->StartEdit());
    // The number 15 falls between the ranges 0..10 and 20..30. Type still returns true: the row
    // accepts the text, and it is the element that never gets it.
    ASSERT_TRUE(row->Type(Variant("15")));
    EXPECT_EQ(element->StatusFlags() & 0xFF0000, 0);  // typing clears them
    // The element shows the refused input the row holds, so the data set and every gate refuse
    // what the row shows.
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, datamodel::sfInputOutOfRange);
    EXPECT_EQ(row->StatusIcon(), Icon("RangeErr"));
    // The data set goes to state 2 while the refused input stands and returns to 1 at the end of
    // the test, once a valid number has been typed.
    EXPECT_EQ(Params().DataSetState(), 2);
    EXPECT_TRUE(Page->LinkOf(*row)->FlagsFromControl());

    // Even a confirmed end hands nothing over: the element keeps 1.5 and no notice is sent.
    row->EndEdit(true);
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(1.5F)));
    EXPECT_EQ(Count(Page->Notices, "Flow"), 0);
    EXPECT_EQ(platform::CStr(row->Value()), "15");  // the typed text stays

    row->StartEdit();
    // The flags are cleared by typing alone, before this edit is ended.
    row->Type(Variant("5"));  // valid again
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, 0);
    EXPECT_EQ(Params().DataSetState(), 1);
}

// A value its list does not hold (one a project brought) shows as out of range whenever the
// row refreshes, until the value is one of the choices.
TEST_F(ParamLinkTest, AListValueOutsideItsListShowsAsOutOfRange) {
    auto element = NewElement("Choice", Variant(1), datamodel::dvtInt32);
    element->SetControlType(datamodel::pctList);
    element->SetValueList("1:one|2:two");
    // The list knows 1 and 2 only. The 9 is put straight into the element, past the row, so the
    // refresh has to find the error.
    element->TransientValue = Variant(9);
    auto row = Page->AddRow("Choice");
    auto link = BindAlone(row);
    link->IPrivateParamLink_UpdateParameter();
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, datamodel::sfInputOutOfRange);
    EXPECT_EQ(row->StatusIcon(), Icon("RangeErr"));
    element->TransientValue = Variant(2);
    // The flag is worked out anew at each refresh, so a listed value clears it without an edit.
    link->IPrivateParamLink_UpdateParameter();
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, 0);
}

TEST_F(ParamLinkTest, ConfirmedValueIsTakenDispatchedAndAnnouncedOnce) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->StartEdit();
    row->Type(Variant("7.5"));
    row->EndEdit(true);
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(7.5F)));
    // The confirmed value is evaluated twice, told apart by the number after the @, while the page
    // still hears of it once.
    EXPECT_EQ(Rules->CallsOf("Flow@0"), 1);  // the link's own dispatch
    EXPECT_EQ(Rules->CallsOf("Flow@1"), 1);  // the model's, for the one notice
    EXPECT_EQ(Count(Page->Notices, "Flow"), 1);
    EXPECT_FALSE(row->IsChanged());  // the notice refreshed the row
    EXPECT_EQ(row->StatusIcon(), Icon("Changed"));
    EXPECT_FALSE(Page->LinkOf(*row)->IsEditing());
}

TEST_F(ParamLinkTest, UnconfirmedEditIsNotTaken) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->StartEdit();
    row->Type(Variant("4"));
    // Ending with false gives the typed text up: the element keeps 1.5 and the page gets no
    // notice.
    row->EndEdit(false);
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(1.5F)));
    EXPECT_EQ(Count(Page->Notices, "Flow"), 0);
}

TEST_F(ParamLinkTest, PresentValueIsTakenOnlyWhenTheRowReportsAChange) {
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->StartEdit();
    // Typing marks the row as changed even if the value is equal, and that alone is enough for it
    // to be taken and announced.
    row->Type(Variant("1.5"));  // the element's own value, typed again
    row->EndEdit(true);
    EXPECT_EQ(Count(Page->Notices, "Flow"), 1);

    row->StartEdit();  // nothing typed: IsChanged False and the value equal
    // Both ways to commit, the validation and the confirmed end, are tried on an untouched edit,
    // and neither may add a notice.
    Page->Site->ValidateParameters();
    row->EndEdit(true);
    EXPECT_EQ(Count(Page->Notices, "Flow"), 1);
}

TEST_F(ParamLinkTest, ValidationCommitsWithoutEndingTheEdit) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->StartEdit();
    row->Type(Variant("3"));
    // Validation takes the value of the running edit but leaves the edit open, so the user can go
    // on typing in the same row.
    Page->Site->ValidateParameters();
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(3.0F)));
    EXPECT_TRUE(Page->LinkOf(*row)->IsEditing());
    Page->Site->ValidateParameters();  // unchanged now: nothing more
    EXPECT_EQ(Count(Page->Notices, "Flow"), 1);

    // Without an edit in progress nothing is committed.
    row->EndEdit(false);
    // Typed after the edit has ended and without a new StartEdit, so validation passes over it and
    // the element keeps 3.0.
    row->Type(Variant("4"));
    Page->Site->ValidateParameters();
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(3.0F)));
}

// The needed flag keeps a write from sending the value: an edit begun, or ended without a value,
// leaves it; the value an edit gives ends it.
TEST_F(ParamLinkTest, OnlyAValueGivenEndsTheNeededFlag) {
    auto element = Element("Flow");
    element->SetStatusFlag(datamodel::sfNeeded);
    auto row = Page->AddRow("Flow");
    Page->Bind();
    EXPECT_EQ(row->StatusIcon(), Icon("Needed"));
    row->StartEdit();
    EXPECT_NE(element->StatusFlags() & datamodel::sfNeeded, 0);
    EXPECT_EQ(row->StatusIcon(), Icon("Needed"));
    row->Type(Variant("4"));
    // The edit is given up although something was typed, so the needed flag has to survive.
    row->EndEdit(false);
    EXPECT_NE(element->StatusFlags() & datamodel::sfNeeded, 0);
    row->StartEdit();
    row->Type(Variant("4"));
    // The same text confirmed: the value is taken, and only now does the flag go.
    row->EndEdit(true);
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(4.0F)));
    EXPECT_EQ(element->StatusFlags() & datamodel::sfNeeded, 0);
}

TEST_F(ParamLinkTest, CheckBoxListAndBitListTakeTheirValues) {
    auto enable = Page->AddRow("Enable");
    auto mode = Page->AddRow("Mode");
    auto bits = Page->AddRow("Bits");
    Page->Bind();
    // The rows are added without a type, so these three types come from binding to their elements.
    EXPECT_EQ(enable->ControlType(), framework::pctlCheckBox);
    EXPECT_EQ(mode->ControlType(), framework::pctlSelectionList);
    EXPECT_EQ(bits->ControlType(), framework::pctlBitList);

    enable->Click();  // toggles and commits
    EXPECT_TRUE(platform::VariantsEqual(Element("Enable")->TransientValue, Variant(true)));

    mode->StartEdit();
    // An int32_t goes in and the element ends up with a uint8_t: the link converts the choice to
    // the element's own type.
    mode->Type(Variant(int32_t{1}));
    mode->EndEdit(true);
    EXPECT_TRUE(platform::VariantsEqual(Element("Mode")->TransientValue, Variant(uint8_t{1})));
    EXPECT_EQ(mode->DisplayText(), "On");

    // The value is still 0, so the ninth entry, the no-bit one, is set.
    EXPECT_EQ(platform::CStr(bits->Value()), "0|0|0|0|0|0|0|0|1");
    bits->StartEdit();
    // Bits 0 and 2 give 1 + 4 = 5. The ninth entry is still set from before and must be ignored;
    // after the commit the row no longer shows it.
    bits->Type(Variant("1|0|1|0|0|0|0|0|1"));  // the no-bit entry adds no bit
    bits->EndEdit(true);
    EXPECT_TRUE(platform::VariantsEqual(Element("Bits")->TransientValue, Variant(uint8_t{5})));
    EXPECT_EQ(platform::CStr(bits->Value()), "1|0|1|0|0|0|0|0");
}

// --- Command buttons -------------------------------------------------------------------------

TEST_F(ParamLinkTest, CommandButtonAsksFirstAndRunsTheCommand) {
    // The channel never answers, so the command stays pending and the locked state can be examined
    // for as long as needed.
    Ctx().CommunicationManager()->SetCommunication(std::make_shared<SilentChannel>());
    auto row = Page->AddRow("Run");
    Page->Bind();
    Page->Site->SetLanguage(1033);
    auto link = Page->LinkOf(*row);
    ASSERT_EQ(row->ControlType(), framework::pctlCommandButton);
    EXPECT_EQ(row->StatusIcon(), Icon("Blank"));

    // The answer has to be queued before the click, because the click itself brings up the
    // question.
    Host->QueueMsgBoxAnswer(platform::vbNo);
    row->Click();
    ASSERT_EQ(Host->MsgBoxes().size(), 1u);
    EXPECT_EQ(Host->MsgBoxes()[0].prompt, "Execute Reset now? (Reset)");
    EXPECT_EQ(Host->MsgBoxes()[0].buttons, 292);
    // The answer No leaves everything as it was: no command is started and the row is not locked.
    EXPECT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 0u);
    EXPECT_FALSE(row->Locked());

    Host->QueueMsgBoxAnswer(platform::vbYes);
    row->Click();
    EXPECT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 1u);
    // Kept to check that later clicks neither replace nor drop the running command.
    const std::string invokeId = link->CmdInvokeId();
    EXPECT_EQ(invokeId.size(), 36u);  // a GUID without braces
    EXPECT_TRUE(row->Locked());
    // A command button has a help item only, and that stays enabled while the row is locked.
    EXPECT_EQ(MenuEnabled(*row), std::vector<bool>{true});

    // Another click while the command runs: the question is asked, then the locked row
    // does nothing.
    Host->QueueMsgBoxAnswer(platform::vbYes);
    row->Click();
    // The three boxes are the refused question, the accepted one and this one. No notice follows,
    // as the locked row does nothing more.
    EXPECT_EQ(Host->MsgBoxes().size(), 3u);
    EXPECT_EQ(Host->MsgBoxes().back().buttons, 292);
    EXPECT_EQ(link->CmdInvokeId(), invokeId);
    // A page that unlocks the row meanwhile gets the notice that a command runs.
    row->SetLocked(false);
    Host->QueueMsgBoxAnswer(platform::vbYes);
    row->Click();
    // The last box is now the notice that came after the question, with buttons 0 in place of 292.
    // The running command keeps its id and stays the only one.
    EXPECT_EQ(Host->MsgBoxes().back().prompt, "A command is running");
    EXPECT_EQ(Host->MsgBoxes().back().buttons, 0);
    EXPECT_EQ(link->CmdInvokeId(), invokeId);
    EXPECT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 1u);
    // Locked again by hand, so that the next checks can show which finished process unlocks the
    // row.
    row->SetLocked(true);

    // The end of a process with another id must not unlock the row.
    link->IPrivateProcess_OnProcessFinished("another-id", Variant(0));
    EXPECT_TRUE(row->Locked());
    // The id is passed in upper case, so the comparison has to ignore case. Only the matching id
    // unlocks the row and empties CmdInvokeId.
    link->IPrivateProcess_OnProcessFinished(platform::UCase(invokeId), Variant(0));
    EXPECT_FALSE(row->Locked());
    EXPECT_EQ(link->CmdInvokeId(), "");
}

TEST_F(ParamLinkTest, RefusedCommandUnlocksAndTellsTheUser) {
    auto row = Page->AddRow("Run");  // no channel: the framework refuses
    Page->Bind();
    Host->QueueMsgBoxAnswer(platform::vbYes);
    row->Click();
    // The lock and the id belong to a running command. Had they been left behind by the refusal,
    // the row could not be used again.
    EXPECT_FALSE(row->Locked());
    EXPECT_EQ(Page->LinkOf(*row)->CmdInvokeId(), "");
    // The first box is the question, the second tells why the command was not started.
    ASSERT_EQ(Host->MsgBoxes().size(), 2u);
    EXPECT_EQ(Host->MsgBoxes()[1].prompt, "Not connected");
    EXPECT_EQ(Host->MsgBoxes()[1].buttons, 0);
}

TEST_F(ParamLinkTest, ReleaseCancelsAPendingCommand) {
    Ctx().CommunicationManager()->SetCommunication(std::make_shared<SilentChannel>());
    auto row = Page->AddRow("Run");
    Page->Bind();
    Host->QueueMsgBoxAnswer(platform::vbYes);
    row->Click();
    ASSERT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 1u);
    Page->Site->Release();
    // The silent channel never finishes the command, so only the release can have brought the
    // count to 0.
    EXPECT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 0u);
    EXPECT_EQ(row->MenuItemsCount(), 0);
}

// --- Online pages ------------------------------------------------------------------------------

TEST_F(ParamLinkTest, OnlineRefreshDuringAnEditWaitsForItsEnd) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind(true);
    auto link = Page->LinkOf(*row);
    row->StartEdit();
    row->Type(Variant("4"));

    // The switch marks the change as coming from the device, not from the user. It is set just
    // around the notice and taken back at once.
    Params().SetDeviceUpdate(true);
    element->TransientValue = Variant(2.0F);
    Params().DataChanged(element, "");
    Params().SetDeviceUpdate(false);
    EXPECT_TRUE(link->UpdateDeferred());
    EXPECT_EQ(platform::CStr(row->Value()), "4");  // untouched

    // The end of the edit makes up for the deferred refresh. The edit was not confirmed, so the
    // row shows the 2.0 from the device and not the typed "4".
    row->EndEdit(false);
    EXPECT_FALSE(link->UpdateDeferred());
    EXPECT_TRUE(platform::VariantsEqual(row->Value(), Variant(2.0F)));

    // While an upload runs the refresh is not deferred.
    row->StartEdit();
    row->Type(Variant("4"));
    // Set only around the one notice. With an upload active the row is refreshed in the middle of
    // the edit and the typed "4" gives way to 2.0.
    Ctx().OnlineProcessManager()->SetActiveProcess(framework::apUpload);
    Params().SetDeviceUpdate(true);
    Page->Site->ParameterChanged(element);
    Params().SetDeviceUpdate(false);
    Ctx().OnlineProcessManager()->SetActiveProcess(framework::apNone);
    EXPECT_FALSE(link->UpdateDeferred());
    EXPECT_TRUE(platform::VariantsEqual(row->Value(), Variant(2.0F)));
}

TEST_F(ParamLinkTest, OnlineEditFlagIsSetOnlyByOnlineLinks) {
    auto element = Element("Flow");
    {
        SCOPED_TRACE("online page");
        // A flag left over from earlier, put in so that the clearing by the online binding can be
        // seen.
        element->SetStatusFlag(datamodel::sfOnlineEditPending);
        auto row = Page->AddRow("Flow");
        Page->Bind(true);
        EXPECT_EQ(element->StatusFlags() & datamodel::sfOnlineEditPending, 0);  // binding clears
        row->StartEdit();
        row->Type(Variant("6"));
        row->EndEdit(true);
        EXPECT_NE(element->StatusFlags() & datamodel::sfOnlineEditPending, 0);
        Page->Site->Release();
        EXPECT_EQ(element->StatusFlags() & datamodel::sfOnlineEditPending, 0);  // release clears
    }
    {
        SCOPED_TRACE("offline page");
        element->SetStatusFlag(datamodel::sfOnlineEditPending);
        // The row of the block above is used again. Find returns a general control, so it is cast
        // further down before it can be edited.
        auto row = Page->Find("ctlParameter", 0);
        Page->Bind(false);
        // Binding an offline page leaves the flag alone, unlike the online one.
        EXPECT_NE(element->StatusFlags() & datamodel::sfOnlineEditPending, 0);
        // Cleared by hand, so that the last check looks at the edit alone: the value 7 is taken
        // but the flag stays unset.
        element->ClearStatusFlag(datamodel::sfOnlineEditPending);
        auto typed = std::dynamic_pointer_cast<ctlParameter>(row);
        typed->StartEdit();
        typed->Type(Variant("7"));
        typed->EndEdit(true);
        EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(7.0F)));
        EXPECT_EQ(element->StatusFlags() & datamodel::sfOnlineEditPending, 0);
    }
}

// --- Protected elements and masked rows ------------------------------------------------------

TEST_F(ParamLinkTest, AccessProtectionIsNeverWrittenThroughARow) {
    auto element = Element("AccessProtection");
    auto row = Page->AddRow("AccessProtection");
    Page->Bind();
    ASSERT_TRUE(row->Locked());
    row->SetLocked(false);  // a page may unlock its rows; the link still refuses
    row->StartEdit();
    row->Type(Variant("192"));
    row->EndEdit(true);
    widgets::EventParams item{Variant(int16_t{2})};
    row->RaiseEvent("MenuClick", item);
    // The edit tried to put 192 and the menu event the default. The element still holds 64, so
    // both ways were refused.
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(uint8_t{64})));
    EXPECT_EQ(Count(Page->Notices, "AccessProtection"), 0);
}

TEST_F(ParamLinkTest, MaskedRowNeverShowsItsValue) {
    auto secret = NewElement("Secret", Variant("5190"), datamodel::dvtString, 4);
    auto row = Page->AddRow("Secret");
    row->SetValuePassword(true);
    Page->Bind();
    // The row itself holds the plain value, as an edit needs it; only the displayed text is
    // masked.
    ASSERT_EQ(platform::CStr(row->Value()), "5190");
    EXPECT_EQ(row->DisplayText(), framework::kMaskedValue);
    row->StartEdit();
    row->Type(Variant("1234"));
    row->EndEdit(true);
    EXPECT_EQ(platform::CStr(secret->TransientValue), "1234");
    // Both the old and the new value are looked for, since the dump of the whole page must not
    // give away either.
    const std::string dump = widgets::DumpControlTree(*Page);
    EXPECT_EQ(dump.find("1234"), std::string::npos);
    EXPECT_EQ(dump.find("5190"), std::string::npos);
}

// --- Failures and release ----------------------------------------------------------------------

TEST_F(ParamLinkTest, FailingNoticeReachesTheCallerAndLeavesTheLinkUsable) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    auto link = Page->LinkOf(*row);
    // Fails in the evaluation at depth 1, which belongs to the notice. By then the link has
    // already stored the value, so the element keeps 7 in spite of the error.
    Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext&, int32_t depth) {
        if (e->Name == "Flow" && depth == 1) platform::RaiseError(5, "rule failed");
    };
    row->StartEdit();
    row->Type(Variant("7"));
    EXPECT_THROW(row->EndEdit(true), platform::VbError);
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(7.0F)));  // taken
    // The count of nested changes must go back to 0 when an error passes through; otherwise later
    // commits would be taken for changes still under way.
    EXPECT_EQ(link->ChangeDepth(), 0);

    Rules->OnEvaluate = nullptr;
    row->StartEdit();
    row->Type(Variant("8"));
    Page->Site->ValidateParameters();  // not blocked by a stale notice count
    EXPECT_TRUE(platform::VariantsEqual(element->TransientValue, Variant(8.0F)));

    // A failing dispatch of the link itself: the value is taken, the notice never sent.
    Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext&, int32_t depth) {
        if (e->Name == "Flow" && depth == 0) platform::RaiseError(5, "rule failed");
    };
    // Earlier edits in this test may already have sent notices, so the count is compared with its
    // present value and not with 0.
    const int notices = Count(Page->Notices, "Flow");
    // No StartEdit is needed, as the validation above committed the 8 without ending the edit.
    row->Type(Variant("9"));
    EXPECT_THROW(row->EndEdit(true), platform::VbError);
    EXPECT_EQ(Count(Page->Notices, "Flow"), notices);
    // The errors went to the caller as exceptions and must not be reported a second time as
    // messages.
    EXPECT_TRUE(Ctx().ErrorMessages().empty());
}

TEST_F(ParamLinkTest, ReleaseForgetsFlagsOfAnInputNeverTaken) {
    auto element = Element("Flow");
    auto row = Page->AddRow("Flow");
    Page->Bind();
    row->StartEdit();
    // The refused 15 sets the error flag on the element although its value never changes, which
    // puts the data set into state 2.
    row->Type(Variant("15"));
    ASSERT_EQ(row->StatusIcon(), Icon("RangeErr"));
    ASSERT_EQ(Params().DataSetState(), 2);
    Page->Site->Release();
    // Once the row is released nothing is left that could correct the input, so the link must take
    // its flag back or the data set would stay in state 2.
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, 0);
    EXPECT_EQ(Params().DataSetState(), 1);
    EXPECT_EQ(row->MenuItemsCount(), 0);

    row->Type(Variant("16"));  // no link listens any more
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, 0);
}

}  // namespace
}  // namespace param_page_test
