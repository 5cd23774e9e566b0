// A value reset of the rules answers a user's door that stores the setting deciding it. What
// the converter answered (an upload, a page read) is never replaced by a reset: a value the
// project's configuration does not offer is kept and marked with an input error, no download
// sends anything over it, and a reopen shows the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "session.h"

namespace {

constexpr const char* kTerminalA = "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a";
constexpr const char* kPulseB = "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b";
constexpr const char* kPhaseShiftB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";
constexpr const char* kConcentration2 = "p4353_32_concentration_2/p4353_32_concentration_2";
constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kModuleA = "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a";
constexpr const char* kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";
constexpr const char* kHartVariable = "p14118_32_hartvarfreesvin_io2/p14118_32_hartvarfreesvin_io2";
constexpr const char* kSecondaryVariable =
    "p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io";
constexpr uint16_t kConcentrationSwitch = 4354;
// The page that shows the phase shift's row.
constexpr const char* kPulsePage = "Pulse output D";
constexpr uint16_t kHardwareBObject = 42097;
constexpr const char* kConcentrationSwitchPath =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";

// A one-byte setting of the converter (a selection or a switch) and its value.
using demo::testing::AtConverter;

class ValueResetShellTest : public demo::testing::ConverterChangeTest {
  protected:
    // The data set holds a value no download may carry (DataSetState 2).
    bool Invalid() { return Params()->DataSetState() == 2; }
    void Begin(const char* name, const char* orderCode, bool concentration = false) {
        options_.OrderCode = orderCode;
        options_.Concentration = concentration;
        Start(name);
    }
    std::string Trace() { return out_.str() + "\n--- errors:\n" + err_.str(); }
    // From the n-th answer to command 128 on the converter falls silent; 0 ends the silence.
    void SilentFrom(int n) {
        if (n == 0) {
            Device().RewriteAnswers(device::Target::Command(128), nullptr, 0);
            Device().SetSilent(false);
            return;
        }
        device::SimulatedDevice& d = Device();
        d.RewriteAnswers(
            device::Target::Command(128),
            [&d, n, count = std::make_shared<int>(0)](device::SimulatedDevice::Answer& a) {
                if (++*count < n) return;
                d.SetSilent(true);
                a.Code = 136;
                a.Data.clear();
            },
            100000);
    }
};

// Each door that brings a converter's answer, with the setting that decides the value stale in
// the project (changed at the converter since): the converter's value stays, marked where its
// list does not offer it; a download sends nothing over it; save, close and open keep both.
TEST_F(ValueResetShellTest, AConvertersAnswerIsKeptAndMarkedWhereTheProjectsSetUpLacksIt) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        bool UploadFirst;  // the project holds an upload from before the converter changed
        std::vector<AtConverter> Changed;
        const char* Door;
        const char* Path;
        uint16_t Object;
        int32_t Held;
        bool Marked;
        // What the download's refusal says of a marked value, after its path and label; none:
        // the download leaves the value's record out.
        std::optional<std::string> Refusal = std::nullopt;
        std::string Prepared = {};  // after the project's upload, before the converter changes
    };
    const std::string concentrationOff =
        std::string(", which the configuration does not offer while ") + kConcentrationSwitchPath +
        " (\"Concentration measurement\") is Off (read-only in the project: upload to take the "
        "converter's)";
    const std::string noneOffers = " holds 27, which no configuration of this converter offers";
    const Row rows[] = {
        // The concentration switch is read-only in the project: only the converter changes it.
        {"page read of terminal A",
         "",
         true,
         {{kConcentrationSwitch, 1}, {42103, 27}},
         "nav\nnode \"Current output A\"\nread\nnav close\n",
         kTerminalA,
         42103,
         27,
         true,
         " holds 27 (\"Flow of concentration 1\")" + concentrationOff},
        // Opening the service parameters' page keeps the concentration switch unused and
        // announces it: no door stored the switch, so nothing is reset.
        {"page read of terminal A, then the service parameters' page opened",
         "",
         true,
         {{kConcentrationSwitch, 1}, {42103, 27}},
         "nav\nnode \"Current output A\"\nread\nset ServicePassword 5190\n"
         "node \"Service parameters\"\nnav close\n",
         kTerminalA,
         42103,
         27,
         true,
         " holds 27 (\"Flow of concentration 1\")" + concentrationOff},
        {"HART variables page's read of the secondary variable",
         "",
         true,
         {{kConcentrationSwitch, 1}, {14117, 27}},
         "nav\nnode \"HART variables\"\nread\nnav close\n",
         kSecondaryVariable,
         14117,
         27,
         true,
         noneOffers},
        // The concentration measurement comes on with the upload: no configuration offers the
        // secondary variable a concentration code, so no setting is named.
        {"upload of the secondary variable's flow of concentration 1",
         "",
         false,
         {{kConcentrationSwitch, 1}, {14117, 27}, {42103, 27}},
         "upload\n",
         kSecondaryVariable,
         14117,
         27,
         true,
         noneOffers},
        {"upload of pulse B's flow of concentration 2 while concentration 2 is unused",
         "QH520114CC",
         false,
         {{kConcentrationSwitch, 1}, {42397, 28}},
         "upload\n",
         kPulseB,
         42397,
         28,
         true,
         " holds 28 (\"Flow of concentration 2\"), which the configuration does not offer while "
         "p4353_32_concentration_2/p4353_32_concentration_2 (\"Kind of concentration 2\") is Not "
         "used"},
        // The lists of the phase shift and the synchronisation offer On for every slot B: the
        // configuration, not the list, refuses it where slot B cannot pulse.
        // A selection the configuration does not use takes the converter's code as a used one
        // does, kept and marked; a download leaves its unused record out.
        {"upload into pulse B's measured value, unused",
         "QH52011D10",
         false,
         {{38823, 1}, {42397, 27}},
         "upload\n",
         kPulseB,
         42397,
         27,
         true},
        {"upload into the HART variables' unused selection",
         "",
         false,
         {{14118, 27}},
         "upload\n",
         kHartVariable,
         14118,
         27,
         true},
        {"HART variables page's read into its unused selection",
         "",
         true,
         {{14118, 27}},
         "nav\nnode \"HART variables\"\nread\nnav close\n",
         kHartVariable,
         14118,
         27,
         true},
        // Where slot B cannot pulse the tree has no page of pulse output B: no row shows the
        // phase shift, so the download leaves its record out and names it.
        {"upload of pulse B's phase shift where slot B cannot pulse",
         "QH520114GG",
         false,
         {{38823, 1}},
         "upload\n",
         kPhaseShiftB,
         38823,
         1,
         true},
        // Slot B unable to pulse leaves pulse output D's synchronisation unused: a download
        // leaves its record out, as any unused record holding no valid value.
        {"upload of pulse D's synchronisation where slot B cannot pulse",
         "QH520114GG",
         false,
         {{38829, 1}},
         "upload\n",
         kSynchronisationD,
         38829,
         1,
         true},
        // Slot B was switched off at the converter, which keeps the phase shift.
        {"identification's read of slot B's hardware",
         "QH520114CC",
         true,
         {{kHardwareBObject, 7}},
         "identify open\npress next\nidentify option 1\npress next\npress next\npress next\n"
         "close-method\n",
         kPhaseShiftB,
         38823,
         1,
         true,
         std::nullopt,
         std::string("set ") + kPhaseShiftB + " 1\ndownload\nsave\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Begin(row.Name, row.OrderCode);
        ASSERT_TRUE(Script(row.UploadFirst ? "new\nupload\nsave\n" + row.Prepared : "new\n"))
            << Trace();
        Change(row.Changed);
        ASSERT_TRUE(Script(row.Door)) << Trace();
        EXPECT_EQ(Holds(row.Path), row.Held) << Trace();
        EXPECT_EQ(Marked(row.Path), row.Marked);
        EXPECT_EQ(Invalid(), row.Marked);

        // A marked value refuses the download, naming the code it holds and why the
        // configuration does not offer it; an unmarked one is the converter's own.
        const bool refused = row.Marked && row.Refusal.has_value();
        EXPECT_EQ(Script("download\n"), !refused) << Trace();
        if (refused) {
            const datamodel::DataElementRef value = Element(row.Path);
            EXPECT_NE(out_.str().find(value->Name + " (\"" + value->Label() + "\")" + *row.Refusal),
                      std::string::npos)
                << Trace();
            // Named as kept and marked, not as a plain value to set; a `set` to a value the
            // configuration offers is one of the ways out it names.
            const size_t wayOut = out_.str().find("(free it: set " + value->Name);
            EXPECT_NE(wayOut, std::string::npos) << Trace();
            EXPECT_EQ(out_.str().find(": set " + value->Name), wayOut + 8) << Trace();
        } else if (row.Marked) {
            // Left out, and named with what it holds.
            const datamodel::DataElementRef value = Element(row.Path);
            EXPECT_NE(out_.str().find(" left out values "), std::string::npos) << Trace();
            EXPECT_NE(out_.str().find(value->Name + " (\"" + value->Label() + "\") holds "),
                      std::string::npos)
                << Trace();
        }
        EXPECT_EQ(ConverterHolds(row.Object), row.Held);

        ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
        EXPECT_EQ(Holds(row.Path), row.Held);
        EXPECT_EQ(Marked(row.Path), row.Marked);
        EXPECT_EQ(Invalid(), row.Marked);
    }
}

// Opening a window stores no setting: the trend page's open keeps a curve its list lacks,
// marked, until the user chooses one.
TEST_F(ValueResetShellTest, OpeningTheTrendKeepsAMarkedCurve) {
    Begin("trend", "QH520114GG");
    ASSERT_TRUE(Script("new\nset GRAF_SELECTION_1 5\nupload\n")) << Trace();
    ASSERT_EQ(Holds("GRAF_SELECTION_1"), 5);
    ASSERT_TRUE(Marked("GRAF_SELECTION_1"));
    ASSERT_TRUE(Script("open-ui 40\n")) << Trace();
    EXPECT_EQ(Holds("GRAF_SELECTION_1"), 5);
    EXPECT_TRUE(Marked("GRAF_SELECTION_1"));
}

// Each door that stores the setting deciding a value resets what the value holds then, and the
// converter takes the reset with the next download.
TEST_F(ValueResetShellTest, ADoorStoringTheDecidingSettingResetsTheValue) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        bool Concentration;
        std::string Before;  // sets the value the setting no longer offers
        std::string Door;    // stores the setting
        const char* Path;
        uint16_t Object;
        int32_t Reset;
        bool Downloads = true;
    };
    const std::string concentration2Off = std::string("set ") + kConcentration2 + " 1\n";
    const std::string pulseBFlow2 =
        std::string("set ") + kConcentration2 + " 3\nset " + kPulseB + " 28\n";
    const std::string importDocument = "import";  // the document made below
    const Row rows[] = {
        {"set of concentration 2's selection", "QH520114CC", true, pulseBFlow2, concentration2Off,
         kPulseB, 42397, 21},
        {"import of concentration 2's selection", "QH520114CC", true, pulseBFlow2, importDocument,
         kPulseB, 42397, 21},
        {"set of slot B's hardware (no function)", "QH520114CC", false,
         std::string("set ") + kPhaseShiftB + " 1\n", std::string("set ") + kHardwareB + " 7\n",
         kPhaseShiftB, 38823, 0},
        {"page entry of slot B's hardware", "QH520114CC", false,
         std::string("set ") + kPhaseShiftB + " 1\n",
         "nav\nnode Hardware\nenter \"Function of terminal B\" 7\nnav close\n", kPhaseShiftB, 38823,
         0},
        // The code's slot B is no pulse output; the converter keeps its own code, so the
        // download (which would ask about the misfit) is left out.
        {"identification's Finish with a code of another slot B", "QH520114CC", false,
         std::string("set ") + kPhaseShiftB + " 1\n",
         "identify open\npress next\nidentify option 2\nidentify code QH520114GG\npress next\n"
         "press next\npress next\nclose-method\n",
         kPhaseShiftB, 38823, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Begin(row.Name, row.OrderCode, row.Concentration);
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        // The document the import row offers: concentration 2 unused, as the converter holds it.
        const std::string document =
            "\"" + (std::filesystem::path(options_.Project) / "off.xml").string() + "\"";
        ASSERT_TRUE(Script(concentration2Off + "export " + document + "\n")) << Trace();
        ASSERT_TRUE(Script(row.Before)) << Trace();
        ASSERT_NE(Holds(row.Path), row.Reset);
        ASSERT_TRUE(Script(row.Door == importDocument ? "import " + document + "\n" : row.Door))
            << Trace();
        EXPECT_EQ(Holds(row.Path), row.Reset) << Trace();
        EXPECT_FALSE(Marked(row.Path));
        if (!row.Downloads) continue;
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(ConverterHolds(row.Object), row.Reset);
    }
}

// A `set` of a value the configuration cannot hold stays refused at once (its own store runs
// the rule that resets it), and a `set` of another input the rule reads resets no value the
// converter gave.
TEST_F(ValueResetShellTest, OnlyTheValueItselfOrItsSettingIsReset) {
    Begin("phase shift", "QH520114GG");
    ASSERT_TRUE(Script("new\nupload\n")) << Trace();
    EXPECT_FALSE(Script(std::string("set ") + kPhaseShiftB + " 1\n")) << Trace();
    EXPECT_EQ(Holds(kPhaseShiftB), 0);

    Begin("terminal B", "");
    ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
    Change({{kConcentrationSwitch, 1}, {42103, 27}});
    ASSERT_TRUE(Script("nav\nnode \"Current output A\"\nread\nnav close\n")) << Trace();
    ASSERT_TRUE(
        Script("set p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b 21\n"
               "set p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b 22\n"))
        << Trace();
    EXPECT_EQ(Holds(kTerminalA), 27);
    EXPECT_TRUE(Marked(kTerminalA));
    // The page's write sends nothing for the marked row: its answer would only repeat what the
    // request carried.
    Device().ClearRequests();
    Script("nav\nnode \"Current output A\"\nwrite\nnav close\n");
    for (const auto& request : Device().Requests()) {
        EXPECT_FALSE(request.Command == 128 && request.Data.size() > 5 &&
                     (request.Data[0] << 8 | request.Data[1]) == 42103)
            << Trace();
    }
    EXPECT_EQ(ConverterHolds(42103), 27);
    EXPECT_EQ(Holds(kTerminalA), 27);
    EXPECT_TRUE(Marked(kTerminalA));
    // The kept code is shown by its text, as the converter's value is, by `show` and on its page.
    ASSERT_TRUE(
        Script(std::string("show ") + kTerminalA + "\nnav\nnode \"Current output A\"\nnav close\n"))
        << Trace();
    EXPECT_NE(out_.str().find("value                  Flow of concentration 1\n"),
              std::string::npos)
        << Trace();
    EXPECT_NE(out_.str().find("Measured value of terminal A             Flow of concentration 1"),
              std::string::npos)
        << Trace();
}

// A value kept where slot B cannot pulse stays marked while a page shows its row and after a
// reopen, and loses the mark once its cause goes: a user's store of the value, or a slot B that
// can pulse again.
TEST_F(ValueResetShellTest, AKeptPhaseShiftIsMarkedWhileSlotBCannotPulse) {
    Begin("the value stored", "QH520114GG");
    Change({{38823, 1}});
    ASSERT_TRUE(Script("new\nupload\nnav\nnode \"" + std::string(kPulsePage) +
                       "\"\nnav close\nsave\nclose\nopen\n"))
        << Trace();
    EXPECT_TRUE(Marked(kPhaseShiftB));
    EXPECT_TRUE(Invalid());
    ASSERT_TRUE(Script(std::string("set ") + kPhaseShiftB + " 0\n")) << Trace();
    EXPECT_FALSE(Marked(kPhaseShiftB));
    EXPECT_FALSE(Invalid());
    ASSERT_TRUE(Script("download\n")) << Trace();
    EXPECT_EQ(ConverterHolds(38823), 0);

    Begin("slot B pulses again", "QH520114CC");
    const int32_t pulsing = ConverterHolds(kHardwareBObject);
    Change({{kHardwareBObject, 7}, {38823, 1}});
    ASSERT_TRUE(Script("new\nupload\n")) << Trace();
    EXPECT_TRUE(Marked(kPhaseShiftB));
    ASSERT_TRUE(Script(std::string("set ") + kHardwareB + " " + std::to_string(pulsing) + "\n"))
        << Trace();
    EXPECT_EQ(Holds(kPhaseShiftB), 1);
    EXPECT_FALSE(Marked(kPhaseShiftB));
    EXPECT_FALSE(Invalid());
    ASSERT_TRUE(Script("download\n")) << Trace();
    EXPECT_EQ(ConverterHolds(38823), 1);
}

// An upload cut off after the converter's modules, before its functions: terminal A keeps the
// project's current output on a module that offers none, marked, and the download refuses it
// (also after a reopen) until a later store of a function the module offers: a set, an upload
// that completes, or the identification, which stores the modules before the functions.
TEST_F(ValueResetShellTest, AFunctionItsModuleDoesNotOfferIsMarkedUntilOneItOffersIsStored) {
    const struct {
        const char* Name;
        std::string Door;
    } rows[] = {
        {"set", ""},  // the converter's functions, once known
        {"upload", "upload\n"},
        {"identification",
         "identify open\npress next\nidentify option 1\npress next\npress next\npress next\n"
         "close-method\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Begin(row.Name, "QH520114CC");
        const int32_t function = ConverterHolds(42096);
        ASSERT_TRUE(Script("new\n")) << Trace();
        ASSERT_EQ(Holds(kHardwareA), 1);
        ASSERT_NE(function, 1);
        SilentFrom(16);
        EXPECT_FALSE(Script("upload\n")) << Trace();
        SilentFrom(0);
        ASSERT_NE(Holds(kModuleA), 0) << Trace();
        EXPECT_EQ(Holds(kHardwareA), 1);
        EXPECT_TRUE(Marked(kHardwareA));
        EXPECT_TRUE(Invalid());

        ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
        EXPECT_TRUE(Marked(kHardwareA));
        EXPECT_FALSE(Script("download\n")) << Trace();
        const datamodel::DataElementRef module = Element(kModuleA);
        EXPECT_NE(out_.str().find(std::string(kHardwareA) + " (\"" + Element(kHardwareA)->Label() +
                                  "\") holds 1 (\"Current output\"), which the configuration "
                                  "does not offer while " +
                                  kModuleA + " (\"" + module->Label() + "\") is "),
                  std::string::npos)
            << Trace();
        EXPECT_EQ(ConverterHolds(42096), function);
        // The identification of another code, cancelled on its result step, gives the marked
        // functions back as they were: its Cancel maps only what a door stored beside it.
        ASSERT_TRUE(
            Script("identify open\npress next\nidentify option 2\nidentify code "
                   "QH520114AA\npress next\npress cancel\nclose-method\n"))
            << Trace();
        EXPECT_EQ(Holds(kHardwareA), 1);
        EXPECT_TRUE(Marked(kHardwareA));
        EXPECT_FALSE(Script("download\n")) << Trace();
        EXPECT_EQ(ConverterHolds(42096), function);

        // Terminal C's status output is outside its current output module's list too.
        EXPECT_TRUE(Marked(kHardwareC));
        const std::string door = row.Door.empty()
                                     ? std::string("set ") + kHardwareA + " " +
                                           std::to_string(function) + "\nset " + kHardwareC + " " +
                                           std::to_string(ConverterHolds(42098)) + "\n"
                                     : row.Door;
        ASSERT_TRUE(Script(door)) << Trace();
        EXPECT_EQ(Holds(kHardwareA), function);
        EXPECT_FALSE(Marked(kHardwareA)) << Trace();
        EXPECT_FALSE(Marked(kHardwareC));
        EXPECT_FALSE(Invalid());
        EXPECT_TRUE(Script("download\n")) << Trace();
    }
}

}  // namespace
