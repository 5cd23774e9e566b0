// A converter's code that the project cannot take as it stands, step by step as a user meets
// it: a code its list lacks (a plain list, a unit), a code its configuration does not offer in a
// record no page shows or on a page whose switch the converter changed, and the working values
// of a method. Each step's messages say what holds the value, why, and a way out that frees it;
// an upload is advised only where it frees something; a method's working values are no part of
// what a download leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "demo_session_fixture.h"

namespace {
namespace held_code_steps {

using demo::testing::AtConverter;

constexpr const char* kFlowDirection = "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction";
constexpr const char* kMassFlowUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kTerminalA = "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a";
constexpr const char* kPulseD = "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d";
constexpr const char* kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";
constexpr const char* kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";

// One step: the converter's own changes first, then the commands, then what the output shows
// (standard output and errors together) and what it must not show.
struct Step {
    std::vector<AtConverter> Changed;
    std::string Commands;
    bool Ok;
    std::vector<std::string> Shows;
    std::vector<std::string> NotShows = {};
};

struct Case {
    const char* Name;
    const char* OrderCode;
    std::vector<Step> Steps;
};

class HeldCodeStepsShellTest : public demo::testing::ConverterChangeTest {};

std::string HeldOutsideItsList(const std::string& path, const std::string& label, int code) {
    return path + " (\"" + label + "\") holds " + std::to_string(code) +
           ", which its list does not offer (free it: set " + path + " to one of its choices)";
}

TEST_F(HeldCodeStepsShellTest, EachStepNamesWhatHoldsTheValueAndAWayOutThatFreesIt) {
    const std::string flow = kFlowDirection;
    const std::string unit = kMassFlowUnit;
    const std::string setFirst = "must be set first; nothing was sent";
    const std::string leftOut = " left out values the configuration does not use or no page shows";
    const Case cases[] = {
        {"a flow direction the list lacks, held by the converter",
         "QH520114CC",
         {
             {{{53461, 9}},
              "upload\nshow " + flow + "\ndownload\n",
              false,
              {"state                  input error", setFirst,
               "| p53461_32_uc_flow_direction/: " + HeldOutsideItsList(flow, "Flow direction", 9)},
              {"download finished"}},
             // The page shows the mark the upload gave; the download's answer is the same.
             {{},
              "nav\nnode \"Filter\"\nnav close\ndownload\n",
              false,
              {"input error", HeldOutsideItsList(flow, "Flow direction", 9)}},
             // The held value typed again answers with why and what frees it.
             {{},
              "set " + flow + " 9\n",
              false,
              {"9, which its list does not offer (free it: set " + flow +
               " to one of its choices)"},
              {"not one of the choices"}},
             {{},
              "save\nclose\nopen\nshow " + flow + "\ndownload\n",
              false,
              {"state                  input error",
               HeldOutsideItsList(flow, "Flow direction", 9)}},
             {{}, "set " + flow + " 1\ndownload\n", true, {"download finished"}},
         }},
        {"a mass-flow unit the list lacks, held by the converter",
         "QH520114CC",
         {
             {{}, "upload\n", true, {"upload finished"}},
             // The values that follow the unit stay in the base unit: every one is taken.
             {{{42210, 19}},
              "upload\nshow " + unit + "\ndownload\n",
              false,
              {"upload finished", "state                  input error", setFirst,
               HeldOutsideItsList(unit, "Mass flow unit", 19)},
              {"response code", "did not go through"}},
             {{},
              "save\nclose\nopen\nshow " + unit + "\n",
              true,
              {"state                  input error"}},
             {{}, "set " + unit + " kg/s\ndownload\n", true, {"download finished"}},
         }},
        // Terminal D has no function: no page shows pulse output D's measured value, so the
        // download leaves it out and names it.
        {"pulse output D's measured value no page shows",
         "QH52011D10",
         {
             {{{42272, 27}},
              "upload\ndownload\n",
              true,
              {"The download" + leftOut,
               std::string(kPulseD) + " (\"Pulse output D measured value\") holds 27",
               "download finished"}},
         }},
        // Without an RS485 module the tree has no RS485 page: the parity is left out alike.
        {"an RS485 parity the list lacks, no page showing it",
         "QH520114CC",
         {
             {{{24623, 9}},
              "upload\ndownload\nsave\nclose\nopen\ndownload\n",
              true,
              {"The download" + leftOut,
               HeldOutsideItsList("p24623_32_rs485_parity/p24623_32_rs485_parity", "RS485 parity",
                                  9)},
              {setFirst}},
         }},
        // The converter switched concentration measurement On: the switch, read-only in the
        // project, decides the 27, and the upload that takes it is named and frees it.
        {"terminal A's 27 after the converter switched concentration On",
         "QH50011100",
         {
             {{}, "upload\nsave\n", true, {}},
             {{{4354, 1}, {42103, 27}},
              "nav\nnode \"Current output A\"\nread\nwrite\n",
              false,
              {"must be set, or uploaded, first",
               "free it: set " + std::string(kTerminalA) +
                   " to a value the configuration offers, or upload to take the converter's " +
                   kConcentrationEnable + " (\"Concentration measurement\")"},
              {"store p4353"}},
             {{}, "nav close\nupload\ndownload\n", true, {"download finished"}},
         }},
        {"a page's write names the marked value of an unused record it leaves out",
         "QH520114GG",
         {
             {{{38829, 1}},
              "upload\nnav\nnode \"Pulse output D\"\nwrite\nnav close\n",
              true,
              {"The page's write" + leftOut,
               std::string(kSynchronisationD) + " (\"Pulse output D synchronisation\") holds 1",
               "page written to the converter"}},
         }},
        {"the held code typed by its text, and by its number",
         "QH520114CC",
         {
             {{{4354, 1}, {42397, 28}},
              "upload\nnav\nnode \"Pulse output B\"\n"
              "enter \"Pulse output B measured value\" \"Flow of concentration 2\"\n",
              false,
              {"28 (\"Flow of concentration 2\"), which the configuration does not offer",
               "(free it: set p42397_32_messwert_puls_b/p42397_32_messwert_puls_b"},
              {"not one of the choices"}},
             {{},
              "enter \"Pulse output B measured value\" 28\n",
              false,
              {"28 (\"Flow of concentration 2\"), which the configuration does not offer",
               "(free it: set p42397_32_messwert_puls_b/p42397_32_messwert_puls_b"}},
         }},
        // The language wizard's write the gate refused sent nothing: no communication error.
        {"a display language the converter's list lacks, written by its wizard",
         "QH520114CC",
         {
             {{{14336, 42}},
              "nav\nnode \"Display language\"\npress next\npress next\n",
              true,
              {setFirst, "holds 42, which its list does not offer"},
              {"error occurred during the communication"}},
             {{}, "press cancel\nnav close\n", true, {}},
         }},
        // The density calibration's own working points are never sent: nothing of them is left
        // out, and the data set equals the device after the download.
        {"a density calibration cancelled after a save",
         "QH520114CC",
         {
             {{},
              "upload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n"
              "enter \"Density calibration\" 1\nsave\npress next\npress cancel\n"
              "close-method\ndownload\nnav\n",
              true,
              {"download finished", "The data set equals the device"},
              {"left out", "_dfc_t", "_temp_corr_t"}},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.OrderCode = c.OrderCode;
        Start(c.Name);
        ASSERT_TRUE(Script("new\n"));
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(step.Commands);
            Change(step.Changed);
            out_.str("");
            err_.str("");
            EXPECT_EQ(Script(step.Commands), step.Ok);
            const std::string shown = out_.str() + "\n--- errors:\n" + err_.str();
            for (const std::string& text : step.Shows) {
                EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
            }
            for (const std::string& text : step.NotShows) {
                EXPECT_EQ(shown.find(text), std::string::npos) << text << "\n" << shown;
            }
        }
    }
}

}  // namespace held_code_steps
}  // namespace
