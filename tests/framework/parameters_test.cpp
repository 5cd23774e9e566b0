/*
 * Exercises the element container of a data set together with its context: lookup without regard
 * to case, container order, the record index, change notices, bulk updates, the modified flag and
 * the data set lock. The fixture's fake model and two fake user interfaces write into one shared
 * log, so comparing that log checks both who was told and in which order. Errors are checked by
 * their VB number. Tests that need a context without a model, or no context at all, build their
 * own instead of using the fixture's.
 */
#include "framework/parameters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/fakes.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {
namespace {

using testing::CallLog;
using testing::FakeGUI;
using testing::FakeModel;
using testing::MakeElement;

// Element mode bit that lets a tracked change set the data set's modified flag; the table of cases
// further down checks it with and without other bits.
constexpr int32_t kMarksDataSet = 0x10;

// Keeps the order and the stored spelling, so a comparison fails on a wrong position as well as on
// a changed letter case.
std::vector<std::string> Names(const std::vector<DataElementPtr>& elements) {
    std::vector<std::string> names;
    for (const auto& e : elements) names.push_back(e->IPrivateDataElement_Name());
    return names;
}

// Returns 0 when the call raises nothing, and then leaves the description untouched. Only VbError
// is caught; any other exception leaves the helper and fails the test.
int ErrorNumberOf(const std::function<void()>& f, std::string* description = nullptr) {
    try {
        f();
    } catch (const platform::VbError& e) {
        if (description) *description = e.Description();
        return e.Number();
    }
    return 0;
}

// A context with a fake data model and two registered user interfaces, all logging into one
// call log.
class ParametersTest : public ::testing::Test {
  protected:
    // The interfaces are registered as g1, then g2, and the expected logs rely on notices arriving
    // in that order.
    void SetUp() override {
        context = DTMContext::Create();
        model = std::make_shared<FakeModel>(log);
        context->Init(nullptr, model, nullptr, nullptr);
        params = context->Parameters().get();
        context->GUIManager()->AddGUI("g1", std::make_shared<FakeGUI>("g1", log), true);
        context->GUIManager()->AddGUI("g2", std::make_shared<FakeGUI>("g2", log), true);
    }

    // Appends at the end of the container. With the default mode the element lacks the marking
    // bit, so tests about the modified flag must pass it themselves.
    std::shared_ptr<testing::FakeElement> Add(const std::string& name, int32_t mode = 0) {
        auto e = MakeElement(name, log, mode);
        params->Add(e);
        return e;
    }

    testing::CallLogPtr log = testing::NewLog();
    std::shared_ptr<DTMContext> context;
    std::shared_ptr<FakeModel> model;
    // Borrowed from the context, which the fixture holds until the test ends; it must not be used
    // after that context is gone.
    Parameters* params = nullptr;
};

TEST_F(ParametersTest, LookupIgnoresCaseAndElementKeepsItsSpelling) {
    const auto e = Add("p14021_32_Damping/p14021_32_Damping");

    EXPECT_EQ(params->Item("P14021_32_DAMPING/p14021_32_damping"), e);
    EXPECT_EQ(params->Find("p14021_32_damping/P14021_32_Damping"), e);
    EXPECT_TRUE(params->Exists("P14021_32_damping/p14021_32_damping"));
    EXPECT_EQ(params->Item("p14021_32_damping/p14021_32_damping")->IPrivateDataElement_Name(),
              "p14021_32_Damping/p14021_32_Damping");
    // The part before the slash alone finds nothing: a lookup needs the whole name. Find answers a
    // miss with null, where Item raises error 5.
    EXPECT_EQ(params->Find("p14021_32_damping"), nullptr);

    params->Remove("P14021_32_DAMPING/P14021_32_DAMPING");
    EXPECT_EQ(params->Count(), 0u);
}

TEST_F(ParametersTest, ErrorsOfElementAccess) {
    Add("DataStatus");
    std::string text;
    EXPECT_EQ(ErrorNumberOf([&] { params->Item("p99999_32_missing/x"); }, &text), 5);
    // The message quotes the name that was asked for, which is what lets a caller trace a failed
    // lookup.
    EXPECT_NE(text.find("p99999_32_missing/x"), std::string::npos) << text;

    EXPECT_EQ(ErrorNumberOf([&] { params->Remove("nothing"); }), 5);
    // Differs from the held "DataStatus" only in case, so it counts as a duplicate key (457). An
    // empty name is a bad argument (5) and a null element a missing object (91).
    EXPECT_EQ(ErrorNumberOf([&] { params->Add(MakeElement("DATASTATUS")); }), 457);
    EXPECT_EQ(ErrorNumberOf([&] { params->Add(MakeElement("")); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { params->Add(nullptr); }), 91);
    EXPECT_EQ(ErrorNumberOf([&] { params->AddBefore(MakeElement("x"), "nothing"); }), 5);
    // None of the refused calls may leave a partial entry behind, so the count is still that of
    // the single element added at the start.
    EXPECT_EQ(params->Count(), 1u);
}

TEST_F(ParametersTest, InsertionAndIterationFollowContainerOrder) {
    Add("a");
    Add("c");
    // The anchor is found without regard to case. The order grows from a, c to a, b, c, then a, b,
    // c, d, and finally gets "first" at the front.
    params->AddBefore(MakeElement("b"), "C");
    params->AddAfter(MakeElement("d"), "c");
    params->AddBefore(MakeElement("first"), "A");

    std::vector<std::string> iterated;
    for (const auto& e : *params) iterated.push_back(e->IPrivateDataElement_Name());
    EXPECT_EQ(iterated, (std::vector<std::string>{"first", "a", "b", "c", "d"}));
    EXPECT_EQ(params->Item("D")->IPrivateDataElement_Name(), "d");  // keys re-indexed
}

TEST_F(ParametersTest, GetParameterCollectionListsRecordMembersInOrder) {
    Add("s1_rec/");
    Add("s1_rec/header");
    Add("s1_rec/value");
    Add("s1_recother/value");  // same prefix without the "/"
    Add("s1_rec");             // no record separator
    Add("other/");
    Add("S1_REC/late");  // added later, other case
    Add("s1_rec/inner/");
    Add("s1_rec/inner/x");

    // The match is on the prefix up to and including the slash. The record's own element is left
    // out, members of a nested record are included, and "s1_recother/value" fails at the slash.
    EXPECT_EQ(Names(params->GetParameterCollection("S1_Rec/")),
              (std::vector<std::string>{"s1_rec/header", "s1_rec/value", "S1_REC/late",
                                        "s1_rec/inner/", "s1_rec/inner/x"}));
    EXPECT_EQ(Names(params->GetParameterCollection("s1_rec/inner/")),
              (std::vector<std::string>{"s1_rec/inner/x"}));
    // A record without members and an unknown record both give an empty list rather than an error.
    EXPECT_TRUE(params->GetParameterCollection("other/").empty());
    EXPECT_TRUE(params->GetParameterCollection("missing/").empty());
}

// The record index follows insertions in the middle and removals: members stay in container
// order, and lookups find every element where it now stands.
TEST_F(ParametersTest, RecordMembersFollowInsertionsAndRemovals) {
    Add("rec/");
    Add("rec/b");
    Add("rec/d");
    Add("z");
    params->AddBefore(MakeElement("Rec/a", log), "REC/B");
    params->AddAfter(MakeElement("rec/c", log), "rec/b");
    // Inserted relative to an element outside the record, yet it still has to appear as the
    // record's last member.
    params->AddBefore(MakeElement("rec/e", log), "z");
    EXPECT_EQ(Names(params->GetParameterCollection("rec/")),
              (std::vector<std::string>{"Rec/a", "rec/b", "rec/c", "rec/d", "rec/e"}));
    EXPECT_EQ(Names(params->Snapshot()),
              (std::vector<std::string>{"rec/", "Rec/a", "rec/b", "rec/c", "rec/d", "rec/e", "z"}));

    params->Remove("REC/C");
    // Removing the record's own element does not remove its members; they can still be listed
    // under its name.
    params->Remove("rec/");
    EXPECT_EQ(Names(params->GetParameterCollection("rec/")),
              (std::vector<std::string>{"Rec/a", "rec/b", "rec/d", "rec/e"}));
    for (const char* name : {"rec/a", "REC/B", "rec/d", "rec/E", "Z"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(params->Find(name), nullptr);
        EXPECT_TRUE(platform::SameText(params->Item(name)->IPrivateDataElement_Name(), name));
    }
    EXPECT_EQ(params->Find("rec/c"), nullptr);
    // "Rec/a" survived both removals, so its name must still be refused after the positions have
    // shifted.
    EXPECT_EQ(ErrorNumberOf([&] { params->Add(MakeElement("REC/A", log)); }), 457);
    EXPECT_EQ(params->Count(), 5u);
}

// Many elements added in scrambled order and case: the index merges its unordered tail many
// times. Every element is still found without regard to case, a name already held (in another
// case, ordered or in the tail) is refused, and a record lists its members in container order.
TEST_F(ParametersTest, LargeScrambledModelKeepsItsIndex) {
    std::vector<std::string> added;
    for (int i = 0; i < 300; ++i) {
        // The step of 137 scatters neighbours: i = 0, 1, 2, 3 gives n = 0, 137, 274, 111. For n =
        // 137 the name is "rec/m4_137", as 137 % 3 is 2 and 137 % 7 is 4.
        const int n = (i * 137) % 300;  // 137 and 300 are coprime: each n once
        std::string name = (n % 3 == 0 ? "REC" : "rec") + std::string("/m") +
                           std::to_string(n % 7) + "_" + std::to_string(n);
        // Six values (0, 50, up to 250) get names outside the record, which leaves 294 members.
        if (n % 50 == 0) name = "other_" + std::to_string(n);
        Add(name);
        added.push_back(name);
    }
    for (size_t pos = 0; pos < added.size(); ++pos) {
        std::string upper = added[pos];
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_NE(params->Find(upper), nullptr) << upper;
        EXPECT_EQ(params->Item(upper)->IPrivateDataElement_Name(), added[pos]);
    }
    // The last three added are still in the tail.
    for (const char* held : {"rec/M3_3", "Rec/M3_136", "OTHER_250", "rec/m1_295", "REC/M2_163"}) {
        SCOPED_TRACE(held);
        EXPECT_EQ(ErrorNumberOf([&] { params->Add(MakeElement(held, log)); }), 457);
    }
    std::vector<std::string> members;
    // Add appends, so the order of addition is the container order. Lower-casing first counts
    // "REC/" and "rec/" names as one record.
    for (const std::string& name : added) {
        if (platform::LCase(name).starts_with("rec/")) members.push_back(name);
    }
    EXPECT_EQ(Names(params->GetParameterCollection("Rec/")), members);
    EXPECT_EQ(params->Count(), 300u);
}

TEST_F(ParametersTest, DataChangedRunsModelThenEachGuiAndNestsInsideTheModel) {
    const auto a = Add("a");
    const auto b = Add("b");
    model->OnDataChanged = [&](const DataElementPtr& e, DTMContext& ctx) {
        // The test for a ends the recursion: the nested notice for b comes back to this handler
        // and does nothing more.
        if (e == a) ctx.Parameters()->DataChanged(b, "");  // a rule changes b
    };

    params->DataChanged(a, "");

    // The whole notice for b, interfaces included, finishes before the model is done with a; only
    // then do the interfaces hear of a.
    EXPECT_EQ(*log, (CallLog{"model:a", "model:b", "model:b:end", "g1:b", "g2:b", "model:a:end",
                             "g1:a", "g2:a"}));
}

TEST_F(ParametersTest, ModelErrorReachesCallerAndSkipsGuis) {
    const auto a = Add("a", kMarksDataSet);
    const auto b = Add("b", kMarksDataSet);
    model->OnDataChanged = [&](const DataElementPtr& e, DTMContext& ctx) {
        if (e == a) ctx.Parameters()->DataChanged(b, "");
        if (e == b) platform::RaiseError(platform::vbErrTypeMismatch, "rule failed");
    };

    std::string text;
    EXPECT_EQ(ErrorNumberOf([&] { params->DataChanged(a, ""); }, &text), 13);
    EXPECT_EQ(text, "rule failed");
    // The error raised for b passes through the notice for a as well, so neither ":end" entry nor
    // any interface entry is logged.
    EXPECT_EQ(*log, (CallLog{"model:a", "model:b"}));
    EXPECT_EQ(params->DataSetModified(), 0);
}

TEST_F(ParametersTest, ElementRemovedInsideItsOwnNoticeStaysAliveForTheGuis) {
    // The returned pointer is not kept. Once the handler removes the element, the test holds no
    // reference, so DataChanged must hold its own until the last interface has been told.
    Add("temp");
    model->OnDataChanged = [&](const DataElementPtr&, DTMContext& ctx) {
        ctx.Parameters()->Remove("temp");
    };

    // The argument refers into the container, which the model's handler changes.
    params->DataChanged(*params->begin(), "");

    EXPECT_EQ(params->Count(), 0u);
    EXPECT_EQ(log->back(), "g2:temp");
}

// Without a data model every tracked announcement of a marking element modifies the set; with
// one, the model decides (it marks a value that changed, not one announced again).
TEST_F(ParametersTest, TrackedChangesOfMarkingElementsModifyTheDataSet) {
    // The two defaulted fields come last, so a row names them only when it departs from a plain
    // context without a model.
    struct Case {
        const char* what;
        int32_t mode;
        bool track;
        int32_t modified;
        bool deviceUpdate = false;
        bool withModel = false;
    };
    const Case cases[] = {
        {"marking element, tracked", kMarksDataSet | 0x1, true, 1},
        {"element without the bit", 0x4, true, 0},
        {"tracking off", kMarksDataSet, false, 0},
        {"device values being stored", kMarksDataSet, true, 0, true},
        {"a data model that marks nothing", kMarksDataSet, true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each row keeps a modified flag or tracking setting from carrying over
        // into the next.
        const auto own = DTMContext::Create();
        own->Init(nullptr, c.withModel ? model : nullptr, nullptr, nullptr);
        Parameters& p = *own->Parameters();
        p.SetTrackChanges(c.track);
        p.SetDeviceUpdate(c.deviceUpdate);
        const auto e = MakeElement("e", log, c.mode);
        p.Add(e);
        p.DataChanged(e, "");
        EXPECT_EQ(p.DataSetModified(), c.modified);
        // Storing device values suspends tracking even though it was switched on, so TrackChanges
        // reports the combined state and not just the value set.
        EXPECT_EQ(p.TrackChanges(), c.track && !c.deviceUpdate);
    }
}

TEST_F(ParametersTest, DataSetChangedRunsModelThenGuis) {
    params->DataSetChanged();
    EXPECT_EQ(*log, (CallLog{"model:set", "g1:set", "g2:set"}));
    EXPECT_EQ(params->DataSetModified(), 0) << "the model decides";

    const auto own = DTMContext::Create();
    own->Init(nullptr, nullptr, nullptr, nullptr);
    own->Parameters()->DataSetChanged();
    // Without a model the flag is set directly, and no element with the marking bit is needed.
    EXPECT_EQ(own->Parameters()->DataSetModified(), 1);
}

TEST_F(ParametersTest, BulkChangeTellsGuisOnceAtTheOutermostEnd) {
    const auto a = Add("a");
    params->BeginUpdate();
    params->BeginUpdate();
    params->DataChanged(a, "");
    // Closes only the inner of two levels, so the interfaces must stay silent here.
    params->EndUpdate();
    EXPECT_EQ(*log, (CallLog{"model:a", "model:a:end"}));  // model at once, GUIs not yet
    params->EndUpdate();
    params->EndUpdate();  // unbalanced: ignored
    // The interfaces get one notice for the whole set in place of one for the element, and the
    // surplus EndUpdate does not repeat it.
    EXPECT_EQ(*log, (CallLog{"model:a", "model:a:end", "g1:set", "g2:set"}));

    log->clear();
    params->BeginUpdate();
    params->EndUpdate();
    EXPECT_TRUE(log->empty());  // nothing changed, nothing told
}

TEST_F(ParametersTest, InitNewInitialisesEveryElementUntracked) {
    Add("a");
    Add("b");
    // Set beforehand so that the later check for 0 shows InitNew clearing the flag, not merely
    // leaving it alone.
    params->SetDataSetModified(1);

    params->InitNew("");

    EXPECT_EQ(*log, (CallLog{"initnew:a:dtm:untracked", "initnew:b:dtm:untracked"}));
    // Tracking is off only while the elements initialise; it must be on again afterwards, or later
    // edits would not mark the set.
    EXPECT_TRUE(params->TrackChanges());
    EXPECT_EQ(params->DataSetModified(), 0);
}

TEST_F(ParametersTest, DataModelComesFromTheContext) {
    EXPECT_EQ(params->DataModel(), model);
    EXPECT_EQ(params->Context(), context);
    Parameters standalone;
    EXPECT_EQ(standalone.DataModel(), nullptr);
    // Without context and model only the bookkeeping runs.
    standalone.Add(MakeElement("x", nullptr, kMarksDataSet));
    standalone.DataChanged(standalone.Item("x"));
    // Nothing here switches tracking on, so this also shows that a new container tracks changes
    // from the start.
    EXPECT_EQ(standalone.DataSetModified(), 1);
}

// --- Lock --------------------------------------------------------------------------------------

class LockingContainer : public fdt::IFdtContainer {
  public:
    // The answer given to lock requests; a test flips it to play a frame that refuses.
    bool Grant = true;
    // Refused requests are recorded too, as the entry is made before the answer is returned.
    std::vector<std::string> Calls;
    bool IFdtContainer_SaveRequest(const std::string&) override { return true; }
    bool IFdtContainer_LockDataSet(const std::string& tag) override {
        Calls.push_back("lock:" + tag);
        return Grant;
    }
    bool IFdtContainer_UnlockDataSet(const std::string& tag) override {
        Calls.push_back("unlock:" + tag);
        return true;
    }
};

TEST_F(ParametersTest, LockIsGrantedAgainToTheOwnerAndRefusedUnderAForeignLock) {
    EXPECT_TRUE(params->LockDataSet());
    // A repeated lock by the holder succeeds but is not counted: the single unlock below releases
    // it.
    EXPECT_TRUE(params->LockDataSet());
    EXPECT_TRUE(params->IsLocked());
    EXPECT_FALSE(params->IsForeignLocked());

    bool released = false;
    params->UnlockDataSet(released);
    EXPECT_TRUE(released);
    EXPECT_FALSE(params->IsLocked());
    params->UnlockDataSet(released);
    EXPECT_FALSE(released);

    // A foreign lock makes IsLocked true as well, so only IsForeignLocked tells whose lock it is.
    params->OnLockDataSet("", "other user");
    EXPECT_TRUE(params->IsForeignLocked());
    EXPECT_TRUE(params->IsLocked());
    EXPECT_EQ(params->ForeignLockUser(), "other user");
    EXPECT_FALSE(params->LockDataSet());
    params->UnlockDataSet(released);  // never releases a foreign lock
    EXPECT_FALSE(released);
    EXPECT_TRUE(params->IsForeignLocked());

    EXPECT_TRUE(params->OnUnlockDataSet("", "other user"));
    EXPECT_FALSE(params->IsLocked());
    EXPECT_TRUE(params->LockDataSet());
}

TEST_F(ParametersTest, LockGoesThroughTheFrameContainer) {
    const auto container = std::make_shared<LockingContainer>();
    context->SetContainer(container);
    context->SetSystemTag("TAG1");

    container->Grant = false;
    EXPECT_FALSE(params->LockDataSet());
    // A refusal by the frame must leave no lock behind, so that the next attempt asks again.
    EXPECT_FALSE(params->IsLocked());
    container->Grant = true;
    EXPECT_TRUE(params->LockDataSet());
    EXPECT_TRUE(params->LockDataSet());  // held: the frame is not asked again
    params->UnlockDataSet();
    params->UnlockDataSet();  // not held: the frame is not told again
    // Two lock entries for three successful or refused attempts: the refused one and the first
    // granted one. The third call is answered from the lock already held.
    EXPECT_EQ(container->Calls,
              (std::vector<std::string>{"lock:TAG1", "lock:TAG1", "unlock:TAG1"}));
}

TEST_F(ParametersTest, FrameEventsForAnotherInstanceAreIgnored) {
    context->SetSystemTag("TAG1");
    params->OnLockDataSet("TAG2", "u");
    EXPECT_FALSE(params->IsForeignLocked());
    // Tags are compared without regard to case, so "tag1" addresses this instance while "TAG2"
    // does not.
    params->OnLockDataSet("tag1", "u");
    EXPECT_TRUE(params->IsForeignLocked());
    // The result tells whether the event was meant for this instance; a release for another one
    // must not clear the foreign lock.
    EXPECT_FALSE(params->OnUnlockDataSet("TAG2", "u"));
    EXPECT_TRUE(params->IsForeignLocked());
    EXPECT_TRUE(params->OnUnlockDataSet("TAG1", "u"));
    EXPECT_FALSE(params->IsForeignLocked());

    params->OnParameterChanged("TAG2", "<x/>");
    EXPECT_TRUE(log->empty());
    params->OnParameterChanged("TAG1", "<x/>");
    EXPECT_EQ(*log, (CallLog{"g1:set", "g2:set"}));  // GUIs refresh, the model is not run
}

}  // namespace
}  // namespace framework
