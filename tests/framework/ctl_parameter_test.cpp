/*
 * Drives a parameter row the way a user would and checks the generic events, the shown text and
 * the limits on input that result. The later tests cover the shared status icons, the help pane
 * and the site that binds the rows of a page to links. There a fake link is cloned once per row,
 * looks up the element named by the row's tag and writes its calls to a log shared by all clones.
 * The tests compare that log in full, so an extra, missing or reordered call fails them. A site
 * has to be initialised before its requests reach a row.
 */
#include "framework/ctl_parameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/dtm_context.h"
#include "framework/i_private_param_link.h"
#include "framework/status_icons.h"
#include "platform/vb_error.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace framework {
namespace {

using platform::Variant;
using testing::CallLog;
using testing::CallLogPtr;

// Returns the number of the VbError that the callable raises, or 0 when it ends normally. An
// exception of another type is not caught here and fails the test that called it.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::VbError& e) {
        return e.Number();
    }
    return 0;
}

// Logs every event of a row as "Name(p0,p1)".
std::shared_ptr<CallLog> Record(ctlParameter& row) {
    auto log = testing::NewLog();
    // The handler holds its own share of the log, so the log lives as long as the subscription,
    // even if the test drops its pointer first. Parameters are written as text at the moment of
    // the event, so changes by later handlers do not alter the line.
    row.SubscribeAll([log](const std::string& name, widgets::EventParams& params) {
        std::string line = name + "(";
        for (size_t i = 0; i < params.size(); ++i) {
            line += (i ? "," : "") + platform::CStr(params[i]);
        }
        log->push_back(line + ")");
    });
    return log;
}

// --- The row -------------------------------------------------------------------------------

TEST(CtlParameterTest, UserActionsArriveAsGenericEvents) {
    auto row = std::make_shared<ctlParameter>();
    auto log = Record(*row);
    // Both settings act on typed text before it becomes the value: "abcdef" is cut to four
    // characters and put in capitals, which gives "ABCD" and a single Change event.
    row->SetValueUpperCase(true);
    row->SetValueMaxLength(4);
    row->AddMenuItem("Help");
    row->AddMenuItem("Default");

    EXPECT_TRUE(row->StartEdit());
    EXPECT_TRUE(row->Type(Variant("abcdef")));
    EXPECT_EQ(platform::CStr(row->Value()), "ABCD");
    EXPECT_TRUE(row->IsChanged());
    EXPECT_TRUE(row->EndEdit(true));
    EXPECT_TRUE(row->ChooseMenuItem(2));
    EXPECT_EQ(row->KeyDown(vbKeyF1, vbShiftMask), vbKeyF1);  // nobody consumed it
    // Handlers receive the parameters by reference, and KeyDown returns what they leave in the
    // first one, so writing 0 there consumes the key. The recorder was subscribed earlier and
    // still sees 112, which is why the log below holds the same KeyDown line twice.
    row->Subscribe("KeyDown", [](widgets::EventParams& p) { p[0] = Variant(int16_t{0}); });
    EXPECT_EQ(row->KeyDown(vbKeyF1, vbShiftMask), 0);
    EXPECT_EQ(*log, (CallLog{"StartEdit()", "Change()", "EndEdit(True)", "MenuClick(2)",
                             "KeyDown(112,1)", "KeyDown(112,1)"}));

    row->SetValue(Variant(3));  // a value shown by code is no user change
    EXPECT_FALSE(row->IsChanged());
}

// The maximum length counts characters: a text of several-byte characters keeps as many
// characters as the row takes, and a cut falls between two of them.
TEST(CtlParameterTest, TypedTextIsCutByCharacters) {
    // With a limit of 7, "Nm³/min" stays whole because it has 7 characters, though it takes 8
    // bytes in UTF-8. Eight euro signs are cut to seven, which is 21 bytes. A limit counted in
    // bytes would shorten the first text and could split a character in the others.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Nm\u00B3/min", "Nm\u00B3/min"},
        {"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4a", "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4a"},
        {"\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC",
         "\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC"},
        {"kg/m\u00B3 xy", "kg/m\u00B3 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto row = std::make_shared<ctlParameter>();
        row->SetValueMaxLength(7);
        ASSERT_TRUE(row->StartEdit());
        ASSERT_TRUE(row->Type(Variant(std::string(c.typed))));
        EXPECT_EQ(platform::CStr(row->Value()), c.kept);
    }
}

TEST(CtlParameterTest, InputIsRefusedWhereTheUserCannotAct) {
    struct Case {
        const char* name;
        std::function<void(ctlParameter&)> setup;
        bool events;  // StartEdit, EndEdit, Click, KeyDown still arrive
        bool typing;
    };
    // A locked row and a command button still report focus, clicks and keys but take no text,
    // while a disabled or hidden row reports nothing. The two flags are separate because refusing
    // text must not silence the other events.
    const Case cases[] = {
        {"normal", [](ctlParameter&) {}, true, true},
        {"locked", [](ctlParameter& r) { r.SetLocked(true); }, true, false},
        {"command button", [](ctlParameter& r) { r.SetControlType(pctlCommandButton); }, true,
         false},
        {"disabled", [](ctlParameter& r) { r.SetEnabled(false); }, false, false},
        {"hidden", [](ctlParameter& r) { r.SetVisible(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<ctlParameter>();
        c.setup(*row);
        // Recording begins after the setup, so an event raised by the setup itself cannot disturb
        // the count below.
        auto log = Record(*row);
        EXPECT_EQ(row->StartEdit(), c.events);
        EXPECT_EQ(row->Type(Variant("1")), c.typing);
        EXPECT_EQ(row->EndEdit(false), c.events);
        EXPECT_EQ(row->Click(), c.events);
        // StartEdit, EndEdit and Click make three events, and accepted typing adds one Change. The
        // normal row therefore logs 4, the locked one 3 and the hidden one 0.
        EXPECT_EQ(log->size(), (c.events ? 3u : 0u) + (c.typing ? 1u : 0u));
    }
}

// The click flips the value and raises Change before Click, so a Click handler already reads the
// new state. When the row is locked the Click still arrives, but the value stays True and no
// second Change is logged.
TEST(CtlParameterTest, CheckBoxTogglesBeforeItsClickUnlessLocked) {
    auto row = std::make_shared<ctlParameter>();
    row->SetControlType(pctlCheckBox);
    row->SetValue(Variant(false));
    auto log = Record(*row);
    row->Click();
    EXPECT_TRUE(platform::CBool(row->Value()));
    EXPECT_TRUE(row->IsChanged());
    row->SetLocked(true);
    row->Click();
    EXPECT_TRUE(platform::CBool(row->Value()));
    EXPECT_EQ(*log, (CallLog{"Change()", "Click()", "Click()"}));
}

// Valid indexes run from 1 to the count. Choosing an item that is disabled or missing just returns
// false, whereas reading or changing a missing item by index raises error 381. An item may be
// added with an empty caption and get its text later, as the second one does here.
TEST(CtlParameterTest, MenuItemsAreCountedFromOne) {
    ctlParameter row;
    row.AddMenuItem("Help");
    row.AddMenuItem("");
    row.SetMenuItemCaption(2, "Default: 1");
    row.SetMenuItemEnabled(2, false);
    EXPECT_EQ(row.MenuItemsCount(), 2);
    EXPECT_EQ(row.MenuItemCaption(2), "Default: 1");
    EXPECT_TRUE(row.MenuItemEnabled(1));
    EXPECT_FALSE(row.ChooseMenuItem(2));  // disabled
    EXPECT_FALSE(row.ChooseMenuItem(3));  // missing
    EXPECT_EQ(ErrorOf([&] { row.MenuItemCaption(0); }), 381);
    EXPECT_EQ(ErrorOf([&] { row.SetMenuItemEnabled(3, true); }), 381);
    row.CallMethod("RemoveMenuItems");
    EXPECT_EQ(row.MenuItemsCount(), 0);
}

TEST(CtlParameterTest, DisplayTextFollowsTheControlType) {
    struct Case {
        const char* name;
        int32_t type;
        Variant value;
        bool masked;
        std::string shown;
    };
    // List entries are found by key: 1 shows "On", and 7 has no entry, so the plain value appears.
    // In a bit list the position of each flag, counted from 0, picks the entry. "0|1|0|1"
    // therefore marks only "On", its fourth flag has no entry and is dropped, and flags missing
    // from a shorter value count as not set.
    const Case cases[] = {
        {"value field with format", pctlValueField, Variant(2.5), false, "2.50"},
        {"list entry", pctlSelectionList, Variant(int16_t{1}), false, "On"},
        {"list without entry", pctlSelectionList, Variant(int16_t{7}), false, "7"},
        // A bit list marks every entry of its list, set or not, as show prints it.
        {"bit list", pctlBitList, Variant("1|0|1"), false, "[x] Off, [ ] On, [x] Bit 2"},
        {"bit list, entry without text", pctlBitList, Variant("0|1|0|1"), false,
         "[ ] Off, [x] On, [ ] Bit 2"},
        {"bit list, no bit set", pctlBitList, Variant("0|0|0|1"), false,
         "[ ] Off, [ ] On, [ ] Bit 2"},
        {"bit list, shorter value", pctlBitList, Variant("1"), false, "[x] Off, [ ] On, [ ] Bit 2"},
        {"bit list, not read", pctlBitList, Variant(), false, ""},
        {"check box", pctlCheckBox, Variant(true), false, "[x]"},
        {"command button", pctlCommandButton, Variant(), false, "Reset"},
        {"masked", pctlValueField, Variant("5190"), true, kMaskedValue},
        {"masked empty", pctlValueField, Variant(""), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctlParameter row;
        row.SetControlType(c.type);
        // The format is set for every case, but it shapes only the value field here: 2.5 becomes
        // "2.50", while the list value 7 stays "7".
        row.SetValueFormat("0.00");
        row.SetValueList("0:Off|1:On|2:Bit 2");
        row.SetLabelText("Reset");
        row.SetValuePassword(c.masked);
        row.SetValue(c.value);
        EXPECT_EQ(row.DisplayText(), c.shown);
        // Masking has to hold in the detail dump as well as in the shown text, so the plain value
        // must not turn up there either.
        if (c.masked) {
            EXPECT_EQ(row.DumpDetails().find("5190"), std::string::npos);
        }
    }
}

// A number shows at most the row's shown decimals, rounded, in its own type; a row whose value
// is not read shows nothing whatever it holds.
TEST(CtlParameterTest, ShownDecimalsAndUnreadValues) {
    struct Case {
        const char* name;
        Variant value;
        int32_t decimals;
        std::string format;
        bool read;
        std::string shown;
    };
    // A limit of 4 rounds 4.999994 to 5.0000, and the trailing zeros go, leaving "5". With the
    // format "0.0##" the rounded number keeps one decimal and shows "5.0". A limit of -1 switches
    // rounding off, and a text passes through untouched.
    const Case cases[] = {
        {"a Single converted from kelvin", Variant(4.999994f), 4, "", true, "5"},
        {"another", Variant(19.99999f), 4, "", true, "20"},
        {"digits it has stay", Variant(1.2346f), 4, "", true, "1.2346"},
        {"rounded up and down", Variant(0.12344f), 4, "", true, "0.1234"},
        {"a Double", Variant(4.999994), 4, "", true, "5"},
        {"no limit", Variant(4.999994f), -1, "", true, "4.999994"},
        {"under a format", Variant(4.999994f), 4, "0.0##", true, "5.0"},
        {"a text", Variant("abc"), 2, "", true, "abc"},
        {"not read", Variant(-273.15), -1, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctlParameter row;
        row.SetControlType(pctlValueField);
        row.SetValueFormat(c.format);
        row.SetShownDecimals(c.decimals);
        // The mark is set before the value on purpose: assigning a value does not turn an unread
        // row into a read one, so -273.15 stays out of sight in the last case.
        row.SetValueRead(c.read);
        row.SetValue(c.value);
        EXPECT_EQ(row.DisplayText(), c.shown);
        EXPECT_EQ(platform::CStr(row.Value()), platform::CStr(c.value));  // only shown rounded
    }
}

TEST(CtlParameterTest, DesignTimePropertiesComeFromTheForm) {
    const widgets::FormRow form[] = {
        {widgets::New<ctlParameter>,
         "ctlParameter",
         0,
         "",
         120,
         240,
         6000,
         300,
         "",
         {{"parametertag", "Flow"},
          {"labeltext", "Flow"},
          {"labelwidth", -55},
          {"unitwidth", 30},
          {"controltype", 1},
          {"valueformat", "0.0##"},
          {"valueuppercase", true},
          {"locked", true},
          {"valuepassword", true},
          {"unittext", "kg/s"},
          {"backcolor", 16777215},
          {"valueforecolor", -2147483640},
          {"font", "Arial"}}},
    };
    widgets::UserControl page("page");
    // Building the form creates the row, makes it child 0 of the page under its control name and
    // applies the property list. The list spells names in lower case while the calls below use
    // mixed case, and both reach the same properties.
    widgets::BuildForm(page, form);
    auto row = page.Get<ctlParameter>("ctlParameter", 0);
    EXPECT_EQ(row->ParameterTag(), "Flow");
    EXPECT_EQ(row->LabelText(), "Flow");
    EXPECT_EQ(row->LabelWidth(), -55);
    EXPECT_EQ(row->UnitWidth(), 30);
    EXPECT_EQ(row->ValueFormat(), "0.0##");
    EXPECT_TRUE(row->ValueUpperCase());
    EXPECT_TRUE(row->Locked());
    EXPECT_TRUE(row->ValuePassword());
    EXPECT_EQ(row->UnitText(), "kg/s");
    EXPECT_EQ(row->BackColor(), 16777215);
    EXPECT_EQ(row->ValueForeColor(), widgets::vbWindowText);
    EXPECT_EQ(row->Font().Name, "Arial");
    EXPECT_EQ(row->Top(), 240);
    // Control type 6 is outside the accepted range, which gives error 380 (invalid property
    // value). IsChanged can be read but not set from outside, which gives error 383.
    EXPECT_EQ(ErrorOf([&] { row->SetProperty("ControlType", 6); }), 380);
    EXPECT_EQ(ErrorOf([&] { row->SetProperty("IsChanged", true); }), 383);
}

// --- Status icons and help pane -------------------------------------------------------------

TEST(StatusIconsTest, OnePicturePerKeySharedByEveryone) {
    const auto icons = StatusIcons();
    // Equal counts together with the lookup of each key below show that the collection holds the
    // listed keys and no others. The check is an ASSERT because the loop makes little sense on a
    // collection of the wrong size.
    ASSERT_EQ(icons->Count(), kStatusIconKeys.size());
    for (const auto key : kStatusIconKeys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(icons->Exists(key));
        EXPECT_TRUE(icons->Item(key));
    }
    EXPECT_EQ(StatusIcons(), icons);
    EXPECT_NE(icons->Item("Dynamic1"), icons->Item("Dynamic2"));
    // CreateStatusIcons builds a separate set with its own pictures, whereas StatusIcons hands out
    // one shared collection. Code that compares icons by pointer therefore has to take them from
    // the shared one.
    EXPECT_NE(CreateStatusIcons()->Item("Blank"), icons->Item("Blank"));
}

TEST(CtlParamHelpTest, ShowsItsTextBesideAWindow) {
    auto pane = std::make_shared<ctlParamHelp>();
    EXPECT_FALSE(pane->Visible());
    pane->SetProperty("HelpText", "Mass flow");
    // The argument is the handle of the window to stand beside. ShowHelp keeps it as the anchor
    // and makes the pane visible, which starts out hidden.
    pane->CallMethod("ShowHelp", {Variant(int32_t{0x10040})});
    EXPECT_EQ(pane->HelpText(), "Mass flow");
    EXPECT_EQ(pane->AnchorWindow(), 0x10040);
    EXPECT_TRUE(pane->Visible());
    pane->CallMethod("HideHelp");
    EXPECT_FALSE(pane->Visible());
}

// --- The parameter site ----------------------------------------------------------------------

// A link that binds to the element its row's tag names and logs "<call>:<tag>".
class FakeLink : public IPrivateParamLink {
  public:
    FakeLink(CallLogPtr log, std::string failOn) : m_Log(std::move(log)), m_FailOn(failOn) {}

    // The link given to the site serves only as a prototype. Clones take over its log and its
    // failing tag, so calls on different rows end up in one sequence.
    ParamLinkPtr IPrivateParamLink_GetNewParamLink() override {
        m_Log->push_back("new");
        return std::make_shared<FakeLink>(m_Log, m_FailOn);
    }
    DataElementPtr IPrivateParamLink_DataElement() const override { return m_Element; }
    std::shared_ptr<ctlParameter> IPrivateParamLink_ParameterCtl() const override { return m_Row; }
    void IPrivateParamLink_InitLink(const std::shared_ptr<DTMContext>& context,
                                    const std::shared_ptr<ctlParameter>& ctl,
                                    const std::shared_ptr<const StatusImages>& images,
                                    const std::string& invokeId) override {
        // The tag is copied first because later log lines need it even after the row has been let
        // go. The init line is written before the lookup, so a failed binding still leaves a
        // trace, and the row is stored last, so such a link never holds one.
        m_Tag = ctl->ParameterTag();
        m_Log->push_back("init:" + m_Tag + ":" + invokeId);
        // Adds a line only when the site passes images other than the shared set, which would then
        // break the exact log comparisons.
        if (images != StatusIcons()) m_Log->push_back("other images");
        m_Element = context->Parameters()->Item(m_Tag);  // error 5 without element
        m_Row = ctl;
    }
    void IPrivateParamLink_TerminateLink() override {
        Log("terminate");
        m_Row.reset();
        m_Element.reset();
    }
    void IPrivateParamLink_InitLanguageDependent(int32_t id) override {
        Log("language" + std::to_string(id));
    }
    void IPrivateParamLink_UpdateParameter() override { Log("update"); }
    void IPrivateParamLink_ValidateParameter() override { Log("validate"); }

  private:
    // The call is logged before the error is raised, so a failing call shows up in the log like
    // the others. InitLink writes to the log directly and is not affected by the failing tag.
    void Log(const std::string& call) {
        m_Log->push_back(call + ":" + m_Tag);
        if (m_Tag == m_FailOn) platform::RaiseError(platform::vbErrInvalidCall, call + " failed");
    }

    CallLogPtr m_Log;
    std::string m_FailOn;
    std::string m_Tag;
    DataElementPtr m_Element;
    std::shared_ptr<ctlParameter> m_Row;
};

class CtlParamSiteTest : public ::testing::Test {
  protected:
    CtlParamSiteTest() {
        Context->SetPrivateDialogEnabled(false);
        for (const char* name : {"A", "B", "C"}) {
            Context->Parameters()->Add(testing::MakeElement(name));
        }
        Site = Page->Add<ctlParamSite>("ctlParamSite");
        Page->Add<widgets::Label>("Label1");
        // The nested control holds a row whose tag has a matching element. If the site searched
        // below its own page, that row would bind without error and a "C" line would appear in the
        // logs.
        auto nested = Page->Add<widgets::UserControl>("Nested");
        nested->Add<ctlParameter>("ctlParameter", 0)->SetParameterTag("C");  // not this page's
    }
    // Indexes count up from 0 in the order of the calls, so the first row added is
    // "ctlParameter(0)", the name the error message test looks for.
    std::shared_ptr<ctlParameter> AddRow(const std::string& tag) {
        auto row = Page->Add<ctlParameter>("ctlParameter", m_Next++);
        row->SetParameterTag(tag);
        return row;
    }
    void Init(const std::string& failOn = "") {
        Site->Init(Context, "page-1", std::make_shared<FakeLink>(Log, failOn));
    }

    std::shared_ptr<DTMContext> Context = DTMContext::Create();
    std::shared_ptr<widgets::UserControl> Page = std::make_shared<widgets::UserControl>("page");
    std::shared_ptr<ctlParamSite> Site;
    CallLogPtr Log = testing::NewLog();
    int m_Next = 0;
};

TEST_F(CtlParamSiteTest, BindsEachRowOfItsPageThroughANewLink) {
    auto a = AddRow("A");
    auto b = AddRow("B");
    Init();
    EXPECT_EQ(*Log, (CallLog{"new", "init:A:page-1", "new", "init:B:page-1"}));
    ASSERT_EQ(Site->LinkCount(), 2u);
    EXPECT_EQ(Site->GetParamLink(*a)->IPrivateParamLink_ParameterCtl(), a);
    EXPECT_EQ(Site->GetParamLink(*b)->IPrivateParamLink_DataElement(),
              Context->Parameters()->Item("B"));
    EXPECT_EQ(Site->GetParamLink(*Page->Item("Label1")), nullptr);

    Log->clear();
    Init();  // a new binding releases the old one first
    EXPECT_EQ(*Log, (CallLog{"terminate:A", "terminate:B", "new", "init:A:page-1", "new",
                             "init:B:page-1"}));
}

// The lookup for the unknown tag raises an error inside the link. The site catches it, locks the
// row so that nobody edits a value without an element, reports control name and tag in one
// message, and goes on to bind the next row.
TEST_F(CtlParamSiteTest, RowWithoutElementIsReportedLockedAndLeftUnbound) {
    auto missing = AddRow("Missing");
    auto b = AddRow("B");
    Init();
    EXPECT_EQ(Site->LinkCount(), 1u);
    EXPECT_EQ(Site->GetParamLink(*missing), nullptr);
    EXPECT_TRUE(missing->Locked());
    EXPECT_FALSE(b->Locked());
    ASSERT_EQ(Context->ErrorMessages().size(), 1u);
    EXPECT_NE(Context->ErrorMessages()[0].find("ctlParameter(0)"), std::string::npos);
    EXPECT_NE(Context->ErrorMessages()[0].find("\"Missing\""), std::string::npos);
}

TEST_F(CtlParamSiteTest, RequestsReachTheLinksAndAFailureDoesNotStopTheOthers) {
    AddRow("A");
    AddRow("B");
    // Two rows may show the same element, and both have to be updated. The failing row sits
    // between them, so the last "A" line in each log proves that the site carried on after the
    // error.
    AddRow("A");
    Init("B");
    Log->clear();
    // The site gets a different element object here, so the match cannot rest on the pointer.
    Site->ParameterChanged(testing::MakeElement("a"));  // by name, without regard to case
    EXPECT_EQ(*Log, (CallLog{"update:A", "update:A"}));
    Log->clear();
    // The error from B comes back to the caller only after all links were called. Release follows
    // the same pattern and still empties its list of links.
    EXPECT_EQ(ErrorOf([&] { Site->ParameterSetChanged(); }), platform::vbErrInvalidCall);
    EXPECT_EQ(*Log, (CallLog{"update:A", "update:B", "update:A"}));
    Log->clear();
    EXPECT_THROW(Site->SetLanguage(1031), platform::VbError);
    EXPECT_THROW(Site->ValidateParameters(), platform::VbError);
    EXPECT_EQ(*Log, (CallLog{"language1031:A", "language1031:B", "language1031:A", "validate:A",
                             "validate:B", "validate:A"}));
    Log->clear();
    EXPECT_THROW(Site->Release(), platform::VbError);
    EXPECT_EQ(*Log, (CallLog{"terminate:A", "terminate:B", "terminate:A"}));
    EXPECT_EQ(Site->LinkCount(), 0u);  // unbound all the same
}

TEST_F(CtlParamSiteTest, EnabledStateReachesRowsBoundBeforeAndAfter) {
    auto a = AddRow("A");
    Init();
    Site->SetEnabled(false);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(a->StartEdit());
    // This row did not exist when the site was disabled. The site remembers the state and applies
    // it while binding, so the new row starts disabled too.
    auto b = AddRow("B");
    Init();
    EXPECT_FALSE(b->Enabled());
    Site->SetEnabled(true);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
}

TEST_F(CtlParamSiteTest, SiteNeedsAPageAContextAndAPrototype) {
    // This site was never added to a page, so it has no rows to search. A missing page, prototype
    // or context each gives the same error number.
    ctlParamSite alone;
    EXPECT_EQ(ErrorOf([&] { alone.Init(Context, "x", std::make_shared<FakeLink>(Log, "")); }),
              platform::vbErrObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { Site->Init(Context, "x", nullptr); }), platform::vbErrObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { Site->Init(nullptr, "x", std::make_shared<FakeLink>(Log, "")); }),
              platform::vbErrObjectNotSet);
}

}  // namespace
}  // namespace framework
