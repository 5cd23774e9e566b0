// A run's notes: what a run stored itself is what it gives back (value, unit, flags and the
// state "holds no valid value") and what it weighs at its end; a store from outside the run
// ends the note of its element and marks the set at once.
#include "datamodel/run_notes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "change_test_support.h"
#include "datamodel/data_model.h"
#include "datamodel/read_checkpoint.h"
#include "datamodel/run_end_view.h"
#include "framework/store_notes.h"

namespace datamodel_test {
namespace {

using datamodel::RunNotes;
using platform::Variant;

Variant Int(int16_t value) {
    return Variant(value);
}

class RunNotesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m.MarkUnchanged(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
    }
    void TearDown() override { notes->Close(); }
    // A store of the run (its scope innermost), announced as a page edit is.
    void RunStores(const std::string& name, const Variant& value) {
        const framework::StoringFor storing(m.Ctx().Parameters(), notes);
        m.Element(name)->StoreValue(nullptr, value);
        m.Announce(name);
    }
    // A store from outside the run (a `set`, another page).
    void OutsideStores(const std::string& name, const Variant& value) {
        m.Element(name)->StoreValue(nullptr, value);
        m.Announce(name);
    }
    int16_t Value(const std::string& name) const {
        return platform::CInt(m.Element(name)->TransientValue);
    }

    ChangeModel m;
    std::shared_ptr<RunNotes> notes = std::make_shared<RunNotes>(RunNotes::Kind::MethodRun);
};

TEST_F(RunNotesTest, OnlyWhatTheRunStoredIsGivenBackAndAnOutsideStoreMarksAtOnce) {
    RunStores("A", Int(5));
    RunStores("B", Int(6));
    EXPECT_EQ(m.DataStatus(), 0);  // the run's own changes wait for its end
    // The same value from outside ends the run's note of B: it stands and marks.
    OutsideStores("B", Int(6));
    EXPECT_EQ(m.DataStatus(), 2);
    OutsideStores("C", Int(7));

    notes->GiveBack(m.Ctx(), true);
    EXPECT_EQ(Value("A"), 0);
    EXPECT_EQ(Value("B"), 6);
    EXPECT_EQ(Value("C"), 7);
    EXPECT_FALSE(m.Element("A")->UnsentChange());
    EXPECT_TRUE(m.Element("B")->UnsentChange());
}

TEST_F(RunNotesTest, TheRunsEndWeighsItsNotesAgainstTheFile) {
    struct Case {
        const char* Name;
        bool SavedDuringRun;
        bool GivenBack;
        int Status;    // after the run's end
        int File = 0;  // what the file holds of A (the set holds 0 before the run)
        // The run's value taken as seen (a download's reference), then the same value stored
        // from outside (an upload): the note ends, the value stays other than the file.
        bool SeenThenStoredFromOutside = false;
    };
    const Case cases[] = {
        {"changed and kept", false, false, 2},
        {"changed and given back", false, true, 0},
        {"saved during the run, then given back", true, true, 2},
        {"saved during the run and kept", true, false, 0},
        // An unsaved change before the run: the run that leaves it as it was marks nothing.
        {"changed and given back beside a file holding another value", false, true, 0, 3},
        {"changed, seen, stored from outside and kept", false, false, 2, 0, true},
        {"saved, seen, stored from outside and kept", true, false, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m.Element("A")->StoreValue(nullptr, Int(0));
        m.Element("A")->PersistentValue = Int(static_cast<int16_t>(c.File));
        m.MarkUnchanged(0);
        m.Params().SetDataSetModified(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        RunStores("A", Int(5));
        if (c.SavedDuringRun) {
            m.Element("A")->PersistentValue = m.Element("A")->TransientValue;
            m.MarkUnchanged(0);
        }
        if (c.SeenThenStoredFromOutside) {
            m.MarkUnchanged(1);
            OutsideStores("A", Int(5));
        }
        if (c.GivenBack) notes->GiveBack(m.Ctx(), true);
        datamodel::EndMethodRun(m.Ctx(), *notes);
        EXPECT_EQ(m.DataStatus(), c.Status);
        EXPECT_EQ(m.Params().DataSetModified() != 0, c.Status == 2);
    }
}

TEST_F(RunNotesTest, WhatIsGivenBackCarriesTheStateOfNoValidValue) {
    const datamodel::DataElementRef a = m.Element("A");
    a->RefuseStoredValue(Variant("abc"), Variant(), nullptr);
    ASSERT_TRUE(a->HoldsNoValidValue());
    {
        const framework::StoringFor storing(m.Ctx().Parameters(), notes);
        a->StoreValue(nullptr, Int(4));
        a->TakeGivenValue();  // as a read into the data set takes it
        a->SetStatusFlag(datamodel::sfNeeded);
        m.Announce("A");
    }
    ASSERT_FALSE(a->StandsInForRefusedValue());

    notes->GiveBack(m.Ctx(), true);
    EXPECT_TRUE(a->HoldsNoValidValue());
    EXPECT_TRUE(a->StandsInForRefusedValue());
    EXPECT_EQ(a->StatusFlags() & datamodel::sfNeeded, 0);
}

TEST_F(RunNotesTest, GivingBackChangesNothingTheRunDidNotStore) {
    // The rules derive B from A.
    m.Rules->OnEvaluate = [](const datamodel::DataElementRef& e, framework::DTMContext& ctx,
                             int32_t) {
        if (e->Name != "A") return;
        const auto b = datamodel::AsDataElement(ctx.Parameters()->Item("B"));
        b->StoreValue(nullptr,
                      Variant(static_cast<int16_t>(platform::CInt(e->TransientValue) + 100)));
        ctx.Parameters()->DataChanged(b, "");
    };
    RunStores("A", Int(5));
    ASSERT_EQ(Value("B"), 105);
    OutsideStores("B", Int(42));  // the user's own B, set while the run is at work

    notes->GiveBack(m.Ctx(), true);
    EXPECT_EQ(Value("A"), 0);
    EXPECT_EQ(Value("B"), 42);
}

// The rules derive B from A (B = A + 100).
void DeriveBFromA(RecordingRules& rules) {
    rules.OnEvaluate = [](const datamodel::DataElementRef& e, framework::DTMContext& ctx, int32_t) {
        if (e->Name != "A") return;
        const auto b = datamodel::AsDataElement(ctx.Parameters()->Item("B"));
        b->StoreValue(nullptr,
                      Variant(static_cast<int16_t>(platform::CInt(e->TransientValue) + 100)));
        ctx.Parameters()->DataChanged(b, "");
    };
}

// A read that fails gives back everything it stored, the rules' stores following its answers
// included, and hands the notes it ended back to the open method run; the converter's answers
// stay known; a store from outside since stands.
TEST_F(RunNotesTest, AFailedReadUndoesItsStoresAndHandsTheRunsNotesBack) {
    struct Case {
        const char* Name;
        bool RunStoresFirst;    // the method run stores A = 5 before the read
        bool OutsideAfterRead;  // `set` B = 42 after the read
        int16_t AAfterRead;     // after the read's give-back
        int16_t BAfterRead;
        int16_t AAfterRun;  // after the method run's give-back
    };
    const Case cases[] = {
        {"the rules follow the values put back", false, false, 0, 100, 0},
        {"the run's note comes back to it", true, false, 5, 105, 0},
        {"a value set from outside since stands", true, true, 5, 42, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DeriveBFromA(*m.Rules);
        m.Element("A")->StoreValue(nullptr, Int(0));
        m.Element("B")->StoreValue(nullptr, Int(100));
        m.Element("A")->DeviceValue = Int(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        if (c.RunStoresFirst) RunStores("A", Int(5));
        const auto read = std::make_shared<RunNotes>(RunNotes::Kind::Read);
        read->Open(m.Ctx().Parameters());
        read->Note(m.Element("A"));
        {
            const framework::StoringFor storing(m.Ctx().Parameters(), read);
            m.Element("A")->StoreValue(nullptr, Int(9));
            m.Element("A")->DeviceValue = Int(9);  // the converter's answer
            m.Announce("A");
        }
        ASSERT_EQ(Value("B"), 109);
        if (c.OutsideAfterRead) OutsideStores("B", Int(42));
        read->GiveBack(m.Ctx(), false);
        read->Close();
        EXPECT_EQ(Value("A"), c.AAfterRead);
        EXPECT_EQ(Value("B"), c.BAfterRead);
        EXPECT_EQ(platform::CInt(m.Element("A")->DeviceValue), 9);
        notes->GiveBack(m.Ctx(), true);
        EXPECT_EQ(Value("A"), c.AAfterRun);
        notes->Close();
    }
}

// A flag bit the project file keeps is noted and weighed as a value is: a "not used" mark
// the run set, saved during the run and taken back before its end, marks the set.
TEST_F(RunNotesTest, TheRunsEndWeighsTheKeptFlagBitsAgainstTheFile) {
    struct Case {
        const char* Name;
        bool SavedDuringRun;
        int Status;
    };
    const Case cases[] = {{"not saved in between", false, 0}, {"saved in between", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const datamodel::DataElementRef a = m.Element("A");
        a->KeepValidity(true);
        m.MarkUnchanged(0);
        m.Params().SetDataSetModified(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        {
            const framework::StoringFor storing(m.Ctx().Parameters(), notes);
            a->KeepValidity(false);
        }
        if (c.SavedDuringRun) framework::TellFileWritten(*a);
        ASSERT_EQ(notes->NotedPersistedFlags(*a).value_or(0) & datamodel::sfValidity,
                  datamodel::sfValidity);
        {
            const framework::StoringFor storing(m.Ctx().Parameters(), notes);
            a->KeepValidity(true);
        }
        datamodel::EndMethodRun(m.Ctx(), *notes);
        EXPECT_EQ(m.DataStatus(), c.Status);
    }
}

// After the give-back what the run stores is final: noted by no run, and marking the set only
// where it differs from what the file holds.
TEST_F(RunNotesTest, WhatAWayOutStoresAfterItsGiveBackIsFinal) {
    struct Case {
        const char* Name;
        int16_t Final;  // stored after the give-back; the file holds 3
        int Status;
    };
    const Case cases[] = {{"what the file holds", 3, 0}, {"another value", 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m.Element("A")->StoreValue(nullptr, Int(3));
        m.Element("A")->PersistentValue = Int(3);
        m.MarkUnchanged(0);
        m.Params().SetDataSetModified(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        RunStores("A", Int(5));
        notes->GiveBack(m.Ctx(), true);
        ASSERT_EQ(Value("A"), 3);
        {
            const framework::StoringFor storing(m.Ctx().Parameters(), notes);
            datamodel::StoreFinal(m.Ctx(), [&] {
                m.Element("A")->StoreValue(nullptr, Int(c.Final));
                m.Announce("A");
            });
        }
        EXPECT_FALSE(notes->Holds(*m.Element("A")));
        EXPECT_FALSE(m.Element("A")->UnsentChange());
        datamodel::EndMethodRun(m.Ctx(), *notes);
        EXPECT_EQ(m.DataStatus(), c.Status);
    }
}

// Two instances in one process: a run holds, hears and cuts off only its own instance's
// elements and reads; the elements of another instance under the same paths are nothing to it.
TEST_F(RunNotesTest, ARunBelongsToItsOwnInstanceOnly) {
    ChangeModel other;
    other.MarkUnchanged(0);
    const auto trim = std::make_shared<RunNotes>(RunNotes::Kind::MethodRun);
    trim->HoldAsOwn("A");
    datamodel::BeginMethodRun(m.Ctx(), *trim);
    EXPECT_TRUE(framework::HeldByAnotherRun(*m.Element("A")));
    EXPECT_FALSE(framework::HeldByAnotherRun(*other.Element("A")));
    {
        // Its own store: no other run holds the element.
        const framework::StoringFor storing(m.Ctx().Parameters(), trim);
        EXPECT_FALSE(framework::HeldByAnotherRun(*m.Element("A")));
    }

    bool cutOff = false;
    const auto read = std::make_shared<RunNotes>(RunNotes::Kind::Read);
    read->SetCutOff([&cutOff] { cutOff = true; });
    read->Open(other.Ctx().Parameters());
    m.Params().Notes().CutOffOpenReads();
    EXPECT_FALSE(cutOff);
    other.Params().Notes().CutOffOpenReads();
    EXPECT_TRUE(cutOff);

    // The other instance's run stores into its own A within its scope: this run's note of A
    // stands, and each gives back its own.
    {
        const framework::StoringFor storing(m.Ctx().Parameters(), trim);
        m.Element("A")->StoreValue(nullptr, Int(5));
        m.Announce("A");
    }
    const auto otherRun = std::make_shared<RunNotes>(RunNotes::Kind::MethodRun);
    datamodel::BeginMethodRun(other.Ctx(), *otherRun);
    {
        const framework::StoringFor storing(other.Ctx().Parameters(), otherRun);
        // Stores of this instance made meanwhile are this instance's, not the other run's.
        const framework::StoringFor nested(m.Ctx().Parameters(), nullptr);
        other.Element("A")->StoreValue(nullptr, Int(7));
        other.Announce("A");
    }
    EXPECT_TRUE(otherRun->Holds(*other.Element("A")));
    EXPECT_FALSE(trim->Holds(*other.Element("A")));
    trim->GiveBack(m.Ctx(), true);
    EXPECT_EQ(Value("A"), 0);
    EXPECT_EQ(platform::CInt(other.Element("A")->TransientValue), 7);
    otherRun->GiveBack(other.Ctx(), true);
    EXPECT_EQ(platform::CInt(other.Element("A")->TransientValue), 0);
    read->Close();
    otherRun->Close();
    trim->Close();
}

// A read that runs while a run is open is undone against what the run did since the read began:
// the run's give-back during the read is a store from outside for the read; a note the read took
// over goes back to its run, or, where that run has given back meanwhile, the read puts back
// what the run's note holds, unless something from outside stored since.
TEST_F(RunNotesTest, UndosOverlap) {
    struct Case {
        const char* Name;
        bool ReadStoresA;      // the read answers A = 9 (else it answers only C)
        bool OutsideAfterRun;  // `set` A = 7 after the run's way out
        bool RunGivesBack;     // the run's way out gives back (Cancel), else it keeps (Finish)
        int16_t AAfterRead;    // after the read failed
        int16_t BAfterRead;
    };
    const Case cases[] = {
        {"the run gives back what the read only noted", false, false, true, 0, 100},
        {"the run gives back the note the read took over", true, false, true, 0, 100},
        {"the same, A set from outside since", true, true, true, 7, 107},
        {"the run keeps what the read took over", true, false, false, 5, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DeriveBFromA(*m.Rules);
        m.Element("A")->StoreValue(nullptr, Int(0));
        m.Element("B")->StoreValue(nullptr, Int(100));
        m.Element("C")->StoreValue(nullptr, Int(0));
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        RunStores("A", Int(5));
        ASSERT_EQ(Value("B"), 105);
        datamodel::ReadCheckpoint read;
        const std::vector<framework::DataElementPtr> covered{
            m.Params().Item("A"), m.Params().Item("B"), m.Params().Item("C")};
        read.Take(m.Ctx().Parameters(), covered);
        {
            const framework::StoringFor storing(m.Ctx().Parameters(), read.Notes());
            const std::string name = c.ReadStoresA ? "A" : "C";
            m.Element(name)->StoreValue(nullptr, Int(9));
            m.Element(name)->DeviceValue = Int(9);
            m.Announce(name);
        }
        if (c.RunGivesBack) notes->GiveBack(m.Ctx(), true);
        datamodel::EndMethodRun(m.Ctx(), *notes);
        if (c.OutsideAfterRun) OutsideStores("A", Int(7));
        read.PutBack(m.Ctx());
        EXPECT_EQ(Value("A"), c.AAfterRead);
        EXPECT_EQ(Value("B"), c.BAfterRead);
        EXPECT_EQ(Value("C"), 0);
    }
}

// A read that fails is weighed against the file as it is at the undo: a save while the read ran
// makes the value put back a change; without one the set stays as it was. A value put back
// beside a converter's answer that differs is a change not yet sent, also where the converter's
// value was unknown before the read.
TEST_F(RunNotesTest, AnUndoIsWeighedAgainstTheFileAtTheUndo) {
    struct Case {
        const char* Name;
        bool SavedDuringRead;
        int Status;  // after the read failed
    };
    const Case cases[] = {{"no save in between", false, 0}, {"a save in between", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const datamodel::DataElementRef a = m.Element("A");
        a->StoreValue(nullptr, Int(3));
        a->PersistentValue = Int(3);
        a->DeviceValue = platform::Variant();
        a->SetUnsentChange(false);
        m.MarkUnchanged(0);
        m.Params().SetDataSetModified(0);
        datamodel::ReadCheckpoint read;
        const std::vector<framework::DataElementPtr> covered{m.Params().Item("A")};
        read.Take(m.Ctx().Parameters(), covered);
        {
            // As a read stores: untracked.
            const framework::StoringFor storing(m.Ctx().Parameters(), read.Notes());
            const framework::TrackChangesOff off(m.Params());
            framework::TellStoreNotes(*a);
            a->DeviceValue = Int(9);
            a->StoreValue(nullptr, Int(9));
            a->PersistentValue = platform::Variant();  // as a read's store empties it
            m.Announce("A");
        }
        if (c.SavedDuringRead) {
            a->PersistentValue = a->TransientValue;
            framework::TellFileWritten(*a);
            m.MarkUnchanged(0);
            m.Params().SetDataSetModified(0);
        }
        read.PutBack(m.Ctx());
        EXPECT_EQ(Value("A"), 3);
        EXPECT_TRUE(a->UnsentChange());
        EXPECT_EQ(m.DataStatus(), c.Status);
        EXPECT_EQ(m.Params().DataSetModified() != 0, c.Status == 2);
    }
}

// A store from outside ends the note of the part it stores, the value or the mark; what the
// project would keep if the run ended now (RunEndView) is the note of each part that end gives
// back, and the view leaves the elements as they were.
TEST_F(RunNotesTest, AStoreFromOutsideEndsOnlyThePartItStores) {
    const datamodel::DataElementRef a = m.Element("A");
    const datamodel::DataElementRef b = m.Element("B");
    a->SetValidity(true);
    b->SetValidity(true);
    notes->GoesBackAtEveryEnd("A", framework::StoredPart::Mark);
    {
        const framework::StoringFor storing(m.Ctx().Parameters(), notes);
        a->SetValidity(false);
        b->SetValidity(false);
    }
    RunStores("A", Int(5));
    RunStores("B", Int(6));
    OutsideStores("A", Int(7));
    EXPECT_FALSE(notes->Holds(*a));
    ASSERT_TRUE(notes->NotedPersistedFlags(*a).has_value());
    EXPECT_NE(*notes->NotedPersistedFlags(*a) & datamodel::sfValidity, 0);

    struct Case {
        const char* Name;
        bool EndGivesBack;
        int16_t B;
        bool BValid;
    };
    const Case cases[] = {{"an end that keeps (Finish)", false, 6, false},
                          {"an end that gives back (Cancel)", true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        notes->SetEndGivesBack(c.EndGivesBack);
        {
            const datamodel::RunEndView end(m.Ctx());
            EXPECT_EQ(Value("A"), 7);
            EXPECT_TRUE(a->Validity());  // the run's own mark goes back at every end
            EXPECT_EQ(Value("B"), c.B);
            EXPECT_EQ(b->Validity(), c.BValid);
        }
        EXPECT_FALSE(a->Validity());
        EXPECT_FALSE(b->Validity());
        EXPECT_EQ(Value("B"), 6);
        EXPECT_TRUE(notes->Holds(*b));
    }
    // A mark stored from outside ends the note of the mark, not of the value.
    b->SetValidity(true);
    EXPECT_FALSE(notes->NotedPersistedFlags(*b).has_value());
    EXPECT_TRUE(notes->Holds(*b));
    notes->GiveBack(m.Ctx(), true);
    EXPECT_EQ(Value("B"), 0);
    EXPECT_TRUE(b->Validity());
    EXPECT_TRUE(a->Validity());
    EXPECT_EQ(Value("A"), 7);
}

}  // namespace
}  // namespace datamodel_test
