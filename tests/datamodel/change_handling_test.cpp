// The data model's change handling: nesting depth, unit and coupled updates, the data-set
// state, "DataStatus", whole-set changes, error handling, the cascade limit and the reset of
// the session state after a load.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "change_test_support.h"
#include "datamodel/data_model.h"
#include "platform/property_bag.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::DataElementRef;
using platform::Variant;
using Strings = std::vector<std::string>;

// Adds 1 to an element's value and announces it.
void Bump(framework::DTMContext& ctx, const std::string& name) {
    const DataElementRef e = datamodel::AsDataElement(ctx.Parameters()->Item(name));
    e->TransientValue = Variant(static_cast<int16_t>(platform::CInt(e->TransientValue) + 1));
    ctx.Parameters()->DataChanged(e, "");
}

// Sets "MassUnit" to the other of its two codes and announces it.
void ToggleMassUnit(framework::DTMContext& ctx) {
    const DataElementRef unit = datamodel::AsDataElement(ctx.Parameters()->Item("MassUnit"));
    const bool perSecond = platform::CLng(unit->TransientValue) == kUnitKgPerS;
    unit->TransientValue = Variant(perSecond ? kUnitKgPerH : kUnitKgPerS);
    ctx.Parameters()->DataChanged(unit, "");
}

// --- Depth, unit and coupled updates, data-set state --------------------------------------

TEST(ChangeHandlingTest, RuleCascadeNestsOneLevelPerNoticeAndEvaluatesTheStateOnceAtTheEnd) {
    ChangeModel m;
    Strings statesSeen;  // the data-set state as each rule saw it
    m.Rules->OnEvaluate = [&](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
        statesSeen.push_back(e->Name + ":" + std::to_string(ctx.Parameters()->DataSetState()));
        if (e->Name == "A") Bump(ctx, "B");
        if (e->Name == "B") Bump(ctx, "C");
        if (e->Name == "A") {
            statesSeen.push_back("A after B:" + std::to_string(ctx.Parameters()->DataSetState()));
        }
    };
    m.Element("LocalView")->SetStatusFlag(datamodel::sfNeeded);  // the evaluation gives 2
    m.Params().SetDataSetState(99);

    m.Edit("A", Variant(int16_t{1}));

    // "DataStatus" is marked by the first changed element's notice, at its depth.
    EXPECT_EQ(m.Rules->Evaluated, (Strings{"A@1", "B@2", "C@3", "DataStatus@3"}));
    // The twin rule follows each evaluation (so it is recorded innermost first).
    EXPECT_EQ(m.Rules->Synced, (Strings{"C@3", "DataStatus@3", "B@2", "A@1"}));
    EXPECT_EQ(statesSeen, (Strings{"A:99", "B:99", "C:99", "DataStatus:99", "A after B:99"}));
    EXPECT_EQ(m.Params().DataSetState(), 2);
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
}

TEST(ChangeHandlingTest, UnitDependentsFollowTheirUnitAtEveryDepth) {
    struct Row {
        const char* Start;  // announced first; each chain element announces the next
        const char* UnitCall;
        const char* FlowCall;
    };
    const Row rows[] = {
        {"MassUnit", "MassUnit@1", "Flow@2"},
        {"C", "MassUnit@2", "Flow@3"},
        {"A", "MassUnit@4", "Flow@5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Start);
        ChangeModel m;
        m.Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
            if (e->Name == "A") Bump(ctx, "B");
            if (e->Name == "B") Bump(ctx, "C");
            if (e->Name == "C") ToggleMassUnit(ctx);
        };
        if (std::string(row.Start) == "MassUnit") {
            ToggleMassUnit(m.Ctx());
        } else {
            Bump(m.Ctx(), row.Start);
        }
        EXPECT_EQ(m.Rules->CallsOf("MassUnit"), Strings{row.UnitCall});
        EXPECT_EQ(m.Rules->CallsOf("Flow"), Strings{row.FlowCall});
        const DataElementRef flow = m.Element("Flow");
        EXPECT_EQ(flow->nUnit, kUnitKgPerH);
        EXPECT_NEAR(platform::CDbl(flow->TransientValue), 3.6 * 3600, 0.01);
    }
}

TEST(ChangeHandlingTest, CoupledElementsAreCopiedOnlyByTheOutermostNotice) {
    ChangeModel m;
    m.Edit("Damping", Variant(7.0F));
    // The copy's own notice (depth 2) does not copy back.
    EXPECT_EQ(m.Rules->CallsOf("Damping"), Strings{"Damping@1"});
    EXPECT_EQ(m.Rules->CallsOf("DampingCopy"), Strings{"DampingCopy@2"});
    EXPECT_EQ(platform::CSng(m.Element("DampingCopy")->TransientValue), 7.0F);

    // Changed by a rule (depth 2), the element does not pass the change on.
    m.Rules->Evaluated.clear();
    m.Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
        if (e->Name != "A") return;
        const DataElementRef damping = datamodel::AsDataElement(ctx.Parameters()->Item("Damping"));
        damping->TransientValue = Variant(9.0F);
        ctx.Parameters()->DataChanged(damping, "");
    };
    m.Edit("A", Variant(int16_t{1}));
    EXPECT_EQ(m.Rules->Evaluated, (Strings{"A@1", "Damping@2"}));
    EXPECT_EQ(platform::CSng(m.Element("DampingCopy")->TransientValue), 7.0F);
}

TEST(ChangeHandlingTest, EvaluateDataSetStateFindsNeededElementsAndInputErrorsOfWritableOnes) {
    // LocalView takes 0 to 10: 20 earns the input error &H4000.
    struct Row {
        const char* Case;
        int16_t Value;
        datamodel::StatusFlagValue Flags;
        int16_t WriteCommand;
        int32_t Expected;
    };
    const Row rows[] = {
        {"nothing", 5, 0, 3, 1},
        {"input error, write command", 20, 0, 0, 2},
        {"input error, no write command", 20, 0, -1, 1},
        {"needed, no write command", 5, datamodel::sfNeeded, -1, 2},
        {"communication error only", 5, 0x30000, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        ChangeModel m;
        const DataElementRef e = m.Element("LocalView");
        e->SetRange(0, Variant(int16_t{0}), Variant(int16_t{10}));
        e->TransientValue = Variant(row.Value);
        e->SetStatusFlags(row.Flags);
        e->HARTParamWriteCommand = row.WriteCommand;
        m.M.Model->EvaluateDataSetState(m.Params());
        EXPECT_EQ(m.Params().DataSetState(), row.Expected);
    }

    framework::Parameters empty;
    empty.SetDataSetState(4);
    datamodel::clsDataModel().EvaluateDataSetState(empty);
    EXPECT_EQ(empty.DataSetState(), 1);
}

// The state is derived from the elements as they stand when it is read: it follows every store
// of a value or a flag, and elements joining and leaving the container. An input-error bit
// written into the flags is no store: the value earns the mark or not.
TEST(ChangeHandlingTest, DataSetStateFollowsEveryStoreOfValuesAndFlags) {
    ChangeModel m;
    const DataElementRef e = m.Element("LocalView");
    e->HARTParamWriteCommand = 3;
    e->SetRange(0, Variant(int16_t{0}), Variant(int16_t{10}));
    m.M.Model->EvaluateDataSetState(m.Params());
    const auto state = [&] { return m.Params().DataSetState(); };
    const auto step = [&](const char* what, const std::function<void()>& change, int32_t want) {
        SCOPED_TRACE(what);
        change();
        EXPECT_EQ(state(), want);
    };
    EXPECT_EQ(state(), 1);
    step(
        "value out of range", [&] { e->TransientValue = Variant(int16_t{20}); }, 2);
    step(
        "value back in range", [&] { e->StoreValue(nullptr, Variant(int16_t{4})); }, 1);
    step(
        "flag set", [&] { e->SetStatusFlag(datamodel::sfInputOutOfRange); }, 1);
    step(
        "word written", [&] { e->SetStatusFlags(datamodel::sfNeeded); }, 2);
    step(
        "word cleared", [&] { e->IPrivateDataElement_SetStatusFlags(0); }, 1);
    step(
        "range narrowed", [&] { e->SetRange(0, Variant(int16_t{0}), Variant(int16_t{3})); }, 2);
    step(
        "the converter's own value", [&] { e->StoreDeviceValue(nullptr, e->TransientValue); }, 1);
    {
        SCOPED_TRACE("a load: the value it leaves earns its mark");
        e->TransientValue = Variant(int16_t{9});
        EXPECT_EQ(state(), 2);
        e->IPrivateDataElement_ReadFromPropBag(platform::PropertyBag(), m.Ctx());
        EXPECT_EQ(state(), platform::CLng(e->TransientValue) > 3 ? 2 : 1);
    }
    step(
        "needed", [&] { e->SetStatusFlag(datamodel::sfNeeded); }, 2);
    step(
        "element removed", [&] { m.Params().Remove("LocalView"); }, 1);
    step(
        "flagged element added", [&] { m.Params().Add(e); }, 2);
    step(
        "container cleared", [&] { m.Params().Clear(); }, 1);
    e->ClearStatusFlag(datamodel::sfNeeded);  // no container any more: nothing to tell
}

// --- "DataStatus" -------------------------------------------------------------------------

// The validity bit the project file keeps (a variant "not used") is a change of the set as a
// value is, but no change for the converter: it leaves the mark of a change not yet sent.
TEST(ChangeHandlingTest, DataStatusBecomes2OnlyForATrackedValueChangeOfAnElementWithMode10) {
    struct Row {
        const char* Case;
        const char* Element;
        bool Track;
        bool ChangeValue;
        int16_t Before;
        int32_t After;
        size_t Announcements;  // of "DataStatus"
        bool ChangeValidity = false;
        bool ValidityBack = false;  // cleared and set again before the notice
    };
    const Row rows[] = {
        {"tracked change", "A", true, true, 0, 2, 1},
        {"tracked change after an upload", "A", true, true, 1, 2, 1},
        {"no mode bit &H10", "LocalView", true, true, 0, 0, 0},
        {"changes not tracked", "A", false, true, 0, 0, 0},
        {"value did not change", "A", true, false, 0, 0, 0},
        {"already 2", "A", true, true, 2, 2, 0},
        {"validity cleared", "A", true, false, 0, 2, 1, true},
        {"validity cleared after an upload", "A", true, false, 1, 2, 1, true},
        {"validity cleared, no mode bit &H10", "LocalView", true, false, 0, 0, 0, true},
        {"validity cleared, changes not tracked", "A", false, false, 0, 0, 0, true},
        {"validity cleared and set again", "A", true, false, 0, 0, 0, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        ChangeModel m;
        m.SetDataStatus(row.Before);
        m.Params().SetTrackChanges(row.Track);
        m.Rules->Evaluated.clear();

        const DataElementRef e = m.Element(row.Element);
        // A page's kept use (the rules' derived use follows the values and marks nothing).
        if (row.ChangeValidity) e->KeepValidity(false);
        if (row.ValidityBack) e->KeepValidity(true);
        m.Edit(row.Element, row.ChangeValue ? Variant(int16_t{5}) : e->TransientValue.Get());

        EXPECT_EQ(m.DataStatus(), row.After);
        if (row.ChangeValidity) {
            EXPECT_EQ(m.Params().DataSetModified() != 0, row.After == 2);
        }
        EXPECT_EQ(m.Rules->CallsOf("DataStatus").size(), row.Announcements);
        EXPECT_EQ(e->UnsentChange(), row.ChangeValue && row.Track && row.After == 2);
    }
}

// A rule answering an element's tracked notice may announce the element again within it (a
// reset of the value just stored, a use it derives). Only a value and use put back to what was
// seen before the notice leave nothing changed; the value stored stays a change that waits for
// a transfer, whatever the inner notice took as seen.
TEST(ChangeHandlingTest, ARuleAnnouncingTheElementWithinItsNoticePutsBackOnlyThePreviousValue) {
    struct Row {
        const char* Case;
        std::optional<int16_t> RuleStores;  // what the rule stores into A (none: leaves it)
        bool RuleAnnounces;
        bool Unsent;
        int32_t Status;
    };
    const Row rows[] = {
        {"the rule puts the value back and announces it", int16_t{0}, true, false, 0},
        {"the rule puts the value back without a notice", int16_t{0}, false, false, 0},
        {"the rule announces the stored value again", std::nullopt, true, true, 2},
        {"the rule resets to the value just stored", int16_t{5}, true, true, 2},
        {"the rule moves the value on and announces it", int16_t{7}, true, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        ChangeModel m;
        m.Rules->OnEvaluate = [&](const DataElementRef& e, framework::DTMContext& ctx,
                                  int32_t depth) {
            if (e->Name != "A" || depth != 1) return;
            if (row.RuleStores) e->TransientValue = Variant(*row.RuleStores);
            if (row.RuleAnnounces) ctx.Parameters()->DataChanged(e, "");
        };
        m.Edit("A", Variant(int16_t{5}));
        EXPECT_EQ(m.Element("A")->UnsentChange(), row.Unsent);
        EXPECT_EQ(m.DataStatus(), row.Status);
    }
}

// A value weighed at an exchange's settling after a reference taken under the open runs' ends
// (a save while a read is on the line) marks the set only where the project keeps it: an element
// with no mode bit &H10 (the device's status a read stores) marks nothing, however it differs.
TEST(ChangeHandlingTest, OnlyAKeptValueWeighedAtTheSettlingMarksTheSet) {
    const std::pair<const char*, int32_t> rows[] = {{"A", 2}, {"LocalView", 0}};
    for (const auto& [name, after] : rows) {
        SCOPED_TRACE(name);
        ChangeModel m;
        m.MarkUnchanged(0);
        const DataElementRef e = m.Element(name);
        e->TransientValue = Variant(int16_t{5});
        const DataElementRef laid[] = {e};
        m.M.Model->WeighAgainstFileAtSettling(laid);
        m.M.Model->SettleDeviceUpdate(m.Params());
        EXPECT_EQ(m.DataStatus(), after);
    }
}

TEST(ChangeHandlingTest, ANoticeWithoutNewValueAfterLoadSaveOrUploadLeavesDataStatus) {
    ChangeModel m;
    // A new data set: the initial values are the reference.
    m.Announce("Flow");
    EXPECT_EQ(m.DataStatus(), 0);

    // Upload: the device's values become the reference with "DataStatus" 1.
    m.Params().SetDeviceUpdate(true);
    m.Edit("Flow", Variant(7.5F));
    m.Params().SetDeviceUpdate(false);
    m.MarkUnchanged(1);
    m.Announce("Flow");  // a page opens and shows the value
    m.Announce("Damping");
    EXPECT_EQ(m.DataStatus(), 1);

    m.Edit("Flow", Variant(8.0F));
    EXPECT_EQ(m.DataStatus(), 2);

    // Save: the saved values are the reference, also a value that differs from the device's.
    m.MarkUnchanged(0);
    m.Announce("Flow");
    EXPECT_EQ(m.DataStatus(), 0);
    m.Edit("Flow", Variant(7.5F));  // back to the device's value: still a change of the set
    EXPECT_EQ(m.DataStatus(), 2);
}

TEST(ChangeHandlingTest, TheUnchangedReferenceIsTakenWhenAskedNotByAnnouncingDataStatus) {
    ChangeModel m;
    m.Edit("A", Variant(int16_t{3}));
    ASSERT_EQ(m.DataStatus(), 2);

    // A value replaced without a notice, then "DataStatus" 0 announced alone: the reference
    // stays, so the next notice of A is a change.
    m.Element("A")->TransientValue = Variant(int16_t{4});
    m.SetDataStatus(0);
    m.Announce("A");
    EXPECT_EQ(m.DataStatus(), 2);

    m.Element("A")->TransientValue = Variant(int16_t{5});
    m.M.Model->TakeUnchangedReference(m.Params());
    m.SetDataStatus(0);
    m.Announce("A");
    EXPECT_EQ(m.DataStatus(), 0);
}

TEST(ChangeHandlingTest, AValueChangedWhileChangesWereNotTrackedIsNotMarkedLater) {
    ChangeModel m;
    m.Params().SetTrackChanges(false);
    m.Edit("A", Variant(int16_t{3}));
    m.Params().SetTrackChanges(true);
    m.Announce("A");
    EXPECT_EQ(m.DataStatus(), 0);
    m.Edit("A", Variant(int16_t{4}));
    EXPECT_EQ(m.DataStatus(), 2);
}

// --- Whole-set change ---------------------------------------------------------------------

TEST(ChangeHandlingTest, WholeSetChangeDispatchesEveryElementButDeviceCommandsAtDepth1) {
    ChangeModel m;
    m.Element("Flow")->TransientValue = Variant(4.0F);  // the framework replaced the set
    m.Params().SetDataSetState(99);

    m.Params().DataSetChanged();

    Strings atDepth1;
    for (const framework::DataElementPtr& e : m.Params()) {
        if ((e->IPrivateDataElement_ElementMode() & datamodel::emDeviceCommand) != 0) continue;
        atDepth1.push_back(e->IPrivateDataElement_Name() + "@1");
    }
    for (const std::string& call : atDepth1) {
        EXPECT_NE(std::find(m.Rules->Evaluated.begin(), m.Rules->Evaluated.end(), call),
                  m.Rules->Evaluated.end())
            << call;
    }
    EXPECT_TRUE(m.Rules->CallsOf("Reset").empty());
    // The unit element converted its dependent, whose notice arrived as an outermost one.
    EXPECT_EQ(m.Rules->CallsOf("Flow"), (Strings{"Flow@1", "Flow@1"}));
    EXPECT_EQ(m.Params().DataSetState(), 1);
    EXPECT_EQ(m.DataStatus(), 2);
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
}

TEST(ChangeHandlingTest, WholeSetChangeMarksTheSetOnlyForTrackedValueChanges) {
    struct Row {
        const char* Case;
        const char* Element;
        bool Track;
        int32_t After;
    };
    const Row rows[] = {
        {"a value changed", "A", true, 2},
        {"nothing changed", nullptr, true, 0},
        {"only a display element changed", "LocalView", true, 0},
        {"not tracked", "A", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        ChangeModel m;
        // A settled set first: the rules fill derived elements ("HardRevStr") on the first run.
        m.Params().DataSetChanged();
        m.MarkUnchanged(0);
        if (row.Element != nullptr) m.Element(row.Element)->TransientValue = Variant(int16_t{6});
        m.Params().SetTrackChanges(row.Track);
        m.Params().DataSetChanged();
        EXPECT_EQ(m.DataStatus(), row.After);
    }
}

// --- Errors ---------------------------------------------------------------------------------

TEST(ChangeHandlingTest, ARuleErrorReachesTheCallerAndLeavesNoDepthStateOrStatusBehind) {
    for (const char* failing : {"A", "B"}) {
        SCOPED_TRACE(failing);
        ChangeModel m;
        m.Rules->OnEvaluate = [&](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
            if (e->Name == failing) platform::RaiseError(platform::vbErrInvalidCall, "rule failed");
            if (e->Name == "A") Bump(ctx, "B");
        };
        m.Params().SetDataSetState(99);
        try {
            m.Edit("A", Variant(int16_t{1}));
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& error) {
            EXPECT_EQ(error.Number(), platform::vbErrInvalidCall);
            EXPECT_EQ(error.Description(), "rule failed");
        }
        EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
        EXPECT_EQ(m.Params().DataSetState(), 99);
        EXPECT_EQ(m.DataStatus(), 0);

        // The next notice starts at depth 1 again, and the failed change still counts.
        m.Rules->OnEvaluate = nullptr;
        m.Rules->Evaluated.clear();
        m.Announce("A");
        EXPECT_EQ(m.Rules->Evaluated.front(), "A@1");
        EXPECT_EQ(m.DataStatus(), 2);
    }
}

TEST(ChangeHandlingTest, AFailingUnitUpdateDoesNotStopTheDispatchOfTheUnitElement) {
    ChangeModel m;
    m.Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext&, int32_t) {
        if (e->Name == "Flow") throw std::runtime_error("dependent failed");
    };
    EXPECT_THROW(ToggleMassUnit(m.Ctx()), std::runtime_error);
    EXPECT_EQ(m.Rules->Evaluated, (Strings{"Flow@2", "MassUnit@1"}));
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
}

TEST(ChangeHandlingTest, ACascadeThatNeverSettlesEndsAtTheDepthLimitWithATracedError) {
    ChangeModel m(/*trace=*/true);
    m.Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
        if (e->Name == "Ping") Bump(ctx, "Pong");
        if (e->Name == "Pong") Bump(ctx, "Ping");
    };
    try {
        m.Edit("Ping", Variant(int16_t{1}));
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), 28);
        EXPECT_NE(error.Description().find("64"), std::string::npos) << error.Description();
    }
    EXPECT_EQ(m.Rules->Evaluated.size(), 64u);
    EXPECT_EQ(m.Rules->Evaluated.back(), "Pong@64");
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);

    std::ifstream file(m.Folder.Path() / "TraceInfoFile.txt", std::ios::binary);
    std::stringstream trace;
    trace << file.rdbuf();
    EXPECT_NE(trace.str().find("clsDataModel-DataChanged: Change notices nested deeper than 64"),
              std::string::npos);

    // The model works normally afterwards.
    m.Rules->OnEvaluate = nullptr;
    m.Rules->Evaluated.clear();
    m.Edit("A", Variant(int16_t{1}));
    EXPECT_EQ(m.Rules->Evaluated.front(), "A@1");
}

TEST(ChangeHandlingTest, ACascadeThroughUnitUpdatesIsReportedAlthoughTheUpdatesTrapErrors) {
    ChangeModel m;
    // Each conversion of "Flow" switches the unit again: unit update, rule, unit update, ...
    m.Rules->OnEvaluate = [](const DataElementRef& e, framework::DTMContext& ctx, int32_t) {
        if (e->Name == "Flow") ToggleMassUnit(ctx);
    };
    try {
        ToggleMassUnit(m.Ctx());
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), 28);
    }
    EXPECT_EQ(m.M.Model->DataChangedDepth(), 0);
    EXPECT_LE(m.Rules->Evaluated.size(), 64u);
}

// --- Session state after a load -----------------------------------------------------------

TEST(ChangeHandlingTest, LoadingAProjectResetsTheRunningSessionState) {
    ChangeModel m;
    // A project saved while a method ran and the connection was validated.
    m.Element("IsMethodRunning")->TransientValue = Variant(true);
    m.Element("CommStatus")->TransientValue = Variant(int32_t{3});
    m.Element("Flow")->TransientValue = Variant(7.5F);
    platform::PropertyBag bag;
    ASSERT_TRUE(m.Ctx().WriteToPropBag(bag));

    // The load as the DTM object does it: a new model, the project, the reset, "DataStatus" 0.
    ChangeModel& loaded = m;
    loaded.M.Model->IPrivateDataModel_CreateModel(loaded.Ctx());
    ASSERT_TRUE(loaded.Ctx().ReadFromPropBag(bag));
    EXPECT_EQ(loaded.Element("IsMethodRunning")->TransientValue.NumericValue(), -1);
    loaded.Rules->Evaluated.clear();
    loaded.M.Model->ResetSessionState(loaded.Ctx());
    loaded.MarkUnchanged(0);

    EXPECT_FALSE(platform::CBool(loaded.Element("IsMethodRunning")->TransientValue));
    EXPECT_FALSE(platform::CBool(loaded.Element("CommStatus")->TransientValue));
    EXPECT_EQ(loaded.Rules->CallsOf("IsMethodRunning"), Strings{"IsMethodRunning@1"});
    EXPECT_EQ(loaded.Rules->CallsOf("CommStatus"), Strings{"CommStatus@1"});

    // The loaded values are the reference: showing them is no change.
    loaded.Announce("Flow");
    EXPECT_EQ(loaded.DataStatus(), 0);
    EXPECT_FLOAT_EQ(platform::CSng(loaded.Element("Flow")->TransientValue), 7.5F);

    // Already reset: nothing to announce.
    loaded.Rules->Evaluated.clear();
    loaded.M.Model->ResetSessionState(loaded.Ctx());
    EXPECT_TRUE(loaded.Rules->Evaluated.empty());
}

}  // namespace
}  // namespace datamodel_test
