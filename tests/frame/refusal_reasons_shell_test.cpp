// What the terminal session tells of a refused value, and what it sends afterwards: the reason
// names the character as the row takes it and the value that makes a unit or a user unit's
// factor unusable, a stored text the load refused never goes to the converter in place of its
// own, a code 0 inside a text is refused, and a tiny factor is echoed and shown as the row shows
// it. A download that would leave such a text out names it and sends nothing. A row a run hides is
// refused for what holds of it as the run's end leaves it, never as not used in this configuration.
// A value refused for the configuration names the setting that decides it and leaves a saved set
// saved; a record's copy of a central unit names the central unit, at every door.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/variant.h"
#include "session.h"

namespace {

constexpr const char* kText =
    "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";
constexpr const char* kFlowUnit =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kFactor =
    "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
constexpr const char* kLoadReport =
    "Values of the project that their parameters cannot hold were not loaded";
constexpr const char* kHiddenDensityPoint =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";
constexpr const char* kHiddenZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kMassUnit = "p42199_32_einheitxmasse/p42199_32_einheitxmasse";
constexpr const char* kMassPerPulseUnit =
    "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls";
constexpr const char* kMassFactor =
    "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass";
constexpr const char* kPulseBMass =
    "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse";
constexpr const char* kNeverWritten = "read-only: read from the converter and never written to it";
constexpr const char* kNotUsedHere = "not used in this configuration";
constexpr const char* kPhaseShiftB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";
constexpr const char* kDensityMode = "p53325_32_uc_density_mode/p53325_32_uc_density_mode";
constexpr const char* kTerminalA = "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a";
const std::string kSlotB = demo::testing::NamedPattern("p42097_32_hardware_b/p42097_32_hardware_b",
                                                       "Function of terminal B");
const std::string kConcentrationSwitch = demo::testing::NamedPattern(
    "p4354_32_concentration_enable/p4354_32_concentration_enable", "Concentration measurement");
const std::string kConcentration2Kind = demo::testing::NamedPattern(
    "p4353_32_concentration_2/p4353_32_concentration_2", "Kind of concentration 2");

class RefusalReasonsShellTest : public demo::testing::DemoSessionTest {
  public:  // for the table's checks
    using DemoSessionTest::Script;
    using DemoSessionTest::Start;
    std::string Errors() const { return err_.str(); }
    std::string Output() const { return out_.str(); }
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(
            session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters()->Item(path));
    }
    // The volume-flow user-unit text as the converter holds it, without its filling.
    std::string ConverterText() {
        const auto bytes = Device().ObjectBytes({32391, 33});
        if (!bytes) return "?";
        return std::string(platform::TextBeforePadding(std::string(bytes->begin(), bytes->end())));
    }
    // Imports the parameter document with the volume-flow user-unit text replaced by text.
    void ImportText(const std::string& text) {
        const auto dtm = session_->Frame().Dtm(session_->Tag());
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(dtm->IDtmParameter_GetParameters("FDT").c_str()));
        const auto display = document.select_node(
            "//*[contains(@name,'p32391_32_user_unit_text_volumenfluss')]"
            "//*[local-name()='Display']");
        ASSERT_TRUE(display);
        display.node().attribute("string").set_value(text.c_str());
        std::ostringstream xml;
        document.save(xml);
        dtm->IDtmParameter_SetParameters("FDT", xml.str());
    }
};

// Each case: a script, something done to the converter or the DTM, a second script whose
// result and streams are checked, and what the converter or the data set holds afterwards.
TEST_F(RefusalReasonsShellTest, RefusalsNameTheRealReasonAndSendNothingRefused) {
    const std::string nulText = std::string("C") + '\0' + "D";
    const std::string concentrationDocument = (folder_ / "concentration.xml").string();
    const struct {
        const char* name;
        std::string before;
        std::function<void(RefusalReasonsShellTest&)> between;
        std::string after;
        bool ok;
        std::vector<std::string> out, notOut, err;
        std::function<void(RefusalReasonsShellTest&)> check;
        const char* orderCode = "";
        bool concentration = false;  // the converter measures concentration
    } cases[] = {
        {"a row that takes upper case names the character it cannot take",
         "new\nnode HART\n",
         nullptr,
         "enter \"HART message\" \"Nm\u00B3/min\"\n",
         false,
         {},
         {},
         {"\"\u00B3\" \\(U\\+00B3\\) is not allowed: allowed character codes 32 \\.\\. 95"},
         nullptr},
        {"lower case is no reason: the tilde is",
         "",
         nullptr,
         "enter \"HART message\" \"ab~\"\n",
         false,
         {},
         {},
         {"\"~\" \\(U\\+007E\\) is not allowed"},
         nullptr},
        {"the same on the tag's row",
         "",
         nullptr,
         "enter \"HART tag\" \"ab~\"\n",
         false,
         {},
         {},
         {"\"~\" \\(U\\+007E\\) is not allowed"},
         nullptr},
        {"the same on the descriptor's row",
         "",
         nullptr,
         "enter \"HART descriptor\" \"Nm\u00B3/min\"\n",
         false,
         {},
         {},
         {"\"\u00B3\" \\(U\\+00B3\\) is not allowed"},
         nullptr},
        {"the same with set",
         "",
         nullptr,
         "set UC012 \"ab~\"\n",
         false,
         {},
         {},
         {"\"~\" \\(U\\+007E\\) is not allowed"},
         nullptr},
        {"a unit a dependent value would leave the Single range in",
         "new\nset s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen "
         "1e35\n",
         nullptr,
         "set p42198_32_einheitxvolumen/p42198_32_einheitxvolumen ml\n",
         false,
         {},
         {},
         {"out of range: Counter C set value \\(volume\\) \\(1E\\+35 m3\\) would leave the range "
          "of a Single in ml"},
         nullptr},
        {"the same for a value written from a page",
         "new\nupload\nnode \"Current output A\"\n"
         "enter \"Value at 100 % of terminal A (mass flow)\" 1e-37\nwrite\nnode Units\n",
         nullptr,
         "enter \"Mass flow unit\" t/min\n",
         false,
         {},
         {},
         {"out of range: Value at 100 % of terminal A \\(mass flow\\) \\(1E-37 kg/s\\) would "
          "leave the range of a Single in t/min"},
         nullptr},
        // A refused user-unit factor names the value that blocks it and where it leaves the
        // Single range: the quantity the converter holds, or the number under the new factor.
        {"a factor that would take a value beyond a Single on the converter",
         "new\nupload\nset p42397_32_messwert_puls_b/p42397_32_messwert_puls_b 22\nset " +
             std::string(kMassPerPulseUnit) + " 244\nset " + kMassUnit + " 244\nset " +
             kMassFactor + " 1e-30\nset " + kPulseBMass + " 1e10\n",
         nullptr,
         "set " + std::string(kMassFactor) + " 10\n",
         false,
         {"The factor 10 of the unit kg is refused: Pulse output B pulse value \\(mass\\) "
          "\\(10000000000 kg, 1E\\+40 kg on the converter\\) would leave the range of a "
          "Single\\. The factor stays 1E-30\\."},
         {},
         {},
         [](RefusalReasonsShellTest& t) {
             EXPECT_FLOAT_EQ(platform::CSng(t.Element(kMassFactor)->TransientValue), 1e-30F);
         },
         "QH52011D10"},
        {"the same for a page entry that takes it beyond a Single in the user unit",
         "new\nupload\nset p42397_32_messwert_puls_b/p42397_32_messwert_puls_b 22\nset " +
             std::string(kMassPerPulseUnit) + " 244\nset " + kMassUnit + " 244\nset " +
             kPulseBMass + " 1e30\nnav\nnode Units\n",
         nullptr,
         "enter \"User unit factor, mass\" 1e10\n",
         false,
         {"The factor 1E\\+10 of the unit kg is refused: Pulse output B pulse value \\(mass\\) "
          "\\(1000000000000000000000000000000 kg, 1E\\+40 kg at the factor 1E\\+10\\) would "
          "leave the range of a Single\\. The factor stays 1\\."},
         {},
         {},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(platform::CSng(t.Element(kMassFactor)->TransientValue), 1.0F);
         },
         "QH52011D10"},
        {"a factor too small for the display picture is echoed and shown as the row shows it",
         "new\nset " + std::string(kFlowUnit) + " 245\n",
         nullptr,
         "set " + std::string(kFactor) + " 1e-7\nshow " + kFactor + "\nnode Units\nform\n",
         true,
         {"set User unit factor, volume flow = 1E-07\n", "\n  value +1E-07\n",
          "\n  User unit factor, volume flow +1E-07 "},
         {"= 0\n", "\n  value +0\n"},
         {},
         nullptr},
        {"a code 0 before another character is refused where it is typed",
         "new\nset " + std::string(kFlowUnit) + " 245\n",
         nullptr,
         "set " + std::string(kText) + " \"" + nulText + "\"\n",
         false,
         {},
         {},
         {"the control character of code 0 is not allowed"},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(platform::CStr(t.Element(kText)->TransientValue), "hl/s");
         }},
        {"and where it is imported",
         "",
         [](RefusalReasonsShellTest& t) { t.ImportText("C\u2400D"); },
         "show " + std::string(kText) + "\n",
         true,
         {"\n  value +hl/s\n"},
         {},
         {},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(platform::CStr(t.Element(kText)->TransientValue), "hl/s");
         }},
        // The converter's text with a control byte is its own: the save notes it, the reopen
        // opens it as the session held it, and the download sends it back unchanged.
        {"a converter's text with a control byte opens as held and goes back unchanged",
         "new\nconnect\nset " + std::string(kFlowUnit) + " 245\ndownload\n",
         [](RefusalReasonsShellTest& t) {
             const std::vector<uint8_t> held = {'A', 0x1F, 'B', 's', 0, 0, 0};
             ASSERT_TRUE(t.Device().SetValueBytes({32391, 33}, 5, held));
         },
         "upload\nsave\nclose\nopen\ndownload\nsave\nclose\nopen\ndownload\n",
         true,
         {"download finished"},
         {kLoadReport, "nothing was sent"},
         {},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(t.ConverterText(),
                       "A\x1F"
                       "Bs");
             // A value the user sets goes.
             EXPECT_TRUE(t.Script("set " + std::string(kText) + " hl/s\ndownload\n")) << t.Errors();
             EXPECT_EQ(t.ConverterText(), "hl/s");
         }},
        // A value refused for the configuration names the setting that decides it.
        {"a value the configuration cannot hold names the setting that puts it back",
         "new\n",
         nullptr,
         "set " + std::string(kPhaseShiftB) + " 1\n",
         false,
         {},
         {},
         {"the DTM did not take the value: the configuration cannot hold it while " +
          demo::testing::NamedPattern("p42097_32_hardware_b/p42097_32_hardware_b",
                                      "Function of terminal B") +
          " is Status output\n"},
         nullptr,
         "QH520114GG"},
        // The settings table names it also after an upload, where no rule of the setting ran.
        // The value put back leaves nothing changed: the set saved stays saved.
        {"the same after an upload",
         "new\nupload\nsave\n",
         nullptr,
         "set " + std::string(kPhaseShiftB) + " 1\n",
         false,
         {},
         {},
         {"the DTM did not take the value: the configuration cannot hold it while " + kSlotB +
          " is Control input\n"},
         [](RefusalReasonsShellTest& t) {
             ASSERT_TRUE(t.Script("nav\n")) << t.Errors();
             EXPECT_EQ(LastDataSetStatus(t.Output()), "The data set is saved");
         },
         "QH520114GG"},
        {"the same on a converter without slot B's pulse output",
         "new\nupload\n",
         nullptr,
         "set " + std::string(kPhaseShiftB) + " 1\n",
         false,
         {},
         {},
         {"the DTM did not take the value: the configuration cannot hold it while " + kSlotB +
          " is "},
         nullptr,
         "QH50011100"},
        // A code another configuration's list offers names the settings that decide the list,
        // only those whose change would offer it; one no list offers is not one of the choices.
        {"a concentration code while the concentration measurement is off",
         "new\n",
         nullptr,
         "set " + std::string(kTerminalA) + " 27\n",
         false,
         {},
         {},
         {": 27 \\(\"Flow of concentration 1\"\\), which the configuration does not offer "
          "while " +
          kConcentrationSwitch +
          " is Off \\(read-only in the project: upload to take the converter's\\)\n"},
         nullptr},
        {"a code of concentration 2 needs the measurement on and concentration 2 in use",
         "",
         nullptr,
         "set " + std::string(kTerminalA) + " 28\n",
         false,
         {},
         {},
         {": 28 \\(\"Flow of concentration 2\"\\), which the configuration does not offer "
          "while " +
          kConcentrationSwitch +
          " is Off \\(read-only in the project: upload to take the converter's\\) and " +
          kConcentration2Kind + " is Not used\n"},
         nullptr},
        {"with the measurement on, only concentration 2's kind decides it",
         "new\nupload\n",
         nullptr,
         "set p42273_32_messwert_puls_a/p42273_32_messwert_puls_a 28\n",
         false,
         {},
         {},
         {": 28 \\(\"Flow of concentration 2\"\\), which the configuration does not offer "
          "while " +
          kConcentration2Kind + " is Not used\n"},
         nullptr,
         "",
         true},
        // A concentration record's unit follows the concentration's kind.
        {"a concentration unit names the kind that gives it",
         "",
         nullptr,
         "set s4430_32_range_a_conc_1/p4390_32_unit_conc_1 5\n"
         "set s4431_32_range_a_conc_2/p4391_32_unit_conc_2 5\n",
         false,
         {},
         {},
         {"p4390_32_unit_conc_1: the DTM did not take the value: the configuration cannot hold it "
          "while " +
              demo::testing::NamedPattern("p4352_32_concentration_1/p4352_32_concentration_1",
                                          "Kind of concentration 1") +
              " is No unit\n",
          "p4391_32_unit_conc_2: the DTM did not take the value: the configuration cannot hold it "
          "while " +
              kConcentration2Kind + " is Not used\n"},
         nullptr},
        {"a code no list of the element offers",
         "",
         nullptr,
         "set " + std::string(kTerminalA) + " 99\n",
         false,
         {},
         {},
         {": not one of the choices: 20 = Flow velocity"},
         nullptr},
        {"a curve of a current output the configuration lacks",
         "new\nupload\n",
         nullptr,
         "set GRAF_SELECTION_1 5\n",
         false,
         {},
         {},
         {": 5 \\(\"Current output A\"\\), which the configuration does not offer while " +
          demo::testing::NamedPattern("p42096_32_hardware_a/p42096_32_hardware_a",
                                      "Function of terminal A") +
          " is Control input\n"},
         nullptr,
         "QH520114GG"},
        {"and an import names it beside what it offered",
         "new\nexport " + concentrationDocument + "\n",
         [&](RefusalReasonsShellTest&) {
             demo::testing::Edit(concentrationDocument,
                                 std::string("(name=\"") + kTerminalA +
                                     "\"[^>]*><fdt:Value[^>]*><fdt:Display string=\")[0-9]+\"",
                                 "$0127\"");
         },
         "import " + concentrationDocument + "\n",
         false,
         {"\n    " + std::string(kTerminalA) +
          ": offered 27, holds 22 \\(27 \\(\"Flow of concentration 1\"\\), which the "
          "configuration does not offer while " +
          kConcentrationSwitch + " is Off "},
         {},
         {},
         nullptr},
        {"a value not used names the setting that decides its use",
         "new\n",
         nullptr,
         "set " + std::string(kDensityMode) + " 1\n",
         false,
         {},
         {},
         {std::string(kNotUsedHere) + " while " +
          demo::testing::NamedPattern("p53637_32_density_available/p53637_32_density_available",
                                      "Density available") +
          " is Not available\n"},
         nullptr},
        // A row a run hides on its step is refused as before and after the run: the run's own
        // "not used" is no configuration's.
        {"a density point the calibration hides names its own lock",
         "new\nupload\nset ServicePassword 5190\nmethod Calib_Density\n"
         "enter \"Density calibration\" 3\npress next\n",
         nullptr,
         "set " + std::string(kHiddenDensityPoint) + " 1001\n",
         false,
         {},
         {},
         {kNeverWritten},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(t.Errors().find(kNotUsedHere), std::string::npos);
         }},
        {"the same for the zero point's offset on its measured step",
         "new\nupload\nset ServicePassword 5190\nmethod Calib_Zero\npress next\nwait 30s\n",
         nullptr,
         "set " + std::string(kHiddenZeroOffset) + " 1\n",
         false,
         {},
         {},
         {kNeverWritten},
         [](RefusalReasonsShellTest& t) {
             EXPECT_EQ(t.Errors().find(kNotUsedHere), std::string::npos);
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.before.empty()) {
            options_.OrderCode = c.orderCode;
            options_.Concentration = c.concentration;
            Start("case" + std::to_string(++number));
            ASSERT_TRUE(Script(c.before)) << out_.str() << "\n--- errors:\n" << err_.str();
        }
        if (c.between) c.between(*this);
        EXPECT_EQ(Script(c.after), c.ok);
        const std::string out = out_.str();
        const std::string err = err_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(out, err, c.out, c.notOut, c.err);
        if (c.check) c.check(*this);
    }
}

// A record's copy of a central unit holds the central unit's code: no door stores another code
// into it. A `set` of the copy is refused naming the central unit to change, an import that
// offers another code answers False naming it, and a download, save, close and open leave the
// copy and the converter's record on the central unit's code.
TEST_F(RefusalReasonsShellTest, NoDoorStoresAnotherCodeIntoARecordsCopyOfACentralUnit) {
    const struct {
        const char* copy;
        const char* offered;  // a code the copy's list holds, not the central unit's
        const char* central;
        const char* label;
        const char* held;  // the central unit's code, and its text
        const char* heldText;
        device::ObjectKey record;
        int position;  // of the unit byte in the record
    } cases[] = {
        {"s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm",
         "45",
         "Length_Unit",
         "Length unit",
         "49",
         "mm",
         {53276, 33},
         9},
        {"s53266_32_f_fixed_density_s520/p42197_32_einheitxdichte",
         "92",
         "p42197_32_einheitxdichte/p42197_32_einheitxdichte",
         "Density unit",
         "96",
         "kg/L",
         {53266, 33},
         9},
        {"s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss",
         "86",
         "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
         "Mass flow unit",
         "73",
         "kg/s",
         {42410, 33},
         13},
    };
    int project = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        const std::string copy = c.copy;
        const std::string document =
            (folder_ / ("copy-" + std::to_string(++project) + ".xml")).string();
        const std::string central = demo::testing::NamedPattern(c.central, c.label);
        ASSERT_TRUE(RunIn("copy-" + std::to_string(project),
                          "new\nupload\nsave\nexport " + document + "\n"))
            << err_.str();
        demo::testing::Edit(
            document, "(name=\"" + copy + "\"[^>]*><fdt:Value[^>]*><fdt:Display string=\")[0-9]+\"",
            std::string("$01") + c.offered + "\"");

        // Each door in turn, their streams gathered.
        std::string out;
        std::string err;
        const auto type = [&](const std::string& script) {
            const bool ok = Script(script);
            out += out_.str();
            err += err_.str();
            return ok;
        };
        EXPECT_FALSE(type("set " + copy + " " + c.offered + "\n"));
        EXPECT_FALSE(type("import " + document + "\n"));
        EXPECT_TRUE(type("download\nsave\nclose\nopen\nshow " + copy + "\nnav\n"));
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(
            out, err,
            {"import of [^\n]*: False\n",
             "\n    " + copy + ": offered " + c.offered + ", holds " + c.held +
                 " \\(a record's copy of a unit, which follows the unit: set " + central + "\\)\n",
             "\n  value +" + std::string(c.heldText) + "\n  unit +\\(none\\)\n  state +ok\n"},
            {"set [^\n]* = ", "\n  state +changed\n"},
            {"error: " + copy + ": a record's copy of a unit, which follows the unit: set " +
             central + "\n"});
        EXPECT_EQ(LastDataSetStatus(out), "The data set is saved");
        EXPECT_EQ(platform::CStr(Device().Value(c.record, c.position)), c.held);
    }
}

}  // namespace
