// A run's notes: what a run stored itself is what it gives back (value, unit, flags and the
// state "holds no valid value") and what it weighs at its end; a store from outside the run
// ends the note of its element and marks the set at once.
#include "datamodel/run_notes.h"

#include <gtest/gtest.h>

#include <memory>

#include "change_test_support.h"
#include "datamodel/data_model.h"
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
        const framework::StoringFor storing(notes);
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
        int Status;  // after the run's end
    };
    const Case cases[] = {
        {"changed and kept", false, false, 2},
        {"changed and given back", false, true, 0},
        {"saved during the run, then given back", true, true, 2},
        {"saved during the run and kept", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m.Element("A")->StoreValue(nullptr, Int(0));
        m.Element("A")->PersistentValue = Int(0);
        m.MarkUnchanged(0);
        m.Params().SetDataSetModified(0);
        datamodel::BeginMethodRun(m.Ctx(), *notes);
        RunStores("A", Int(5));
        if (c.SavedDuringRun) {
            m.Element("A")->PersistentValue = m.Element("A")->TransientValue;
            m.MarkUnchanged(0);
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
        const framework::StoringFor storing(notes);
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

}  // namespace
}  // namespace datamodel_test
