// The change dispatch on the real standard elements: name rules, device-update rules, the
// device rules and the hook a parameter link asks before storing a value.

#include "datamodel/change_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "change_test_support.h"
#include "datamodel/data_model.h"
#include "datamodel/opt_par_list.h"
#include "dtm/i_navigation.h"
#include "framework/online_process_manager.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::ApplyDataChangeRules;
using datamodel::DataElementRef;
using platform::Variant;
using Strings = std::vector<std::string>;

// The record and its member carry the same name, so the path repeats it on both sides of the
// slash.
constexpr const char* kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";

// Counts the requests instead of rebuilding a tree, so a test can tell how often the dispatch
// asked for one.
class FakeNavigation : public dtm::INavigation {
  public:
    void UpdateCurTreeStructure() override { ++Updates; }
    int Updates = 0;
};

// Returns the device, transient and persistent values as text, in that order. Empty and a
// zero-length string both become "", so a test that must tell them apart has to check IsEmpty
// itself.
Strings Values(const datamodel::clsDataElement& e) {
    return {platform::CStr(e.DeviceValue), platform::CStr(e.TransientValue),
            platform::CStr(e.PersistentValue)};
}

// --- Name rules ---------------------------------------------------------------------------

TEST(ChangeDispatchTest, TagEditedOnAPageIsCopiedIntoTheRecordOnceAndNotBack) {
    // The copy raises a notice of its own for the record's tag at depth 2. The tag rules act only
    // at depth 1, so this second notice does not copy back and the pair cannot loop.
    ChangeModel m;
    const DataElementRef tag = m.Element("~/Tag");
    tag->TransientValue = Variant("NEW TAG");
    // The link's own dispatch (depth 0) copies nothing; its notice (depth 1) does.
    ApplyDataChangeRules(tag, m.Ctx(), 0);
    EXPECT_EQ(platform::CStr(m.Element(kHartTag)->TransientValue), "HART TAG");
    m.Announce("~/Tag");

    EXPECT_EQ(platform::CStr(m.Element(kHartTag)->TransientValue), "NEW TAG");
    // Each entry is the element's name and the depth its device rules were called with: @0 is the
    // direct call above, @1 the announced notice.
    EXPECT_EQ(m.Rules->CallsOf("~/Tag"), (Strings{"~/Tag@0", "~/Tag@1"}));
    EXPECT_EQ(m.Rules->CallsOf(kHartTag), Strings{std::string(kHartTag) + "@2"});
}

// Copies are made at depth 1 only. During a device update they run only from the device's element
// to the local one ("~/..."), so a value just read is not overwritten by the local one; outside an
// update they run both ways.
TEST(ChangeDispatchTest, TagAndAddressCopiesFollowDepthAndDeviceUpdate) {
    struct Row {
        const char* Source;
        const char* Target;
        bool DeviceUpdate;
        int32_t Depth;
        bool Copied;
    };
    const Row rows[] = {
        {"~/Tag", kHartTag, false, 1, true},    {"~/Tag", kHartTag, true, 1, false},
        {"~/Tag", kHartTag, false, 2, false},   {kHartTag, "~/Tag", true, 1, true},
        {kHartTag, "~/Tag", false, 1, true},    {kHartTag, "~/Tag", false, 0, false},
        {"~/Address", "UC006", false, 1, true}, {"~/Address", "UC006", true, 1, false},
        {"UC006", "~/Address", true, 1, true},  {"UC006", "~/Address", false, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Source) + " depth " + std::to_string(row.Depth) +
                     (row.DeviceUpdate ? " device update" : ""));
        ChangeModel m;
        const DataElementRef source = m.Element(row.Source);
        // Three different contents show that each value goes to its own counterpart: device 7,
        // transient 8, persistent Empty.
        source->DeviceValue = Variant("7");
        source->TransientValue = Variant("8");
        source->PersistentValue = Variant();  // Empty is copied as it is
        const Strings before = Values(*m.Element(row.Target));
        m.Params().SetDeviceUpdate(row.DeviceUpdate);

        ApplyDataChangeRules(source, m.Ctx(), row.Depth);

        EXPECT_EQ(Values(*m.Element(row.Target)), row.Copied ? (Strings{"7", "8", ""}) : before);
        // A copied target must also be announced, and a target left alone must not be.
        EXPECT_EQ(m.Rules->CallsOf(row.Target).empty(), !row.Copied);
    }
}

// The values travel in both directions between these two elements, but the communication error
// bits go only from UC006 to the address.
TEST(ChangeDispatchTest, PollingAddressPassesItsFlagsToTheAddressButNotBack) {
    ChangeModel m;
    const DataElementRef command = m.Element("UC006");
    const DataElementRef address = m.Element("~/Address");
    command->SetStatusFlags(0x30000);
    ApplyDataChangeRules(command, m.Ctx(), 1);
    EXPECT_EQ(address->StatusFlags() & datamodel::sfCommErrorMask, 0x30000);

    // With the address's flags cleared, a rule that passed flags back would wipe the 0x30000 still
    // held by UC006.
    address->SetStatusFlags(0);
    ApplyDataChangeRules(address, m.Ctx(), 1);
    EXPECT_EQ(command->StatusFlags() & datamodel::sfCommErrorMask, 0x30000);
}

// The byte holds the major number in its upper five bits and the minor number in its lower three:
// 41 is 5 * 8 + 1 and gives "5.1", 8 gives "1.0". Empty gives Empty, not "0.0".
TEST(ChangeDispatchTest, HardwareRevisionByteBecomesItsText) {
    struct Row {
        Variant Revision;
        Variant Text;
    };
    const Row rows[] = {
        {Variant(uint8_t{8}), Variant("1.0")},
        {Variant(uint8_t{41}), Variant("5.1")},
        {Variant(int16_t{0}), Variant("0.0")},
        {Variant(), Variant()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(platform::CStr(row.Text));
        EXPECT_TRUE(
            platform::StrictEquals(datamodel::HardwareRevisionText(row.Revision), row.Text));
    }

    ChangeModel m;
    const DataElementRef revision = m.Element("UC000/HardRev");
    revision->DeviceValue = Variant(uint8_t{8});
    revision->TransientValue = Variant(uint8_t{41});
    revision->PersistentValue = Variant();
    revision->SetStatusFlags(0x20000);
    // The rule converts the three values one by one and passes the flags on, whatever the depth.
    ApplyDataChangeRules(revision, m.Ctx(), 3);  // at any depth

    const DataElementRef text = m.Element("HardRevStr");
    EXPECT_EQ(Values(*text), (Strings{"1.0", "5.1", ""}));
    // Values shows "" for a zero-length string too, so Empty is checked on its own.
    EXPECT_TRUE(text->PersistentValue.IsEmpty());
    EXPECT_EQ(text->StatusFlags(), 0x20000);
    // The direct call above does not raise the model's own nesting count, so the notice for the
    // text is an outermost one at depth 1, not at 4.
    EXPECT_EQ(m.Rules->CallsOf("HardRevStr"), Strings{"HardRevStr@1"});
}

TEST(ChangeDispatchTest, CommStatusHasTheNavigationTreeRecomputedAtAnyDepth) {
    ChangeModel m;
    const DataElementRef status = m.Element("CommStatus");
    m.M.State->Navigation = nullptr;
    ApplyDataChangeRules(status, m.Ctx(), 1);  // without navigation object: nothing to do

    const auto navigation = std::make_shared<FakeNavigation>();
    m.M.State->Navigation = navigation;
    // Three dispatches must give exactly three updates; the earlier call without a navigation
    // object adds none.
    for (int32_t depth : {0, 1, 5}) ApplyDataChangeRules(status, m.Ctx(), depth);
    EXPECT_EQ(navigation->Updates, 3);
}

// A is made selectable and in use before the list is built from the parameters. The edited list
// then has its bit at 0, which switches A off and announces it one level below the list's own
// notice.
TEST(ChangeDispatchTest, ChangedOptionalParameterListSwitchesItsParameters) {
    ChangeModel m;
    const DataElementRef a = m.Element("A");
    a->SetParamOptSelectable(true);
    a->SetInUse(true);
    const DataElementRef list = m.Element("OptParList");
    datamodel::BuildOptParList(*list, m.Params());

    m.Edit("OptParList", datamodel::BitListToValue("0", datamodel::dvtByteArray, 8));
    EXPECT_FALSE(a->InUse());
    EXPECT_EQ(m.Rules->CallsOf("A"), Strings{"A@2"});
}

TEST(ChangeDispatchTest, MissingElementNamedByARuleReachesTheCaller) {
    ChangeModel m;
    // The revision rule looks up its target by name, so removing the target makes the rule fail
    // with an invalid-call error, which must not be swallowed.
    m.Params().Remove("HardRevStr");
    try {
        ApplyDataChangeRules(m.Element("UC000/HardRev"), m.Ctx(), 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrInvalidCall);
    }
    // Through a notice the model raises it again with its depth restored.
    EXPECT_THROW(m.Announce("UC000/HardRev"), platform::VbError);
    // A depth left above 0 would make the next outermost notice look nested, and the rules bound
    // to depth 1 would then be skipped.
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
}

// --- Device-update rules ------------------------------------------------------------------

TEST(ChangeDispatchTest, OptionalParameterTheDeviceLacksIsSwitchedOffOnlyDuringAnUpload) {
    // Only the first row meets every condition: option on, upload as the sole active process,
    // device update on, depth 1 and flag 0x100000. Each further row breaks exactly one of them and
    // must leave the parameter in use.
    struct Row {
        const char* Case;
        bool AutoSwitch;
        int32_t Process;
        bool DeviceUpdate;
        int32_t Depth;
        datamodel::StatusFlagValue Flags;
        bool InUse;
    };
    const Row rows[] = {
        {"upload, device refuses", true, framework::apUpload, true, 1, 0x100000, false},
        {"option off", false, framework::apUpload, true, 1, 0x100000, true},
        {"download", true, framework::apDownload, true, 1, 0x100000, true},
        {"upload and download", true, framework::apUpload | framework::apDownload, true, 1,
         0x100000, true},
        {"no device update", true, framework::apUpload, false, 1, 0x100000, true},
        {"depth 2", true, framework::apUpload, true, 2, 0x100000, true},
        {"other command error", true, framework::apUpload, true, 1, 0x200000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        ChangeModel m;
        m.M.State->DTMOptions->SetAutoSwitchOptionalParameters(row.AutoSwitch);
        m.Ctx().OnlineProcessManager()->SetActiveProcess(row.Process);
        m.Params().SetDeviceUpdate(row.DeviceUpdate);
        const DataElementRef a = m.Element("A");
        a->SetParamOptional(true);
        a->SetInUse(true);
        a->SetStatusFlags(row.Flags);

        ApplyDataChangeRules(a, m.Ctx(), row.Depth);

        EXPECT_EQ(a->InUse(), row.InUse);
        // The one call is the dispatch made above; a notice for the switch-off would have added a
        // second.
        EXPECT_EQ(m.Rules->CallsOf("A").size(), 1u);  // switched off without a notice
        m.Ctx().OnlineProcessManager()->SetActiveProcess(framework::apNone);
    }
}

// An identity answer with clean flags proves that a device replied at the address in use, so the
// transient 5 becomes the device value and is announced. With 0x20000 set, the device value stays
// Empty and no notice is sent.
TEST(ChangeDispatchTest, IdentityAnswerWithoutCommunicationErrorConfirmsThePollingAddress) {
    for (const datamodel::StatusFlagValue flags : {0, 0x20000}) {
        SCOPED_TRACE(flags);
        ChangeModel m;
        m.Element("~/Address")->TransientValue = Variant(uint8_t{5});
        m.Params().SetDeviceUpdate(true);
        const DataElementRef identity = m.Element("UC000/");
        identity->SetStatusFlags(flags);

        ApplyDataChangeRules(identity, m.Ctx(), 1);

        const Variant& device = m.Element("~/Address")->DeviceValue;
        EXPECT_EQ(device.IsEmpty(), flags != 0);
        if (flags == 0) {
            EXPECT_EQ(platform::CLng(device), 5);
        }
        EXPECT_EQ(m.Rules->CallsOf("~/Address").empty(), flags != 0);
    }
}

// A record's communication error replaces that of its members, but other bits such as sfNeeded
// survive. The member with mode 3 is left out and keeps its own 0x50000.
TEST(ChangeDispatchTest, RecordPassesItsCommunicationErrorToItsMembers) {
    ChangeModel m;
    framework::Parameters& p = m.Params();
    const DataElementRef record = datamodel::CreateDataElement(p, "R/", Variant(), 0, -1);
    const DataElementRef header = datamodel::CreateDataElement(p, "R/header", Variant(), 1, 5);
    header->ElementMode = 0x10;
    const DataElementRef value = datamodel::CreateDataElement(p, "R/value", Variant(), 2, -1);
    value->SetStatusFlags(datamodel::sfNeeded);
    const DataElementRef both = datamodel::CreateDataElement(p, "R/both", Variant(), 2, -1);
    both->ElementMode = 3;
    both->SetStatusFlags(0x50000);
    p.SetDeviceUpdate(true);

    record->SetStatusFlags(0x30000);
    ApplyDataChangeRules(record, m.Ctx(), 1);
    EXPECT_EQ(header->StatusFlags(), 0x30000);
    EXPECT_EQ(value->StatusFlags(), 0x30000 | datamodel::sfNeeded);
    EXPECT_EQ(both->StatusFlags(), 0x50000);
    // The members come before the record because the record's own device rules run after its flags
    // are passed on. "R/both" is missing since nothing changed in it.
    EXPECT_EQ(m.Rules->Evaluated, (Strings{"R/header@1", "R/value@1", "R/@1"}));

    // Unchanged flags are not announced again; a cleared error clears the members.
    m.Rules->Evaluated.clear();
    // The members already carry 0x30000, so only the record itself is evaluated; this keeps
    // repeated answers from causing needless notices.
    ApplyDataChangeRules(record, m.Ctx(), 1);
    EXPECT_EQ(m.Rules->Evaluated, Strings{"R/@1"});
    record->SetStatusFlags(0);
    ApplyDataChangeRules(record, m.Ctx(), 1);
    EXPECT_EQ(header->StatusFlags(), 0);
    EXPECT_EQ(value->StatusFlags(), datamodel::sfNeeded);
}

// --- Device rules, hook and injection ----------------------------------------------------

TEST(ChangeDispatchTest, DeviceRulesRunLastWithTheCallersDepth) {
    // "Flow" is dispatched at several depths to show that the device rules have no depth limit of
    // their own; they receive the number unchanged and must decide for themselves.
    ChangeModel m;
    for (int32_t depth : {0, 1, 7}) ApplyDataChangeRules(m.Element("Flow"), m.Ctx(), depth);
    EXPECT_EQ(m.Rules->Evaluated, (Strings{"Flow@0", "Flow@1", "Flow@7"}));
    // The twin rule runs once for each evaluation, with the same element and depth.
    EXPECT_EQ(m.Rules->Synced, m.Rules->Evaluated);
}

// DeviceRulesOf returns a reference and so must always have an object to give: without rules in
// the model, or in a bare context, it is a neutral one that does nothing.
TEST(ChangeDispatchTest, RulesComeFromTheContextsModelOrDoNothing) {
    ChangeModel m;
    EXPECT_EQ(&datamodel::DeviceRulesOf(m.Ctx()), m.Rules.get());
    m.M.Model->SetDeviceRules(nullptr);
    datamodel::IDeviceRules& none = datamodel::DeviceRulesOf(m.Ctx());
    EXPECT_NE(&none, m.Rules.get());
    EXPECT_TRUE(none.CheckCNumbersFit(m.Ctx()));  // no rules: the data set counts as fitting

    const auto bare = framework::DTMContext::Create();
    EXPECT_TRUE(datamodel::DeviceRulesOf(*bare).CheckCNumbersFit(*bare));
}

// The hook only answers whether a value may be stored. It accepts Empty, text and a negative
// number alike, and stores nothing itself, so the element still holds its initial 3.6 afterwards.
TEST(ChangeDispatchTest, EveryEditedValueIsAccepted) {
    ChangeModel m;
    for (const Variant& value : {Variant(), Variant("x"), Variant(int16_t{-1})}) {
        EXPECT_TRUE(datamodel::AcceptParameterChange(m.Element("Flow"), value, m.Ctx()));
    }
    EXPECT_FLOAT_EQ(platform::CSng(m.Element("Flow")->TransientValue), 3.6F);
}

}  // namespace
}  // namespace datamodel_test
