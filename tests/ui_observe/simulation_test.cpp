// The simulation page against the simulated converter: every kind of simulation, the pulse
// row, the live values while a simulation is held, and the page's safe forms.

#include <string>
#include <vector>

#include "datamodel/value_types.h"
#include "device/output_simulation.h"
#include "framework/i_private_process.h"
#include "framework/user_access.h"
#include "observe_fixture.h"
#include "ui/observe/page_simulation.h"

namespace ui_observe_test {
namespace {

using platform::Variant;
using ui::observe::simulation;

// Waits for an exchange on behalf of Read. The finish result is ignored, so a raised count says
// only that the exchange ended, not that it succeeded.
class Reader : public framework::IPrivateProcess {
  public:
    int Done = 0;
    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t, const Variant&) override {}
    void IPrivateProcess_OnProcessFinished(const std::string&, const Variant&) override { ++Done; }
};

class SimulationTest : public ObserveTest {
  protected:
    std::shared_ptr<simulation> OpenSimulation(const std::string& id = "frame-1") {
        return Open<simulation>("simulation", id);
    }
    // The optional is empty when the device has no state to give for the object, so a caller needs
    // a default or a check before it dereferences the result.
    std::optional<device::OutputSimulation::State> Simulated(uint16_t object) {
        return device->SimulationState({object, 17});
    }
    // Reads one record from the converter, as any page does.
    void Read(const std::string& record) {
        // The request is a local object, so the function must stay in RunUntil until the finish
        // callback has come. An ASSERT that fails here leaves only this helper; the calling test
        // runs on.
        framework::DataExchangeRequest request;
        request.Init(dtm->DTMContext());
        request.AddRequest(Params().Item(record), false);
        auto reader = std::make_shared<Reader>();
        ASSERT_EQ(request.ExecuteDataExchangeRequests(reader, true, false), 0);
        ASSERT_TRUE(RunUntil([&] { return reader->Done > 0; }));
    }
    // Visibility and enabling are separate: while one row runs, the start button of another can be
    // shown yet disabled, so tests check Enabled on their own.
    bool StartShown(const simulation& page, int row) {
        return page.Item("CmdStartSimulation", row)->Visible();
    }
    bool StopShown(const simulation& page, int row) {
        return page.Item("CmdStopSimulation", row)->Visible();
    }
    // The hardware selection of terminals A to D.
    static constexpr const char* kHardware[] = {
        "p42096_32_hardware_a/p42096_32_hardware_a", "p42097_32_hardware_b/p42097_32_hardware_b",
        "p42098_32_hardware_c/p42098_32_hardware_c", "p42099_32_hardware_d/p42099_32_hardware_d"};
    // Pulse output B in phase and every status output on function 0, so that each terminal's
    // hardware alone decides which simulation row it offers.
    void OfferEveryRow() {
        SetValue("p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung",
                 Variant(0));
        for (const char* function :
             {"p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a",
              "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b",
              "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c",
              "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d"}) {
            SetValue(function, Variant(0));
        }
    }
};

// Each case sets up its terminal, puts the value into the data set, opens a page of its own and
// starts the row. A pulse row must then end by itself; the others must repeat their write until
// Stop is clicked.
TEST_F(SimulationTest, EveryKindWritesItsTestRecordAndPulseRowsStopAfterOneWrite) {
    struct Case {
        const char* Name;
        // Index into the button arrays and, for 0 to 3, into kHardware: terminals A to D, then 4
        // mass flow, 5 density and 6 temperature.
        int Row;
        int Hardware;  // the terminal's hardware code in the data set (rows 0 to 3)
        const char* Element;
        double Value;  // typed, in the unit the row shows
        uint16_t Record;
        // True for the pulse rows, which go back to ready after a single write; false for rows
        // that write again and again.
        bool Once;
        // Worked from Value: 12 mA is 0.012 A, 0.85 kg/L is 850 kg/m3, and 26.85 degC plus 273.15
        // is 300 K.
        double Held;  // what the converter holds, in its own unit
    };
    // Currents show in mA ("Current_Unit"), the converter holds A; a new data set shows
    // density in kg/L (the converter: kg/m3) and temperature in degC (the converter: K).
    const Case cases[] = {
        {"current A", 0, 1, "simulation_current_a", 12, 5140, false, 0.012},
        {"frequency A", 0, 2, "simulation_frequency_a", 1234, 5653, false, 1234},
        {"pulse A", 0, 3, "simulation_pulse_a", 250, 5653, true, 250},
        {"status A", 0, 4, "simulation_status_a", 1, 6676, false, 1},
        {"limit switch A", 0, 5, "simulation_limit_a", 1, 6676, false, 1},
        {"control input A", 0, 6, "simulation_control_a", 1, 7700, false, 1},
        {"current B", 1, 1, "simulation_current_b", 8, 5396, false, 0.008},
        {"frequency B", 1, 2, "simulation_frequency_b", 900, 5909, false, 900},
        {"pulse B", 1, 3, "simulation_pulse_b", 40, 5909, true, 40},
        {"status B", 1, 4, "simulation_status_b", 1, 6932, false, 1},
        {"control input B", 1, 6, "simulation_control_b", 1, 7956, false, 1},
        {"current C", 2, 1, "simulation_current_c", 20, 9236, false, 0.02},
        {"limit switch C", 2, 5, "simulation_limit_c", 1, 10772, false, 1},
        {"frequency D", 3, 2, "simulation_frequency_d", 5000, 10005, false, 5000},
        {"pulse D", 3, 3, "simulation_pulse_d", 10, 10005, true, 10},
        {"status D", 3, 4, "simulation_status_d", 1, 11028, false, 1},
        {"mass flow", 4, 0, "simulation_mass_flow", 1.7, 1659, false, 1.7},
        {"density", 5, 0, "simulation_density", 0.85, 1660, false, 850},
        {"temperature", 6, 0, "simulation_temperature", 26.85, 1661, false, 300},
    };
    // Done once before the loop, since the cases change only the hardware codes and rely on these
    // settings staying as they are.
    OfferEveryRow();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from the device's current hardware, so that a case replaces one terminal's code
        // and the others keep what earlier cases gave them.
        device::IoHardware io = device->GetIoHardware();
        // Rows 4 to 6 belong to no terminal; without this check they would index past the four
        // entries of kHardware.
        if (c.Row < 4) {
            // The data set and the simulated device get the same code, so that the page's choice
            // of row and the converter's hardware agree.
            SetValue(kHardware[c.Row], Variant(c.Hardware));
            io.Functions[static_cast<size_t>(c.Row)] = static_cast<uint8_t>(c.Hardware);
        }
        device->SetIoHardware(io);
        // Set before the page opens and without the row's editor, so this test does not depend on
        // how typed text is checked.
        Params().Item(c.Element)->IPrivateDataElement_SetTransientValue(Variant(c.Value));
        const auto page = OpenSimulation("frame-" + std::to_string(++n));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(StartShown(*page, c.Row));
        // Some records serve two cases: frequency A and pulse A both write 5653. The counters
        // therefore carry over, and the checks below compare with this baseline; a record without
        // a state yet counts from a default one.
        const auto before = Simulated(c.Record).value_or(device::OutputSimulation::State{});
        ASSERT_TRUE(Click(*page, "CmdStartSimulation", c.Row));
        EXPECT_EQ(page->RunningRow(), c.Row);
        EXPECT_TRUE(StopShown(*page, c.Row));
        EXPECT_FALSE(StartShown(*page, c.Row));
        // One simulation at a time: while any row runs, the mass flow row cannot be started. In
        // the mass flow case itself this is the same button, then both hidden and disabled.
        EXPECT_FALSE(page->Item("CmdStartSimulation", 4)->Enabled());
        if (c.Once) {
            ASSERT_TRUE(RunUntil([&] { return page->RunningRow() == -1; }));
            // Gives a wrongly repeated write five seconds to show up before the count is taken, so
            // that exactly one write is proven and not just the first.
            Pass(5000);
            const auto state = Simulated(c.Record);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->Writes, before.Writes + 1);
            EXPECT_EQ(state->PulseBursts, before.PulseBursts + 1);
            EXPECT_FALSE(state->Active);
            EXPECT_TRUE(page->Item("CmdStartSimulation", 4)->Enabled());
            EXPECT_FALSE(StopShown(*page, c.Row));
        } else {
            // Three writes beyond the baseline show that the row repeats; a single one would also
            // fit a row that writes once.
            ASSERT_TRUE(RunUntil([&] {
                const auto state = Simulated(c.Record);
                return state && state->Writes >= before.Writes + 3;
            }));
            const auto state = Simulated(c.Record);
            EXPECT_TRUE(state->Active);
            // The tolerance is relative, 0.0085 for 850 and 0.00000012 for 0.012, so one factor
            // suits all units. A case holding 0 would demand an exact match.
            EXPECT_NEAR(state->Value, c.Held, std::abs(c.Held) * 1e-5);
            ASSERT_TRUE(Click(*page, "CmdStopSimulation", c.Row));
            EXPECT_EQ(page->RunningRow(), -1);
            const int writes = Simulated(c.Record)->Writes;
            Pass(5000);
            // A write may already be on the line when Stop is clicked, so one more is allowed; a
            // second would mean that the cycle still runs.
            EXPECT_LE(Simulated(c.Record)->Writes, writes + 1);
        }
        // Releases this page before the next case opens its own. The fixture keeps the control as
        // well and calls PrepareToRelease again in its destructor, so a second call has to be
        // harmless.
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// A row whose typed value was refused (the element keeps its earlier value) or whose value is
// none of its list's choices (a project brought it) carries an input error: the write's gate
// refuses a start from it, whose one message names the simulation value, sends nothing and
// leaves the row ready, where it sent a value the row did not show. Once the row holds a value
// it takes, the start writes.
TEST_F(SimulationTest, AStartFromARowWithAnInputErrorWritesNothing) {
    struct Case {
        const char* Name;
        int Row;
        int Hardware;  // the terminal's hardware code (rows 0 to 3)
        const char* Element;
        const char* Typed;  // refused as typed; nullptr: a list row holding 99
        // Kept as text for all rows; for a list row it is turned into an integer before it is
        // entered.
        const char* Good;   // a value the row takes
        uint16_t Record;
    };
    // Several cases share a record, such as status C and limit switch C with 10772, so request
    // counts are compared with a baseline taken in each case.
    const Case cases[] = {
        {"current A", 0, 1, "simulation_current_a", "25", "12", 5140},
        {"frequency A", 0, 2, "simulation_frequency_a", "20000", "1000", 5653},
        {"pulse A", 0, 3, "simulation_pulse_a", "0", "100", 5653},
        {"status A", 0, 4, "simulation_status_a", nullptr, "1", 6676},
        {"limit switch A", 0, 5, "simulation_limit_a", nullptr, "1", 6676},
        {"control input A", 0, 6, "simulation_control_a", nullptr, "1", 7700},
        {"current B", 1, 1, "simulation_current_b", "abc", "8", 5396},
        {"frequency B", 1, 2, "simulation_frequency_b", "-5", "900", 5909},
        {"pulse B", 1, 3, "simulation_pulse_b", "10001", "40", 5909},
        {"status B", 1, 4, "simulation_status_b", nullptr, "1", 6932},
        {"limit switch B", 1, 5, "simulation_limit_b", nullptr, "1", 6932},
        {"control input B", 1, 6, "simulation_control_b", nullptr, "1", 7956},
        {"current C", 2, 1, "simulation_current_c", "23", "20", 9236},
        {"status C", 2, 4, "simulation_status_c", nullptr, "1", 10772},
        {"limit switch C", 2, 5, "simulation_limit_c", nullptr, "1", 10772},
        {"frequency D", 3, 2, "simulation_frequency_d", "0", "5000", 10005},
        {"pulse D", 3, 3, "simulation_pulse_d", "x", "10", 10005},
        {"status D", 3, 4, "simulation_status_d", nullptr, "1", 11028},
        {"limit switch D", 3, 5, "simulation_limit_d", nullptr, "1", 11028},
        {"mass flow", 4, 0, "simulation_mass_flow", "abc", "1.5", 1659},
        {"density", 5, 0, "simulation_density", "6", "0.9", 1660},
        {"temperature", 6, 0, "simulation_temperature", "warm", "20", 1661},
    };
    OfferEveryRow();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Row < 4) {
            device::IoHardware io = device->GetIoHardware();
            SetValue(kHardware[c.Row], Variant(c.Hardware));
            io.Functions[static_cast<size_t>(c.Row)] = static_cast<uint8_t>(c.Hardware);
            device->SetIoHardware(io);
        }
        const auto page = OpenSimulation("frame-" + std::to_string(++n));
        ASSERT_NE(page, nullptr);
        std::shared_ptr<framework::ctlParameter> row;
        // The row is found by the element it is bound to, not by its index in the array; members
        // that are not a ctlParameter are skipped.
        for (const auto& control : page->ArrayMembers("ctlParameter1")) {
            const auto candidate = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (candidate && candidate->ParameterTag() == c.Element) row = candidate;
        }
        ASSERT_TRUE(row && row->Visible());
        // Goes through the row's editor as a user would. It returns true for a refused value too,
        // as the ASSERT on the refused text below needs; the refusal shows only in the element's
        // status flags.
        const auto type = [&row](const Variant& value) {
            return row->StartEdit() && row->Type(value) && row->EndEdit(true);
        };
        if (c.Typed) {
            ASSERT_TRUE(type(Variant(std::string(c.Typed))));
        } else {
            // Written to the element directly, past the row's editor, as a value from a loaded
            // project would arrive.
            SetValue(c.Element, Variant(99));
        }
        // Makes sure the input error is really there; without it the start below would be an
        // ordinary one and the test would prove nothing.
        ASSERT_NE(Params().Item(c.Element)->IPrivateDataElement_StatusFlags() &
                      datamodel::sfInputErrorMask,
                  0);
        const size_t writes = RequestsFor(c.Record);
        const size_t boxes = MessageTexts().size();
        ASSERT_TRUE(Click(*page, "CmdStartSimulation", c.Row));
        // Leaves time for a write that should not happen to reach the converter before the
        // requests are counted.
        Pass(3000);
        EXPECT_EQ(page->RunningRow(), -1);
        EXPECT_TRUE(StartShown(*page, c.Row));
        EXPECT_TRUE(page->Item("CmdStartSimulation", c.Row)->Enabled());
        EXPECT_FALSE(StopShown(*page, c.Row));
        EXPECT_EQ(RequestsFor(c.Record), writes);
        const std::vector<std::string> shown = MessageTexts();
        // Exactly one more message than before the click: neither a silent refusal nor a repeated
        // one passes.
        ASSERT_EQ(shown.size(), boxes + 1);
        EXPECT_NE(shown.back().find(std::string(": set ") + c.Element), std::string::npos)
            << shown.back();

        // List rows take the number of the choice, so "1" is entered as the integer 1; the other
        // rows get the text as typed.
        ASSERT_TRUE(type(c.Typed ? Variant(std::string(c.Good)) : Variant(std::stoi(c.Good))));
        ASSERT_TRUE(Click(*page, "CmdStartSimulation", c.Row));
        // Waits for the request and not for a running row, because a pulse row may already have
        // finished by the time it is looked at.
        EXPECT_TRUE(RunUntil([&] { return RequestsFor(c.Record) > writes; }));
        if (page->RunningRow() == c.Row) {
            ASSERT_TRUE(Click(*page, "CmdStopSimulation", c.Row));
        }
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// One page serves all cases, so each must be stopped and its held value must have lapsed before
// its last check. The value is compared twice: in the converter's unit through its state, and in
// the row's unit through a record read back.
TEST_F(SimulationTest, LiveValuesReportTheHeldSimulationAndTheRealValueAfterwards) {
    SetValue("p42096_32_hardware_a/p42096_32_hardware_a", Variant(1));
    struct Case {
        const char* Name;
        int Row;
        const char* Element;
        double Value;  // typed and read back in the unit the rows show
        const char* Record;
        // The element inside Record that receives the measured value; it is current only after
        // Read has fetched that record.
        const char* Live;
        uint16_t TestRecord;
        double Held;  // what the converter holds, in its own unit
    };
    const Case cases[] = {
        {"current output A", 0, "simulation_current_a", 12.3, "TC_current_output_A/",
         "TC_current_output_A/observe_current_output", 5140, 0.0123},
        {"mass flow", 4, "simulation_mass_flow", 1.75, "TC_mass_flow/",
         "TC_mass_flow/observe_mass_flow", 1659, 1.75},
        {"density", 5, "simulation_density", 0.85, "TC_density/", "TC_density/TC_density", 1660,
         850},
        {"temperature", 6, "simulation_temperature", 56.85, "TC_temperature/",
         "TC_temperature/observe_temperature", 1661, 330},
    };
    const auto page = OpenSimulation();
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Params().Item(c.Element)->IPrivateDataElement_SetTransientValue(Variant(c.Value));
        ASSERT_TRUE(Click(*page, "CmdStartSimulation", c.Row));
        // Lets the first write arrive, so that the read that follows already finds the simulated
        // value.
        Pass(2000);
        Read(c.Record);
        ASSERT_TRUE(Simulated(c.TestRecord));
        EXPECT_NEAR(Simulated(c.TestRecord)->Value, c.Held, std::abs(c.Held) * 1e-5);
        const double simulated = platform::CDbl(Value(c.Live));
        EXPECT_NEAR(simulated, c.Value, std::abs(c.Value) * 1e-5);
        ASSERT_TRUE(Click(*page, "CmdStopSimulation", c.Row));
        // Waits out the converter's hold time with a second to spare; a read within it could still
        // return the simulated value.
        Pass(device::OutputSimulation::kDefaultHoldMs + 1000);
        Read(c.Record);
        // The gap asked for is a hundred times the tolerance used above: density must be more than
        // 0.00085 away from 0.85, so rounding alone cannot pass as the real value.
        EXPECT_GT(std::abs(platform::CDbl(Value(c.Live)) - c.Value), std::abs(c.Value) * 1e-3);
    }
}

TEST_F(SimulationTest, BelowUserLevelTwoNothingIsOfferedOrWritten) {
    // Set before the page is opened, so that the page starts with the low level.
    Ctx().UserAccess()->SetUserLevel(1);
    const auto page = OpenSimulation();
    ASSERT_NE(page, nullptr);
    for (int row = 0; row < 7; ++row) {
        EXPECT_FALSE(StartShown(*page, row)) << row;
        EXPECT_FALSE(StopShown(*page, row)) << row;
    }
    // A start that reaches the page all the same writes nothing.
    page->Item("CmdStartSimulation", 4)->SetVisible(true);
    ASSERT_TRUE(Click(*page, "CmdStartSimulation", 4));
    Pass(3000);
    // A plain zero is enough here, as nothing earlier in this test starts the mass flow row.
    EXPECT_EQ(RequestsFor(1659), 0u);
    EXPECT_EQ(page->RunningRow(), -1);
}

TEST_F(SimulationTest, TheRunningRowKeepsAWorkingStopWhateverChanges) {
    SetValue("p42096_32_hardware_a/p42096_32_hardware_a", Variant(1));
    const auto page = OpenSimulation();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "CmdStartSimulation", 0));
    // Takes away the running row's reason to be offered while its simulation is still held; Stop
    // must remain, or the user could not end it.
    SetValue("p42096_32_hardware_a/p42096_32_hardware_a", Variant(7));
    EXPECT_TRUE(StopShown(*page, 0));
    ASSERT_TRUE(Click(*page, "CmdStopSimulation", 0));
    EXPECT_EQ(page->RunningRow(), -1);
    EXPECT_FALSE(StartShown(*page, 0));  // code 7 offers no simulation
    const size_t writes = RequestsFor(5140);
    Pass(5000);
    EXPECT_LE(RequestsFor(5140), writes + 1);
}

TEST_F(SimulationTest, EachStartWritesOnlyItsOwnRecordAndAnErrorStopsTheRow) {
    const auto page = OpenSimulation();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "CmdStartSimulation", 4));
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1659) >= 2; }));
    ASSERT_TRUE(Click(*page, "CmdStopSimulation", 4));
    // Lets a write still on the line finish, so that massWrites is final and can be compared for
    // equality after the density row has run.
    Pass(3000);
    const size_t massWrites = RequestsFor(1659);
    ASSERT_TRUE(Click(*page, "CmdStartSimulation", 5));
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1660) >= 3; }));
    EXPECT_EQ(RequestsFor(1659), massWrites);

    // The converter refuses the writes: the row stops and says so.
    device->SetWriteProtected(true);
    // No click is needed: the next repeated write is the one refused, and its error ends the row.
    ASSERT_TRUE(RunUntil([&] { return page->RunningRow() == -1; }));
    // Compares the whole list, so the error must be reported once and nothing may have been shown
    // earlier in the test.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "An error occurred during the communication with the device."});
    EXPECT_FALSE(StopShown(*page, 5));
    EXPECT_TRUE(page->Item("CmdStartSimulation", 5)->Enabled());
}

TEST_F(SimulationTest, NothingIsWrittenAfterTheRelease) {
    const auto page = OpenSimulation();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "CmdStartSimulation", 6));
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1661) >= 2; }));
    ASSERT_TRUE(page->IPrivateGUI_CloseGUI());  // releases itself: no frame is asked
    EXPECT_TRUE(page->InvokeId().empty());
    const size_t writes = RequestsFor(1661);
    Pass(10000);
    EXPECT_LE(RequestsFor(1661), writes + 1);  // at most the write already on the line
    const size_t later = RequestsFor(1661);
    Pass(10000);
    // The second wait allows no write at all: whatever was on the line at the release has ended in
    // the first ten seconds.
    EXPECT_EQ(RequestsFor(1661), later);
}

}  // namespace
}  // namespace ui_observe_test
