// What the rules derive from a data set (each row's use, the units and lists a rule picks) is a
// function of its values alone: after any door stored them, in any order, it is what a new
// instance derives when it takes the same values, and a save, close and open change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "fresh_load.h"
#include "new_instance.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "rules/device_rules.h"

namespace {

using demo::testing::CodesOf;
using demo::testing::DemoSessionTest;
using demo::testing::DerivedOf;
using demo::testing::DerivedSet;
using demo::testing::Disagreements;
using demo::testing::FreshLoad;
using demo::testing::NewInstance;

framework::Parameters& ParamsOf(demo::Session& session) {
    return *session.Frame().Dtm(session.Tag())->DTMContext()->Parameters();
}

class DerivedUseTest : public DemoSessionTest {
  protected:
    framework::Parameters& Params() { return ParamsOf(*session_); }

    // What a reopen of the saved instance derives (a new instance taking the saved values).
    DerivedSet Reopened() {
        const std::filesystem::path file =
            std::filesystem::path(options_.Project) / (session_->Tag() + ".bag.xml");
        FreshLoad fresh(file, session_->Tag(), std::nullopt);
        EXPECT_TRUE(fresh.Opened()) << fresh.Output();
        return fresh.With([&] { return DerivedOf(ParamsOf(*fresh)); });
    }

    // What a new instance derives from the session's values: the session's export imported
    // into an instance that uploaded a converter of the same order code (created at the first
    // call, later documents imported over it).
    DerivedSet NewInstanceDerives() {
        const std::filesystem::path document = folder_ / "values.xml";
        EXPECT_TRUE(Script("export " + document.string() + "\n")) << err_.str();
        if (!newInstance_) {
            newInstance_ = std::make_unique<NewInstance>(options_.OrderCode, session_->Tag());
            EXPECT_TRUE(newInstance_->Uploaded()) << newInstance_->Output();
        }
        newInstance_->Import(document);
        const DerivedSet derived =
            newInstance_->With([&] { return DerivedOf(newInstance_->Params()); });
        // The session's host again (a session installs its own as it begins).
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &session_->Host()));
        return derived;
    }
    std::unique_ptr<NewInstance> newInstance_;

    // Derives the set again in the same instance: every use the rules gave is dropped (a page's
    // kept use stays), then the whole-set pass. Cheap, it checks every code; it shares the
    // rules' and the pass's faults, which the new instance does not.
    DerivedSet Rederived() {
        framework::Parameters& params = Params();
        const DerivedSet before = DerivedOf(params);
        for (const framework::DataElementPtr& item : params) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e) continue;
            e->RuleTrace.reset();
            if (!e->KeptValidity() && !e->Temporary) e->SetValidity(true);
        }
        {
            framework::TrackChangesOff off(params);
            params.DataSetChanged();
        }
        return DerivedOf(params);
    }

    // Runs the script (whose last step may be refused) and checks that the saved set reopens
    // with what the session derived.
    void ExpectReopenDerivesTheSame(const std::string& script) {
        Script(script);
        ASSERT_TRUE(Script("save\n")) << err_.str();
        const DerivedSet session = DerivedOf(Params());
        EXPECT_EQ(Disagreements(session, Reopened()), std::vector<std::string>{});
    }
};

// The sessions the users ran: each leaves what a reopen derives.
TEST_F(DerivedUseTest, EveryDoorLeavesWhatAReopenDerives) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        const char* Script;
    };
    const Row rows[] = {
        {"counter-1 selection set to 3", "QH520114CC",
         "set p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl 3\n"},
        // Slot B of this code is no pulse or frequency output: the phase shift goes back to 0.
        {"pulse B phase shift", "QH520114GG",
         "set p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung 1\n"},
        {"pulse D signal form there and back", "",
         "set p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform 2\n"
         "set p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform 0\n"},
        {"identification to another I/O code", "",
         "identify open\npress next\nidentify option 2\nidentify code QH520114AA\n"
         "press next\npress next\npress next\nclose-method\n"},
        {"identification from QH52011D10 to QH520114AA", "QH52011D10",
         "identify open\npress next\nidentify option 2\nidentify code QH520114AA\n"
         "press next\npress next\npress next\nclose-method\n"},
        // The Cancel gives back the identification's values, not the use they had: the
        // selection stored from outside stays, and the rows follow it.
        {"identification's Cancel after a set of the counter-1 selection", "QH52011D10",
         "identify open\npress next\nidentify option 2\nidentify code QH520114AA\n"
         "press next\npress next\n"
         "set p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl 1\npress cancel\n"
         "close-method\n"},
        {"diagnosis 2 selection, then a page read", "QH520114GG",
         "set p4361_32_diagnosis_2/p4361_32_diagnosis_2 9\nnav\nnode \"Measuring page 1\"\n"
         "read\nnav close\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        session_.reset();
        options_.Project = (folder_ / row.Name).string();
        options_.OrderCode = row.OrderCode;
        Start(row.Name);
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
        ExpectReopenDerivesTheSame(row.Script);
    }
}

// After the counter-1 selection moves to 3, the rows of the old selection are no longer used
// (the set value of counter B refuses a value), and "Display 2 mode" is used again once the
// selection is back at 1, as a fresh upload shows it.
TEST_F(DerivedUseTest, TheCounterSelectionDecidesAtOnce) {
    options_.OrderCode = "QH520114CC";
    Start("counters");
    ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
    const auto use = [&](const char* path) {
        return datamodel::AsDataElement(Params().Item(path))->Validity();
    };
    constexpr const char* kMode = "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung";
    ASSERT_TRUE(Script("set p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl 3\n"));
    EXPECT_FALSE(
        use("s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen"));
    EXPECT_FALSE(use(kMode));
    EXPECT_FALSE(Script(
        "set s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen 5\n"));
    EXPECT_NE(err_.str().find("not used in this configuration"), std::string::npos) << err_.str();
    ASSERT_TRUE(Script("set p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl 1\n"));
    EXPECT_TRUE(use(kMode));
}

// A page read over a record whose unit code a rule writes from the diagnosis or concentration
// selection leaves the code the rule writes, as a reopen derives it; the converter's code stays
// the row's device value.
TEST_F(DerivedUseTest, AReadLeavesTheUnitCodeARuleWritesFromASelection) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        bool Concentration;
        const char* Selection;
        const char* Copy;
        int32_t Code;
    };
    const Row rows[] = {
        {"diagnosis 2", "QH520114GG", false, "p4361_32_diagnosis_2/p4361_32_diagnosis_2 9",
         "s4663_32_range_disp1_line1__diag_2/p4393_32_unit_diag_2", 38},
        {"concentration 2", "QH520114CC", true,
         "p4353_32_concentration_2/p4353_32_concentration_2 3",
         "s4661_32_range_disp1_line1__conc_2/p4391_32_unit_conc_2", 57},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        session_.reset();
        options_.Project = (folder_ / row.Name).string();
        options_.OrderCode = row.OrderCode;
        options_.Concentration = row.Concentration;
        Start(row.Name);
        ASSERT_TRUE(Script(std::string("new\nupload\nsave\nset ") + row.Selection +
                           "\nnav\nnode \"Measuring page 1\"\nread\nnav close\n"))
            << err_.str();
        const datamodel::DataElementRef copy = datamodel::AsDataElement(Params().Item(row.Copy));
        EXPECT_EQ(platform::CLng(copy->TransientValue), row.Code);
        EXPECT_EQ(platform::CLng(copy->DeviceValue), 246);
        ExpectReopenDerivesTheSame("");
    }
}

// The identification's Cancel gives back the order code; what the rules derived from the typed
// code while a Hardware read stored beside the run (the code's positions) follows the code
// given back, as a reopen derives it.
TEST_F(DerivedUseTest, TheIdentificationsCancelLeavesThePositionsOfTheCodeItGivesBack) {
    options_.OrderCode = "QH52011D10";
    Start("positions");
    ASSERT_TRUE(
        Script("new\nupload\nsave\nidentify open\npress next\nidentify option 2\n"
               "identify code QH520114AA\npress next\npress next\nnav\nnode Hardware\n"
               "read\nnav close\nidentify open\npress cancel\nclose-method\n"))
        << err_.str();
    // "D", "1", "0": the characters' indexes.
    const std::pair<const char*, int32_t> positions[] = {
        {"cbCNumberDetectPos8", 13}, {"cbCNumberDetectPos9", 1}, {"cbCNumberDetectPos10", 0}};
    for (const auto& [path, index] : positions) {
        EXPECT_EQ(platform::CLng(datamodel::AsDataElement(Params().Item(path))->TransientValue),
                  index)
            << path;
    }
    ExpectReopenDerivesTheSame("");
}

// A `set` beside the identification is judged as on a data set of the code the run shows: on
// its comparison step a row the typed code does not use (pulse output D's synchronisation where
// slot B cannot pulse) is refused as the same `set` is outside a run, and one the typed code uses
// where the old did not is taken. Whatever the Finish or the Cancel then keeps, a reopen derives
// the same use and its save writes the same file.
TEST_F(DerivedUseTest, ASetBesideTheIdentificationIsJudgedOnTheCodeItShows) {
    constexpr const char* kSet =
        "set p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati"
        " 1\n";
    struct Row {
        const char* Name;
        const char* Converter;  // the converter's code, uploaded before the run
        const char* Typed;      // the code typed in the run
        const char* Beside;     // what happens on the comparison step before the `set`
        const char* Shows;      // the code whose data set the `set` is judged on
        const char* End;
    };
    const Row rows[] = {
        {"to a code without synchronisation, Finish", "QH52011D10", "QH520114GG", "", "QH520114GG",
         "press next\n"},
        {"from pulse outputs on A and B, Finish", "QH520114CC", "QH520114GG", "", "QH520114GG",
         "press next\n"},
        {"slot B a current output, Finish", "QH52011D10", "QH520114AA", "", "QH520114AA",
         "press next\n"},
        {"slot B a status output, Finish", "QH52011D10", "QH52011100", "", "QH52011100",
         "press next\n"},
        {"slot B of function 7, Finish", "QH52011D10", "QH520154C8", "", "QH520154C8",
         "press next\n"},
        {"to a code without synchronisation, Cancel", "QH52011D10", "QH520114GG", "", "QH520114GG",
         "press cancel\n"},
        {"to a code with synchronisation, Finish", "QH520114GG", "QH52011D10", "", "QH52011D10",
         "press next\n"},
        // The synchronisation set for the typed code stays after the Cancel beside the old
        // code, which does not use it: the rules derive from it as a reopen does.
        {"to a code with synchronisation, Cancel", "QH520114GG", "QH52011D10", "", "QH52011D10",
         "press cancel\n"},
        // The upload brings the converter's code and hardware from outside the run.
        {"an upload beside the run, Finish", "QH52011D10", "QH520114GG", "upload\n", "QH52011D10",
         "press next\n"},
    };
    // The `set`'s outcome outside a run on a data set of each code: taken, or the refusal.
    std::map<std::string, std::string> outside;
    const auto outcome = [&](bool taken) {
        if (taken) return std::string("taken");
        const std::string errors = err_.str();
        const size_t error = errors.rfind("error: ");
        return error == std::string::npos ? errors
                                          : errors.substr(error, errors.find('\n', error) - error);
    };
    for (const Row& row : rows) {
        if (outside.contains(row.Shows)) continue;
        options_.OrderCode = row.Shows;
        Start(std::string("outside ") + row.Shows);
        ASSERT_TRUE(Script("new\nupload\n")) << err_.str();
        outside[row.Shows] = outcome(Script(kSet));
    }
    EXPECT_EQ(outside["QH520114GG"].find("error: "), 0u);
    EXPECT_EQ(outside["QH52011D10"], "taken");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_.OrderCode = row.Converter;
        Start(row.Name);
        ASSERT_TRUE(Script(std::string("new\nupload\nsave\nidentify open\npress next\n"
                                       "identify option 2\nidentify code ") +
                           row.Typed + "\npress next\npress next\n" + row.Beside))
            << err_.str();
        EXPECT_EQ(outcome(Script(kSet)), outside[row.Shows]);
        ASSERT_TRUE(Script(std::string("identify open\n") + row.End + "close-method\nsave\n"))
            << err_.str();
        EXPECT_EQ(Disagreements(DerivedOf(Params()), Reopened()), std::vector<std::string>{});
        const std::filesystem::path file =
            std::filesystem::path(options_.Project) / (session_->Tag() + ".bag.xml");
        const auto text = [&file] {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        };
        const std::string saved = text();
        ASSERT_TRUE(Script("close\nopen\nsave\n")) << err_.str();
        EXPECT_EQ(demo::testing::BagDifferences(saved, text()), std::vector<std::string>{});
    }
}

// For each writable list element a rule follows, each of its codes, on converters of four order
// codes: a `set` leaves every row's use, unit and list as a derivation from scratch on the same
// values gives them, and (at each setting's last code) as a new instance that takes the same
// values by an import. The settings' checks are split in two halves, each run by its own test
// (every `set` is made in both, so each half checks the same states).
constexpr size_t kHalves = 2;
class DerivedUseTableTest : public DerivedUseTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, size_t>> {
};

TEST_P(DerivedUseTableTest, ASetOfAnyCodeLeavesWhatANewInstanceDerives) {
    const auto [orderCode, half] = GetParam();
    options_.OrderCode = orderCode;
    Start("table");
    ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
    const rules::DeviceRules deviceRules;
    std::vector<std::string> inputs = deviceRules.Tables().Dependencies().Paths();
    for (const std::string& path : deviceRules.Tables().Twins().Paths()) inputs.push_back(path);
    size_t cases = 0;
    std::string history;
    for (size_t input = 0; input < inputs.size(); ++input) {
        const std::string& path = inputs[input];
        const bool checked = input % kHalves == half;
        const datamodel::DataElementRef element = datamodel::AsDataElement(Params().Find(path));
        if (!element || element->ValueList().empty() || element->IsReadOnly(Params())) continue;
        const platform::Variant start = element->TransientValue;
        std::vector<int32_t> codes = CodesOf(*element);
        codes.push_back(platform::CLng(start));
        for (size_t n = 0; n < codes.size(); ++n) {
            const int32_t code = codes[n];
            if (!element->Validity()) break;
            if (!Script("set " + path + " " + std::to_string(code) + "\n")) continue;
            history += "set " + path + " " + std::to_string(code) + "\n";
            ++cases;
            if (!checked) continue;
            const DerivedSet session = DerivedOf(Params());
            EXPECT_EQ(Disagreements(session, Rederived()), std::vector<std::string>{})
                << path << " " << code << "\n"
                << history;
            // The new instance (an import of the set's values) at each setting's last code
            // before the one it started with: one import per setting keeps the test's cost.
            if (n + 2 != codes.size()) continue;
            EXPECT_EQ(Disagreements(DerivedOf(Params()), NewInstanceDerives()),
                      std::vector<std::string>{})
                << "a new instance, " << path << " " << code << "\n"
                << history;
        }
    }
    EXPECT_GT(cases, 20u);
    newInstance_.reset();
    ASSERT_TRUE(Script("save\n")) << err_.str();
    EXPECT_EQ(Disagreements(DerivedOf(Params()), Reopened()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OrderCodes, DerivedUseTableTest,
                         ::testing::Combine(::testing::Values("QH50011100", "QH520114CC",
                                                              "QH52011D10", "QH520114AA"),
                                            ::testing::Range(size_t{0}, kHalves)));

}  // namespace
