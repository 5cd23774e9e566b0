// A model test of who owns each value of two instances in one process: random sequences of
// runs (the trim, the zero point, the density calibration, the display language wizard, the
// identification to its Finish with a code read or typed, a page read) and stores from outside
// (set, a page's entry and write, save, upload, download, export, import, close and open, the
// program's end, one after another program changed the files, a user unit's factor changed at
// the converter, a set of any list setting the rules read, the converter's own change of any
// list setting it holds to a code its list lacks or another of its lists offers), some on a line
// that refuses or falls silent from a random answer, on converters of drawn order codes, checked
// after every act against a small model of what each row, each mark, the converter and the file
// must hold; "the data set equals the device" holds nothing the converter surely lacks. The
// model follows a value held in each user unit (volume, mass, volume flow, mass flow, density;
// named by its own unit element or a per-pulse unit) by its quantity: a unit's code or a user
// unit's factor changes its number, not what it stands for. After every act what a save would
// write is opened by a fresh session (as a second program opens the project) and holds what the
// program's end would leave; so does every file a save wrote; a save there writes the same file
// again; and where no run or read is at work, the fresh session derives what the instance
// derives (each row's use, the units and lists a rule chose, every element's mark); a new
// instance given the same values (its converter a copy of the session's, the session's export
// imported) derives the same uses, lists, values and marks, but for a setting the document cannot
// carry and the rows it decides; so does one whose converter is given the session's values (each
// setting of a one-byte object, each watched number the model knows) and only uploads, but for a
// value that door cannot carry. The model derives the use of every row it watches from its own
// values and takes no use from the product (ModelUse): terminal A's ranges by its measured
// value, pulse output D's values and the per-pulse units by the flow D counts, D's
// synchronisation by terminal B's function, a user unit's factor by its own unit element; the
// trim points and the measured values of terminal A and pulse output D always used. Where a
// deciding setting is one the model does not follow (a concentration's kind for the flows 27
// and 28; pulse outputs A and B, which share the per-pulse units) or one it is unsure of, it
// checks no use; where it is sure, the row's use is its own. A write refused on a sound line names
// only values the model knows or derives may be marked (a watched one, a setting the converter
// changed itself); one the model expects to go through goes through. A converter's unit code its
// list lacks (252, 0, another quantity's) counts no value of its quantity: a unit chosen then
// converts from the base unit. Where a block or DTM_MODEL_OWN asks, the converter also holds
// numbers, texts and a date of its own (outside their ranges in used and unused rows, 0, NaN,
// infinities; bytes outside 32..95; a date no calendar has), brought in and at times held
// through a unit change, a reopen and a write, and the zero point's Data-set step is run with an
// upload or a read beside it: the converter's number is taken as it holds it, unmarked, and
// written back as it is; a text goes back byte for byte; an undecodable date is left out of every
// write; the step writes what it shows. A failing seed prints its sequence as rows of the action
// table; DTM_MODEL_SEED, DTM_MODEL_COUNT, DTM_MODEL_LENGTH and DTM_MODEL_OWN (0: the converter's
// own values not drawn; 1 by default) run other seeds (block 0 runs them),
// DTM_MODEL_ROWS replays printed rows, DTM_MODEL_SHRINK prints a failing seed's shortest sequence,
// DTM_MODEL_LOG prints the sessions' output and writes the file a save changed (into the folder it
// names, else /tmp).
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands_ui.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_request.h"
#include "demo_session_fixture.h"
#include "derived_mark_check.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "dtm/reading_pages_hook.h"
#include "frame/frame_app.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "framework/dtm_context.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "framework/parameters.h"
#include "fresh_load.h"
#include "new_instance.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/vb_date.h"
#include "rules/device_rules.h"
#include "rules/rule_follow.h"
#include "session.h"
#include "two_sessions_fixture.h"
#include "ui/methods/identification/device_detect.h"
#include "ui/methods/method_template.h"
#include "ui/pages/page_template.h"

// A named namespace: the test executables are built in unity batches.
namespace model_invariants {

using demo::testing::TwoSessions;
using Converter = device::SimulatedDevice;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number a row or a document shows (its unit after a blank is left out); NaN for none, and
// for the text a NaN shows ("1.#QNAN", "-1.#IND"); an infinity's text its infinity.
double Number(const std::string& text) {
    if (text.rfind("1.#INF", 0) == 0) return std::numeric_limits<double>::infinity();
    if (text.rfind("-1.#INF", 0) == 0) return -std::numeric_limits<double>::infinity();
    if (text.find("1.#QNAN") == 0 || text.find("-1.#IND") == 0) return std::nan("");
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return std::nan("");
    }
}

// Half a step of the last digit a number's text shows: what its rounding may have taken away
// (a row shows as many decimals as its format gives).
double HalfStep(const std::string& text) {
    const size_t exponent = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, exponent);
    const size_t point = mantissa.find_first_of(".,");
    int decimals = 0;
    if (point != std::string::npos) {
        while (point + 1 + decimals < mantissa.size() &&
               std::isdigit(static_cast<unsigned char>(mantissa[point + 1 + decimals]))) {
            ++decimals;
        }
    }
    const int power = exponent == std::string::npos ? 0 : std::atoi(text.c_str() + exponent + 1);
    return 0.5 * std::pow(10.0, power - decimals);
}

// The data-set part of the last status bar the output shows ("" none).
std::string LastDataSetStatus(const std::string& out) {
    const size_t bar = out.rfind("status bar:");
    if (bar == std::string::npos) return {};
    const std::string line = out.substr(bar, out.find('\n', bar) - bar);
    const size_t part = line.rfind(" | ");
    return part == std::string::npos ? line : line.substr(part + 3);
}

// --- What the model watches ---------------------------------------------------------------------

// A value the model follows: its path, the converter's object holding it, the factor from the
// converter's number to the row's (the trim points: A on the wire, mA in the row), the page a
// read of which brings it (0 "Current output A", 1 "Units", 3 "Hardware", -1 none). A list
// value (Texts given) is followed by its code: `set` types one of the texts, or the code itself
// (Coded: the display language, whose texts its wizard's read replaces). A read-only value is
// neither set, imported nor downloaded. The hardware is followed only where the start names the
// converter's order code; an order code maps it to the Slot-th of its hardware (kOrderCodes).
struct Watched {
    const char* Name;
    const char* Path;
    uint16_t Object;
    uint8_t Sub;
    int Position;
    double Scale;
    int Page;
    const char* TrimLabel;  // the trim's row for it ("" none)
    double Reset;           // what the trim's start gives it
    std::array<const char*, 5> Texts;
    bool Coded = false;
    bool ReadOnly = false;
    int Slot = -1;       // its place in an order code's hardware (-1 none)
    bool Pulse = false;  // pulse output D's, followed where the start names its order code
    bool List() const { return Texts[0] != nullptr || Coded; }
    bool Hardware() const { return Slot >= 0; }
    bool Trimmed() const { return *TrimLabel != 0; }
};

constexpr std::array<const char*, 5> kNumber{};
constexpr std::array<const char*, 5> kCoded{""};  // a list value no act sets
constexpr std::array<Watched, 33> kWatched{{
    {"point1", "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1",
     23557, 33, 5, 1000.0, 0, "Current output A customer trim point 1 (4 mA)", 4.0, kNumber},
    {"point2", "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2",
     23558, 33, 5, 1000.0, 0, "Current output A customer trim point 2 (20 mA)", 20.0, kNumber},
    {"mass flow unit",
     "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
     42210,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"kg/s", "lb/min", "kg/h", "t/h", "247"}},
    {"volume flow unit",
     "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
     42206,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"m3/h", "L/s", "L/min", "m3/s", "245"}},
    {"temperature unit",
     "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur",
     42214,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"degC", "degF", "K", "degC"}},
    {"density point 1", "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", 53208,
     33, 5, 1.0, -1, "", 0, kNumber, false, true},
    {"display language", "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache", 14336, 33,
     5, 1.0, -1, "", 0, kNumber, true},
    {"platform", "p39100_32_hardware_platform/p39100_32_hardware_platform", 39100, 33, 5, 1.0, 3,
     "", 0, kCoded, false, true, 0},
    {"module A", "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 42070, 33, 5, 1.0, 3,
     "", 0, kCoded, false, true, 1},
    {"module B", "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 42060, 33, 5, 1.0, 3,
     "", 0, kCoded, false, true, 2},
    {"function A", "p42096_32_hardware_a/p42096_32_hardware_a", 42096, 33, 5, 1.0, 3, "", 0, kCoded,
     false, false, 3},
    {"function B", "p42097_32_hardware_b/p42097_32_hardware_b", 42097, 33, 5, 1.0, 3, "", 0, kCoded,
     false, false, 4},
    {"function C", "p42098_32_hardware_c/p42098_32_hardware_c", 42098, 33, 5, 1.0, 3, "", 0, kCoded,
     false, false, 5},
    // Held in the mass flow unit (the model follows its quantity in kg/s), and the factor of the
    // mass flow's user unit 247.
    {"range A", "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a",
     42410, 33, 9, 1.0, 0, "", 0, kNumber},
    {"mass flow factor",
     "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss", 32397, 33, 5,
     1.0, 1, "", 0, kNumber},
    // Pulse output D's value, held in the volume per pulse unit (the model follows it in m3),
    // that unit, the volume user unit 242's factor and the volume unit, which selects 242 too.
    {"pulse value", "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
     42431, 33, 5, 1.0, -1, "", 0, kNumber, false, false, -1, true},
    {"volume per pulse unit",
     "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
     42192,
     33,
     5,
     1.0,
     -1,
     "",
     0,
     {"41", "43", "242"},
     false,
     false,
     -1,
     true},
    {"volume factor", "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume", 32381,
     33, 5, 1.0, 1, "", 0, kNumber, false, false, -1, true},
    {"volume unit",
     "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen",
     42198,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"41", "43", "242"},
     false,
     false,
     -1,
     true},
    // The zero point's offset: the converter stores what it measures when the function ends;
    // the run's Next writes it into the data set.
    {"zero offset", "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent", 53200, 33, 5,
     1.0, 2, "", 0, kNumber, false, true},
    // Terminal A's measured value and the concentration measurement's switch (read-only in the
    // project) that decides whether its list offers the flows of a concentration: both changed
    // at the converter (DevByte) and brought in by a read of "Current output A" or an upload.
    {"measured value A",
     "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
     42103,
     33,
     5,
     1.0,
     0,
     "",
     0,
     {"22", "21", "27", "24"}},
    {"concentration", "p4354_32_concentration_enable/p4354_32_concentration_enable", 4354, 33, 5,
     1.0, -1, "", 0, kCoded, false, true},
    // Pulse output D's synchronisation: the identification's code decides whether it is used.
    {"pulse D synchronisation",
     "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati",
     38829,
     33,
     5,
     1.0,
     -1,
     "",
     0,
     {"0", "1"},
     false,
     false,
     -1,
     true},
    // The volume flow's user unit 245 (its factor) and the range of "Current output A" held in
    // the volume flow unit (the model follows it in m3/s).
    {"volume flow factor",
     "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss", 32389, 33,
     5, 1.0, 1, "", 0, kNumber},
    {"volume range A",
     "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a", 42409, 33,
     9, 1.0, 0, "", 0, kNumber},
    // The mass user unit 244, named by the mass unit and by the mass per pulse unit, in which
    // pulse output D's mass value is held (the model follows it in kg).
    {"mass unit",
     "p42199_32_einheitxmasse/p42199_32_einheitxmasse",
     42199,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"60", "61", "62", "244"}},
    {"mass per pulse unit",
     "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
     42191,
     33,
     5,
     1.0,
     -1,
     "",
     0,
     {"60", "61", "62", "244"},
     false,
     false,
     -1,
     true},
    {"pulse mass", "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
     42432, 33, 5, 1.0, -1, "", 0, kNumber, false, false, -1, true},
    {"mass factor", "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass", 32385, 33, 5,
     1.0, 1, "", 0, kNumber},
    // The density's user unit 248 and the density range of "Current output A" (kg/m3).
    {"density unit",
     "p42197_32_einheitxdichte/p42197_32_einheitxdichte",
     42197,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"92", "96", "91", "248"}},
    {"density factor", "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte", 32401,
     33, 5, 1.0, 1, "", 0, kNumber},
    {"density range A", "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a",
     42412, 33, 9, 1.0, 0, "", 0, kNumber},
    // Pulse output D's measured value: a volume or a mass flow, which uses its value of that.
    {"pulse D measured value",
     "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
     42272,
     33,
     5,
     1.0,
     -1,
     "",
     0,
     {"21", "22"},
     false,
     false,
     -1,
     true},
}};
// The order codes a drawn converter comes with and the identification's option 2 types (two
// product families, four I/O configurations, each counter-1 selection), each with the hardware
// it maps to: the platform, modules A and B, functions A, B and C.
struct OrderCode {
    const char* Code;
    std::array<int, 6> Hardware;
};
constexpr std::array<OrderCode, 5> kOrderCodes{{
    {"QH50011100", {1, 1, 3, 1, 4, 4}},
    {"QH520114CC", {5, 6, 6, 3, 3, 1}},
    {"QH52011D10", {13, 1, 7, 1, 3, 7}},
    {"QH520114AA", {11, 1, 1, 1, 1, 1}},
    {"QH520114GG", {5, 4, 4, 6, 6, 1}},
}};
constexpr size_t kIdentified = 1;  // the code IdentStart takes
constexpr int kIdentResult = 8;    // the identification's result step (its state)
const OrderCode* OrderCodeOf(const std::string& code) {
    for (const OrderCode& c : kOrderCodes) {
        if (code == c.Code) return &c;
    }
    return nullptr;
}
// The list settings the rules read (the paths their rules follow): SetList sets one.
const std::vector<std::string>& RuleInputs() {
    static const std::vector<std::string> paths = [] {
        const rules::DeviceRules deviceRules;
        std::vector<std::string> all = deviceRules.Tables().Dependencies().Paths();
        for (const std::string& path : deviceRules.Tables().Twins().Paths()) all.push_back(path);
        return all;
    }();
    return paths;
}
constexpr size_t kDensity = 5;   // the density calibration's read-back point 1
constexpr size_t kLanguage = 6;  // the display language's index
constexpr size_t kMassUnit = 2;  // the mass flow unit
constexpr size_t kVolumeFlowUnit = 3;
constexpr size_t kRange = 13;       // a quantity in the mass flow unit
constexpr size_t kMassFactor = 14;  // user unit 247's factor
constexpr size_t kPulse = 15;       // a quantity in the volume per pulse unit
constexpr size_t kPulseUnit = 16;
constexpr size_t kVolumeFactor = 17;  // user unit 242's factor
constexpr size_t kVolumeUnit = 18;
constexpr size_t kZero = 19;  // the zero point's offset
constexpr size_t kMeasuredA = 20;
constexpr size_t kConcentration = 21;
constexpr size_t kSync = 22;
constexpr size_t kVolumeFlowFactor = 23;  // user unit 245's factor
constexpr size_t kVolumeRange = 24;       // a quantity in the volume flow unit
constexpr size_t kPlainMassUnit = 25;     // the mass unit (not the mass flow's)
constexpr size_t kMassPulseUnit = 26;
constexpr size_t kPulseMass = 27;        // a quantity in the mass per pulse unit
constexpr size_t kPlainMassFactor = 28;  // user unit 244's factor
constexpr size_t kDensityUnit = 29;
constexpr size_t kDensityFactor = 30;  // user unit 248's factor
constexpr size_t kDensityRange = 31;   // a quantity in the density unit
constexpr size_t kPulseMeasured = 32;
// The codes of terminal A's measured value every list of it offers (mass and volume flow): a
// store of a setting that decides its list may reset any other code.
bool OfferedByEveryList(double code) {
    return code == 21 || code == 22;
}
// The selections the model follows whose list a setting decides, each with those settings: the
// concentration measurement's switch and concentration 2's kind select the measured values'
// lists. A store of one of them may reset a code not every list offers; a store of any other
// setting leaves the selection as it is. The order code decides them all (AfterACodeStored).
struct ListDecided {
    size_t Selection;
    std::array<const char*, 2> Settings;
};
constexpr const char* kConcentrationSwitch =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
constexpr const char* kConcentration2Kind = "p4353_32_concentration_2/p4353_32_concentration_2";
constexpr std::array<ListDecided, 2> kListsDecided{{
    {kMeasuredA, {kConcentrationSwitch, kConcentration2Kind}},
    {kPulseMeasured, {kConcentrationSwitch, kConcentration2Kind}},
}};
// Terminal A's measured value a list offers only with the concentration measurement on.
bool NeedsConcentration(size_t e, double code) {
    return e == kMeasuredA && code == 27;
}
// What the converter's own changes (DevByte) make of a setting: its element and the codes drawn.
struct DeviceChange {
    size_t Elem;
    std::array<uint8_t, 2> Codes;
};
constexpr size_t kFunctionA = 10;
constexpr size_t kFunctionB = 11;
static_assert(kWatched[kFunctionA].Slot == 3 && kWatched[kFunctionB].Slot == 4);
// The terminal's function the detected module decides the list of: the module's index by the
// function's (terminals A and B; none for another element).
std::optional<size_t> ModuleDeciding(size_t e) {
    if (kWatched[e].Slot != 3 && kWatched[e].Slot != 4) return std::nullopt;
    for (size_t m = 0; m < kWatched.size(); ++m) {
        if (kWatched[m].Slot == kWatched[e].Slot - 2) return m;
    }
    return std::nullopt;
}
// The detected modules and the terminals' functions whose list each selects: the list numbered
// by the module's code, 1 to kModules; another code leaves the list as it was.
constexpr int kModules = 7;
constexpr std::array<std::pair<const char*, const char*>, 4> kModuleLists{{
    {"p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a",
     "p42096_32_hardware_a/p42096_32_hardware_a"},
    {"p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b",
     "p42097_32_hardware_b/p42097_32_hardware_b"},
    {"p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c",
     "p42098_32_hardware_c/p42098_32_hardware_c"},
    {"p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d",
     "p42099_32_hardware_d/p42099_32_hardware_d"},
}};
// The lists a rule selects and announces itself, so that no read of the row stays noted
// (rules::ReadersOf): the setting whose rule selects it, and the row. The curves of the trend
// page offer the list the terminals' functions A to C select.
const std::array<std::pair<std::string_view, std::string_view>, 6> kListsStored{{
    {kModuleLists[0].second, "GRAF_SELECTION_1"},
    {kModuleLists[0].second, "GRAF_SELECTION_2"},
    {kModuleLists[1].second, "GRAF_SELECTION_1"},
    {kModuleLists[1].second, "GRAF_SELECTION_2"},
    {kModuleLists[2].second, "GRAF_SELECTION_1"},
    {kModuleLists[2].second, "GRAF_SELECTION_2"},
}};
// Does a detected module (its code) offer a terminal's function? Each module's list of
// functions, as the converter's catalogue gives it; No function (7) every module offers, a code
// none of them lists (a converter's own change) none. An unknown module may offer any.
bool ModuleOffers(double module, double function) {
    static constexpr std::array<std::string_view, 8> kFunctions{"",   "17", "457",   "457",
                                                                "67", "7",  "23457", "23457"};
    const int m = static_cast<int>(module);
    const int f = static_cast<int>(function);
    if (m < 1 || m >= static_cast<int>(kFunctions.size())) return true;
    if (f < 1 || f > 9) return false;  // a code no module offers
    return kFunctions[static_cast<size_t>(m)].find(static_cast<char>('0' + f)) !=
           std::string_view::npos;
}
// The functions of terminal B that cannot pulse (a current, status, limit, control output, an
// input): pulse output D's synchronisation then keeps only its initial 0.
bool CannotPulse(double code) {
    return code == 1 || code == 4 || code == 5 || code == 6 || code == 7;
}
// Terminal B made a status output (which cannot pulse: pulse output D's synchronisation and
// pulse output B's phase shift held other than initial are kept and marked) or a pulse output.
constexpr std::array<DeviceChange, 5> kDeviceChanges{{
    {kConcentration, {1, 0}},
    {kMeasuredA, {27, 21}},
    {kMassUnit, {75, 73}},
    {kSync, {1, 0}},
    {kFunctionB, {4, 3}},
}};
// The pages the draw opens and closes without a read or a write: those whose rows the rules
// judge (their use, lists and marks follow the hardware, the order code and the concentration
// measurement), pulse output D's and B's first. Opening one runs its rows' checks; it changes
// no value and no mark.
constexpr std::array<const char*, 18> kOpenedPages{"Pulse output D",
                                                   "Frequency output D",
                                                   "Status output D",
                                                   "Pulse output B",
                                                   "Frequency output B",
                                                   "Current output B",
                                                   "Status output B",
                                                   "Current output A",
                                                   "Frequency output A",
                                                   "Pulse output A",
                                                   "Current output C",
                                                   "Hardware",
                                                   "Units",
                                                   "Display",
                                                   "Measuring page 1",
                                                   "HART variables",
                                                   "Concentration 2",
                                                   "Operation mode"};
// The list settings whose code, offered by the row's list, the rules may refuse, with why: the
// phase shift of a slot whose module is no pulse or frequency output (the list is the element's
// own, the module is read-only in the project).
constexpr std::array<const char*, 1> kRefusedByTheRules{
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung"};
bool RefusedByTheRules(const std::string& path) {
    return std::find(kRefusedByTheRules.begin(), kRefusedByTheRules.end(), path) !=
           kRefusedByTheRules.end();
}
// A record's copy of a central unit (it holds the central unit's code at every moment, and no
// door sets it), with a code a `set` of it offers.
struct UnitCopy {
    const char* Path;
    int Code;
    int Central;  // the watched central unit (-1 one the model does not watch)
};
constexpr std::array<UnitCopy, 3> kUnitCopies{{
    {"s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss", 86,
     static_cast<int>(kMassUnit)},
    {"s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm", 45, -1},
    {"s53266_32_f_fixed_density_s520/p42197_32_einheitxdichte", 92, static_cast<int>(kDensityUnit)},
}};
// The record's copy of the mass flow unit, beside the range on "Current output A".
constexpr const char* kRangeUnitCopy =
    "s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr int kRangeUnitByte = 13;  // its byte in the converter's record
// The SI units (kg/s, m3/s, m3, kg, kg/m3) per unit of the codes the followed unit elements
// hold; NaN for another code.
constexpr std::array<std::pair<int, double>, 16> kSiPerUnit{{
    {17, 1.0 / 60000.0},
    {19, 1.0 / 3600.0},
    {24, 0.001},
    {28, 1.0},
    {41, 0.001},
    {43, 1.0},
    {60, 0.001},
    {61, 1.0},
    {62, 1000.0},
    {73, 1.0},
    {75, 1.0 / 3600.0},
    {78, 1000.0 / 3600.0},
    {81, 0.45359237 / 60.0},
    {91, 1000.0},
    {92, 1.0},
    {96, 1000.0},
}};
// A user unit (Code) and a value held in it: the model follows the value's quantity in SI
// units; its row shows it in the unit its unit element (Unit) names, the user unit by the
// factor (Factor). Selecting: the unit elements that may name the user unit (each names it
// by its last text); Drawn: the quantities the draw gives the value; Using: the measured value
// whose code UsingCode (its Using[1]-th text) uses the value.
struct HeldIn {
    int Code;
    size_t Unit, Factor, Value;
    std::array<size_t, 2> Selecting;
    std::array<double, 4> Drawn;
    std::array<size_t, 2> Using;
    // SI per unit of the code (the user unit by the factor). A code its list lacks (a
    // converter's own change: 252, 0, a code of another quantity) counts no value of its
    // quantity: the value stays a number in the base unit.
    double PerUnit(double code, double factor) const {
        if (std::isnan(code)) return std::nan("");
        const int c = static_cast<int>(std::lround(code));
        if (c == Code) return 1.0 / factor;
        for (const auto& [known, si] : kSiPerUnit) {
            if (known == c) return si;
        }
        return 1.0;
    }
};
constexpr std::array<HeldIn, 5> kHeldIn{{
    {247,
     kMassUnit,
     kMassFactor,
     kRange,
     {kMassUnit, kMassUnit},
     {150, 320, 90, 250},
     {kMeasuredA, 0}},
    {242,
     kPulseUnit,
     kVolumeFactor,
     kPulse,
     {kPulseUnit, kVolumeUnit},
     {0.2, 0.002, 1.5, 0.05},
     {kPulseMeasured, 0}},
    {245,
     kVolumeFlowUnit,
     kVolumeFlowFactor,
     kVolumeRange,
     {kVolumeFlowUnit, kVolumeFlowUnit},
     {0.15, 0.04, 0.6, 0.01},
     {kMeasuredA, 1}},
    {244,
     kMassPulseUnit,
     kPlainMassFactor,
     kPulseMass,
     {kMassPulseUnit, kPlainMassUnit},
     {2.5, 0.2, 40, 0.5},
     {kPulseMeasured, 1}},
    {248,
     kDensityUnit,
     kDensityFactor,
     kDensityRange,
     {kDensityUnit, kDensityUnit},
     {1500, 1200, 2400, 800},
     {kMeasuredA, 3}},
}};
// The unit elements the converter's own change gives a code their list lacks (SiteChange):
// 252, 0, or a code of another quantity (degC; for the temperature unit kg/s). Kept and marked,
// it counts no value of its quantity; a unit chosen then converts from the base unit.
constexpr size_t kTemperatureUnit = 4;
constexpr std::array<size_t, 8> kSiteUnits{kMassUnit,      kVolumeFlowUnit, kTemperatureUnit,
                                           kPulseUnit,     kVolumeUnit,     kPlainMassUnit,
                                           kMassPulseUnit, kDensityUnit};
constexpr std::array<int, 3> kForeignUnitCodes{252, 0, 32};
int ForeignUnitCode(size_t e, size_t kind) {
    const int code = kForeignUnitCodes[kind % kForeignUnitCodes.size()];
    return code == 32 && e == kTemperatureUnit ? 73 : code;
}
bool SiteUnit(size_t e) {
    return std::find(kSiteUnits.begin(), kSiteUnits.end(), e) != kSiteUnits.end();
}
bool ForeignUnit(size_t e, double code) {
    if (!SiteUnit(e)) return false;
    for (size_t kind = 0; kind < kForeignUnitCodes.size(); ++kind) {
        if (code == ForeignUnitCode(e, kind)) return true;
    }
    return false;
}
const HeldIn* HeldBy(size_t e) {
    for (const HeldIn& h : kHeldIn) {
        if (h.Value == e) return &h;
    }
    return nullptr;
}
const HeldIn* FactorOf(size_t e) {
    for (const HeldIn& h : kHeldIn) {
        if (h.Factor == e) return &h;
    }
    return nullptr;
}
// The use of a watched row, as the rules derive it and the model follows it: the watched
// setting whose code decides it (none: the rules give it no other use than the catalogue's, so
// it is always used: the trim points, terminal A's and pulse output D's measured values) and
// the use each code of it gives. The rules keep terminal A's ranges to the row of its measured
// value (21 volume flow, 22 mass flow, 24 density); pulse output D's values to the flow it
// counts (21 volume, 22 mass); the per-pulse units to a flow any pulse output counts (A, B and
// D share them); pulse output D's synchronisation to a terminal B that can pulse; a user unit's
// factor to its own unit element naming the user unit (a per-pulse unit naming it does not).
// The model is unsure (nullopt) where the code leaves the use to a setting it does not follow:
// the flows of a concentration (27, 28), whose kind decides a volume or a mass flow, and a
// per-pulse unit whose flow pulse output D does not count, which pulse outputs A and B (their
// measured values, B's phase shift) may count; and where it is unsure of the deciding code (not
// known, one of several, a project holding no valid value). There it does not check the row's
// use, and no door's outcome is judged by it.
std::optional<size_t> UseDecidedBy(size_t e) {
    switch (e) {
        case kRange:
        case kVolumeRange:
        case kDensityRange:
            return kMeasuredA;
        case kPulse:
        case kPulseMass:
        case kPulseUnit:
        case kMassPulseUnit:
            return kPulseMeasured;
        case kSync:
            return kFunctionB;
        default:
            break;
    }
    if (const HeldIn* h = FactorOf(e)) return h->Selecting[1];
    return std::nullopt;
}
std::optional<bool> UseByCode(size_t e, double code) {
    const bool concentrationFlow = code == 27 || code == 28;
    switch (e) {
        case kRange:
        case kPulseMass:
            if (concentrationFlow) return std::nullopt;
            return code == 22;
        case kVolumeRange:
        case kPulse:
            if (concentrationFlow) return std::nullopt;
            return code == 21;
        case kDensityRange:
            return code == 24;
        case kPulseUnit:
            if (code == 21) return true;
            return std::nullopt;
        case kMassPulseUnit:
            if (code == 22) return true;
            return std::nullopt;
        case kSync:
            return !CannotPulse(code);
        default:
            break;
    }
    if (const HeldIn* h = FactorOf(e)) return code == h->Code;
    return true;
}
// The numbers the converter holds as its own that DevNumber draws: outside the row's range either
// way, 0, NaN, either infinity, a number just outside the trim point's range, 1e30. Each is
// the converter's own: taken as it holds it into a used row and one the configuration does not
// use, unmarked, kept through every door, a reopen and a unit change, and written back as it is.
// (No denormal: a row shows these numbers in another unit than the converter's, whose
// conversion keeps no denormal's bits.)
constexpr std::array<size_t, 7> kOwnNumberElements{
    0, 1, kRange, kVolumeRange, kDensityRange, kPulse, kPulseMass};
constexpr size_t kOwnNumbers = 8;
double OwnNumber(size_t e, size_t kind) {
    // The zero point's offset: a number its Data-set mode shows and writes.
    if (e == kZero) return std::array{0.5, -0.25, 1.5}[kind % 3];
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    switch (kind % kOwnNumbers) {
        case 0:
            return 1e9;
        case 1:
            return -1e9;
        case 2:
            return 0;
        case 3:
            return std::nan("");
        case 4:
            return kInfinity;
        case 5:
            return -kInfinity;
        case 6:
            return e == 0 ? 3.5 : e == 1 ? 21.6 : -1.0;
        default:
            return 1e30;
    }
}
// The converter's own texts and date the model follows by their bytes (DevText): the tag and the
// descriptor with any byte (lower case, control bytes, bytes from 0x7F on, a NUL before the end,
// all blanks, every place filled), the date as day, month and year - 1900, one no calendar has
// (day 0, month 13, 250/250/250). The project holds the converter's text as it holds it through
// an upload, a save, close and open, and the download writes it back byte for byte; an
// undecodable date leaves the device value unknown, and no write changes it until a date is
// stored. Where the model is unsure what the project holds (an import, a read or a write of a
// page that may show it), it checks nothing of it until an upload.
struct OwnBytesValue {
    uint16_t Object;
    uint8_t Sub;
    size_t Length;
    const char* Path;
};
constexpr std::array<OwnBytesValue, 3> kOwnBytes{{
    {14004, 33, 8, "p14004_32_hart_tag/p14004_32_hart_tag"},
    {14006, 33, 16, "p14006_32_hart_description/p14006_32_hart_description"},
    {14008, 33, 3, "p14008_32_hart_date/p14008_32_hart_date"},
}};
constexpr size_t kOwnDate = 2;
constexpr size_t kOwnTextKinds = 6;
using Bytes = std::optional<std::vector<uint8_t>>;
using OwnBytesKnown = std::array<Bytes, kOwnBytes.size()>;
std::vector<uint8_t> OwnBytes(size_t k, size_t kind) {
    if (k == kOwnDate) {
        static constexpr std::array<std::array<uint8_t, 3>, 3> kDates{
            {{0, 12, 126}, {15, 13, 126}, {250, 250, 250}}};
        const auto& date = kDates[kind % kDates.size()];
        return {date.begin(), date.end()};
    }
    static constexpr std::array<std::string_view, kOwnTextKinds> kTexts{
        std::string_view("fT-410 lower case"),
        std::string_view("T\x01G\x1f\x0d\x0a\x09X", 8),
        std::string_view("\x7f\xa0\xff\xe4\x80\xfe\xc3\xa9"),
        std::string_view("AB\0CD", 5),
        std::string_view(""),
        std::string_view("ABCDEFGHIJKLMNOPQ")};
    std::vector<uint8_t> bytes(kOwnBytes[k].Length, ' ');
    const std::string_view text = kTexts[kind % kOwnTextKinds];
    std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
    return bytes;
}
// A date no calendar has (the converter's own: its device value cannot be decoded).
bool NoSuchDate(const Bytes& date) {
    if (!date || date->size() < 3) return false;
    const int day = (*date)[0];
    const int month = (*date)[1];
    static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month < 1 || month > 12 || day < 1 || day > kDays[static_cast<size_t>(month - 1)];
}
std::string BytesText(const Bytes& bytes) {
    if (!bytes) return "?";
    std::string t;
    for (uint8_t b : *bytes) t += fmt::format("{}{}", t.empty() ? "" : " ", b);
    return t;
}
// The working copy's point 1, which the density calibration's step 2 shows and writes.
constexpr const char* kDensityWorking =
    "p53208_32_f_density_pt1_value_t/p53208_32_f_density_pt1_value_t";
// The rows' ranges (mA) of the trim points: an import takes only a value inside.
constexpr std::array<std::array<double, 2>, 2> kPointRange{{{3.6, 5.5}, {18.5, 21.5}}};
bool ImportTakes(size_t e, double v) {
    return !kWatched[e].Trimmed() ||
           (v >= kPointRange[e][0] - 1e-6 && v <= kPointRange[e][1] + 1e-6);
}
// The pages a read reads; "Information" shows the zero point's offset, which that run marks.
constexpr std::array<const char*, 4> kPages{"Current output A", "Units", "Information", "Hardware"};
// DevByte's Elem past kDeviceChanges: a list setting the model does not watch on the page
// kPages[Elem - 5] (or, past those, anywhere); from kFunctionChanges on the function of terminal
// A or B.
constexpr size_t kFunctionChanges = kDeviceChanges.size() + kPages.size() + 1;
// DevByte's Elem for the draws of ConvertersSiteChange: a unit element given a code its list
// lacks (ChangeUnitAtConverter), a record's member or the hardware the model does not watch
// (ChangeAnyListSetting).
constexpr size_t kSiteUnitChange = kFunctionChanges + 2;
constexpr size_t kSiteMemberChange = kFunctionChanges + 3;
// DevByte's Elem for a code its list lacks on an element a run reads itself (kRunReads,
// ChangeRunReadAtConverter), followed by that run: it reaches its end all the same.
constexpr size_t kSiteRunChange = kFunctionChanges + 4;
struct RunRead {
    uint16_t Object;
    uint8_t Sub;
    uint8_t Code;
};
// The density calibration's state (its edit mode reads it, and writes it itself).
constexpr std::array<RunRead, 2> kRunReads{{{53317, 33, 7}, {53317, 33, 3}}};
constexpr size_t kCount = kWatched.size();
// The pages the random draw reads.
constexpr size_t kDrawnPages = 4;
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
// The marks a run sets by itself ("not used"), each with the run whose own it is: none of them
// outlasts its run.
constexpr std::array<const char*, 8> kDensityReadBack{
    "p53206_32_uc_density_pt1_type_r/p53206_32_uc_density_pt1_type_r",
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r",
    "p53209_32_f_density_pt1_dfc_r/p53209_32_f_density_pt1_dfc_r",
    "p53210_32_f_density_pt1_temp_corr_r/p53210_32_f_density_pt1_temp_corr_r",
    "p53211_32_uc_density_pt2_type_r/p53211_32_uc_density_pt2_type_r",
    "p53216_32_f_density_pt2_value_r/p53216_32_f_density_pt2_value_r",
    "p53217_32_f_density_pt2_dfc_r/p53217_32_f_density_pt2_dfc_r",
    "p53218_32_f_density_pt2_temp_corr_r/p53218_32_f_density_pt2_temp_corr_r"};
constexpr const char* kSaved = "is saved";
constexpr const char* kNotSaved = "not saved";

constexpr double kSinglePrecision = 1e-6;

// A value as the model knows it: any of the alternatives (none: not checked), and whether the
// project holds no valid value for it (a refused load entry).
struct Value {
    std::vector<double> Alts;
    bool Invalid = false;

    static Value Of(double v) { return {{v}, false}; }
    static Value Unknown() { return {}; }
    bool Known() const { return !Alts.empty(); }
    // Within a Single's precision (the converter and the file hold a Single, a user unit's
    // factor scales it), and a number read from a text by what its last digit rounds away
    // (slack).
    // A NaN holds NaN, an infinity itself.
    bool Holds(double v, double slack = 0) const {
        return std::any_of(Alts.begin(), Alts.end(), [&](double a) {
            if (!std::isfinite(a) || !std::isfinite(v)) {
                return a == v || (std::isnan(a) && std::isnan(v));
            }
            return std::fabs(a - v) <=
                   kSinglePrecision * std::max(std::fabs(a), std::fabs(v)) + slack;
        });
    }
    // Either this or other (an exchange cut off half-way).
    Value Or(const Value& other) const {
        if (!Known() || !other.Known()) return Unknown();
        Value v = *this;
        for (double a : other.Alts) {
            if (!v.Holds(a)) v.Alts.push_back(a);
        }
        v.Invalid = false;
        return v;
    }
    std::string Text() const {
        if (Invalid) return "no valid value";
        if (!Known()) return "?";
        std::string t;
        for (double a : Alts) {
            if (!t.empty()) t += '|';
            t += fmt::format("{:g}", a);
        }
        return t;
    }
};
using Values = std::array<Value, kCount>;
// The one code a value surely holds; nullopt where it holds none or is unsure.
std::optional<double> OneCode(const Value& v) {
    if (v.Invalid || v.Alts.size() != 1) return std::nullopt;
    return v.Alts[0];
}
// The model's use of the row of e for its values v: nullopt where it is unsure.
std::optional<bool> ModelUse(const Values& v, size_t e) {
    const std::optional<size_t> by = UseDecidedBy(e);
    if (!by) return true;
    const Value& deciding = v[*by];
    if (!deciding.Known() || deciding.Invalid) return std::nullopt;
    std::optional<bool> use;
    for (double code : deciding.Alts) {
        const std::optional<bool> each = UseByCode(e, code);
        if (!each || (use && *use != *each)) return std::nullopt;
        use = each;
    }
    return use;
}

// --- The action table ---------------------------------------------------------------------------

enum class Act {
    Set,          // set Elem Value
    Save,         // save
    Upload,       // upload
    Download,     // download
    Export,       // export a document (kept for a later import)
    Import,       // import the Elem-th document exported so far (either instance's)
    Read,         // read the Elem-th page (kPages)
    ReadStart,    // start a read of the Elem-th page, run until two requests (Value > 2: Value)
                  // are answered
    ReadEnd,      // run until that read ends
    TrimStart,    // the trim of output A started: its 4 mA step
    TrimEnter,    // its row of Elem given Value
    TrimNext,     // Next (on the done step: Finish)
    TrimCancel,   // Cancel
    ZeroStart,    // the zero point started: its measured step (Elem 1: its Data-set mode, whose
                  // step shows the data set's offset, which its Next writes)
    ZeroCancel,   // Cancel (on the done step: Finish)
    ZeroNext,     // Next: writes the measured offset; on the done step Finish
    CloseOpen,    // close and open again (refused while a run is at work or a read on the line)
    ProgramEnd,   // the program ends and starts again
    DensStart,    // the density calibration started in mode 3 (edit): its points step
    DensEnter,    // its working point 1 given Value
    DensNext,     // Next: writes the working copy; on the done step Finish
    DensCancel,   // Cancel; Elem 1: the instance's close, then open, releases the method
    LangStart,    // the display language wizard's Next: its read of the index and the codes
    LangChoose,   // its row given the Value-th language
    LangNext,     // Next: writes the index; on the done step Finish
    LangCancel,   // Cancel; Elem 1 as for DensCancel
    LangReadEnd,  // run until the wizard's read LangStart left on the line (Elem 1) ends
    IdentStart,   // the identification: option 2 with the code kOrderCodes[Elem - 1] typed
                  // (Elem 0: QH520114CC), on its comparison step
    IdentCancel,  // its Cancel button clicked (a read on the line goes on)
    PageEnter,    // Elem given Value on its page (a value held in a unit as a quantity, SI)
    PageWrite,    // the Elem-th page written
    DevFactor,    // the user unit factor Elem (0: 247's) made Value at the converter
    EndUnsaved,   // the program's end after another program changed both instances' files
    SaveRefused,  // a save whose file is not written (the frame's write fails)
    SetList,      // set the Elem-th list input of the rules (RuleInputs) to its list's Value-th
                  // code, where the row is used and writable (else nothing)
    IdentFinish,  // the identification to its Finish: option 1 (Elem 0, the converter's code
                  // read) or option 2 with the code kOrderCodes[Elem - 1] typed
    SetCopy,      // the record's copy kUnitCopies[Elem / 2] offered the unit code Value by set
                  // (Elem even) or by an import of the instance's own document (Elem odd)
    DevByte,      // the converter's own change: kDeviceChanges[Elem] made its Value-th code;
                  // past those (AnyListSetting) a list setting on the page kPages[Elem - 5]
                  // (or anywhere) made a code its list lacks or another of its lists offers
    IdentNext,    // the open identification's Next: to its result step, there its Finish
    PageOpen,     // the Elem-th page of kOpenedPages opened and closed, nothing read or written
    DevNumber,    // the converter's own number: the watched number Elem made the Value-th of
                  // kOwnNumbers (OwnNumber) at the converter
    DevText,      // the converter's own text or date: kOwnBytes[Elem] made OwnBytes(Elem, Value)
    UnitAndBack,  // the trim points' unit set to the code Value and back to mA
};

const char* ActName(Act a) {
    static constexpr const char* kNames[] = {
        "Set",        "Save",       "Upload",      "Download",    "Export",      "Import",
        "Read",       "ReadStart",  "ReadEnd",     "TrimStart",   "TrimEnter",   "TrimNext",
        "TrimCancel", "ZeroStart",  "ZeroCancel",  "ZeroNext",    "CloseOpen",   "ProgramEnd",
        "DensStart",  "DensEnter",  "DensNext",    "DensCancel",  "LangStart",   "LangChoose",
        "LangNext",   "LangCancel", "LangReadEnd", "IdentStart",  "IdentCancel", "PageEnter",
        "PageWrite",  "DevFactor",  "EndUnsaved",  "SaveRefused", "SetList",     "IdentFinish",
        "SetCopy",    "DevByte",    "IdentNext",   "PageOpen",    "DevNumber",   "DevText",
        "UnitAndBack"};
    return kNames[static_cast<int>(a)];
}

// One row: an act on instance Inst (0 A, 1 B); a list value is set by the Value-th text. Fault: the
// exchange's line refuses (> 0) or falls silent (< 0) from the |Fault|-th answer on; 0 a sound
// line.
struct Action {
    Act What;
    int Inst = 0;
    int Elem = 0;
    double Value = 0;
    int Fault = 0;
};

std::string RowText(const Action& a) {
    return fmt::format("{{Act::{}, {}, {}, {:g}, {}}}", ActName(a.What), a.Inst, a.Elem, a.Value,
                       a.Fault);
}

// How an instance begins: the converter's trim points (A), its density point 1 and display
// language (0: as the converter comes), whether the project's entry of point 1 is refused by the
// load (a damaged file), and the converter's order code (its hardware follows it; "" the
// simulator's own, the hardware not followed).
struct Start {
    std::array<double, kCount> Device;  // mA for the trim points
    bool Uploaded = true;               // new, upload, save; else new, save
    bool RefusedEntry = false;
    const char* OrderCode = "";
};

struct Sequence {
    std::string Name;
    std::array<Start, 2> Starts;
    std::vector<Action> Actions;
};

std::string SequenceText(const Sequence& s) {
    std::string text = fmt::format("sequence {}\n  starts:", s.Name);
    for (const Start& st : s.Starts) {
        // The converter's values up to the last one given.
        size_t given = 2;
        for (size_t e = given; e < kCount; ++e) {
            if (st.Device[e] != 0) given = e + 1;
        }
        std::string device;
        for (size_t e = 0; e < given; ++e) {
            device += fmt::format("{}{:g}", e == 0 ? "" : ", ", st.Device[e]);
        }
        text += fmt::format(" {{{{{}}}, {}, {}{}}}", device, st.Uploaded, st.RefusedEntry,
                            *st.OrderCode ? fmt::format(", \"{}\"", st.OrderCode) : "");
    }
    text += "\n";
    for (const Action& a : s.Actions) text += "  " + RowText(a) + ",\n";
    return text;
}

// --- The model ----------------------------------------------------------------------------------

enum class Run { None, Trim, Zero, Density, Language, Ident };

struct Instance {
    Values Project, File, Device;
    Run Running = Run::None;
    // The trim: 1 (4 mA), 2 (20 mA), 3 (done); the zero point: 1 (measured), 2 (done); the
    // density calibration: 1 (points), 7 (done); the display language: 1 (choice), 2 (done).
    int Step = 0;
    Values Before, DeviceBefore;
    std::array<bool, kCount> Outside{};
    bool Reading = false;  // a read started and not yet ended
    int ReadPage = 0;
    std::array<bool, kCount> StoredDuringRead{};
    Values BeforeRead;                // what a failed read puts back
    Values DeviceAtRead;              // the converter's values at the read's start
    Value Working;                    // the density calibration's working point 1
    std::optional<Value> ChoiceNote;  // the language before the wizard's choice, while noted
    bool LangReading = false;         // the wizard's read on the line
    bool LangStoredDuringRead = false;
    int LangReadFault = 0;
    bool ZeroDataSet = false;  // the zero point runs in its Data-set mode
    double ZeroMeasured = 0;   // the offset its Measure mode measured (what its step shows)
    // The converter's own texts and date (kOwnBytes): the converter's bytes, those the project
    // leaves the converter holding (its text, or a date it leaves out), and the file's.
    std::array<Bytes, kOwnBytes.size()> DeviceBytes, ProjectBytes, FileBytes;
    // Converter values changed at the converter since the instance last read or wrote them:
    // the row's device value does not know them.
    std::array<bool, kCount> ChangedAtConverter{};
    // The row's device value came from a read only shown (the identification's read of the
    // converter cut off, which cancels it): the row stays as it was, not marked beside it, until
    // a store.
    std::array<bool, kCount> OnlyShown{};
    // The order codes the identification's Cancel may give back: the data set's before the run
    // and the converter's.
    std::array<std::string, 2> CodesGivenBack;
    // A value a door changed since the last save, load or transfer: the set is "changed since"
    // then, though a later store may have put back what the file holds.
    bool ChangedSince = false;
    // The value's last store was the converter's answer (an upload, a read, a write's answer):
    // the project holds the converter's own value.
    std::array<bool, kCount> Answered{};
    // A write cut off on the line may or may not have stored its answer there.
    std::array<bool, kCount> MayBeAnswered{};
    // A transfer beside the identification may have stored the converter's order code.
    bool CodeAnswered = false;
    // The settings the model does not watch that the converter changed itself to a code their
    // list lacks or another of their lists offers: each may be kept and marked.
    std::set<std::string> OnSite;
    // Where the converter holds each of those, and the code it was given: the entry ends once
    // a sound transfer finds the converter holding another (a download wrote the set's, which
    // an upload then brings back).
    struct SiteCode {
        device::ObjectKey Key;
        int Position = 0;
        uint8_t Code = 0;
    };
    std::map<std::string, SiteCode> SiteCodes;
};

struct Document {
    std::string File;
    Values Carries;
    // The project file of the exporting instance, where its status said saved ("" else).
    std::string SavedFile;
};

// --- The order of acts ---------------------------------------------------------------------------

// Where each instance stands in the order a user can type acts in: the run at work and its step,
// a page read or the language wizard's read on the line, and the documents exported so far. The
// draw, the check of a replayed or shortened sequence and the shortening all follow it.
struct Order {
    std::array<Run, 2> Running{};
    // The trim: 1 (4 mA), 2 (20 mA), 3 (done); the zero point: 1, 2 (done); the density
    // calibration: 1, 7 (done); the display language: 1, 2 (done).
    std::array<int, 2> Step{};
    std::array<bool, 2> Reading{};
    // A read held past its first requests may have read a converter value changed later: the
    // converter changes nothing meanwhile.
    std::array<bool, 2> HeldLong{};
    std::array<bool, 2> LangReading{};
    int Exports = 0;

    bool Busy(int i) const { return Reading[i] || LangReading[i]; }
    bool Idle(int i) const { return Running[i] == Run::None && !Busy(i); }
    bool Settled() const { return Idle(0) && Idle(1); }
    // On the run's done step only Finish is left.
    bool Done(int i) const {
        return Step[i] == (Running[i] == Run::Density                               ? 7
                           : Running[i] == Run::Language || Running[i] == Run::Zero ? 2
                                                                                    : 3);
    }

    // May a come now?
    bool Allows(const Action& a) const {
        const int i = a.Inst;
        const auto in = [&](Run r) { return !Busy(i) && Running[i] == r; };
        switch (a.What) {
            case Act::Set:
            case Act::Save:
            case Act::Export:
            case Act::SaveRefused:
            case Act::ProgramEnd:
            case Act::EndUnsaved:
                return true;
            case Act::Upload:
            case Act::Download:
            case Act::Read:
            case Act::PageEnter:
            case Act::PageWrite:
            case Act::SetList:
            case Act::UnitAndBack:
                return !Busy(i);
            case Act::SetCopy:
                return !Busy(i);
            case Act::Import:
                return !Busy(i) && a.Elem < Exports;
            case Act::ReadStart:
                return !Busy(i);
            case Act::ReadEnd:
                return Reading[i];
            case Act::CloseOpen:
                // Beside a read on the line, or while the density calibration or the language
                // wizard waits for the user (their close releases them).
                return Running[i] != Run::Trim && Running[i] != Run::Zero &&
                       Running[i] != Run::Ident;
            case Act::TrimStart:
            case Act::ZeroStart:
            case Act::DensStart:
            case Act::LangStart:
            case Act::IdentStart:
            case Act::IdentFinish:
                return Idle(i);
            case Act::TrimEnter:
                return in(Run::Trim) && Step[i] != 3 && a.Elem == Step[i] - 1;
            case Act::TrimNext:
            case Act::TrimCancel:
                return in(Run::Trim);
            case Act::ZeroNext:
            case Act::ZeroCancel:
                return in(Run::Zero);
            case Act::DensEnter:
            case Act::LangChoose:
                return in(a.What == Act::DensEnter ? Run::Density : Run::Language) && Step[i] == 1;
            case Act::DensNext:
            case Act::DensCancel:
                return in(Run::Density);
            case Act::LangNext:
            case Act::LangCancel:
                return in(Run::Language);
            case Act::LangReadEnd:
                return LangReading[i];
            case Act::IdentCancel:
                return Running[i] == Run::Ident;
            case Act::IdentNext:
                return in(Run::Ident);
            case Act::PageOpen:
                // Beside the identification too (its Next makes it current again).
                return !Busy(i) && (Running[i] == Run::None || Running[i] == Run::Ident);
            case Act::DevFactor:
            case Act::DevByte:
            case Act::DevNumber:
            case Act::DevText:
                // A read held on the line past its first requests may have read the value.
                return !(Reading[i] && HeldLong[i]);
        }
        return false;
    }

    // Where the instances stand after a.
    void Take(const Action& a) {
        const int i = a.Inst;
        Run& run = Running[i];
        int& step = Step[i];
        switch (a.What) {
            case Act::Export:
                ++Exports;
                break;
            case Act::ReadStart:
                Reading[i] = true;
                HeldLong[i] = a.Value > 2;
                break;
            case Act::ReadEnd:
                Reading[i] = false;
                break;
            case Act::TrimStart:
            case Act::ZeroStart:
            case Act::DensStart:
            case Act::IdentStart:
                run = a.What == Act::TrimStart   ? Run::Trim
                      : a.What == Act::ZeroStart ? Run::Zero
                      : a.What == Act::DensStart ? Run::Density
                                                 : Run::Ident;
                step = 1;
                break;
            case Act::LangStart:
                // Elem 1: its read left on the line.
                LangReading[i] = a.Elem == 1;
                if (a.Elem == 1) break;
                run = Run::Language;
                step = 1;
                break;
            case Act::LangReadEnd:
                LangReading[i] = false;
                run = Run::Language;
                step = 1;
                break;
            case Act::TrimNext:
            case Act::ZeroNext:
            case Act::DensNext:
            case Act::LangNext:
                // The trim steps through its three steps, the others to their done step. A
                // write that fails may leave the run on its step: the run stays open until its
                // Next or Cancel comes again (where it went on, the runner's Next finishes it).
                // The trim's Next is pressed again on a sound line until its step goes on.
                if (a.Fault != 0 && !Done(i) && run != Run::Trim) break;
                if (Done(i)) {
                    run = Run::None;
                } else {
                    step = run == Run::Trim ? step + 1 : run == Run::Density ? 7 : 2;
                }
                break;
            case Act::TrimCancel:
            case Act::ZeroCancel:
            case Act::DensCancel:
            case Act::LangCancel:
            case Act::IdentCancel:
                run = Run::None;
                break;
            case Act::IdentNext:
                // The comparison step to the result step, which Finish ends.
                if (step == 2) {
                    run = Run::None;
                } else {
                    step = 2;
                }
                break;
            case Act::CloseOpen:
                LangReading[i] = false;
                break;
            case Act::ProgramEnd:
            case Act::EndUnsaved:
                Running = {};
                Reading = {};
                LangReading = {};
                break;
            default:
                break;
        }
    }

    // The acts that end what instance i has open, as a sequence's last rows end it: a read
    // ended, a run Finished on its done step and cancelled on any other.
    std::vector<Action> Ending(int i) const {
        std::vector<Action> rows;
        Order o = *this;
        const auto take = [&](Action a) {
            rows.push_back(a);
            o.Take(a);
        };
        if (o.Reading[i]) take({Act::ReadEnd, i});
        if (o.LangReading[i]) take({Act::LangReadEnd, i});
        switch (o.Running[i]) {
            case Run::Trim:
                take({o.Done(i) ? Act::TrimNext : Act::TrimCancel, i});
                break;
            case Run::Zero:
                take({o.Done(i) ? Act::ZeroNext : Act::ZeroCancel, i});
                break;
            case Run::Density:
                take({o.Done(i) ? Act::DensNext : Act::DensCancel, i});
                break;
            case Run::Language:
                take({o.Done(i) ? Act::LangNext : Act::LangCancel, i});
                break;
            case Run::Ident:
                take({Act::IdentCancel, i});
                break;
            case Run::None:
                break;
        }
        return rows;
    }
};

// --- Drawing a sequence -------------------------------------------------------------------------

class Draw {
  public:
    // ownNumbers: the converter also gives numbers of its own (ConvertersOwnNumber).
    explicit Draw(uint64_t seed, bool ownNumbers = false)
        : m_Random(seed),
          m_Own(seed ^ 0x5eedc0de),
          m_Site(seed ^ 0x517ec0de),
          m_Number(seed ^ 0x0dd5c0de),
          m_OwnNumbers(ownNumbers) {}

    Sequence Make(uint64_t seed, int length) {
        Sequence s;
        s.Name = fmt::format("seed {}", seed);
        constexpr std::array<std::array<double, kCount>, 4> kDevice{
            {{4.3, 20.2}, {3.8, 19.7}, {5.8, 20.1}, {4.15, 20.35}}};
        for (Start& st : s.Starts) {
            st.Device = kDevice[Pick(kDevice.size())];
            st.Uploaded = Pick(4) != 0;
            st.RefusedEntry = Pick(5) == 0;
            st.Device[kDensity] = std::array{0.0, 1003.5, 995.25}[Pick(3)];
            st.Device[kLanguage] = static_cast<double>(Pick(3));
            st.OrderCode = kOrderCodes[Pick(kOrderCodes.size())].Code;
        }
        // Each act is drawn from the acts where the instance stands, then kept only where the
        // order allows it (the order that the replay and the shortening check): every drawn
        // sequence is valid.
        Order o;
        for (int n = 0; n < length; ++n) {
            ConvertersOwnChange(o, s);
            ConvertersSiteChange(o, s);
            ConvertersOwnNumber(o, s);
            Action a = Propose(o);
            for (int tries = 0; tries < 100 && !o.Allows(a); ++tries) a = Propose(o);
            if (!o.Allows(a)) continue;
            o.Take(a);
            s.Actions.push_back(a);
        }
        // Every run ends, so the checks of a settled set apply.
        for (int i = 0; i < 2; ++i) {
            for (const Action& a : o.Ending(i)) s.Actions.push_back(a);
        }
        return s;
    }

  private:
    // Now and then the converter changes a list setting it holds itself (AnyListSetting: a code
    // its list lacks, or one another of its lists offers): any on a page the model reads or
    // anywhere, or the function of terminal A or B (mostly beside the identification), mostly
    // brought in at once by a read of its page or an upload; then at times the instance is
    // closed, opened and downloaded. Drawn from a stream of its own: the other acts of a seed
    // stay as they were.
    void ConvertersOwnChange(Order& o, Sequence& s) {
        const int i = static_cast<int>(PickOwn(2));
        const bool beside = o.Running[i] == Run::Ident;
        if (PickOwn(beside ? 3 : 10) != 0) return;
        const bool function = beside || PickOwn(4) == 0;
        const size_t page = function ? 3 : PickOwn(kPages.size() + 1);
        const size_t elem = function ? kFunctionChanges + PickOwn(2) : kDeviceChanges.size() + page;
        const auto take = [&](const Action& a) {
            if (!o.Allows(a)) return false;
            o.Take(a);
            s.Actions.push_back(a);
            return true;
        };
        // Before terminal B is made a status output (kDeviceChanges), the user has at times
        // switched pulse output D's synchronisation on: a read of the hardware that brings a
        // function which cannot pulse keeps it, marked; closed and opened it is a change of the
        // user's no longer sent, which the download leaves out where its row is not used.
        const bool synchronised = elem == kFunctionChanges + 1 && PickOwn(2) == 0 &&
                                  take({Act::Set, i, static_cast<int>(kSync), 1});
        const Action change =
            synchronised
                ? Action{Act::DevByte, i, static_cast<int>(kDeviceChanges.size() - 1), 0}
                : Action{Act::DevByte, i, static_cast<int>(elem), static_cast<double>(PickOwn(64))};
        static_assert(kDeviceChanges.back().Elem == kFunctionB &&
                      kDeviceChanges.back().Codes[0] == 4);
        if (!take(change) || (!synchronised && PickOwn(4) == 0)) {
            return;
        }
        const bool read = page < kPages.size() && (synchronised || PickOwn(4) != 0);
        if (!take({read ? Act::Read : Act::Upload, i, read ? static_cast<int>(page) : 0}) ||
            (!synchronised && PickOwn(3) != 0)) {
            return;
        }
        if (take({Act::CloseOpen, i})) take({Act::Download, i});
    }
    size_t PickOwn(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_Own); }
    // Now and then the converter holds a number of its own (OwnNumber: outside the row's range,
    // 0, NaN, an infinity) in a watched number, used or not, brought in by an upload or a read of
    // its page; then at times the unit it is held in changed, the set saved, closed and opened,
    // and downloaded or its page written. Drawn from a stream of its own.
    void ConvertersOwnNumber(Order& o, Sequence& s) {
        if (!m_OwnNumbers) return;
        const int i = static_cast<int>(PickNumber(2));
        if (PickNumber(8) != 0) return;
        const auto take = [&](const Action& a) {
            if (!o.Allows(a)) return false;
            o.Take(a);
            s.Actions.push_back(a);
            return true;
        };
        // The zero point's offset changed at the converter, its Data-set mode started and an
        // upload or a read of its page beside its step before its Next: the step writes what
        // it shows.
        if (PickNumber(4) == 0) {
            if (!take({Act::DevNumber, i, static_cast<int>(kZero),
                       static_cast<double>(PickNumber(3))}) ||
                !take({Act::ZeroStart, i, 1})) {
                return;
            }
            const bool read = PickNumber(2) == 0;
            take({read ? Act::Read : Act::Upload, i, read ? kWatched[kZero].Page : 0});
            if (take({Act::ZeroNext, i})) take({Act::ZeroNext, i});
            return;
        }
        // A text or the date of the converter's own, uploaded, at times saved, closed and
        // opened, and downloaded.
        if (PickNumber(3) == 0) {
            const size_t k = PickNumber(kOwnBytes.size());
            if (!take({Act::DevText, i, static_cast<int>(k),
                       static_cast<double>(PickNumber(kOwnTextKinds))}) ||
                !take({Act::Upload, i})) {
                return;
            }
            if (PickNumber(2) == 0 && take({Act::Save, i})) take({Act::CloseOpen, i});
            if (PickNumber(3) != 0) take({Act::Download, i});
            return;
        }
        const size_t e = kOwnNumberElements[PickNumber(kOwnNumberElements.size())];
        const Watched& w = kWatched[e];
        if (!take({Act::DevNumber, i, static_cast<int>(e),
                   static_cast<double>(PickNumber(kOwnNumbers))})) {
            return;
        }
        const bool read = w.Page >= 0 && PickNumber(2) == 0;
        if (!take({read ? Act::Read : Act::Upload, i, read ? w.Page : 0})) return;
        // A trim point typed on its page outside the row's range: refused, the row keeps the
        // converter's point, and the page's close ends the row's mark of the input.
        if (o.Running[i] == Run::None && PickNumber(3) == 0) {
            take({Act::PageEnter, i, static_cast<int>(PickNumber(2)), 9.5});
        }
        // The trim points' unit changed to A and back while the converter's point is held.
        if (kWatched[e].Trimmed() && PickNumber(2) == 0) take({Act::UnitAndBack, i, 0, 180});
        // A unit change while the converter's number is held: another unit of its list.
        if (const HeldIn* h = HeldBy(e); h && PickNumber(2) == 0) {
            const size_t texts = Texts(kWatched[h->Unit]);
            take({Act::Set, i, static_cast<int>(h->Unit), static_cast<double>(PickNumber(texts))});
        }
        if (PickNumber(2) == 0 && take({Act::Save, i})) take({Act::CloseOpen, i});
        if (PickNumber(3) == 0) return;
        take(w.Page == 0 && PickNumber(2) == 0 ? Action{Act::PageWrite, i, 0}
                                               : Action{Act::Download, i});
    }
    size_t PickNumber(size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(m_Number);
    }
    // Now and then the converter gives a unit element a code its list lacks (252, 0, a code
    // of another quantity), brought in by an upload or a read of "Units", then mostly a unit
    // chosen and written by the page or a download; or it changes a record's list member, a
    // detected module C or D or terminal D's function, brought in by an upload and at times
    // downloaded. Drawn from a stream of its own as well.
    void ConvertersSiteChange(Order& o, Sequence& s) {
        const int i = static_cast<int>(PickSite(2));
        if (PickSite(16) != 0) return;
        const auto take = [&](const Action& a) {
            if (!o.Allows(a)) return false;
            o.Take(a);
            s.Actions.push_back(a);
            return true;
        };
        if (PickSite(2) == 0) {
            const size_t drawn = PickSite(kSiteUnits.size() * kForeignUnitCodes.size());
            const size_t e = kSiteUnits[drawn / kForeignUnitCodes.size()];
            if (!take({Act::DevByte, i, static_cast<int>(kSiteUnitChange),
                       static_cast<double>(drawn)})) {
                return;
            }
            const bool read = kWatched[e].Page == 1 && PickSite(2) == 0;
            if (!take({read ? Act::Read : Act::Upload, i, read ? 1 : 0}) || PickSite(4) == 0) {
                return;
            }
            const auto texts = static_cast<size_t>(
                std::count_if(kWatched[e].Texts.begin(), kWatched[e].Texts.end(),
                              [](const char* t) { return t != nullptr; }));
            if (!take({Act::Set, i, static_cast<int>(e), static_cast<double>(PickSite(texts))})) {
                return;
            }
            take(kWatched[e].Page == 1 && PickSite(2) == 0 ? Action{Act::PageWrite, i, 1}
                                                           : Action{Act::Download, i});
            return;
        }
        // A trim point set, the trim started and the converter uploaded beside it (the upload
        // ends saying the set equals the device), then its Cancel gives the point back.
        if (PickSite(4) == 0) {
            if (take({Act::Set, i, 0, std::array{3.9, 4.1, 4.2, 4.45}[PickSite(4)]}) &&
                take({Act::TrimStart, i}) && take({Act::Upload, i})) {
                take({Act::TrimCancel, i});
            }
            return;
        }
        if (PickSite(3) == 0) {
            if (take({Act::DevByte, i, static_cast<int>(kSiteRunChange),
                      static_cast<double>(PickSite(kRunReads.size()))}) &&
                take({Act::DensStart, i}) &&
                take({Act::DensEnter, i, static_cast<int>(kDensity), 1001.5})) {
                take({Act::DensNext, i});
            }
            return;
        }
        if (!take({Act::DevByte, i, static_cast<int>(kSiteMemberChange),
                   static_cast<double>(PickSite(256))}) ||
            !take({Act::Upload, i})) {
            return;
        }
        if (PickSite(2) == 0) take({Act::Download, i});
    }
    size_t PickSite(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_Site); }
    // An act for one of the instances, weighted by where it stands (some acts are listed
    // twice).
    Action Propose(const Order& o) {
        Action a;
        a.Inst = static_cast<int>(Pick(2));
        const Run run = o.Running[a.Inst];
        // A factor changed at the converter, brought in by an upload or a read of "Units"; a
        // user unit just named, its factor changed by `set`, a page's entry or the converter;
        // the converter's own change of a setting brought in by an upload or a read of its
        // page, then a page of pulse output D or B opened beside what it brought (a value kept
        // and marked).
        const FollowUp next = std::exchange(m_FollowUp[a.Inst], FollowUp::None);
        if (next == FollowUp::BringFactor && Pick(2) == 0) {
            a.What = Pick(2) == 0 ? Act::Upload : Act::Read;
            a.Elem = a.What == Act::Read ? 1 : 0;
            return a;
        }
        if (next == FollowUp::BringChange && Pick(4) != 0) {
            const int page = m_BringPage[a.Inst];
            a.What = page >= 0 && Pick(2) == 0 ? Act::Read : Act::Upload;
            a.Elem = a.What == Act::Read ? page : 0;
            // A terminal's function the converter changed (kept and marked where its module
            // does not offer it) beside the identification of another code, whose Cancel gives
            // it back as it was.
            m_FollowUp[a.Inst] = page == kWatched[kFunctionB].Page && Pick(2) == 0
                                     ? FollowUp::Identify
                                     : FollowUp::OpenPage;
            return a;
        }
        if (next == FollowUp::Identify && Pick(4) != 0) {
            a.What = Act::IdentStart;
            a.Elem = static_cast<int>(Pick(kOrderCodes.size() + 1));
            return a;
        }
        if (next == FollowUp::OpenPage && Pick(4) != 0) {
            a.What = Act::PageOpen;
            a.Elem = static_cast<int>(Pick(4));
            return a;
        }
        if (next == FollowUp::ChangeFactor && m_Named[a.Inst] && Pick(2) == 0) {
            a.What = std::array{Act::Set, Act::PageEnter, Act::DevFactor}[Pick(3)];
            a.Elem = static_cast<int>(m_Named[a.Inst]->Factor);
            a.Value = PointValue(a.Elem);
            if (a.What == Act::DevFactor) m_FollowUp[a.Inst] = FollowUp::BringFactor;
            return a;
        }
        std::vector<Act> allowed{Act::Set,       Act::Save,      Act::Upload,    Act::Download,
                                 Act::Export,    Act::Read,      Act::ReadStart, Act::PageEnter,
                                 Act::PageWrite, Act::DevFactor, Act::Set,       Act::SetList,
                                 Act::SetList,   Act::DevByte,   Act::DevByte,   Act::SetCopy,
                                 Act::PageOpen,  Act::PageOpen};
        if (o.Exports > 0) allowed.push_back(Act::Import);
        if (o.Reading[a.Inst]) {
            // A page read on the line: a quick user's stores, saves and close beside it.
            allowed = {Act::Set,     Act::Save,    Act::Export,    Act::ReadEnd,
                       Act::ReadEnd, Act::ReadEnd, Act::CloseOpen, Act::DevFactor};
        } else if (o.LangReading[a.Inst]) {
            // The wizard's read on the line: stores beside it, or a close that releases it.
            allowed = {Act::Set,       Act::Save,        Act::Export,
                       Act::CloseOpen, Act::LangReadEnd, Act::LangReadEnd};
        } else if (run == Run::None) {
            allowed.insert(allowed.end(),
                           {Act::TrimStart, Act::TrimStart, Act::ZeroStart, Act::CloseOpen,
                            Act::DensStart, Act::LangStart, Act::IdentFinish, Act::IdentStart});
        } else if (run == Run::Trim) {
            allowed.insert(allowed.end(),
                           {Act::TrimNext, Act::TrimNext, Act::TrimCancel, Act::TrimEnter});
        } else if (run == Run::Density) {
            allowed.insert(allowed.end(), {Act::DensNext, Act::DensNext, Act::DensCancel,
                                           Act::DensEnter, Act::CloseOpen});
        } else if (run == Run::Language) {
            allowed.insert(allowed.end(), {Act::LangNext, Act::LangNext, Act::LangCancel,
                                           Act::LangChoose, Act::CloseOpen});
        } else if (run == Run::Ident) {
            // Left open on its steps with stores beside it (the acts above) before its Finish
            // or Cancel.
            allowed.insert(allowed.end(), {Act::IdentNext, Act::IdentNext, Act::IdentCancel});
        } else {
            allowed.insert(allowed.end(), {Act::ZeroNext, Act::ZeroNext, Act::ZeroCancel});
        }
        if (Pick(25) == 0) allowed = {Act::ProgramEnd, Act::EndUnsaved};
        a.What = allowed[Pick(allowed.size())];
        // On the done step only Finish is left.
        if (run != Run::None && o.Done(a.Inst)) {
            if (a.What == Act::DensEnter || a.What == Act::DensCancel) a.What = Act::DensNext;
            if (a.What == Act::LangChoose || a.What == Act::LangCancel) a.What = Act::LangNext;
            if (a.What == Act::ZeroCancel) a.What = Act::ZeroNext;
        }
        // A write or read of a run or a page that fails from one of its answers (> 0 refused,
        // < 0 silent).
        const auto fault = [&](size_t answers) {
            const int answer = 1 + static_cast<int>(Pick(answers + 1));
            a.Fault = Pick(2) == 0 ? answer : -answer;
        };
        switch (a.What) {
            case Act::Set: {
                // The values a user sets (not the density calibration's read-back point): a
                // user unit's unit, factor or value most of the time.
                static constexpr std::array<size_t, 6> kSet{0, 1, 4, kLanguage, 0, kSync};
                if (Pick(5) < 3) {
                    UserUnitStore(a, false);
                    break;
                }
                a.Elem = static_cast<int>(kSet[Pick(kSet.size())]);
                a.Value = PointValue(a.Elem);
                break;
            }
            case Act::PageEnter:
                UserUnitStore(a, true);
                break;
            case Act::PageWrite:
                a.Elem = static_cast<int>(Pick(2));
                if (Pick(4) == 0) fault(12);
                break;
            case Act::DevFactor:
                a.Elem = static_cast<int>(UserUnitFor(a.Inst).Factor);
                a.Value = PointValue(a.Elem);
                m_FollowUp[a.Inst] = FollowUp::BringFactor;
                break;
            case Act::DevByte:
                a.Elem = static_cast<int>(Pick(kDeviceChanges.size()));
                a.Value = static_cast<double>(Pick(2));
                m_FollowUp[a.Inst] = FollowUp::BringChange;
                m_BringPage[a.Inst] =
                    kWatched[kDeviceChanges[static_cast<size_t>(a.Elem)].Elem].Page;
                break;
            case Act::PageOpen:
                a.Elem = static_cast<int>(Pick(kOpenedPages.size()));
                break;
            case Act::SetCopy:
                a.Elem = static_cast<int>(Pick(2 * kUnitCopies.size()));
                a.Value = kUnitCopies[static_cast<size_t>(a.Elem / 2)].Code;
                break;
            case Act::DensEnter:
                a.Elem = kDensity;
                a.Value = PointValue(a.Elem);
                break;
            case Act::LangChoose:
                a.Elem = kLanguage;
                a.Value = PointValue(a.Elem);
                break;
            case Act::DensCancel:
            case Act::LangCancel:
                a.Elem = static_cast<int>(Pick(2));
                break;
            case Act::LangStart:
                // Elem 1: the read left on the line after its first answer.
                a.Elem = Pick(3) == 0 ? 1 : 0;
                [[fallthrough]];
            case Act::DensStart:
            case Act::DensNext:
            case Act::LangNext:
                // The read or write of a start or a Next fails from one of its answers.
                if (Pick(3) == 0 && (a.What != Act::DensNext || o.Step[a.Inst] == 1) &&
                    (a.What != Act::LangNext || o.Step[a.Inst] == 1)) {
                    fault(a.What == Act::LangNext ? 1 : a.What == Act::LangStart ? 2 : 9);
                }
                break;
            case Act::ZeroNext:
                // The measured offset's write.
                if (o.Step[a.Inst] == 1 && Pick(3) == 0) fault(3);
                break;
            case Act::TrimNext:
            case Act::TrimCancel:
                // The trim's own writes (the test current, the points and the warm start, the
                // restore of Cancel) fail from one of their answers.
                if (o.Step[a.Inst] < 3 && Pick(3) == 0) fault(4);
                break;
            case Act::TrimEnter:
                if (o.Step[a.Inst] == 3) {
                    a.What = Act::TrimNext;
                    break;
                }
                a.Elem = o.Step[a.Inst] - 1;
                a.Value = PointValue(a.Elem);
                break;
            case Act::Upload:
            case Act::Download:
            case Act::Read:
            case Act::ReadStart:
                if (a.What != Act::Upload && a.What != Act::Download)
                    a.Elem = static_cast<int>(Pick(kDrawnPages));
                if (Pick(a.What == Act::ReadStart ? 2 : 3) == 0) {
                    fault(a.What == Act::Read ? 11 : 39);
                }
                // Held on the line further: the page's later values stored already.
                if (a.What == Act::ReadStart && Pick(2) == 0) a.Value = 2 + Pick(20);
                break;
            case Act::Import:
                a.Elem = static_cast<int>(Pick(static_cast<size_t>(std::max(o.Exports, 1))));
                break;
            case Act::SetList:
                a.Elem = static_cast<int>(Pick(RuleInputs().size()));
                a.Value = static_cast<double>(Pick(64));
                break;
            case Act::IdentFinish:
            case Act::IdentStart:
                // Option 1 reads the converter's code (its read fails from one of its
                // answers); option 2 types one.
                a.Elem = static_cast<int>(Pick(kOrderCodes.size() + 1));
                if (a.What == Act::IdentFinish && a.Elem == 0 && Pick(3) == 0) fault(11);
                break;
            default:
                break;
        }
        return a;
    }

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_Random); }
    double PointValue(int elem) {
        static constexpr std::array<std::array<double, 4>, 2> kValues{
            {{3.9, 4.1, 4.2, 4.45}, {19.8, 20.05, 20.3, 20.45}}};
        static constexpr std::array<double, 4> kDensities{997.5, 1001.25, 1012.5, 990.75};
        static constexpr std::array<double, 4> kFactors{10, 1000, 2.5, 1};
        if (elem == kDensity) return kDensities[Pick(4)];
        if (const HeldIn* h = HeldBy(static_cast<size_t>(elem))) return h->Drawn[Pick(4)];
        if (FactorOf(static_cast<size_t>(elem))) return kFactors[Pick(4)];
        const Watched& w = kWatched[static_cast<size_t>(elem)];
        if (w.Coded) return static_cast<double>(Pick(4));
        if (w.List()) return static_cast<double>(Pick(std::max<size_t>(Texts(w), 1)));
        return kValues[static_cast<size_t>(elem)][Pick(4)];
    }
    static size_t Texts(const Watched& w) {
        return static_cast<size_t>(
            std::count_if(w.Texts.begin(), w.Texts.end(), [](const char* t) { return t; }));
    }
    // A user unit for a store of its unit, factor or value: mostly the one a unit element of
    // instance i was last drawn to name, so that its factor changes while it is in use.
    const HeldIn& UserUnitFor(int i) {
        if (m_Named[i] && Pick(4) != 0) return *m_Named[i];
        return kHeldIn[Pick(kHeldIn.size())];
    }
    // The Elem and Value of a store into one of the user unit's elements on instance i (by
    // `set`; where onPage, by a page's entry of those on a page): a unit element names the
    // user unit (its last text) half of the time; a `set` of the measured value that uses the
    // value held in the unit gives it that code.
    void UserUnitStore(Action& a, bool onPage) {
        const HeldIn& h = UserUnitFor(a.Inst);
        std::vector<size_t> elements;
        for (size_t e : {h.Unit, h.Selecting[1], h.Factor, h.Value}) {
            if (!onPage || kWatched[e].Page >= 0) elements.push_back(e);
        }
        if (!onPage) elements.push_back(h.Using[0]);
        // The factor of a user unit in use half of the time.
        const size_t e =
            &h == m_Named[a.Inst] && Pick(2) == 0 ? h.Factor : elements[Pick(elements.size())];
        a.Elem = static_cast<int>(e);
        a.Value = PointValue(a.Elem);
        if (e == h.Using[0]) {
            a.Value = static_cast<double>(h.Using[1]);
            return;
        }
        if (!kWatched[e].List()) return;
        const double named = static_cast<double>(Texts(kWatched[e]) - 1);
        if (Pick(2) == 0) a.Value = named;
        if (a.Value == named) {
            m_Named[a.Inst] = &h;
            m_FollowUp[a.Inst] = FollowUp::ChangeFactor;
        } else if (m_Named[a.Inst] == &h) {
            m_Named[a.Inst] = nullptr;
        }
    }

    std::mt19937_64 m_Random;
    std::mt19937_64 m_Own;     // the converter's own changes of any list setting
    std::mt19937_64 m_Site;    // its units given a code their list lacks, its records' members
    std::mt19937_64 m_Number;  // its own numbers
    bool m_OwnNumbers;
    // Per instance: the user unit a unit element was last drawn to name, and what often
    // follows the act drawn last.
    std::array<const HeldIn*, 2> m_Named{};
    enum class FollowUp { None, ChangeFactor, BringFactor, BringChange, OpenPage, Identify };
    std::array<FollowUp, 2> m_FollowUp{};
    std::array<int, 2> m_BringPage{};  // the page of the setting the converter changed last
};

// --- Running a sequence against the model -------------------------------------------------------

// What the rules derive of every element a project sets (use, unit, list), and the elements
// marked as an input error (&H4000: the configuration or the list cannot hold the value kept).
struct Derivation {
    demo::testing::DerivedSet Derived;
    std::set<std::string> Marked;
};
Derivation DerivationOf(framework::Parameters& params) {
    Derivation d{demo::testing::DerivedOf(params), {}};
    for (const framework::DataElementPtr& item : params) {
        const datamodel::DataElementRef e = datamodel::AsDataElement(item);
        if (!e || !d.Derived.contains(e->Name)) continue;
        if ((e->StatusFlags() & datamodel::sfInputOutOfRange) != 0) d.Marked.insert(e->Name);
    }
    return d;
}
// Where two derivations disagree ("name: use unit list | use unit list", "name: marked | not"),
// six at most.
std::vector<std::string> Disagreements(const Derivation& a, const Derivation& b) {
    std::vector<std::string> differing = demo::testing::Disagreements(a.Derived, b.Derived, 6);
    for (const auto& [name, derived] : a.Derived) {
        if (!b.Derived.contains(name) || a.Marked.contains(name) == b.Marked.contains(name)) {
            continue;
        }
        if (differing.size() < 6) {
            differing.push_back(name + (a.Marked.contains(name) ? ": marked | not marked"
                                                                : ": not marked | marked"));
        }
    }
    return differing;
}

// The comparisons with a new instance a block made, those that compared nothing (the new
// instance did not upload or import), and those that left out the rows a setting the document
// cannot carry decides (NewInstanceDifferences: "~ rows left out"), printed at the block's end.
struct Comparisons {
    int Made = 0;
    int Skipped = 0;
    int Narrowed = 0;
    // Through the upload door (CheckUploadDoor): made, skipped whole (the new instance did not
    // upload), those that left out the rows a setting the door cannot carry decides, those that
    // left out a value it cannot carry, and those that carried a code kept and marked.
    int UploadMade = 0;
    int UploadSkipped = 0;
    int UploadNarrowed = 0;
    int UploadValuesLeft = 0;
    int UploadMarked = 0;
    double UploadSeconds = 0;  // what they took
    // The rows compared at each door, and those left out as a left-out setting decides them.
    int Rows = 0;
    int RowsLeftOut = 0;
    int UploadRows = 0;
    int UploadRowsLeftOut = 0;
};
Comparisons g_Comparisons;

class ModelRunner {
  public:
    explicit ModelRunner(const Sequence& sequence) : m_Sequence(sequence) {}

    // Runs the sequence; the first act after which a check fails ends it. True when all held.
    bool Run() {
        std::array<demo::SessionOptions, 2> options;
        for (int i = 0; i < 2; ++i) options[i].OrderCode = m_Sequence.Starts[i].OrderCode;
        m_Sessions.Start(options[0], options[1]);
        for (int i = 0; i < 2; ++i) {
            if (!Begin(i)) return Fail(-1, "the start failed:\n" + m_Sessions.Err(i));
        }
        if (!Check(-1)) return false;
        for (size_t n = 0; n < m_Sequence.Actions.size(); ++n) {
            const Action& a = m_Sequence.Actions[n];
            m_Row = static_cast<int>(n);
            Apply(a);
            CheckCachedMarks();
            // Both doors also after every transfer and import: a difference a later act heals
            // is seen where it arises (a state compared before is not compared again).
            if (Transfers(a.What)) CheckNewInstance(a.Inst, fmt::format("after row {}", n));
            // What a save would write now opens to what the program's end would leave.
            for (int i = 0; i < 2; ++i) {
                if (i != a.Inst && a.What != Act::ProgramEnd && a.What != Act::EndUnsaved) {
                    continue;
                }
                const bool saved = SaysSaved(i);
                const std::string written = WouldWrite(i);
                const auto derived = SettledDerived(i);
                CheckLoaded(i, Kept(m_Model[i]), written, "what a save would write", derived,
                            derived ? m_Model[i].ProjectBytes : OwnBytesKnown{});
                if (saved && a.What != Act::EndUnsaved) CheckSavedMark(i, written);
                if (derived) CheckNotSavedMark(i, written);
            }
            if (!Check(static_cast<int>(n))) return false;
        }
        for (int i = 0; i < 2; ++i) EndOpenRun(i);
        return CheckSettled();
    }

    const std::string& Failure() const { return m_Failure; }
    // What the sessions printed (kept with DTM_MODEL_LOG).
    const std::string& Log() const { return m_Log; }
    // The first problem found, without the values it names: what a shorter sequence must still
    // show to stand for this one.
    std::string FirstProblem() const {
        return m_Problems.empty()
                   ? std::string()
                   : std::regex_replace(m_Problems.front(), std::regex("[-0-9.|]+"), "#");
    }

  private:
    static bool Transfers(Act a) {
        return a == Act::Upload || a == Act::Download || a == Act::Read || a == Act::ReadEnd ||
               a == Act::PageWrite || a == Act::Import;
    }
    Converter& Device(int i) { return m_Sessions[i].EnsureConverter().Device; }
    // The bytes of the converter's text or date kOwnBytes[k].
    Bytes ConverterBytes(int i, size_t k) {
        const OwnBytesValue& v = kOwnBytes[k];
        return m_Sessions.With(i, [&]() -> Bytes {
            auto bytes = Device(i).ObjectBytes({v.Object, v.Sub});
            if (bytes && bytes->size() > v.Length) bytes->resize(v.Length);
            return bytes;
        });
    }
    // Does instance i's project hold the converter's date no calendar has?
    bool HoldsNoSuchDate(int i) const {
        const Instance& m = m_Model[i];
        return NoSuchDate(m.ProjectBytes[kOwnDate]) ||
               (!m.ProjectBytes[kOwnDate] && NoSuchDate(m.DeviceBytes[kOwnDate]));
    }
    // Is this object the date, holding one no calendar has? A new instance's converter keeps
    // its own date for it: an upload that brings it fails whole, and the session's row holds
    // no device value to compare with.
    static bool IsNoSuchDate(const device::ObjectKey& key, const Bytes& bytes) {
        return key.Object == kOwnBytes[kOwnDate].Object && key.Sub == kOwnBytes[kOwnDate].Sub &&
               NoSuchDate(bytes);
    }
    // Does the converter of instance i hold a date no calendar has: a transfer that brings it
    // fails naming it?
    bool ConverterHoldsNoSuchDate(int i) const {
        return NoSuchDate(m_Model[i].DeviceBytes[kOwnDate]);
    }
    // The texts and date a transfer of instance i's project sent (sent: all of them; else a
    // page's write, which may carry them): the converter holds what the project leaves it;
    // where the model is unsure of the project's, it is unsure of the converter's.
    void BytesSent(int i, bool whole, bool cutOff) {
        Instance& m = m_Model[i];
        for (size_t k = 0; k < kOwnBytes.size(); ++k) {
            if (m.ProjectBytes[k] && m.ProjectBytes[k] == m.DeviceBytes[k]) continue;
            m.DeviceBytes[k] = whole && !cutOff ? m.ProjectBytes[k] : Bytes();
        }
    }
    // The project's texts and date after a read of instance i's page (it may show them): the
    // converter's where the two agree, else unknown.
    void BytesRead(int i) {
        Instance& m = m_Model[i];
        for (size_t k = 0; k < kOwnBytes.size(); ++k) {
            if (m.ProjectBytes[k] != m.DeviceBytes[k]) m.ProjectBytes[k].reset();
        }
    }
    // Each cached input-error mark of both instances equals a fresh derivation, also while a
    // run or a read is at work.
    void CheckCachedMarks() {
        for (int i = 0; i < 2; ++i) {
            for (const std::string& stale : m_Sessions.With(
                     i, [&] { return demo::testing::StaleMarks(m_Sessions[i].Frame()); })) {
                m_Problems.push_back(fmt::format("{}: {}", i == 0 ? "A" : "B", stale));
            }
        }
    }
    // The converter's record of the range names the unit a write of it sent: the central
    // unit's code.
    void CheckSentUnitCopy(int i) {
        const Value& unit = m_Model[i].Project[kMassUnit];
        const double byte = m_Sessions.With(i, [&] {
            return platform::CDbl(
                Device(i).Value(kWatched[kRange].Object, kWatched[kRange].Sub, kRangeUnitByte));
        });
        if (unit.Known() && !unit.Holds(byte)) {
            m_Problems.push_back(
                fmt::format("{}: the converter's range record names the unit "
                            "{:g}, the mass flow unit {}",
                            i == 0 ? "A" : "B", byte, unit.Text()));
        }
    }
    // The converter holds a value held in a unit in the base unit (kg/s, m3).
    double DeviceMa(int i, size_t e) {
        const Watched& w = kWatched[e];
        return m_Sessions.With(i, [&] {
            return platform::CDbl(Device(i).Value(w.Object, w.Sub, w.Position)) * w.Scale;
        });
    }
    // The number an element of instance i holds (a list value's code); NaN for none.
    double ElementNumber(int i, const std::string& path) {
        return m_Sessions.With(
            i, [&] { return ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), path); });
    }
    // The bytes a session's text or date kOwnBytes[k] stands for: a text's characters, a
    // date's day, month and year - 1900; none where it holds no value, or a date no calendar
    // has (its device value unknown).
    static Bytes OpenedBytes(demo::Session& s, const std::string& tag, size_t k) {
        const auto main = s.Frame().Dtm(tag);
        const auto element = main ? main->DTMContext()->Parameters()->Find(kOwnBytes[k].Path)
                                  : framework::DataElementPtr();
        if (!element) return std::nullopt;
        const platform::Variant value = element->IPrivateDataElement_TransientValue();
        if (value.IsEmpty() || value.IsNull()) return std::nullopt;
        try {
            if (k == kOwnDate) {
                const platform::DateParts d =
                    platform::SplitOleDate(platform::CDate(value).NumericValue());
                return std::vector<uint8_t>{static_cast<uint8_t>(d.Day),
                                            static_cast<uint8_t>(d.Month),
                                            static_cast<uint8_t>(d.Year - 1900)};
            }
            // The program holds a text as UTF-8, the converter in its code page.
            const std::string text = platform::CStr(value);
            const std::string held = platform::Utf8ToWindows1252(text).value_or(text);
            return std::vector<uint8_t>(held.begin(), held.end());
        } catch (const platform::VbError&) {
            return std::nullopt;
        }
    }
    // The same text whatever fills its field (blanks or NULs after it); a date only where
    // the model's is one a calendar has.
    static bool SameOwnBytes(size_t k, const std::vector<uint8_t>& model,
                             const std::vector<uint8_t>& opened) {
        if (k == kOwnDate) return NoSuchDate(model) || model == opened;
        const auto trimmed = [](std::vector<uint8_t> b) {
            while (!b.empty() && (b.back() == ' ' || b.back() == 0)) b.pop_back();
            return b;
        };
        return trimmed(model) == trimmed(opened);
    }
    static double ElementNumberOf(demo::Session& s, const std::string& tag,
                                  const std::string& path) {
        const auto main = s.Frame().Dtm(tag);
        const auto element =
            main ? main->DTMContext()->Parameters()->Find(path) : framework::DataElementPtr();
        try {
            return element ? platform::CDbl(element->IPrivateDataElement_TransientValue())
                           : std::nan("");
        } catch (const platform::VbError&) {
            return std::nan("");
        }
    }
    // The code a record's copy of a central unit holds, and the central unit's.
    std::pair<double, double> CopyAndCentral(int i, const std::string& path) {
        return m_Sessions.With(i, [&]() -> std::pair<double, double> {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return {0, 0};
            const auto central = datamodel::CentralUnitOf(*main->DTMContext(), path);
            if (!central) return {0, 0};
            return {ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), path),
                    ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), central->Name)};
        });
    }
    // The order code the data set of instance i names ("" for none).
    std::string DataSetOrderCode(int i) {
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            const auto element = main ? main->DTMContext()->Parameters()->Find(
                                            "TC_C_Number_Detected/C_NUMBER_DETECTED")
                                      : framework::DataElementPtr();
            const platform::Variant code =
                element ? element->IPrivateDataElement_TransientValue() : platform::Variant();
            return code.IsString() ? code.StringRef() : std::string();
        });
    }
    // The order code of instance i's converter ("" for none).
    std::string ConverterOrderCode(int i) {
        const auto& converter = m_Sessions[i].Converter();
        return converter ? converter->Device.OrderCode() : std::string();
    }
    // What the row of e shows for the model's values v: the range's quantity in the mass flow
    // unit v holds.
    static Value AsShown(const Values& v, size_t e) {
        const HeldIn* h = HeldBy(e);
        if (!h) return v[e];
        if (!v[e].Known() || !v[h->Unit].Known() || !v[h->Factor].Known()) {
            return Value::Unknown();
        }
        Value shown;
        for (double q : v[e].Alts) {
            for (double code : v[h->Unit].Alts) {
                for (double factor : v[h->Factor].Alts) {
                    const double n = q / h->PerUnit(code, factor);
                    if (!shown.Holds(n)) shown.Alts.push_back(n);
                }
            }
        }
        return shown;
    }
    // A number shown in the mass flow unit v holds, as a quantity in kg/s (Unknown when the
    // unit is not known).
    static Value Quantity(const Values& v, size_t e, double number) {
        const HeldIn& h = *HeldBy(e);
        if (v[h.Unit].Alts.size() != 1 || v[h.Factor].Alts.size() != 1) return Value::Unknown();
        return Value::Of(number * h.PerUnit(v[h.Unit].Alts[0], v[h.Factor].Alts[0]));
    }
    Values DeviceValues(int i) {
        Values v;
        for (size_t e = 0; e < kCount; ++e) v[e] = Value::Of(DeviceMa(i, e));
        return v;
    }
    // Does instance i's tree show the page now (terminal A's function decides "Current output
    // A")? A page it does not show is neither read, entered nor written.
    bool HasPage(int i, int page) { return HasPage(i, kPages[page]); }
    bool HasPage(int i, const char* page) {
        const bool shown = m_Sessions.Script(i, fmt::format("nav\nnode \"{}\"\nnav close\n", page));
        m_Log +=
            fmt::format("--- {}: {} page {}\n", i == 0 ? "A" : "B", shown ? "opened" : "no", page);
        return shown;
    }
    // The element of e in instance i (null where the instance is not open); asked inside With.
    datamodel::DataElementRef WatchedIn(int i, size_t e) {
        const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
        return main ? datamodel::AsDataElement(
                          main->DTMContext()->Parameters()->Find(kWatched[e].Path))
                    : datamodel::DataElementRef();
    }
    // Is the element of e marked as an input error (&H4000) in instance i?
    bool RowMarked(int i, size_t e) {
        return m_Sessions.With(i, [&] {
            const auto element = WatchedIn(i, e);
            return element && (element->StatusFlags() & datamodel::sfInputOutOfRange) != 0;
        });
    }
    // Does instance i's configuration use the row of e now? The model's own answer from its
    // values (ModelUse); nullopt where it is unsure. The zero point and the density calibration
    // give the row they read back a use of their own while they are at work (their marks,
    // given back at their end).
    std::optional<bool> RowUsed(int i, size_t e) const {
        const Instance& m = m_Model[i];
        if ((e == kZero && m.Running == Run::Zero) ||
            (e == kDensity && m.Running == Run::Density)) {
            return std::nullopt;
        }
        return ModelUse(m.Project, e);
    }
    std::optional<frame::ParameterDetail> Detail(int i, size_t e) {
        return m_Sessions.With(
            i, [&] { return m_Sessions[i].Frame().Detail(m_Sessions.Tag(i), kWatched[e].Path); });
    }
    // The row's value as the model follows it: a number, or a list value's code.
    double Shown(int i, size_t e, const frame::ParameterDetail& detail) {
        if (!kWatched[e].List()) return Number(detail.Row.Value);
        return ElementNumber(i, kWatched[e].Path);
    }

    // What a save of instance i would write now, the instance's file and marks left as they
    // are (the frame's take-back of a save its file did not take).
    std::string WouldWrite(int i) {
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return std::string();
            platform::PropertyBag bag;
            const bool ok = main->Class_WriteProperties(bag);
            main->SaveNotStored();
            return ok ? bag.ToXml() : std::string();
        });
    }
    // Instance i's file (or the text given in its place) opened by a fresh session, as a second
    // program opens it: each watched row holds what want says, no run's mark is left, and a
    // save there writes the file again as it was.
    // Given what the instance derives now (session), the fresh session derives the same: each
    // row's use, and the unit and list a rule chose.
    // Where bytes are known, the converter's texts and calendar date open as them.
    void CheckLoaded(int i, const Values& want, const std::optional<std::string>& text,
                     const std::string& what,
                     const std::optional<Derivation>& session = std::nullopt,
                     const OwnBytesKnown& bytes = {}) {
        const char* who = i == 0 ? "A" : "B";
        const std::string written = text ? *text : ReadText(m_Sessions.InstanceFile(i));
        // The same text opens as it opened before: checked against the same values, it is
        // not opened again.
        std::string key = written;
        for (size_t e = 0; e < kCount; ++e) key.append("|").append(want[e].Text());
        for (const Bytes& b : bytes) key.append("|").append(BytesText(b));
        const auto [opened, first] =
            m_Opened.try_emplace(std::hash<std::string>{}(key), Derivation{});
        if (first) opened->second = OpenFresh(i, want, text, written, what, bytes);
        if (!session || opened->second.Derived.empty()) return;
        for (const std::string& d : Disagreements(*session, opened->second)) {
            m_Problems.push_back(fmt::format(
                "{}: {} opens with another use, unit, list or mark (session | opened) {}", who,
                what, d));
        }
    }
    // What CheckLoaded checks of a text not opened before; what the fresh session derives.
    Derivation OpenFresh(int i, const Values& want, const std::optional<std::string>& text,
                         const std::string& written, const std::string& what,
                         const OwnBytesKnown& bytes) {
        const char* who = i == 0 ? "A" : "B";
        demo::testing::FreshLoad fresh(m_Sessions.InstanceFile(i), m_Sessions.Tag(i), text);
        Derivation derived;
        if (!fresh.Opened()) {
            m_Problems.push_back(
                fmt::format("{}: {} does not open: {}", who, what, fresh.Output()));
            return derived;
        }
        const std::string tag = m_Sessions.Tag(i);
        fresh.With([&] {
            auto& frame = (*fresh).Frame();
            const auto main = frame.Dtm(tag);
            if (main) derived = DerivationOf(*main->DTMContext()->Parameters());
            for (const char* path : MarksGivenBack(Instance{})) {
                const auto row = frame.Parameter(tag, path);
                if (row && row->State.find("not used") != std::string::npos) {
                    m_Problems.push_back(
                        fmt::format("{}: {} opens with {} \"{}\"", who, what, path, row->State));
                }
            }
            for (size_t e = 0; e < kCount; ++e) {
                const auto detail = frame.Detail(tag, kWatched[e].Path);
                if (!detail || !want[e].Known()) continue;
                const double number = kWatched[e].List()
                                          ? ElementNumberOf(*fresh, tag, kWatched[e].Path)
                                          : Number(detail->Row.Value);
                // A quantity by the unit and factor it opens with, each checked as a row of
                // its own against the model.
                const HeldIn* h = HeldBy(e);
                const double code =
                    h ? ElementNumberOf(*fresh, tag, kWatched[h->Unit].Path) : std::nan("");
                const double factor =
                    h ? ElementNumberOf(*fresh, tag, kWatched[h->Factor].Path) : std::nan("");
                const double perUnit = h ? h->PerUnit(code, factor) : 1.0;
                const double held = number * perUnit;
                const double slack =
                    kWatched[e].List() ? 0.0 : HalfStep(detail->Row.Value) * std::fabs(perUnit);
                if ((std::isnan(held) && !std::isnan(number)) || !want[e].Holds(held, slack)) {
                    m_Problems.push_back(fmt::format(
                        "{}: {} opens with {} {}{}, the model {}", who, what, kWatched[e].Name,
                        detail->Row.Value,
                        h ? fmt::format(" under the unit {:g} at the factor {:g}", code, factor)
                          : "",
                        want[e].Text()));
                }
            }
            for (size_t k = 0; k < kOwnBytes.size(); ++k) {
                const auto opened = OpenedBytes(*fresh, tag, k);
                if (!bytes[k] || !opened || SameOwnBytes(k, *bytes[k], *opened)) continue;
                m_Problems.push_back(fmt::format("{}: {} opens with {} = {}, the model {}", who,
                                                 what, kOwnBytes[k].Path, BytesText(opened),
                                                 BytesText(bytes[k])));
            }
            platform::PropertyBag bag;
            if (!main || !main->Class_WriteProperties(bag)) {
                m_Problems.push_back(fmt::format("{}: {} opened cannot be saved", who, what));
                return 0;
            }
            for (const std::string& d : demo::testing::BagDifferences(written, bag.ToXml())) {
                m_Problems.push_back(
                    fmt::format("{}: {} opened and saved again changes {}", who, what, d));
            }
            return 0;
        });
        return derived;
    }
    // What instance i derives now where no run, read or wizard's read is at work (what a save
    // writes is then what the instance holds); none else.
    std::optional<Derivation> SettledDerived(int i) {
        const Instance& m = m_Model[i];
        if (m.Running != Run::None || m.Reading || m.LangReading || m_ReadBar[i]) {
            return std::nullopt;
        }
        return m_Sessions.With(i, [&]() -> std::optional<Derivation> {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return std::nullopt;
            return DerivationOf(*main->DTMContext()->Parameters());
        });
    }
    // What a new instance derives from the same values (NewInstance: the data set's order
    // code uploaded, then the session's export imported) is what instance i derives: each row's
    // use, unit, list and value, apart from what an import cannot take (NewInstanceDifferences).
    void CheckNewInstance(int i, const std::string& when) {
        const char* who = i == 0 ? "A" : "B";
        if (!SettledDerived(i)) return;
        std::string code = DataSetOrderCode(i);
        if (code.empty()) code = ConverterOrderCode(i);
        const std::filesystem::path document =
            m_Sessions.Folder() / fmt::format("oracle{}.xml", m_Oracles++);
        m_Sessions.Script(i, fmt::format("export {}\n", document.string()));
        std::map<std::string, Compared> session;
        // The session's read-only settings its converter holds in an object of their own (a
        // detected module, a switch the project cannot set): the new instance's converter holds
        // them, so that its upload brings what the session holds.
        std::vector<std::pair<device::ObjectKey, uint8_t>> readOnly;
        m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return 0;
            framework::Parameters& params = *main->DTMContext()->Parameters();
            session = ComparedOf(params);
            const std::regex own(R"re(p(\d+)_32_([^/]*)/p\1_32_\2)re");
            for (const auto& [path, compared] : session) {
                std::smatch object;
                if (!compared.ReadOnly || !compared.Setting || std::isnan(compared.Value.first) ||
                    compared.Value.first < 0 || compared.Value.first > 255 ||
                    !std::regex_match(path, object, own)) {
                    continue;
                }
                const device::ObjectKey key{static_cast<uint16_t>(std::stoul(object[1].str())), 33};
                const auto bytes = Device(i).ObjectBytes(key);
                if (bytes && bytes->size() == 1) {
                    readOnly.emplace_back(key, static_cast<uint8_t>(compared.Value.first));
                }
            }
            return 0;
        });
        const std::string key = code + ReadText(document);
        const auto [known, first] =
            m_NewInstances.try_emplace(std::hash<std::string>{}(key), std::vector<std::string>{});
        if (first) {
            // A converter of the data set's order code holds what the session's converter
            // holds (its read-only values the upload brings); one of another code its own.
            std::vector<std::pair<device::ObjectKey, std::vector<uint8_t>>> objects;
            if (code == ConverterOrderCode(i)) {
                m_Sessions.With(i, [&] {
                    for (const auto& [key, object] : Device(i).Objects()) {
                        auto bytes = Device(i).ObjectBytes(key);
                        if (bytes && !IsNoSuchDate(key, bytes)) objects.emplace_back(key, *bytes);
                    }
                    return 0;
                });
            }
            demo::testing::NewInstance fresh(code, m_Sessions.Tag(i), [&](Converter& converter) {
                for (const auto& [key, bytes] : objects) {
                    converter.SetValueBytes(key, device::kFirstValuePosition, bytes);
                }
                for (const auto& [key, code] : readOnly) {
                    converter.SetValueBytes(key, device::kFirstValuePosition,
                                            std::span<const uint8_t>(&code, 1));
                }
            });
            const auto refused = fresh.Import(document);
            if (!fresh.Uploaded() || !refused) {
                known->second.push_back("does not upload or import: " + fresh.Output());
            } else {
                auto other = fresh.With([&] {
                    return ComparedOf(
                        *(*fresh).Frame().Dtm(m_Sessions.Tag(i))->DTMContext()->Parameters());
                });
                // A value the document does not carry (no valid value), or the import refused
                // (named in its False list: outside its row's range, a code its list does not
                // offer), is not the new instance's: the reopen is its oracle. Every value the
                // import took or changed is compared.
                std::set<std::string> carried;
                for (const auto& v : frame::ParseParameterDocument(ReadText(document))) {
                    carried.insert(v.Name);
                }
                for (auto& [name, compared] : other) {
                    const auto mine = session.find(name);
                    if (mine == session.end() || mine->second.ReadOnly || compared.ReadOnly) {
                        continue;
                    }
                    const auto reason = refused->find(name);
                    if (carried.contains(name) && reason == refused->end()) continue;
                    compared.ReadOnly = true;
                    known->second.push_back(fmt::format(
                        "~ left to the reopen: {} ({})", name,
                        !carried.contains(name)  ? "the document does not carry it"
                        : reason->second.empty() ? "the import refused it"
                                                 : "the import refused it: " + reason->second));
                }
                for (const std::string& d : NewInstanceDifferences(session, other)) {
                    known->second.push_back(d);
                }
            }
        }
        const auto narrowed =
            std::count_if(known->second.begin(), known->second.end(),
                          [](const std::string& d) { return d.starts_with("~ rows left out"); });
        const bool made =
            std::none_of(known->second.begin(), known->second.end(),
                         [](const std::string& d) { return d.starts_with("does not"); });
        ++g_Comparisons.Made;
        if (!made) ++g_Comparisons.Skipped;
        if (narrowed > 0) ++g_Comparisons.Narrowed;
        Report(who, when, known->second, "a new instance",
               "a new instance of the same values derives");
        CheckUploadDoor(i, when, code, ReadText(document), session);
    }
    // What the comparison with a new instance reads of each element a project sets.
    struct Compared {
        demo::testing::Derived Derived;
        std::pair<double, std::string> Value;
        bool ReadOnly = false;
        bool Setting = false;  // a list value (a switch, a selection), no measured number
        bool Offered = true;   // the value is one of the choices of the list in use
        bool Refused = false;  // kept and marked: the configuration cannot hold it (&H4000)
        // The element holds the converter's own value (an answer stored it, nothing given
        // since): a number outside its ranges earns no mark then.
        bool ConvertersOwn = false;
        // The settings that decide it by the rules: the trigger of each rule's claim on its
        // use (rules::UseClaimsOn), and the central unit whose rule stores its unit.
        std::set<std::string> DecidedBy;
        // The triggers of the rules that read it (rules::ReadersOf): among them the rule that
        // selects its list.
        std::set<std::string> Readers;
        // The unit element whose code names the unit it is shown in ("" none).
        std::string UnitBy;
    };
    static std::map<std::string, Compared> ComparedOf(framework::Parameters& params) {
        std::map<std::string, Compared> all;
        // The instance's state entries (what the last exchange or a run left) are no values.
        const std::regex state("DataStatus|CommStatus|DevState|AccessProtection|IsMethodRunning");
        std::map<std::string, std::string> unitBy;  // each row shown in a unit element's code
        for (const framework::DataElementPtr& item : params) {
            const datamodel::DataElementRef unit = datamodel::AsDataElement(item);
            if (!unit || !unit->IsUnit()) continue;
            for (const std::string& name : unit->UnitDependedParameters()) {
                unitBy.try_emplace(name, unit->Name);
            }
        }
        for (const framework::DataElementPtr& item : params) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || e->Temporary || e->IgnoresStoredValue() ||
                std::regex_match(std::string(e->Name), state)) {
                continue;
            }
            Compared& c = all[e->Name];
            c = {{e->Validity(), e->nUnit, e->CurValueListIndex()},
                 demo::testing::ComparedValue(*e),
                 e->IsReadOnly(params),
                 !e->ValueList().empty(),
                 e->TransientValue.IsEmpty() || e->IsListChoice(e->TransientValue),
                 (e->StatusFlags() & datamodel::sfInputOutOfRange) != 0,
                 e->HoldsConvertersValue(),
                 {},
                 {},
                 {}};
            if (const auto unit = unitBy.find(e->Name); unit != unitBy.end()) {
                c.UnitBy = unit->second;
            }
            for (const datamodel::DataElementRef& reader : rules::ReadersOf(*e)) {
                c.Readers.insert(reader->Name);
            }
            for (const rules::UseClaim& claim : rules::UseClaimsOn(*e)) {
                if (claim.Trigger) c.DecidedBy.insert(claim.Trigger->Name);
            }
            if (const auto context = params.Context()) {
                if (const auto central = datamodel::CentralUnitOf(*context, e->Name);
                    central && central != e) {
                    c.DecidedBy.insert(central->Name);
                }
            }
        }
        return all;
    }
    // The elements the two disagree on: each row's use, unit, list, value and mark (a row
    // holding the same value under the same derivation is marked alike). Not compared (what an
    // import cannot take; the reopen is the oracle there): the value of a read-only element
    // (hardware, identity, what the converter measured; the new instance has its converter's);
    // a value the import refused; and where a setting differs that the document cannot carry
    // (a read-only one its converter does not hold in an object of its own; one kept at a code
    // the list in use does not offer, or kept and marked where its configuration cannot hold
    // it, which the import refuses, so the new instance keeps its converter's), that setting
    // and the rows it decides: those whose use, unit or list differ; a row shown in the unit
    // of such a unit element is compared by its quantity. Every other row is compared. A line "~
    // rows left out" tells such a setting. A terminal's function whose detected module both hold at
    // a code no module list is numbered by (a converter's own change) keeps the list it had before:
    // that list and the mark judged against it are what each instance's history left, and only the
    // function's use, unit and value are compared. Through the upload door (uncarried given) the
    // settings left out are those it could not carry; a code its list lacks it carries, and the
    // upload keeps it: compared with its mark.
    static std::vector<std::string> NewInstanceDifferences(
        const std::map<std::string, Compared>& session,
        const std::map<std::string, Compared>& other,
        const std::set<std::string>* uncarried = nullptr) {
        std::vector<std::string> differing;
        std::set<std::string> leftOut;       // the settings the document cannot carry
        std::set<std::string> listOfBefore;  // the functions keeping the list of before
        for (const auto& [module, function] : kModuleLists) {
            const auto mine = session.find(module);
            const auto theirs = other.find(module);
            if (mine == session.end() || theirs == other.end() ||
                !demo::testing::SameValue(mine->second.Value, theirs->second.Value)) {
                continue;
            }
            const double code = mine->second.Value.first;
            if (code >= 1 && code <= kModules) continue;
            listOfBefore.insert(std::string(function));
            differing.push_back(
                fmt::format("~ list of before: {} ({} holds {:g})", function, module, code));
        }
        for (const auto& [path, mine] : session) {
            const auto theirs = other.find(path);
            if (theirs == other.end() || !mine.Setting ||
                demo::testing::SameValue(mine.Value, theirs->second.Value)) {
                continue;
            }
            const char* why =
                uncarried
                    ? (uncarried->contains(path) ? "is held where the upload door cannot write it"
                                                 : nullptr)
                : mine.ReadOnly ? "is read-only"
                : !mine.Offered && theirs->second.ReadOnly
                    ? "holds a code its list does not offer, which the import refuses"
                : mine.Refused            ? "is kept and marked where its configuration cannot "
                                            "hold it, which the import refuses"
                : theirs->second.ReadOnly ? "is left to the reopen: the import did not take it"
                                          : nullptr;
            if (!why) continue;
            differing.push_back("~ rows left out: " + path + " " + why +
                                ": it and the rows it decides are not compared");
            leftOut.insert(path);
        }
        // The rows a left-out setting decides by the rules, in either instance: those whose use
        // a rule claims or whose unit a rule stores where that rule's trigger is the setting or
        // reads it, and in turn those the rows so decided decide. A row's list is decided so
        // by the rules that read it (its list's selector among them).
        std::set<std::string> decided = leftOut;
        std::set<std::string> deciding;  // the decided rows and the rules that read one
        const auto decides = [&](const std::set<std::string>& by) {
            return std::any_of(by.begin(), by.end(),
                               [&](const std::string& b) { return deciding.contains(b); });
        };
        for (bool more = !decided.empty(); more;) {
            more = false;
            deciding = decided;
            for (const auto* side : {&session, &other}) {
                for (const auto& [name, c] : *side) {
                    if (decided.contains(name)) deciding.insert(c.Readers.begin(), c.Readers.end());
                }
            }
            for (const auto* side : {&session, &other}) {
                for (const auto& [name, c] : *side) {
                    if (!decided.contains(name) && decides(c.DecidedBy)) {
                        decided.insert(name);
                        more = true;
                    }
                }
            }
        }
        const auto text = [](const Compared& c) {
            return fmt::format("{} {} {} {}{}", std::get<0>(c.Derived), std::get<1>(c.Derived),
                               std::get<2>(c.Derived),
                               std::isnan(c.Value.first) ? "\"" + c.Value.second + "\""
                                                         : fmt::format("{:g}", c.Value.first),
                               c.Refused ? " marked" : "");
        };
        for (const auto& [name, mine] : session) {
            const auto theirs = other.find(name);
            if (theirs == other.end()) continue;
            ++(uncarried ? g_Comparisons.UploadRows : g_Comparisons.Rows);
            const bool listDecided =
                std::get<2>(mine.Derived) != std::get<2>(theirs->second.Derived) &&
                (decides(mine.Readers) || decides(theirs->second.Readers) ||
                 std::any_of(kListsStored.begin(), kListsStored.end(), [&](const auto& l) {
                     return l.second == name && decided.contains(std::string(l.first));
                 }));
            if (decided.contains(name) || listDecided) {
                ++(uncarried ? g_Comparisons.UploadRowsLeftOut : g_Comparisons.RowsLeftOut);
                continue;
            }
            // A row shown in the unit of a unit element left out shows the unit each instance
            // holds (a code the list lacks counts the number in the base unit): its quantity
            // is compared where both units are known, else it is left out.
            auto theirValue = theirs->second.Value;
            auto theirDerived = theirs->second.Derived;
            if (std::get<1>(mine.Derived) != std::get<1>(theirDerived) &&
                decided.contains(mine.UnitBy)) {
                const auto si = [](int code) {
                    for (const auto& [known, perUnit] : kSiPerUnit) {
                        if (known == code) return perUnit;
                    }
                    return std::nan("");
                };
                const double scale = si(std::get<1>(theirDerived)) / si(std::get<1>(mine.Derived));
                if (std::isnan(scale)) {
                    ++(uncarried ? g_Comparisons.UploadRowsLeftOut : g_Comparisons.RowsLeftOut);
                    continue;
                }
                theirValue.first *= scale;
                std::get<1>(theirDerived) = std::get<1>(mine.Derived);
            }
            const bool sameValue = demo::testing::SameValue(mine.Value, theirValue);
            const bool before = listOfBefore.contains(name);
            const bool sameDerived =
                before ? std::get<0>(mine.Derived) == std::get<0>(theirDerived) &&
                             std::get<1>(mine.Derived) == std::get<1>(theirDerived)
                       : mine.Derived == theirDerived;
            // Through the upload door the new instance holds each number as the converter's
            // own, which an upload takes unmarked also outside its ranges; the session marks
            // such a number where it is not the converter's own to it (a change not sent, a
            // converter's value it does not know): that mark is left out.
            const bool markOfHistory = uncarried && sameValue && !mine.Setting && mine.Refused &&
                                       !theirs->second.Refused && !mine.ConvertersOwn;
            if (markOfHistory) {
                differing.push_back("~ mark left out: " + name +
                                    " (the session's number is not the converter's own to it)");
            }
            const bool same =
                sameDerived && (mine.ReadOnly || theirs->second.ReadOnly || sameValue) &&
                (!sameValue || before || markOfHistory || mine.Refused == theirs->second.Refused);
            if (!same && differing.size() < 8 + leftOut.size()) {
                differing.push_back(name + ": " + text(mine) + " | " + text(theirs->second));
            }
        }
        return differing;
    }

    // What a new instance derives from the same values brought in by another door is what
    // instance i derives: a converter of the data set's order code (the session's converter
    // copied where that is its code) is given the session's values, then only uploaded. The
    // door carries each setting held in a one-byte object of its own (the session's code,
    // also one its list lacks: the upload keeps it, marked as the session marks it), the range
    // record's copy of the mass flow unit, and each watched number at the model's value (the
    // session's where the model is unsure; in the base unit, as the converter holds it). A
    // value it cannot carry that the converter holds other than the session is not compared,
    // nor its mark; a setting of those leaves out the rows it decides ("~ rows left out").
    // Every other row's use, unit, list, value and mark are (NewInstanceDifferences).
    void CheckUploadDoor(int i, const std::string& when, const std::string& code,
                         const std::string& document,
                         const std::map<std::string, Compared>& session) {
        const char* who = i == 0 ? "A" : "B";
        // A value the door writes: its path, object, position and bytes (a code) or number.
        struct Given {
            std::string Path;
            device::ObjectKey Key;
            int Position;
            std::optional<uint8_t> Code;
            float Number = 0;
        };
        std::vector<Given> given;
        std::vector<std::pair<device::ObjectKey, std::vector<uint8_t>>> objects;
        const bool sameConverter = code == ConverterOrderCode(i);
        m_Sessions.With(i, [&] {
            const std::regex own(R"re(p(\d+)_32_([^/]*)/p\1_32_\2)re");
            const auto byte = [](const Compared& c) -> std::optional<uint8_t> {
                const double v = c.Value.first;
                if (std::isnan(v) || v < 0 || v > 255 || v != std::floor(v)) return std::nullopt;
                return static_cast<uint8_t>(v);
            };
            for (const auto& [path, compared] : session) {
                std::smatch object;
                const auto b = byte(compared);
                if (!compared.Setting || !b || !std::regex_match(path, object, own)) continue;
                const device::ObjectKey key{static_cast<uint16_t>(std::stoul(object[1].str())), 33};
                const auto bytes = Device(i).ObjectBytes(key);
                if (bytes && bytes->size() == 1) {
                    given.push_back({path, key, device::kFirstValuePosition, b});
                }
            }
            const auto copy = session.find(kRangeUnitCopy);
            if (copy != session.end() && byte(copy->second)) {
                given.push_back({kRangeUnitCopy,
                                 {kWatched[kRange].Object, kWatched[kRange].Sub},
                                 kRangeUnitByte,
                                 byte(copy->second)});
            }
            // A watched number at the model's value; where the model is not sure of it, at the
            // session's (a value held in a unit as the quantity its unit and factor give).
            const auto number = [&](const char* path) {
                const auto c = session.find(path);
                return c == session.end() ? std::nan("") : c->second.Value.first;
            };
            for (size_t e = 0; e < kCount; ++e) {
                const Watched& w = kWatched[e];
                const Value& v = m_Model[i].Project[e];
                if (w.List() || w.ReadOnly || v.Invalid) continue;
                double n = v.Alts.size() == 1 ? v.Alts[0] : number(w.Path);
                if (const HeldIn* h = HeldBy(e); h && v.Alts.size() != 1) {
                    n *= h->PerUnit(number(kWatched[h->Unit].Path),
                                    number(kWatched[h->Factor].Path));
                }
                if (!std::isfinite(n)) continue;
                given.push_back({w.Path,
                                 {w.Object, w.Sub},
                                 w.Position,
                                 std::nullopt,
                                 static_cast<float>(n / w.Scale)});
            }
            if (sameConverter) {
                for (const auto& [key, object] : Device(i).Objects()) {
                    auto bytes = Device(i).ObjectBytes(key);
                    if (bytes && !IsNoSuchDate(key, bytes)) objects.emplace_back(key, *bytes);
                }
            }
            return 0;
        });
        // The same state (order code, document, what the door gives) is compared once.
        std::string key = "upload|" + code + "|" + document;
        for (const Given& g : given) {
            key += fmt::format("|{}={}", g.Path,
                               g.Code ? fmt::format("{}", *g.Code) : fmt::format("{:a}", g.Number));
        }
        const auto start = std::chrono::steady_clock::now();
        const auto [known, first] = m_UploadInstances.try_emplace(std::hash<std::string>{}(key),
                                                                  std::vector<std::string>{});
        if (first) {
            std::set<std::string> carried;
            demo::testing::NewInstance fresh(code, m_Sessions.Tag(i), [&](Converter& converter) {
                for (const auto& [key, bytes] : objects) {
                    converter.SetValueBytes(key, device::kFirstValuePosition, bytes);
                }
                for (const Given& g : given) {
                    const bool set =
                        g.Code ? converter.SetValueBytes(g.Key, g.Position,
                                                         std::span<const uint8_t>(&*g.Code, 1))
                               : converter.SetValue(g.Key, g.Position, platform::Variant(g.Number));
                    if (set) carried.insert(g.Path);
                }
            });
            if (!fresh.Uploaded()) {
                known->second.push_back("does not upload: " + fresh.Output());
            } else {
                auto other = fresh.With([&] {
                    return ComparedOf(
                        *(*fresh).Frame().Dtm(m_Sessions.Tag(i))->DTMContext()->Parameters());
                });
                // A value the door did not carry that the converter holds other than the session:
                // a setting of those is left out with the rows it decides, another value is not
                // compared (nor its mark).
                std::set<std::string> uncarried;
                std::vector<std::string> values;
                for (auto& [name, compared] : other) {
                    const auto mine = session.find(name);
                    if (mine == session.end() || carried.contains(name) ||
                        demo::testing::SameValue(mine->second.Value, compared.Value)) {
                        continue;
                    }
                    uncarried.insert(name);
                    if (mine->second.Setting || mine->second.ReadOnly || compared.ReadOnly) {
                        continue;
                    }
                    compared.ReadOnly = true;
                    values.push_back(name);
                }
                // A number held in a unit whose code or factor the door did not carry shows
                // the quantity it carried in another unit.
                for (const HeldIn& h : kHeldIn) {
                    const auto held = other.find(kWatched[h.Value].Path);
                    if (held == other.end() || held->second.ReadOnly ||
                        !session.contains(held->first) ||
                        demo::testing::SameValue(session.at(held->first).Value,
                                                 held->second.Value) ||
                        (!uncarried.contains(kWatched[h.Unit].Path) &&
                         !uncarried.contains(kWatched[h.Factor].Path))) {
                        continue;
                    }
                    held->second.ReadOnly = true;
                    values.push_back(held->first);
                }
                if (!values.empty()) {
                    known->second.push_back(fmt::format("~ values not carried: {} ({}{})",
                                                        values.size(), values[0],
                                                        values.size() > 1 ? ", ..." : ""));
                }
                const bool lacking =
                    std::any_of(session.begin(), session.end(), [&](const auto& s) {
                        return carried.contains(s.first) && (!s.second.Offered || s.second.Refused);
                    });
                if (lacking) known->second.push_back("~ carries a code kept and marked");
                for (const std::string& d : NewInstanceDifferences(session, other, &uncarried)) {
                    known->second.push_back(d);
                }
            }
        }
        g_Comparisons.UploadSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto has = [&](std::string_view prefix) {
            return std::any_of(known->second.begin(), known->second.end(),
                               [&](const std::string& d) { return d.starts_with(prefix); });
        };
        ++g_Comparisons.UploadMade;
        if (has("does not")) ++g_Comparisons.UploadSkipped;
        if (has("~ rows left out")) ++g_Comparisons.UploadNarrowed;
        if (has("~ values not carried")) ++g_Comparisons.UploadValuesLeft;
        if (has("~ carries a code kept")) ++g_Comparisons.UploadMarked;
        Report(who, when, known->second, "an uploading new instance",
               "a new instance its converter given the same values uploads derives");
    }
    // Logs a comparison's notes ("~" lines) and count of differences; each difference is a
    // problem.
    void Report(const char* who, const std::string& when, const std::vector<std::string>& found,
                const char* instance, const char* derives) {
        const auto isNote = [](const std::string& d) { return d.starts_with("~"); };
        for (const std::string& d : found) {
            if (isNote(d)) m_Log += fmt::format("--- {}: {} {}: {}\n", who, instance, when, d);
        }
        m_Log += fmt::format("--- {}: {} {}: {} differences\n", who, instance, when,
                             std::count_if(found.begin(), found.end(),
                                           [&](const std::string& d) { return !isNote(d); }));
        for (const std::string& d : found) {
            if (!isNote(d))
                m_Problems.push_back(
                    fmt::format("{}: {} {} (session | new) {}", who, when, derives, d));
        }
    }

    // The status bar of instance i says "saved": "DataStatus" shown 0 over a set loaded or
    // saved.
    bool SaysSaved(int i) {
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main || main->DTMContext()->Parameters()->DataSetState() == 0) return false;
            const double stored = ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), "DataStatus");
            return stored == 0 && datamodel::ShownDataStatus(*main->DTMContext(),
                                                             static_cast<int32_t>(stored)) == 0;
        });
    }
    // "Saved" says a save now (what it would write, `written`) leaves the file as it is.
    void CheckSavedMark(int i, const std::string& written) {
        const std::string change = SaveChanges(ReadText(m_Sessions.InstanceFile(i)), written);
        if (change.empty()) return;
        m_Problems.push_back(fmt::format("{}: the status bar says saved, a save would change {}",
                                         i == 0 ? "A" : "B", change));
    }
    // The status bar of instance i says "not saved": "DataStatus" shown other than 0 (saved
    // or initial) and 1 (equals the device).
    bool SaysNotSaved(int i) {
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return false;
            const double stored = ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), "DataStatus");
            if (std::isnan(stored)) return true;
            const int32_t shown =
                datamodel::ShownDataStatus(*main->DTMContext(), static_cast<int32_t>(stored));
            return shown != 0 && shown != 1;
        });
    }
    // "Not saved" has a change behind it: one a save (what it would write, `written`) writes, a
    // value of the set the converter lacks (a write cut off, a run's restore), or a value a
    // door changed since the last save, load or transfer and put back since (the set is
    // changed since). Where no run or read is at work, as after every act.
    void CheckNotSavedMark(int i, const std::string& written) {
        if (!SaysNotSaved(i) || m_Model[i].ChangedSince || ConverterLacks(i)) return;
        if (!demo::testing::BagDifferences(ReadText(m_Sessions.InstanceFile(i)), written).empty()) {
            return;
        }
        m_Problems.push_back(
            fmt::format("{}: the status bar says \"not saved\" with no change behind it: a save "
                        "leaves the file and the converter holds the set's values",
                        i == 0 ? "A" : "B"));
    }
    // The first entry a save that writes `after` over the file `before` changes ("" none).
    // BagDifferences leaves out the instance's state entries ("DataStatus", "CommStatus",
    // "DevState", the access level and the running flag), the records' headers and the note
    // another program left (EndUnsaved): they hold the session's state and what the last
    // exchange answered, no value of the data set, and no save is owed for them; a save after
    // the navigation's close writes "DataStatus" 0 over the 1 an upload left, unmarked. The
    // measured values (the trim's observed current) are only shown: a change of them marks
    // nothing either. Nor does a number rewritten in another subtype (a default's Integer 0
    // that a read replaced by the converter's Single 0, a code's Integer a Byte): the change
    // notices weigh values.
    static std::string SaveChanges(const std::string& before, const std::string& after) {
        const std::regex measured(R"re(TC_[^"/]*/observe_.*)re");
        const std::regex number(
            R"re(: +type="(?:[2-5]|17)">([^<]*)</Property> \| +type="(?:[2-5]|17)">([^<]*)</Property>)re");
        for (const std::string& d : demo::testing::BagDifferences(before, after, 100000)) {
            const size_t colon = d.find(':');
            if (std::regex_match(d.substr(0, colon), measured)) continue;
            std::smatch both;
            const std::string rest = d.substr(colon);
            if (std::regex_match(rest, both, number) && Number(both[1]) == Number(both[2])) {
                continue;
            }
            return d;
        }
        return {};
    }
    // The file a save of instance i just wrote holds what the program's end would leave now.
    void CheckFile(int i) { CheckLoaded(i, m_Model[i].File, std::nullopt, "the file saved"); }
    // The code of element e's list in instance i that shows as text: `preferred` where it is one
    // of several that do, else the first.
    double Code(int i, size_t e, const std::string& text, double preferred = std::nan("")) {
        double first = std::nan("");
        if (const auto detail = Detail(i, e)) {
            for (const auto& [key, choice] : detail->Choices) {
                if (choice != text) continue;
                if (key == preferred) return key;
                if (std::isnan(first)) first = key;
            }
        }
        return first;
    }
    // A store from outside into element e of instance i.
    // The same one value, known on both sides (a value the model is unsure of may have changed).
    static bool Same(const Value& a, const Value& b) {
        return a.Alts.size() == 1 && b.Alts.size() == 1 && a.Invalid == b.Invalid &&
               a.Holds(b.Alts[0]);
    }
    void Stored(Instance& m, size_t e, const Value& v) {
        // A store of the value held changes no row.
        if (!Same(m.Project[e], v)) {
            m.ChangedSince = true;
            m.OnlyShown[e] = false;
        }
        m.Project[e] = v;
        m.Answered[e] = false;
        m.MayBeAnswered[e] = false;
        if (m.Running == Run::Trim || m.Running == Run::Ident) m.Outside[e] = true;
        if (m.Reading) m.StoredDuringRead[e] = true;
        if (e == kLanguage) m.ChoiceNote.reset();
        if (e == kLanguage && m.LangReading) m.LangStoredDuringRead = true;
    }
    // Clicks Next of instance i's open method and runs until the converter has answered one
    // more request; true while its exchange is still on the line then.
    bool ClickNext(int i) {
        return m_Sessions.With(i, [&] {
            demo::Session& s = m_Sessions[i];
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                s.Interfaces().Control(s.MethodId));
            if (!method || !method->ProgBar()->Button("cmdNext")->Click()) return false;
            const auto busy = [&] { return method->MousePointer() == ui::methods::kHourglass; };
            const size_t before = Device(i).Requests().size();
            s.Loop().RunUntil([&] { return !busy() || Device(i).Requests().size() > before; },
                              60000);
            return busy();
        });
    }
    // The wizard's read has ended: on its choice step the index is the converter's (final, a
    // store beside it during the read leaves either); a failed read leaves it, and the wizard
    // on its first step is released.
    void LanguageReadEnded(int i) {
        Instance& m = m_Model[i];
        const auto [type, state] = OpenMethod(i);
        if (type == "Display_Method" && state == 1) {
            m.Running = Run::Language;
            m.Step = 1;
            Stored(m, kLanguage,
                   m.LangStoredDuringRead ? m.Project[kLanguage].Or(m.Device[kLanguage])
                                          : m.Device[kLanguage]);
        } else if (type == "Display_Method") {
            Script(i, "close-method\n");
        }
    }
    // The type and the state of instance i's open device method ("", -1 none).
    std::pair<std::string, int> OpenMethod(int i) {
        demo::Session& s = m_Sessions[i];
        if (s.MethodId.empty() || !s.Interfaces().IsOpen(s.MethodId)) return {"", -1};
        const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
            s.Interfaces().Control(s.MethodId));
        if (!method) return {"", -1};
        return {method->TypeName(), method->IDDMethod_MethodState()};
    }
    // The identification's Cancel leaves its wizard open on its start: the user closes it
    // before another method opens (one device method at a time).
    void CloseCancelledIdentification(int i) {
        if (m_Model[i].Running == Run::Ident) return;
        const bool open = m_Sessions.With(i, [&] {
            demo::Session& s = m_Sessions[i];
            return !s.MethodId.empty() && s.Interfaces().IsOpen(s.MethodId) &&
                   std::dynamic_pointer_cast<ui::methods::device_detect>(
                       s.Interfaces().Control(s.MethodId)) != nullptr;
        });
        if (open) Script(i, "identify open\nclose-method\n");
    }
    // A run a failed Next left on a step the sequence did not expect ends as the sequence's
    // last rows end the others: Finish on its done step, Cancel on any other.
    void EndOpenRun(int i) {
        for (int tries = 0; tries < 3 && m_Model[i].Running != Run::None; ++tries) {
            const Instance& m = m_Model[i];
            const bool done =
                m.Step == (m.Running == Run::Density                              ? 7
                           : m.Running == Run::Language || m.Running == Run::Zero ? 2
                                                                                  : 3);
            Apply({m.Running == Run::Density    ? (done ? Act::DensNext : Act::DensCancel)
                   : m.Running == Run::Language ? (done ? Act::LangNext : Act::LangCancel)
                   : m.Running == Run::Zero     ? (done ? Act::ZeroNext : Act::ZeroCancel)
                   : m.Running == Run::Ident    ? Act::IdentCancel
                                                : (done ? Act::TrimNext : Act::TrimCancel),
                   i});
        }
    }
    // The release of a method back on its start: close-method, or (how 1, no read on the line)
    // the instance's close, which saves it, and open.
    std::string Release(int i, int how) {
        Instance& m = m_Model[i];
        if (how != 1 || ReadOnTheLine(i)) return "close-method\n";
        m.File = m.Project;
        m.ChangedSince = false;
        return "close\nopen\n";
    }
    // A read started and not yet ended (one of few requests may have ended at its start).
    bool ReadOnTheLine(int i) const {
        return m_Model[i].Reading && m_ReadResult[i] && !m_ReadResult[i]->has_value();
    }
    // Runs script on instance i with the act's fault on its converter's line.
    void Faulted(int i, int fault, const std::string& script) {
        Fault(i, fault);
        Script(i, script);
        ClearFault(i, fault);
    }
    // Ends a method on its done step as the user does: Finish, and its form closed.
    void Finish(int i, Instance& m, const std::string& method) {
        Script(i, method + "press next\nclose-method\n");
        m.Running = Run::None;
    }
    std::string Script(int i, const std::string& script) {
        m_LastOk = m_Sessions.Script(i, script);
        const std::string text = m_Sessions.Out(i) + m_Sessions.Err(i);
        m_Log += fmt::format("--- {}: {}", i == 0 ? "A" : "B", script) + text;
        return text;
    }
    // An act drawn without a fault succeeds.
    bool Script(int i, const std::string& script, bool mustSucceed) {
        const std::string text = Script(i, script);
        if (mustSucceed && !m_LastOk) {
            std::string line = m_Sessions.Err(i);
            line = line.substr(0, line.find('\n'));
            m_Problems.push_back(fmt::format("{}: \"{}\" failed: {}", i == 0 ? "A" : "B",
                                             std::regex_replace(script, std::regex("\n"), "; "),
                                             line));
        }
        return m_LastOk;
    }

    bool Begin(int i) {
        const Start& st = m_Sequence.Starts[i];
        Instance& m = m_Model[i];
        m_Sessions.With(i, [&] {
            for (size_t e = 0; e < kCount; ++e) {
                const Watched& w = kWatched[e];
                if (e == kLanguage && st.Device[e] != 0) {
                    Device(i).SetValue({w.Object, w.Sub}, w.Position,
                                       platform::Variant(static_cast<uint8_t>(st.Device[e])));
                }
                if (!w.Trimmed() && e != kDensity) continue;
                if (e == kDensity && st.Device[e] == 0) continue;
                Device(i).SetValue({w.Object, w.Sub}, w.Position,
                                   platform::Variant(static_cast<float>(st.Device[e] / w.Scale)));
            }
            return 0;
        });
        m.Device = DeviceValues(i);
        Script(i, st.Uploaded ? "new\nupload\nsave\n" : "new\nsave\n");
        if (st.Uploaded) {
            m.Project = m.Device;
        } else {
            for (size_t e = 0; e < kCount; ++e) {
                const auto detail = Detail(i, e);
                m.Project[e] = kWatched[e].Trimmed() ? Value::Of(kWatched[e].Reset)
                               : detail              ? Value::Of(Shown(i, e, *detail))
                                                     : Value::Unknown();
            }
            for (const HeldIn& h : kHeldIn) {
                if (const auto detail = Detail(i, h.Value)) {
                    m.Project[h.Value] = Quantity(m.Project, h.Value, Number(detail->Row.Value));
                }
            }
        }
        if (st.RefusedEntry) {
            Script(i, "close\n");
            const std::string key = kWatched[0].Path;
            std::ifstream in(m_Sessions.InstanceFile(i), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            in.close();
            const std::string edited = demo::testing::WithEntries(text.str(), {{key, 8, "abc"}});
            std::ofstream(m_Sessions.InstanceFile(i), std::ios::binary | std::ios::trunc) << edited;
            Script(i, "open\nconnect\n");
            m.Project[0] = Value::Unknown();
            m.Project[0].Invalid = true;
        }
        if (!*st.OrderCode) {
            for (size_t e = 0; e < kCount; ++e) {
                if (kWatched[e].Hardware() || kWatched[e].Pulse) {
                    m.Project[e] = m.Device[e] = Value::Unknown();
                }
            }
        }
        m.File = m.Project;
        m.ChangedSince = false;
        for (size_t k = 0; k < kOwnBytes.size(); ++k) {
            m.DeviceBytes[k] = ConverterBytes(i, k);
            m.ProjectBytes[k] = st.Uploaded ? m.DeviceBytes[k] : Bytes();
        }
        m.FileBytes = m.ProjectBytes;
        return m_Sessions[i].Frame().IsOpen(m_Sessions.Tag(i));
    }

    // Installs the action's fault on instance i's converter: answers to command 128 from the
    // n-th on refused (> 0) or the line silent from it (< 0).
    void Fault(int i, int fault) {
        if (fault == 0) return;
        m_Sessions.With(i, [&] {
            Converter& d = Device(i);
            d.RewriteAnswers(
                device::Target::Command(128),
                [&d, fault, n = std::make_shared<int>(0)](Converter::Answer& a) {
                    if (++*n < std::abs(fault)) return;
                    if (fault < 0) {
                        d.SetSilent(true);
                    }
                    a.Code = 136;
                    a.Data.clear();
                },
                100000);
            return 0;
        });
    }
    void ClearFault(int i, int fault) {
        if (fault == 0) return;
        m_Sessions.With(i, [&] {
            Device(i).RewriteAnswers(device::Target::Command(128), nullptr, 0);
            Device(i).SetSilent(false);
            return 0;
        });
    }

    // Starts a read of the current page through its read/write bar, as the navigation's tool
    // bar does, and runs until the converter has answered two more requests (or the read ended).
    bool StartRead(int i, size_t requests) {
        return m_Sessions.With(i, [&] {
            demo::Session& s = m_Sessions[i];
            const auto control = demo::CurrentControl(s);
            const auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
            const auto transfer =
                std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(control);
            m_ReadBar[i] = page ? page->ReadWriteBar() : nullptr;
            if (!transfer || !m_ReadBar[i]) return false;
            m_ReadResult[i] = std::make_shared<std::optional<platform::Variant>>();
            m_ReadSubscription[i] = m_ReadBar[i]->Subscribe(
                "TransferDone", [result = m_ReadResult[i]](widgets::EventParams& p) {
                    *result = p.size() > 1 ? p[1] : platform::Variant();
                });
            if (!transfer->IPrivateGUIReadWriteSaveLoad_ReadParameter()) return false;
            const auto answered = [&] { return Device(i).Requests().size(); };
            const size_t before = answered();
            s.Loop().RunUntil(
                [&] { return m_ReadResult[i]->has_value() || answered() >= before + requests; },
                60000);
            return true;
        });
    }
    // Runs until the read started ends; true when it read the page.
    bool EndRead(int i) {
        if (!m_ReadBar[i]) return false;
        return m_Sessions.With(i, [&] {
            m_Sessions[i].Loop().RunUntil([&] { return m_ReadResult[i]->has_value(); }, 600000);
            m_ReadBar[i]->Unsubscribe(m_ReadSubscription[i]);
            m_ReadBar[i] = nullptr;
            const auto& result = *m_ReadResult[i];
            if (!result) return false;
            try {
                return result->IsEmpty() || platform::CLng(*result) == 0;
            } catch (const platform::VbError&) {
                return false;
            }
        });
    }

    // Does a transfer's output say it sent nothing (refused before its first write)?
    static bool SaysNothingSent(const std::string& out) {
        return out.find("nothing was sent") != std::string::npos ||
               out.find("download was not started") != std::string::npos ||
               out.find("nothing was downloaded") != std::string::npos;
    }
    // The trim's step the output shows last (0 none).
    static int TrimStep(const std::string& out) {
        const size_t at = out.rfind("Trim_Curr_Out_A  step ");
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 22);
    }
    // The value a trim point goes back to at the run's end as Cancel (or the program's end in
    // its middle) ends it.
    Value GivenBack(const Instance& m, size_t e) const {
        // A terminal's slot (its detected module and its function) the identification's Cancel
        // leaves as the model decides it.
        if (m.Running == Run::Ident) {
            if (const auto slot = SlotAfterCancel(m, e)) return *slot;
        }
        // Else, a value stored beside the identification is either: what was stored, what the
        // run began with, or either code's mapping.
        if (m.Outside[e] && m.Running == Run::Ident && kWatched[e].Hardware()) {
            Value v = m.Project[e].Or(m.Before[e]);
            for (const std::string& code : m.CodesGivenBack) {
                if (const OrderCode* c = OrderCodeOf(code)) {
                    v = v.Or(Value::Of(c->Hardware[static_cast<size_t>(kWatched[e].Slot)]));
                }
            }
            return v;
        }
        // A read on the line has stored some of its page's answers from outside, which stay.
        if (m.Reading && kWatched[e].Page == m.ReadPage && !m.Outside[e]) {
            return m.Before[e].Or(m.Project[e]);
        }
        return m.Outside[e] ? m.Project[e] : m.Before[e];
    }
    // The slot of terminal A or B (e its module or its function) as the identification's Cancel
    // leaves it: each value given back, but what a door stored beside the run. The function
    // stays where the module left offers it, where the run gave it back (a module stored beside
    // the run is the converter's answer, which stays), or where the converter answered both the
    // module and the function beside the run (kept and marked, as an upload keeps it), or where
    // the function was typed beside the run and not sent (kept as given); else the Cancel maps
    // the slot anew from the order code it gives back (the data set's before the
    // run, or the converter's a transfer beside it may have stored). A door's store of what the
    // function held before the run changes nothing the Cancel gives back. Nullopt where the model
    // is unsure: a read of the slot's page on the line may have ended already (its answers stand,
    // stored from outside) or is cut off by the end.
    static std::optional<Value> SlotAfterCancel(const Instance& m, size_t e) {
        size_t function = e;
        if (!ModuleDeciding(e)) {
            function = kCount;
            for (size_t f = 0; f < kCount; ++f) {
                if (ModuleDeciding(f) == e) function = f;
            }
            if (function == kCount) return std::nullopt;
        }
        const size_t module = *ModuleDeciding(function);
        if (m.Reading &&
            (kWatched[function].Page == m.ReadPage || kWatched[module].Page == m.ReadPage)) {
            return std::nullopt;
        }
        const auto kept = [&](size_t k) { return m.Outside[k] ? m.Project[k] : m.Before[k]; };
        const Value held = kept(function);
        const Value detected = kept(module);
        const auto mine = [&] { return e == function ? held : detected; };
        // Stored from outside with another value than before the run (nullopt: maybe).
        const auto changed = [&](size_t k) -> std::optional<bool> {
            if (!m.Outside[k] || Same(m.Project[k], m.Before[k])) return false;
            if (m.Project[k].Alts.size() == 1 && m.Before[k].Holds(m.Project[k].Alts[0])) {
                return std::nullopt;
            }
            return true;
        };
        const std::optional<bool> functionChanged = changed(function);
        const std::optional<bool> moduleChanged = changed(module);
        if (!functionChanged || !moduleChanged) return std::nullopt;
        if (!*functionChanged) return mine();
        if (held.Alts.size() != 1 || detected.Alts.size() != 1 || held.Invalid) {
            return std::nullopt;
        }
        if (ModuleOffers(detected.Alts[0], held.Alts[0])) return mine();
        if (m.MayBeAnswered[function] || m.MayBeAnswered[module]) return std::nullopt;
        // Only a function the converter holds (sent beside the run, or answered) maps the slot
        // anew: one typed beside the run and not sent stays as given, marked.
        const Value& device = m.Device[function];
        if (m.ChangedAtConverter[function] ||
            (device.Alts.size() != 1 && device.Holds(held.Alts[0]))) {
            return std::nullopt;
        }
        if (!device.Holds(held.Alts[0])) return mine();
        if (m.Outside[function] && m.Outside[module] && m.Answered[function] &&
            m.Answered[module]) {
            return mine();
        }
        Value mapped;
        const size_t codes = m.CodeAnswered ? 2 : 1;
        for (size_t c = 0; c < codes; ++c) {
            const OrderCode* code = OrderCodeOf(m.CodesGivenBack[c]);
            if (!code) return std::nullopt;
            const double v = code->Hardware[static_cast<size_t>(kWatched[e].Slot)];
            if (!mapped.Holds(v)) mapped.Alts.push_back(v);
        }
        return mapped;
    }
    // What the project would keep if its run ended now as the program's end ends it.
    Values Kept(const Instance& m) const {
        Values v = m.Project;
        if (m.Running == Run::Trim && m.Step < 3) {
            for (size_t e = 0; e < kCount; ++e) {
                if (kWatched[e].Trimmed()) v[e] = GivenBack(m, e);
            }
        }
        if (m.ChoiceNote) v[kLanguage] = *m.ChoiceNote;
        if (m.Running == Run::Ident) {
            for (size_t e = 0; e < kCount; ++e) {
                if (DecidedByTheCode(e)) v[e] = GivenBack(m, e);
            }
        }
        return v;
    }
    // Is e a value the project holds no valid value for, or may hold one outside its row's
    // range (an answer or an entry of the file the row refuses)?
    static bool Unsendable(const Instance& m, size_t e) {
        // A value held in a unit the converter gave a code its list lacks is held through a
        // unit without a valid value: its record is not written.
        // The converter's own number outside the row's range goes back as it is.
        const HeldIn* held = HeldBy(e);
        const bool own = ConvertersOwn(m, e);
        return (own ? m.Project[e].Invalid : Unsendable(m.Project[e], e)) ||
               MayBeMarked(m.Project, e) ||
               (held && SiteUnit(held->Unit) && Marked(m.Project, held->Unit));
    }
    // Does the project hold the converter's answer as its own, the same the converter holds?
    static bool ConvertersOwn(const Instance& m, size_t e) {
        return m.Answered[e] && !m.ChangedAtConverter[e] && !m.Project[e].Invalid &&
               Same(m.Project[e], m.Device[e]);
    }
    // Does e hold a converter's answer its list or its configuration does not offer (kept, and
    // marked as an input error: the concentration measurement the project holds is off; pulse
    // output D's synchronisation held on while terminal B's hardware cannot pulse)?
    static bool Marked(const Values& v, size_t e) {
        if (SiteUnit(e)) {
            return std::any_of(v[e].Alts.begin(), v[e].Alts.end(),
                               [e](double a) { return ForeignUnit(e, a); });
        }
        const bool on = v[kConcentration].Known() && v[kConcentration].Alts.size() == 1 &&
                        v[kConcentration].Alts[0] == 1;
        // A function its module may not offer (either module, either function) may be marked.
        if (const std::optional<size_t> module = ModuleDeciding(e)) {
            const Value& detected = v[*module];
            return std::any_of(detected.Alts.begin(), detected.Alts.end(), [&](double d) {
                return std::any_of(v[e].Alts.begin(), v[e].Alts.end(),
                                   [&](double a) { return !ModuleOffers(d, a); });
            });
        }
        if (e == kSync) {
            return v[kFunctionB].Alts.size() == 1 && CannotPulse(v[kFunctionB].Alts[0]) &&
                   std::any_of(v[e].Alts.begin(), v[e].Alts.end(), [](double a) { return a != 0; });
        }
        return !on && std::any_of(v[e].Alts.begin(), v[e].Alts.end(),
                                  [e](double a) { return NeedsConcentration(e, a); });
    }
    // Whether e is marked where the model is sure of it: its value and what decides its list
    // or use each one value (none else).
    static std::optional<bool> SureMark(const Values& v, size_t e) {
        const std::optional<size_t> module = ModuleDeciding(e);
        const size_t deciding = module ? *module : e == kSync ? kFunctionB : kConcentration;
        if (SiteUnit(e)) {
            if (v[e].Alts.size() != 1) return std::nullopt;
            return Marked(v, e);
        }
        if ((e != kSync && e != kMeasuredA && !module) || v[e].Alts.size() != 1 ||
            v[deciding].Alts.size() != 1) {
            return std::nullopt;
        }
        return Marked(v, e);
    }
    // May e hold such an answer: marked, or not known where a reset may have kept the
    // converter's answer (a store of a setting that decides its list).
    static bool MayBeMarked(const Values& v, size_t e) {
        const bool on = v[kConcentration].Known() && v[kConcentration].Alts.size() == 1 &&
                        v[kConcentration].Alts[0] == 1;
        return Marked(v, e) || (e == kMeasuredA && !v[e].Known() && !on);
    }
    static bool Unsendable(const Value& v, size_t e) {
        if (v.Invalid) return true;
        if (!kWatched[e].Trimmed()) return false;
        return !v.Known() || std::any_of(v.Alts.begin(), v.Alts.end(),
                                         [e](double a) { return !ImportTakes(e, a); });
    }
    // Does a run of the instance hold element e as its own?
    static bool Holds(const Instance& m, size_t e) {
        return m.Running == Run::Trim && kWatched[e].Trimmed();
    }

    void EndTrimAsCancel(Instance& m) {
        for (size_t e = 0; e < kCount; ++e) {
            if (!kWatched[e].Trimmed()) continue;
            m.Project[e] = GivenBack(m, e);
            m.Device[e] = m.DeviceBefore[e];
        }
        m.Running = Run::None;
    }
    // The identification's Cancel gives back the hardware its code mapped; what was stored
    // from outside since stays (the old code's mapping where it cannot hold that is not
    // followed: no fixed row stores the hardware from outside). For a read on the line the
    // give-back is a store from outside: a failed read leaves it.
    void EndIdentAsCancel(Instance& m) {
        for (size_t e = 0; e < kCount; ++e) {
            if (!DecidedByTheCode(e)) continue;
            m.Project[e] = GivenBack(m, e);
            if (m.Reading) m.StoredDuringRead[e] = true;
        }
        m.Running = Run::None;
    }

    // What an import of a document carrying `carries` takes into the model, but for the
    // settings' resets that follow it (AfterACodeStored).
    void Imported(Instance& m, const Values& carries) {
        for (size_t e = 0; e < kCount; ++e) {
            // Left out while the trim holds it; locked (read-only); refused outside the
            // row's range.
            const Value& offered = carries[e];
            if (Holds(m, e) || kWatched[e].ReadOnly || offered.Invalid) continue;
            // A value the model does not know the document carries may be taken.
            if (!offered.Known()) {
                Stored(m, e, Value::Unknown());
                continue;
            }
            // A document's number is an input: the import refuses one outside its row's range
            // (the converter's own NaN, infinity, 1e9 or 1e30 an export carried, the drawn 0 or
            // -1), and the model knows the ranges of these rows only in part: it may take or
            // refuse such a number.
            if (!kWatched[e].Trimmed() &&
                std::find(kOwnNumberElements.begin(), kOwnNumberElements.end(), e) !=
                    kOwnNumberElements.end() &&
                std::any_of(offered.Alts.begin(), offered.Alts.end(), [](double v) {
                    return !std::isfinite(v) || std::fabs(v) >= 1e8 || v == 0 || v == -1;
                })) {
                Stored(m, e, m.Project[e].Or(offered));
                continue;
            }
            // Against either module the import may take a function or refuse it.
            const std::optional<size_t> module = ModuleDeciding(e);
            if (module && m.Project[*module].Alts.size() > 1) {
                Stored(m, e, Value::Unknown());
                continue;
            }
            // A code the project's list does not offer is refused. Of a value the document may
            // carry either way (an export beside a read on the line), the import may take an
            // alternative the list offers, or refuse the other and keep what the project holds.
            Value acceptable;
            for (double alt : offered.Alts) {
                Values v = m.Project;
                v[e] = Value::Of(alt);
                if (!Marked(v, e)) acceptable.Alts.push_back(alt);
            }
            if (!acceptable.Known()) continue;
            if (acceptable.Alts.size() < offered.Alts.size()) {
                Stored(m, e,
                       kWatched[e].Hardware() ? Value::Unknown() : m.Project[e].Or(acceptable));
                continue;
            }
            const auto taken = std::count_if(offered.Alts.begin(), offered.Alts.end(),
                                             [e](double v) { return ImportTakes(e, v); });
            if (taken == 0) continue;
            // A terminal's function other than the one held: the model leaves what the import
            // makes of it unknown.
            if (kWatched[e].Hardware() && !m.Project[e].Holds(offered.Alts[0])) {
                Stored(m, e, Value::Unknown());
                continue;
            }
            // After a transfer cut off the project holds either function: the modules
            // it holds may not offer the document's, and then it keeps its own.
            if (kWatched[e].Hardware() && m.Project[e].Alts.size() > 1) {
                Stored(m, e, m.Project[e]);
                continue;
            }
            // A value the document offers equal to the one held is no store: the
            // wizard's note of the language before its choice stays, and so does the
            // identification's note of what the typed code decides (a function it mapped,
            // pulse output D's synchronisation its terminal B reset).
            const bool noted = e == kLanguage || (m.Running == Run::Ident && DecidedByTheCode(e));
            if (noted && offered.Alts.size() == 1 && m.Project[e].Known() &&
                m.Project[e].Alts.size() == 1 && m.Project[e].Holds(offered.Alts[0])) {
                continue;
            }
            Stored(m, e,
                   taken == static_cast<std::ptrdiff_t>(offered.Alts.size()) ? offered
                                                                             : Value::Unknown());
        }
    }

    // A user's store of a setting (its path; "" the order code) may reset a selection whose
    // list it decides (kListsDecided) to a code its new list offers. A store from outside the
    // open identification (a `set`, an import beside it; not the run's own code) makes that
    // reset a store from outside too: its Cancel leaves it.
    static void AfterASettingStored(Instance& m, const std::string& path, bool outside) {
        for (const ListDecided& decided : kListsDecided) {
            if (!path.empty() && std::find(decided.Settings.begin(), decided.Settings.end(),
                                           path) == decided.Settings.end()) {
                continue;
            }
            Value& v = m.Project[decided.Selection];
            if (v.Known() && !std::all_of(v.Alts.begin(), v.Alts.end(), OfferedByEveryList)) {
                v = Value::Unknown();
                if (outside && m.Running == Run::Ident) m.Outside[decided.Selection] = true;
            }
        }
    }
    // A user's store of the hardware or the order code (the identification's Finish) decides
    // every list and pulse output D's synchronisation too.
    static void AfterACodeStored(Instance& m, bool outside) {
        AfterASettingStored(m, "", outside);
        if (m.Project[kSync].Known()) m.Project[kSync] = Value::Unknown();
        if (outside && m.Running == Run::Ident) m.Outside[kSync] = true;
    }
    // The settings of instance i that decide the followed selections (kListsDecided, the order
    // code, the terminals' functions) as the product holds them: an import or a set of them
    // decides what it changed.
    std::map<std::string, std::string> DecidingSettings(int i) {
        std::map<std::string, std::string> held;
        for (const ListDecided& decided : kListsDecided) {
            for (const char* path : decided.Settings) {
                held[path] = fmt::format("{:g}", ElementNumber(i, path));
            }
        }
        held[""] = DataSetOrderCode(i);
        for (const Watched& w : kWatched) {
            if (w.Hardware()) held[""] += fmt::format(" {:g}", ElementNumber(i, w.Path));
        }
        return held;
    }
    // The resets a store that changed the deciding settings from `before` may have made.
    void AfterSettingsStored(int i, const std::map<std::string, std::string>& before) {
        for (const auto& [path, now] : DecidingSettings(i)) {
            if (before.at(path) == now) continue;
            if (path.empty()) {
                AfterACodeStored(m_Model[i], true);
            } else {
                AfterASettingStored(m_Model[i], path, true);
            }
        }
    }
    // What the identification stores for the code typed, the rules' resets following it
    // included: its Cancel gives it back.
    static bool DecidedByTheCode(size_t e) {
        return kWatched[e].Hardware() || e == kSync || e == kMeasuredA;
    }

    // May a setting the model does not watch block a write of instance i: one the converter
    // changed itself (OnSite), which may be kept and marked, in a record a page shows (a record
    // no page shows is left out, and the write goes on without it)? The model takes which
    // records a page shows from the tree, not what the product judges of them.
    bool OnSiteMayBlock(int i) {
        if (m_Model[i].OnSite.empty()) return false;
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return true;
            framework::DTMContext& context = *main->DTMContext();
            for (const std::string& path : m_Model[i].OnSite) {
                const auto e = datamodel::AsDataElement(context.Parameters()->Find(path));
                if (!e) continue;
                const auto record = e->GetParentParameter(*context.Parameters());
                if (!dtm::ReadingPages(context, record ? record->Name : path).empty()) {
                    return true;
                }
            }
            return false;
        });
    }
    // The element's own name (what follows its record's; a record's copy of a unit element
    // carries the unit element's).
    static std::string OwnName(const std::string& path) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // The values a refusal of instance i may name, by their own name: each watched one the
    // model knows or derives may be marked or holds no valid value (on the page given, or any),
    // each setting the converter changed itself, and where that was the terminals' hardware,
    // the terminals' functions its new module may not offer.
    std::set<std::string> MayBeNamed(int i, int page = -2) const {
        const Instance& m = m_Model[i];
        std::set<std::string> names;
        for (size_t e = 0; e < kCount; ++e) {
            if ((page == -2 || kWatched[e].Page == page) && Unsendable(m, e)) {
                names.insert(OwnName(kWatched[e].Path));
            }
        }
        for (const std::string& path : m.OnSite) {
            names.insert(OwnName(path));
            for (const auto& [module, function] : kModuleLists) {
                if (path == module) names.insert(OwnName(function));
            }
        }
        return names;
    }
    // What a refusal on a sound line names (the paths on the lines after "nothing was sent:"
    // or "nothing was downloaded:"), each one the model allows (MayBeNamed); a refusal naming
    // none is named as a problem too. True where it named only those.
    // Where the order code may not fit the converter (misfit), a refusal may name the misfit
    // instead, or a terminal's hardware the model is unsure of.
    bool CheckRefusal(int i, const std::string& what, const std::string& out, int page = -2,
                      bool misfit = false) {
        const char* who = i == 0 ? "A" : "B";
        if (misfit && out.find("does not fit the I/O hardware") != std::string::npos) return true;
        size_t at = out.find("nothing was sent:");
        if (at == std::string::npos) at = out.find("nothing was downloaded:");
        if (at == std::string::npos) {
            m_Problems.push_back(fmt::format("{}: {} refused on a sound line naming no value: {}",
                                             who, what, m_Sessions.Err(i)));
            return false;
        }
        std::set<std::string> allowed = MayBeNamed(i, page);
        if (misfit) {
            const Instance& m = m_Model[i];
            for (size_t e = 0; e < kCount; ++e) {
                if (kWatched[e].Hardware() &&
                    (m.Project[e].Alts.size() != 1 || m.Device[e].Alts.size() != 1 ||
                     !m.Project[e].Holds(m.Device[e].Alts[0]))) {
                    allowed.insert(OwnName(kWatched[e].Path));
                }
            }
        }
        const std::string rest = out.substr(at);
        // Each line names a value first, after the record it belongs to ("record/: ", at times
        // with what frees it: "set "); what follows names the settings deciding it.
        const std::regex path(R"re((?:^|\n)[^\n]*?([sp]\d+_\d+_\w*/\w+))re");
        bool named = false;
        bool ok = true;
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), path);
             it != std::sregex_iterator(); ++it) {
            named = true;
            const std::string p = (*it)[1].str();
            if (allowed.contains(OwnName(p))) continue;
            ok = false;
            m_Problems.push_back(fmt::format(
                "{}: {} refused naming {}, which the model does not know or derive to be marked",
                who, what, p));
        }
        if (!named) {
            m_Problems.push_back(fmt::format("{}: {} refused on a sound line naming no value: {}",
                                             who, what, rest.substr(0, 200)));
        }
        return ok && named;
    }
    // May a watched value block a write of instance i (on the page given, or any)?
    bool WatchedMayBlock(int i, int page = -2) const {
        for (size_t e = 0; e < kCount; ++e) {
            if ((page == -2 || kWatched[e].Page == page) && Unsendable(m_Model[i], e)) {
                return true;
            }
        }
        return false;
    }
    // The paths of the rows of the page kPages[page] in instance i (none where its tree does
    // not show it).
    std::set<std::string> PagePaths(int i, size_t page) {
        std::set<std::string> paths;
        if (page >= kPages.size()) return paths;
        if (!m_Sessions.Script(i, fmt::format("nav\nnode \"{}\"\n", kPages[page]))) {
            m_Sessions.Script(i, "nav close\n");
            return paths;
        }
        m_Sessions.With(i, [&] {
            const auto control = demo::CurrentControl(m_Sessions[i]);
            const auto shown = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
            if (!shown) return 0;
            for (const platform::ObjectPtr& item : shown->IPrivatePrint_GetParameters("")) {
                if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(item)) {
                    paths.insert(row->ParameterTag());
                }
            }
            return 0;
        });
        m_Sessions.Script(i, "nav close\n");
        return paths;
    }
    // The converter of instance i changes a list setting it holds itself (a one-byte value of
    // its own object, no value the model watches), on the page DevByte names where that page
    // shows one, else any: its Value, even, picks a code no list of it offers, odd, one another
    // of its lists offers (where it has another). With kSiteMemberChange a one-byte list member
    // of a record, a detected module C or D or terminal D's function instead. Noted as SetList's
    // stores are; the model knows the setting may be marked from then on (OnSite).
    void ChangeAnyListSetting(int i, const Action& a) {
        const auto elem = static_cast<size_t>(a.Elem);
        const bool members = elem == kSiteMemberChange;
        // The terminal function drawn (kCount: a setting the model does not watch).
        const size_t watched = !members && elem >= kFunctionChanges
                                   ? kFunctionA + (elem - kFunctionChanges) % 2
                                   : kCount;
        const std::set<std::string> page = watched < kCount
                                               ? std::set<std::string>{kWatched[watched].Path}
                                           : members ? std::set<std::string>{}
                                                     : PagePaths(i, elem - kDeviceChanges.size());
        struct Candidate {
            std::string Path;
            device::ObjectKey Key;
            int Position;
            std::vector<int32_t> Offered, Other;
        };
        std::vector<Candidate> all;
        m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return 0;
            framework::Parameters& params = *main->DTMContext()->Parameters();
            const std::regex own(R"re(p(\d+)_32_([^/]*)/p\1_32_\2)re");
            const std::regex member(R"re(s(\d+)_32_[^/]*/(p\d+_32_[^/]*))re");
            for (const framework::DataElementPtr& item : params) {
                const datamodel::DataElementRef e = datamodel::AsDataElement(item);
                std::smatch object;
                const std::string name = e ? std::string(e->Name) : std::string();
                if (!e || e->Temporary || e->bBitEncoding || e->ValueList().empty() ||
                    (watched < kCount
                         ? name != kWatched[watched].Path
                         : std::any_of(kWatched.begin(), kWatched.end(),
                                       [&](const Watched& w) { return name == w.Path; }))) {
                    continue;
                }
                const bool hardware = name.find("_hardware_") != std::string::npos;
                int position = device::kFirstValuePosition;
                if (members) {
                    // A record's member (not a record's copy of a unit element, which the unit
                    // element decides), or the terminals' hardware the model does not watch.
                    if (std::regex_match(name, object, member)) {
                        if (e->ValueTypeLength != 1 || e->ReadResponsePosition < position ||
                            params.Find(object[2].str() + "/" + object[2].str())) {
                            continue;
                        }
                        position = e->ReadResponsePosition;
                    } else if (!hardware || !std::regex_match(name, object, own)) {
                        continue;
                    }
                } else if (!std::regex_match(name, object, own)) {
                    continue;
                } else if (watched == kCount && hardware) {
                    // The terminals' hardware the model does not watch (terminal D's function,
                    // the detected modules C and D) decides the use of pulse output D's values:
                    // it is left to the members' draw (kSiteMemberChange).
                    continue;
                }
                const device::ObjectKey key{static_cast<uint16_t>(std::stoul(object[1].str())), 33};
                const auto bytes = Device(i).ObjectBytes(key);
                if (!bytes || (!members && bytes->size() != 1) ||
                    bytes->size() <
                        static_cast<size_t>(position - device::kFirstValuePosition + 1)) {
                    continue;
                }
                Candidate c{name, key, position, demo::testing::CodesOf(*e), {}};
                const std::regex code(R"re([{|](\d+):)re");
                const std::string lists = e->ValueLists();
                for (auto it = std::sregex_iterator(lists.begin(), lists.end(), code);
                     it != std::sregex_iterator(); ++it) {
                    const int32_t k = std::stoi((*it)[1].str());
                    if (std::find(c.Offered.begin(), c.Offered.end(), k) == c.Offered.end() &&
                        std::find(c.Other.begin(), c.Other.end(), k) == c.Other.end()) {
                        c.Other.push_back(k);
                    }
                }
                all.push_back(std::move(c));
            }
            return 0;
        });
        std::vector<const Candidate*> drawn;
        for (const Candidate& c : all) {
            if (page.contains(c.Path)) drawn.push_back(&c);
        }
        if (drawn.empty()) {
            for (const Candidate& c : all) drawn.push_back(&c);
        }
        if (drawn.empty()) return;
        const auto pick = static_cast<size_t>(a.Value);
        const Candidate& c = *drawn[pick % drawn.size()];
        std::vector<int32_t> codes = c.Other;
        if (pick % 2 == 0 || codes.empty()) {
            codes.clear();
            for (int32_t k = 0; k < 256; ++k) {
                if (std::find(c.Offered.begin(), c.Offered.end(), k) == c.Offered.end() &&
                    std::find(c.Other.begin(), c.Other.end(), k) == c.Other.end()) {
                    codes.push_back(k);
                }
            }
        }
        if (codes.empty()) return;
        const auto code = static_cast<uint8_t>(codes[(pick / 2) % codes.size()]);
        const bool changed = m_Sessions.With(i, [&] {
            const auto before = Device(i).ObjectBytes(c.Key);
            Device(i).SetValueBytes(c.Key, c.Position, std::span<const uint8_t>(&code, 1));
            // A member whose byte is not a value of its own (another coding than the one
            // byte the element names) is left as it was.
            try {
                if (platform::CDbl(Device(i).Value(c.Key, c.Position)) == code) return true;
            } catch (const platform::VbError&) {
            }
            Device(i).SetValueBytes(c.Key, device::kFirstValuePosition, *before);
            return false;
        });
        if (!changed) return;
        m_Notes.push_back(fmt::format("row {}: the converter's {} made {}", m_Row, c.Path, code));
        if (watched < kCount && m_Model[i].Device[watched].Known()) {
            m_Model[i].Device[watched] = Value::Of(code);
            m_Model[i].ChangedAtConverter[watched] = true;
        }
        if (watched == kCount) {
            m_Model[i].OnSite.insert(c.Path);
            m_Model[i].SiteCodes[c.Path] = {c.Key, c.Position, code};
        }
    }
    // After a whole transfer on a sound line where nothing runs: a setting the converter changed
    // itself that it holds at another code now (a download wrote the set's over it; an upload
    // took that) is free again in both, and may no longer be marked.
    void EndFreedSiteChanges(int i) {
        Instance& m = m_Model[i];
        if (m.Running != Run::None || m.Reading || m.LangReading) return;
        m_Sessions.With(i, [&] {
            for (auto it = m.OnSite.begin(); it != m.OnSite.end();) {
                const auto site = m.SiteCodes.find(*it);
                const auto bytes = site == m.SiteCodes.end()
                                       ? std::nullopt
                                       : Device(i).ObjectBytes(site->second.Key);
                const auto at =
                    static_cast<size_t>(site == m.SiteCodes.end()
                                            ? 0
                                            : site->second.Position - device::kFirstValuePosition);
                if (bytes && at < bytes->size() && (*bytes)[at] != site->second.Code) {
                    m_Log += fmt::format("--- {}: {} is free again\n", i == 0 ? "A" : "B", *it);
                    m.SiteCodes.erase(site);
                    it = m.OnSite.erase(it);
                } else {
                    ++it;
                }
            }
            return 0;
        });
    }
    // The converter of instance i gives a unit element a code its list lacks (kSiteUnits,
    // kForeignUnitCodes; its Value picks both): the values of its quantity stay numbers in the
    // base unit at the converter.
    void ChangeUnitAtConverter(int i, const Action& a) {
        const auto v = static_cast<size_t>(a.Value);
        const size_t e = kSiteUnits[(v / kForeignUnitCodes.size()) % kSiteUnits.size()];
        const auto code = static_cast<uint8_t>(ForeignUnitCode(e, v % kForeignUnitCodes.size()));
        const Watched& w = kWatched[e];
        const bool set = m_Sessions.With(i, [&] {
            return Device(i).SetValueBytes({w.Object, w.Sub}, w.Position,
                                           std::span<const uint8_t>(&code, 1));
        });
        if (!set) return;
        m_Notes.push_back(fmt::format("row {}: the converter's {} made {}", m_Row, w.Name, code));
        Instance& m = m_Model[i];
        if (m.Device[e].Known()) m.Device[e] = Value::Of(code);
        m.ChangedAtConverter[e] = true;
    }
    // The list setting a SetList act sets in instance i, and its code: among the rules' inputs
    // that hold a list, are used and writable now (the units a value here is held in left to
    // Set), the Elem-th, and the Value-th code of its list ("" none).
    std::pair<std::string, int32_t> ListSetting(int i, const Action& a) {
        return m_Sessions.With(i, [&]() -> std::pair<std::string, int32_t> {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return {};
            framework::Parameters& params = *main->DTMContext()->Parameters();
            std::vector<std::pair<std::string, std::vector<int32_t>>> settable;
            for (const std::string& path : RuleInputs()) {
                const bool unit = std::any_of(kHeldIn.begin(), kHeldIn.end(), [&](const HeldIn& h) {
                    return path == kWatched[h.Unit].Path || path == kWatched[h.Selecting[1]].Path;
                });
                const auto e = datamodel::AsDataElement(params.Find(path));
                if (unit || !e || e->ValueList().empty() || e->IsReadOnly(params) ||
                    !e->Validity()) {
                    continue;
                }
                std::vector<int32_t> codes = demo::testing::CodesOf(*e);
                if (!codes.empty()) settable.emplace_back(path, std::move(codes));
            }
            if (settable.empty()) return {};
            const auto& [path, codes] = settable[static_cast<size_t>(a.Elem) % settable.size()];
            return {path, codes[static_cast<size_t>(a.Value) % codes.size()]};
        });
    }

    void Apply(const Action& a) {
        const int i = a.Inst;
        const bool starts = a.What == Act::TrimStart || a.What == Act::ZeroStart ||
                            a.What == Act::DensStart || a.What == Act::LangStart;
        if (starts) {
            EndOpenRun(i);
            CloseCancelledIdentification(i);
        }
        Instance& m = m_Model[i];
        if (a.Fault != 0 &&
            (a.What == Act::Download || a.What == Act::PageWrite || a.What == Act::DensNext ||
             a.What == Act::LangNext || a.What == Act::ZeroNext || a.What == Act::DensStart ||
             a.What == Act::TrimCancel)) {
            m_CutOff[i] = true;
        }
        const std::string trim = "method Trim_Curr_Out_A\n";
        std::string out;
        switch (a.What) {
            case Act::Set:
            case Act::PageEnter: {
                const Watched& w = kWatched[a.Elem];
                if (a.What == Act::PageEnter && !HasPage(i, w.Page)) break;
                // A trim point typed on its page outside the row's range is refused: the row
                // holds the input's error while the page is open, and its close ends it.
                if (a.What == Act::PageEnter && w.Trimmed() && !ImportTakes(a.Elem, a.Value)) {
                    const bool took = Script(i,
                                             fmt::format("nav\nnode \"{}\"\nenter {} {:g}\n",
                                                         kPages[w.Page], w.Path, a.Value),
                                             false);
                    Script(i, "nav close\n");
                    if (took) {
                        m_Problems.push_back(fmt::format("{}: the page took {} = {:g} mA",
                                                         i == 0 ? "A" : "B", w.Name, a.Value));
                        Stored(m, a.Elem, Value::Of(a.Value));
                    }
                    break;
                }
                const bool byText = w.List() && !w.Coded;
                std::string text =
                    byText ? w.Texts[static_cast<size_t>(a.Value)] : fmt::format("{:g}", a.Value);
                // The range is drawn as a quantity: typed in the unit the model holds.
                Value stored = Value::Of(a.Value);
                if (HeldBy(a.Elem)) {
                    const Value shown = AsShown(
                        [&] {
                            Values v = m.Project;
                            v[a.Elem] = Value::Of(a.Value);
                            return v;
                        }(),
                        a.Elem);
                    if (shown.Alts.size() != 1) break;
                    text = fmt::format("{:.7g}", shown.Alts[0]);
                } else if (byText) {
                    const double code = Number(text);
                    stored = Value::Of(std::isnan(code) ? Code(i, a.Elem, text) : code);
                }
                // A row the configuration does not use takes nothing (a user unit's factor while
                // its own unit element names another unit), but for a value the write it stops
                // names (one kept and marked, one without a valid value); where the model is
                // unsure of the row's use the set may go either way. Terminal A's list may not
                // offer a measured value but those every list offers.
                const std::optional<bool> use = RowUsed(i, static_cast<size_t>(a.Elem));
                const bool used = use.value_or(false) &&
                                  (a.Elem != kMeasuredA || OfferedByEveryList(stored.Alts[0]));
                const bool ok =
                    a.What == Act::Set
                        ? Script(i, fmt::format("set {} {}\n", w.Path, text), used)
                        : Script(i,
                                 fmt::format("nav\nnode \"{}\"\nenter {} {}\nnav close\n",
                                             kPages[w.Page], w.Path, text),
                                 used);
                if (ok && use == false && !Unsendable(m, static_cast<size_t>(a.Elem))) {
                    m_Problems.push_back(fmt::format("{}: the {} not used took {}",
                                                     i == 0 ? "A" : "B", w.Name, text));
                }
                if (ok || used) Stored(m, a.Elem, stored);
                break;
            }
            case Act::PageWrite: {
                if (!HasPage(i, a.Elem)) break;
                // A page holding a value the project holds no valid value for (or one outside
                // its row's range) sends nothing.
                // A refusal names only values the model knows or derives may be marked.
                const bool sure = !WatchedMayBlock(i, a.Elem) && !OnSiteMayBlock(i);
                // Where the model is unsure of a row's use, the converter may hold either.
                std::array<bool, kCount> used{};
                for (size_t e = 0; e < kCount; ++e) used[e] = RowUsed(i, e).value_or(false);
                Fault(i, a.Fault);
                const bool written =
                    Script(i, fmt::format("nav\nnode \"{}\"\nwrite\nnav close\n", kPages[a.Elem]),
                           sure && a.Fault == 0);
                const std::string out = m_Sessions.Out(i) + m_Sessions.Err(i);
                if (!written && !sure && a.Fault == 0) CheckRefusal(i, "the page's write", out);
                ClearFault(i, a.Fault);
                if (written && a.Elem == 0) CheckSentUnitCopy(i);
                // A write cut off on the line may have sent any of its commands, unless the
                // product says it sent nothing (a value of the page without a valid one).
                const bool sends = written || (a.Fault != 0 && !SaysNothingSent(out));
                if (sends) BytesSent(i, false, a.Fault != 0);
                // As the download, the write sends every row of its page as it stands, the
                // points a running trim holds too (its entry, or a value set from outside): the
                // hold keeps a transfer's answers out of the rows, not the rows off the line.
                for (size_t e = 0; e < kCount && sends; ++e) {
                    if (kWatched[e].Page != a.Elem || kWatched[e].ReadOnly) continue;
                    // A row not used may go with a command that carries a used one (a user
                    // unit's factor with its unit): the converter holds either.
                    m.Device[e] = used[e] && written ? m.Project[e] : m.Device[e].Or(m.Project[e]);
                    if (!used[e] || !written) continue;
                    m.ChangedAtConverter[e] = false;
                }
                break;
            }
            case Act::DevFactor: {
                const size_t f = a.Elem == 0 ? kMassFactor : static_cast<size_t>(a.Elem);
                const Watched& w = kWatched[f];
                m_Sessions.With(i, [&] {
                    return Device(i).SetValue({w.Object, w.Sub}, w.Position,
                                              platform::Variant(static_cast<float>(a.Value)));
                });
                m.Device[f] = Value::Of(a.Value);
                m.ChangedAtConverter[f] = true;
                // A value the converter holds in the user unit stands for another quantity.
                const size_t held = FactorOf(f)->Value;
                const Value now = Value::Of(DeviceMa(i, held));
                if (m.Device[held].Known() && !m.Device[held].Holds(now.Alts[0])) {
                    m.Device[held] = now;
                    m.ChangedAtConverter[held] = true;
                }
                break;
            }
            case Act::DevByte: {
                if (static_cast<size_t>(a.Elem) == kSiteUnitChange) {
                    ChangeUnitAtConverter(i, a);
                    break;
                }
                if (static_cast<size_t>(a.Elem) == kSiteRunChange) {
                    const RunRead& read =
                        kRunReads[static_cast<size_t>(a.Value) % kRunReads.size()];
                    if (m_Sessions.With(i, [&] {
                            return Device(i).SetValueBytes({read.Object, read.Sub},
                                                           device::kFirstValuePosition,
                                                           std::span<const uint8_t>(&read.Code, 1));
                        })) {
                        m_Notes.push_back(fmt::format("row {}: the converter's {}/{} made {}",
                                                      m_Row, read.Object, read.Sub, read.Code));
                    }
                    break;
                }
                if (static_cast<size_t>(a.Elem) >= kDeviceChanges.size()) {
                    ChangeAnyListSetting(i, a);
                    break;
                }
                // As a user on site changes a setting at the converter: the project does not
                // know it until a read, an upload or a page write's read-back brings it.
                const DeviceChange& change = kDeviceChanges[static_cast<size_t>(a.Elem)];
                const Watched& w = kWatched[change.Elem];
                const uint8_t code = change.Codes[static_cast<size_t>(a.Value) % 2];
                const bool set = m_Sessions.With(i, [&] {
                    return Device(i).SetValueBytes({w.Object, w.Sub}, w.Position,
                                                   std::span<const uint8_t>(&code, 1));
                });
                if (!set) break;
                m.Device[change.Elem] = Value::Of(code);
                m.ChangedAtConverter[change.Elem] = true;
                break;
            }
            case Act::PageOpen:
                HasPage(i, kOpenedPages[static_cast<size_t>(a.Elem) % kOpenedPages.size()]);
                break;
            case Act::UnitAndBack: {
                // A unit change converts the points: it stores no new one, and they stay the
                // converter's own where they were (no mark, the download sends them as they are).
                const std::string unit = "Current_Unit";
                if (Script(i, fmt::format("set {} {:g}\nset {} 39\n", unit, a.Value, unit),
                           m.Running == Run::None)) {
                    m.ChangedSince = true;
                }
                break;
            }
            case Act::DevText: {
                const size_t k = static_cast<size_t>(a.Elem) % kOwnBytes.size();
                const std::vector<uint8_t> bytes = OwnBytes(k, static_cast<size_t>(a.Value));
                const bool set = m_Sessions.With(i, [&] {
                    return Device(i).SetValueBytes({kOwnBytes[k].Object, kOwnBytes[k].Sub},
                                                   device::kFirstValuePosition, bytes);
                });
                if (!set) break;
                m.DeviceBytes[k] = bytes;
                m_Notes.push_back(fmt::format("row {}: the converter's {} made {}", m_Row,
                                              kOwnBytes[k].Path, BytesText(bytes)));
                break;
            }
            case Act::DevNumber: {
                // As a handheld or a user on site stores a number into the converter: the
                // project does not know it until a read or an upload brings it.
                const auto e = static_cast<size_t>(a.Elem) % kCount;
                const Watched& w = kWatched[e];
                const double number = OwnNumber(e, static_cast<size_t>(a.Value));
                const bool set = m_Sessions.With(i, [&] {
                    return Device(i).SetValue(
                        {w.Object, w.Sub}, w.Position,
                        platform::Variant(static_cast<float>(number / w.Scale)));
                });
                if (!set) break;
                m.Device[e] = Value::Of(DeviceMa(i, e));
                m.ChangedAtConverter[e] = true;
                m_Notes.push_back(fmt::format("row {}: the converter's {} made {:g}", m_Row, w.Name,
                                              m.Device[e].Alts[0]));
                break;
            }
            case Act::IdentNext: {
                if (m.Running != Run::Ident) break;
                if (m.Step == 1) {
                    Script(i, "identify open\npress next\n");
                    m.Step = 2;
                    break;
                }
                // The Finish keeps what the code typed mapped, and the values whose use or list
                // that code decides may be reset by the rules.
                Script(i, "identify open\npress next\nclose-method\n", true);
                m_Wizard[i].reset();
                m.Running = Run::None;
                AfterACodeStored(m, false);
                break;
            }
            case Act::SaveRefused:
                m_Sessions.With(i, [&] {
                    m_Sessions[i].Frame().InjectWriteFailure(platform::WriteStep::Write);
                    return 0;
                });
                Script(i, "save\n");
                m_Sessions.With(i, [&] {
                    m_Sessions[i].Frame().InjectWriteFailure(std::nullopt);
                    return 0;
                });
                break;
            case Act::Save:
                Script(i, "save\n", true);
                m.File = Kept(m);
                m.FileBytes = m.ProjectBytes;
                m.ChangedSince = false;
                CheckFile(i);
                CheckNewInstance(i, "at the save");
                break;
            case Act::Upload:
            case Act::Read: {
                if (a.What == Act::Read && !HasPage(i, a.Elem)) break;
                Fault(i, a.Fault);
                const bool ok = m_Sessions.Script(
                    i, a.What == Act::Upload
                           ? "upload\n"
                           : fmt::format("nav\nnode \"{}\"\nread\n", kPages[a.Elem]));
                m_Log += fmt::format("--- {}: {} (fault {}) {}\n{}", i == 0 ? "A" : "B",
                                     ActName(a.What), a.Fault, ok ? "ok" : "failed",
                                     m_Sessions.Out(i) + m_Sessions.Err(i));
                ClearFault(i, a.Fault);
                if (ok && a.Fault == 0 && a.What == Act::Upload) EndFreedSiteChanges(i);
                // A date the converter holds that no calendar has fails the transfer naming it;
                // the date's device value stays unknown, and the project leaves it out.
                const bool dateNamed =
                    !ok && a.Fault == 0 && ConverterHoldsNoSuchDate(i) &&
                    (m_Sessions.Out(i) + m_Sessions.Err(i)).find("date") != std::string::npos;
                if (!ok && a.Fault == 0 && !dateNamed) {
                    m_Problems.push_back(fmt::format("{}: {} failed on a sound line: {}",
                                                     i == 0 ? "A" : "B", ActName(a.What),
                                                     m_Sessions.Err(i)));
                }
                if (a.What == Act::Upload && (ok || dateNamed)) {
                    m.ProjectBytes = m.DeviceBytes;
                    if (!ok) {
                        for (size_t k = 0; k < kOwnBytes.size(); ++k) {
                            if (k != kOwnDate) m.ProjectBytes[k].reset();
                        }
                    }
                } else {
                    BytesRead(i);
                }
                for (size_t e = 0; e < kCount; ++e) {
                    if (Holds(m, e)) continue;
                    if (a.What == Act::Read && kWatched[e].Page != a.Elem) continue;
                    if (ok) m.ChangedAtConverter[e] = false;
                    if (ok) {
                        Stored(m, e, m.Device[e]);
                        m.Answered[e] = true;
                    } else if (a.What == Act::Upload) {
                        // An upload broken off keeps what it stored before the break (beside
                        // the identification, a store from outside its Cancel leaves).
                        if (m.Running == Run::Ident && DecidedByTheCode(e)) {
                            m.Before[e] = m.Before[e].Or(m.Device[e]);
                        }
                        m.Project[e] = m.Project[e].Or(m.Device[e]);
                        if (e == kLanguage && m.ChoiceNote) {
                            m.ChoiceNote = m.ChoiceNote->Or(m.Project[e]);
                        }
                    }
                }
                // An upload that succeeds leaves the set equal to the converter.
                if (ok && a.What == Act::Upload) m.ChangedSince = false;
                if (a.What == Act::Upload && m.Running == Run::Ident) m.CodeAnswered = true;
                break;
            }
            case Act::ReadStart:
                if (!HasPage(i, a.Elem)) break;
                Script(i, fmt::format("connect\nnav\nnode \"{}\"\n", kPages[a.Elem]));
                Fault(i, a.Fault);
                m.Reading = StartRead(i, std::max<size_t>(2, static_cast<size_t>(a.Value)));
                m.ReadPage = a.Elem;
                m.StoredDuringRead = {};
                m.BeforeRead = m.Project;
                m.DeviceAtRead = m.Device;
                // The read stores as the converter answers: its page's values are either until
                // it ends (one without a valid value counts as without one meanwhile).
                for (size_t e = 0; e < kCount && m.Reading; ++e) {
                    if (Holds(m, e) || kWatched[e].Page != m.ReadPage || m.Project[e].Invalid) {
                        continue;
                    }
                    m.Project[e] = m.Project[e].Or(m.Device[e]);
                }
                m_ReadFault[i] = a.Fault;
                BytesRead(i);
                m_Log += fmt::format("--- {}: read started: {}\n", i == 0 ? "A" : "B", m.Reading);
                break;
            case Act::ReadEnd: {
                const bool ok = EndRead(i);
                ClearFault(i, m_ReadFault[i]);
                BytesRead(i);
                if (!ok && m_ReadFault[i] == 0 && m.Reading &&
                    !(ConverterHoldsNoSuchDate(i) &&
                      (m_Sessions.Out(i) + m_Sessions.Err(i)).find("date") != std::string::npos)) {
                    m_Problems.push_back(fmt::format("{}: a read of {} failed on a sound line: {}",
                                                     i == 0 ? "A" : "B", kPages[m.ReadPage],
                                                     m_Sessions.Err(i)));
                }
                m_Log += fmt::format("--- {}: read ended: {}\n", i == 0 ? "A" : "B", ok);
                for (size_t e = 0; e < kCount && m.Reading; ++e) {
                    if (Holds(m, e) || kWatched[e].Page != m.ReadPage) continue;
                    // A value the converter changed while the read was on the line may have
                    // been answered before the change: the device value may be the older one.
                    if (ok) m.ChangedAtConverter[e] = !Same(m.DeviceAtRead[e], m.Device[e]);
                    if (!ok) {
                        // Undone: what was stored from outside meanwhile stays.
                        if (!m.StoredDuringRead[e]) m.Project[e] = m.BeforeRead[e];
                        continue;
                    }
                    // A value the converter changed while the read was held on the line may
                    // have been answered before the change (a read held after its first two
                    // answers has read the page's first rows).
                    const Value answered = Same(m.DeviceAtRead[e], m.Device[e])
                                               ? m.Device[e]
                                               : m.Device[e].Or(m.DeviceAtRead[e]);
                    const Value read = m.StoredDuringRead[e] ? m.Project[e].Or(answered) : answered;
                    if (!Same(m.BeforeRead[e], read)) m.ChangedSince = true;
                    m.Project[e] = read;
                    m.Answered[e] = !m.StoredDuringRead[e];
                    // Its answers are stores from outside the identification, as a blocking
                    // read's: its Cancel leaves them.
                    if (m.Running == Run::Ident) m.Outside[e] = true;
                }
                m.Reading = false;
                break;
            }
            case Act::Download: {
                Fault(i, a.Fault);
                const bool mayBlock = WatchedMayBlock(i) || OnSiteMayBlock(i);
                const bool sends = std::none_of(m.Project.begin(), m.Project.end(),
                                                [](const Value& v) { return v.Invalid; });
                // A row the configuration does not use is not sent for itself; one the model is
                // unsure of may be.
                std::array<std::optional<bool>, kCount> used{};
                for (size_t e = 0; e < kCount; ++e) used[e] = RowUsed(i, e);
                // The gate refuses a set holding a value it cannot send (one the load found
                // outside its row's range), and the download a set of hardware or an order code
                // other than the converter's (a Hardware read leaves the code): nothing is sent.
                bool fits = DataSetOrderCode(i) == ConverterOrderCode(i);
                for (size_t e = 0; e < kCount; ++e) {
                    if (!kWatched[e].Hardware()) continue;
                    fits = fits && m.Project[e].Known() && m.Device[e].Known() &&
                           m.Project[e].Holds(m.Device[e].Alts[0]) &&
                           m.Project[e].Alts.size() == 1 && m.Device[e].Alts.size() == 1;
                }
                // A detected module or terminal D's function the converter changed itself may
                // no longer fit the order code: the download may refuse the code.
                fits = fits &&
                       std::none_of(m.OnSite.begin(), m.OnSite.end(), [](const std::string& path) {
                           return path.find("_hardware_") != std::string::npos;
                       });
                const bool sure = fits && !mayBlock;
                const std::string out = Script(i, "download\n");
                // A date the converter holds that no calendar has is left out and named; the
                // rest goes.
                if (!m_LastOk && a.Fault == 0 && HoldsNoSuchDate(i) && !SaysNothingSent(out) &&
                    out.find(OwnName(kOwnBytes[kOwnDate].Path)) != std::string::npos) {
                    m_LastOk = true;
                }
                // What the product says it sent: a download refused before its first write says
                // so (the gate's values without a valid value, the order code's read or fit,
                // values that cannot be coded); one cut off on the line did not go through and
                // may have sent any of its writes. On a sound line no write is cut off, and a
                // refusal of a set whose code fits names only values the model knows or derives
                // may be marked.
                const bool refused = !m_LastOk && (SaysNothingSent(out) || (a.Fault == 0 && !sure));
                if (!m_LastOk && a.Fault == 0 && !sure)
                    CheckRefusal(i, "the download", out, -2, !fits);
                if (sends && !refused && a.Fault == 0) CheckSentUnitCopy(i);
                if (sure && !m_LastOk && a.Fault == 0) {
                    m_Problems.push_back(fmt::format("{}: the download failed on a sound line: {}",
                                                     i == 0 ? "A" : "B", m_Sessions.Err(i)));
                }
                ClearFault(i, a.Fault);
                // A download that succeeds leaves the set equal to the converter. Where the
                // converter changed a setting itself, kept and marked in the set, the download
                // leaves it out and the set cannot tell the converter's side of it (after a
                // close and open): the status it had, "not saved" for a change since the last
                // save, may stay.
                if (sends && !refused && a.Fault == 0 && m_LastOk) {
                    m_CutOff[i] = false;
                    if (m.OnSite.empty()) m.ChangedSince = false;
                }
                if (a.Fault == 0 && m_LastOk) EndFreedSiteChanges(i);
                // Its read of the converter's order code beside the identification.
                if (m.Running == Run::Ident && !refused) m.CodeAnswered = true;
                if (sends && !refused) BytesSent(i, true, a.Fault != 0);
                for (size_t e = 0; e < kCount && sends && !refused; ++e) {
                    if (kWatched[e].ReadOnly) continue;
                    // A value kept and marked whose row is not used is left out: the converter
                    // keeps its own.
                    if (used[e] == false && SureMark(m.Project, e).value_or(false)) continue;
                    if (used[e] != true) {
                        m.Device[e] = m.Device[e].Or(m.Project[e]);
                        if (m.Running == Run::Ident && DecidedByTheCode(e)) {
                            m.Before[e] = m.Before[e].Or(m.Project[e]);
                        }
                        continue;
                    }
                    if (a.Fault == 0) m.ChangedAtConverter[e] = false;
                    m.Device[e] = a.Fault == 0 ? m.Project[e] : m.Device[e].Or(m.Project[e]);
                    // Cut off, the write may have stored its answer; a value the converter
                    // held already stays its own either way.
                    const bool held = Same(m.Project[e], m.Device[e]);
                    m.MayBeAnswered[e] = a.Fault != 0 && !held;
                    m.Answered[e] = a.Fault == 0 || (held && m.Answered[e]);
                    // The write's answer stores the value: beside the identification a store
                    // from outside, which its Cancel leaves, as an upload's (a download cut off
                    // may not have come that far).
                    if (m.Running == Run::Ident && DecidedByTheCode(e)) {
                        if (a.Fault == 0) {
                            m.Outside[e] = true;
                        } else {
                            m.Before[e] = m.Before[e].Or(m.Project[e]);
                        }
                    }
                }
                // The language the wizard's row holds, written by the download, is stored from
                // outside the run: its Cancel leaves it (a download cut off may not have come
                // that far).
                if (sends && !refused && m.ChoiceNote) {
                    if (a.Fault == 0) {
                        m.ChoiceNote.reset();
                    } else {
                        m.ChoiceNote = m.ChoiceNote->Or(m.Project[kLanguage]);
                    }
                }
                break;
            }
            case Act::Export: {
                Document doc;
                doc.File =
                    (m_Sessions.Folder() / fmt::format("doc{}.xml", m_Documents.size())).string();
                // A value the project holds no valid value for is left out, and told, as the
                // run's end would leave it (a trim's Cancel gives back a point refused at the
                // load).
                doc.Carries = Kept(m);
                bool whole = m.OnSite.empty();
                for (size_t e = 0; e < kCount; ++e) {
                    whole = whole && !Unsendable(doc.Carries[e], e) && !MayBeMarked(doc.Carries, e);
                }
                Script(i, "export " + doc.File + "\n", whole);
                // A value kept and marked is left out as one without a valid value; one that
                // may be marked may be left out.
                for (size_t e = 0; e < kCount; ++e) {
                    if (!Marked(doc.Carries, e)) continue;
                    if (doc.Carries[e].Alts.size() == 1) {
                        doc.Carries[e].Invalid = true;
                    } else {
                        doc.Carries[e] = Value::Unknown();
                    }
                }
                if (SaysSaved(i)) doc.SavedFile = ReadText(m_Sessions.InstanceFile(i));
                m_Documents.push_back(doc);
                CheckDocument(i, doc);
                break;
            }
            case Act::Import: {
                const Document& doc = m_Documents[static_cast<size_t>(a.Elem)];
                // The export of a saved set, imported where that set stands saved, changes
                // nothing of the file.
                const std::string before = ReadText(m_Sessions.InstanceFile(i));
                const bool ownSet = !doc.SavedFile.empty() && SaysSaved(i) &&
                                    SaveChanges(doc.SavedFile, before).empty();
                // A document may carry values this configuration refuses (the refusal is told).
                const auto deciding = DecidingSettings(i);
                Script(i, "import " + doc.File + "\n");
                if (ownSet) {
                    const std::string change =
                        SaveChanges(before, ReadText(m_Sessions.InstanceFile(i)));
                    if (!change.empty()) {
                        m_Problems.push_back(
                            fmt::format("{}: an import of the saved set's own export changed {}",
                                        i == 0 ? "A" : "B", change));
                    }
                }
                Imported(m, doc.Carries);
                m.ProjectBytes = {};
                m.FileBytes = {};
                // The settings the import changed that decide the lists and the use.
                AfterSettingsStored(i, deciding);
                // The frame saves the instance after an import.
                m.File = Kept(m);
                m.ChangedSince = false;
                break;
            }
            case Act::TrimStart:
                Script(i, "set ServicePassword 5190\n" + trim + "press next\n");
                // The tree offers the trim only where terminal A is a current output: else the
                // run's acts do nothing.
                if (OpenMethod(i).first != "Trim_Curr_Out_A") break;
                m.Running = Run::Trim;
                m.Step = 1;
                m.Before = m.Project;
                m.DeviceBefore = m.Device;
                m.Outside = {};
                for (size_t e = 0; e < kCount; ++e) {
                    if (!kWatched[e].Trimmed()) continue;
                    m.Project[e] = Value::Of(kWatched[e].Reset);
                    m.Device[e] = Value::Of(kWatched[e].Reset);
                }
                break;
            case Act::TrimEnter:
                if (m.Running != Run::Trim) break;
                // A step whose exchange the converter did not answer takes no entry: Next
                // drives it again first.
                if (Script(i, trim).find("does not answer") != std::string::npos) {
                    Script(i, trim + "press next\n");
                }
                Script(i, trim + fmt::format("enter \"{}\" {:g}\n", kWatched[a.Elem].TrimLabel,
                                             a.Value));
                // A value given from outside since the start is what the run notes now: its
                // end gives that back.
                if (m.Outside[a.Elem]) {
                    m.Before[a.Elem] = m.Project[a.Elem];
                    m.Outside[a.Elem] = false;
                }
                m.Project[a.Elem] = Value::Of(a.Value);
                break;
            case Act::TrimNext:
                if (m.Running != Run::Trim) break;
                // After an exchange of the step the converter did not answer (its line was
                // silent or refused beside the trim), Next first drives the step again: a user
                // presses it once more. Where the act's own writes failed (the test current,
                // the points, the warm start), the user presses it again on a sound line until
                // the step goes on.
                if (m.Step < 3) {
                    Fault(i, a.Fault);
                    int step = TrimStep(Script(i, trim + "press next\n"));
                    ClearFault(i, a.Fault);
                    for (int tries = a.Fault == 0 ? 2 : 4; step == m.Step && tries > 1; --tries) {
                        step = TrimStep(
                            Script(i, trim + (a.Fault == 0 ? "" : "wait 2s\n") + "press next\n"));
                    }
                } else {
                    Script(i, trim + "press next\nclose-method\n");
                }
                if (m.Step == 2) {  // writes both entered points
                    for (size_t e = 0; e < kCount; ++e) {
                        if (kWatched[e].Trimmed()) m.Device[e] = m.Project[e];
                    }
                }
                if (++m.Step > 3) m.Running = Run::None;
                break;
            case Act::TrimCancel:
                if (m.Running != Run::Trim) break;
                // The done step has no Cancel (and its form no close while it runs): the user
                // ends it with Finish.
                if (m.Step < 3) {
                    // A restore cut off on the line leaves the converter either point.
                    const Values device = m.Device;
                    Faulted(i, a.Fault, trim + "press cancel\nwait 10s\nclose-method\n");
                    EndTrimAsCancel(m);
                    for (size_t e = 0; e < kCount && a.Fault != 0; ++e) {
                        if (kWatched[e].Trimmed()) m.Device[e] = m.Device[e].Or(device[e]);
                    }
                } else {
                    Finish(i, m, trim);
                }
                m.Running = Run::None;
                break;
            case Act::ZeroStart:
                Script(i, "method Calib_Zero\n");
                if (OpenMethod(i).first != "Calib_Zero") break;
                m.ZeroDataSet = a.Elem == 1;
                Script(i, m.ZeroDataSet ? "enter \"Source of the zero offset\" 3\npress next\n"
                                        : "press next\n");
                m.Running = Run::Zero;
                m.Step = 1;
                // The Data-set mode measures nothing: the converter keeps its offset until the
                // Next writes the one its step shows.
                if (m.ZeroDataSet) break;
                // The converter stores the offset it measured when the function ends: the
                // data set's row no longer knows its device value.
                m.ZeroMeasured = DeviceMa(i, kZero);
                m.Device[kZero] = Value::Of(m.ZeroMeasured);
                m.ChangedAtConverter[kZero] = true;
                break;
            case Act::ZeroCancel:
                if (m.Running != Run::Zero) break;
                // The done step has no Cancel: the user ends it with Finish.
                if (m.Step == 2) {
                    Finish(i, m, "method Calib_Zero\n");
                    break;
                }
                Script(i, "method Calib_Zero\npress cancel\nclose-method\n");
                m.Running = Run::None;
                break;
            case Act::ZeroNext:
                if (m.Running != Run::Zero) break;
                if (m.Step == 2) {
                    Finish(i, m, "method Calib_Zero\n");
                    break;
                }
                // The measured offset written: the converter's and the data set's (a write cut
                // off leaves the run on its step, the row holding either).
                Faulted(i, a.Fault, "method Calib_Zero\npress next\n");
                // Its write carries the temperature unit (its record's copy): one the converter
                // gave a code its list lacks holds no valid value, and a write on a sound line
                // is refused naming it. The user chooses a unit there, as the refusal says, and
                // presses Next again.
                if (const std::string out = m_Sessions.Out(i);
                    a.Fault == 0 && out.find("nothing was sent:") != std::string::npos) {
                    if (!Marked(m.Project, kTemperatureUnit)) {
                        m_Problems.push_back(
                            fmt::format("{}: the zero point's write refused, the model holding the "
                                        "temperature unit sound",
                                        i == 0 ? "A" : "B"));
                    }
                    CheckRefusal(i, "the zero point's write", out);
                    const Watched& w = kWatched[kTemperatureUnit];
                    if (Script(i, fmt::format("set {} {}\n", w.Path, w.Texts[0]), true)) {
                        Stored(m, kTemperatureUnit,
                               Value::Of(Code(i, kTemperatureUnit, w.Texts[0])));
                    }
                    Script(i, "press next\n");
                }
                if (OpenMethod(i).second == 3 && m.ZeroDataSet) {
                    // It wrote what its step showed at the Next: the data set's offset then.
                    m.Step = 2;
                    m.Device[kZero] = m.Project[kZero];
                    m.ChangedAtConverter[kZero] = false;
                } else if (OpenMethod(i).second == 3) {
                    m.Step = 2;
                    m.Device[kZero] = Value::Of(DeviceMa(i, kZero));
                    m.Project[kZero] = m.Device[kZero];
                    m.ChangedAtConverter[kZero] = false;
                } else if (a.Fault != 0) {
                    // The cut-off write may have reached the converter: it holds its offset or
                    // the one the step showed (measured, or the data set's).
                    const Value shown =
                        m.ZeroDataSet ? m.Project[kZero] : Value::Of(m.ZeroMeasured);
                    m.Device[kZero] = m.Device[kZero].Or(shown);
                    m.Project[kZero] = m.Project[kZero].Or(Value::Of(DeviceMa(i, kZero)));
                }
                break;
            case Act::CloseOpen: {
                // A run at work or a read on the line refuses the close.
                const bool refused = ReadOnTheLine(i) || m.Running != Run::None;
                Script(i, refused ? "close\n" : "close\nopen\n");
                if (!refused) {
                    m.File = m.Project;
                    m.FileBytes = m.ProjectBytes;
                    m.ChangedSince = false;
                    CheckFile(i);
                }
                // The close releases the wizard and cuts its read off: it stores nothing.
                if (!refused && m.LangReading) {
                    m.LangReading = false;
                    ClearFault(i, m.LangReadFault);
                }
                break;
            }
            case Act::ProgramEnd:
            case Act::EndUnsaved: {
                // Another program changes both files: the release cannot save.
                const bool unsaved = a.What == Act::EndUnsaved;
                for (int k = 0; k < 2 && unsaved; ++k) {
                    std::ofstream(m_Sessions.InstanceFile(k), std::ios::binary | std::ios::app)
                        << "<!-- changed by another program -->\n";
                }
                std::vector<TwoSessions::DeviceKey> kept;
                for (const Watched& w : kWatched) kept.emplace_back(w.Object, w.Sub, w.Position);
                kept.emplace_back(kWatched[kRange].Object, kWatched[kRange].Sub, kRangeUnitByte);
                // A read on the line is cut off: it stores nothing, and its fault goes with it
                // (the runs' ends after it find the line answering).
                for (int k = 0; k < 2; ++k) {
                    if (!m_ReadBar[k]) continue;
                    m_Sessions.With(k, [&] { m_ReadBar[k]->Unsubscribe(m_ReadSubscription[k]); });
                    m_ReadBar[k] = nullptr;
                    ClearFault(k, m_ReadFault[k]);
                    m_ReadFault[k] = 0;
                }
                for (int k = 0; k < 2; ++k) {
                    if (m_Model[k].LangReading) ClearFault(k, m_Model[k].LangReadFault);
                }
                // The converters keep their texts and date as their bytes.
                std::array<std::array<Bytes, kOwnBytes.size()>, 2> bytes;
                for (int k = 0; k < 2; ++k) {
                    for (size_t b = 0; b < kOwnBytes.size(); ++b)
                        bytes[k][b] = ConverterBytes(k, b);
                }
                const auto errors = m_Sessions.EndProgram(kept);
                for (int k = 0; k < 2; ++k) {
                    for (size_t b = 0; b < kOwnBytes.size(); ++b) {
                        if (!bytes[k][b]) continue;
                        m_Sessions.With(k, [&] {
                            return Device(k).SetValueBytes({kOwnBytes[b].Object, kOwnBytes[b].Sub},
                                                           device::kFirstValuePosition,
                                                           *bytes[k][b]);
                        });
                    }
                }
                m_Log += "--- the program's end\n" + errors[0] + errors[1];
                for (Instance& each : m_Model) {
                    if (each.Running == Run::Trim && each.Step < 3) EndTrimAsCancel(each);
                    // The language's choice step ends as Cancel, its done step as Finish.
                    if (each.ChoiceNote) each.Project[kLanguage] = *each.ChoiceNote;
                    each.ChoiceNote.reset();
                    if (each.Running == Run::Ident) EndIdentAsCancel(each);
                    each.Running = Run::None;
                    each.Reading = false;
                    each.LangReading = false;
                    if (unsaved) {
                        each.Project = each.File;
                        each.ProjectBytes = each.FileBytes;
                        each.Answered = {};
                    } else {
                        each.File = each.Project;
                        each.FileBytes = each.ProjectBytes;
                    }
                    each.ChangedSince = false;
                }
                for (int k = 0; k < 2; ++k) Script(k, "open\n", true);
                for (int k = 0; k < 2; ++k) CheckFile(k);
                break;
            }
            case Act::DensStart: {
                Script(i,
                       "set ServicePassword 5190\nconnect\nmethod Calib_Density\n"
                       "enter \"Density calibration\" 3\n");
                Faulted(i, a.Fault, "press next\n");
                const auto [type, state] = OpenMethod(i);
                if (type == "Calib_Density" && state == 1) {
                    m.Running = Run::Density;
                    m.Step = 1;
                    m.Working = m.Device[kDensity];
                } else if (type == "Calib_Density") {
                    // A failed start stays on step 1: its release.
                    Script(i, "close-method\n");
                }
                break;
            }
            case Act::DensEnter:
                if (m.Running != Run::Density || m.Step != 1) break;
                Script(i, fmt::format("method Calib_Density\nenter {} {:g}\n", kDensityWorking,
                                      a.Value));
                m.Working = Value::Of(a.Value);
                break;
            case Act::DensNext:
                if (m.Running != Run::Density) break;
                if (m.Step == 7) {
                    Finish(i, m, "method Calib_Density\n");
                    break;
                }
                // The converter's points, and the data set's copy of those it took.
                Faulted(i, a.Fault, "method Calib_Density\npress next\n");
                m.Project[kDensity] = a.Fault == 0 ? m.Working : m.Project[kDensity].Or(m.Working);
                m.Device[kDensity] = a.Fault == 0 ? m.Working : m.Device[kDensity].Or(m.Working);
                if (OpenMethod(i).second == 6) m.Step = 7;
                break;
            case Act::DensCancel:
                if (m.Running != Run::Density) break;
                // A failed write that went on after all left the run on its done step, where
                // only Finish is offered.
                if (m.Step == 7) {
                    Finish(i, m, "method Calib_Density\n");
                    break;
                }
                Script(i, "method Calib_Density\npress cancel\n" + Release(i, a.Elem));
                m.Running = Run::None;
                break;
            case Act::LangStart:
                Script(i, "connect\nmethod Display_Method\n");
                if (a.Elem == 1) {
                    Fault(i, a.Fault);
                    m.LangStoredDuringRead = false;
                    m.LangReadFault = a.Fault;
                    m.LangReading = OpenMethod(i).first == "Display_Method" && ClickNext(i);
                    m_Log += fmt::format("--- {}: the language's read on the line: {}\n",
                                         i == 0 ? "A" : "B", m.LangReading);
                    if (m.LangReading) break;
                    ClearFault(i, a.Fault);
                } else {
                    Faulted(i, a.Fault, "press next\n");
                }
                LanguageReadEnded(i);
                break;
            case Act::LangReadEnd:
                if (!m.LangReading) break;
                m_Sessions.With(i, [&] {
                    demo::Session& s = m_Sessions[i];
                    const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                        s.Interfaces().Control(s.MethodId));
                    if (!method) return false;
                    return s.Loop().RunUntil(
                        [&] { return method->MousePointer() != ui::methods::kHourglass; }, 600000);
                });
                ClearFault(i, m.LangReadFault);
                m.LangReading = false;
                LanguageReadEnded(i);
                break;
            case Act::LangChoose:
                if (m.Running != Run::Language || m.Step != 1) break;
                Script(i, fmt::format("method Display_Method\nenter {} {:g}\n",
                                      kWatched[kLanguage].Path, a.Value));
                if (!m.ChoiceNote) m.ChoiceNote = m.Project[kLanguage];
                m.Project[kLanguage] = Value::Of(a.Value);
                break;
            case Act::LangNext:
                if (m.Running != Run::Language) break;
                if (m.Step == 2) {
                    Finish(i, m, "method Display_Method\n");
                    break;
                }
                Faulted(i, a.Fault, "method Display_Method\npress next\n");
                m.Device[kLanguage] = a.Fault == 0 ? m.Project[kLanguage]
                                                   : m.Device[kLanguage].Or(m.Project[kLanguage]);
                // Written, the choice is the project's: the done step ends as Finish.
                if (OpenMethod(i).second == 2) {
                    m.Step = 2;
                    m.ChoiceNote.reset();
                }
                break;
            case Act::LangCancel:
                if (m.Running != Run::Language) break;
                if (m.Step == 2) {
                    Finish(i, m, "method Display_Method\n");
                    break;
                }
                if (m.ChoiceNote) m.Project[kLanguage] = *m.ChoiceNote;
                m.ChoiceNote.reset();
                Script(i, "method Display_Method\npress cancel\n" + Release(i, a.Elem));
                m.Running = Run::None;
                break;
            case Act::IdentStart: {
                const OrderCode& typed =
                    kOrderCodes[a.Elem == 0 ? kIdentified
                                            : static_cast<size_t>(a.Elem - 1) % kOrderCodes.size()];
                const std::string codeBefore = DataSetOrderCode(i);
                Script(i, fmt::format("identify open\npress next\nidentify option 2\nidentify code "
                                      "{}\npress next\n",
                                      typed.Code));
                m_Wizard[i] = m_Sessions.With(i, [&] {
                    return std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                        demo::CurrentControl(m_Sessions[i]));
                });
                m.Running = Run::Ident;
                m.Step = 1;
                m.CodesGivenBack = {codeBefore, ConverterOrderCode(i)};
                m.CodeAnswered = false;
                m.MayBeAnswered = {};
                m.Before = m.Project;
                m.Outside = {};
                for (size_t e = 0; e < kCount; ++e) {
                    if (kWatched[e].Hardware() && m.Project[e].Known()) {
                        m.Project[e] = Value::Of(typed.Hardware[kWatched[e].Slot]);
                        m.Answered[e] = false;
                    }
                }
                // The code typed is the user's store of the hardware: the rules following it
                // may reset what it decides, until the Cancel gives that back.
                AfterACodeStored(m, false);
                // A terminal B the code turns from one function into another that cannot pulse
                // resets pulse output D's synchronisation to its initial 0 (the run's own value).
                const Value& functionB = m.Before[kFunctionB];
                const double typedB =
                    typed.Hardware[static_cast<size_t>(kWatched[kFunctionB].Slot)];
                if (functionB.Alts.size() == 1 && !functionB.Invalid && !functionB.Holds(typedB) &&
                    CannotPulse(typedB)) {
                    m.Project[kSync] = Value::Of(0);
                }
                break;
            }
            case Act::SetList: {
                const auto [path, code] = ListSetting(i, a);
                if (path.empty()) break;
                m_Notes.push_back(fmt::format("row {}: SetList set {} {}", m_Row, path, code));
                const bool watched = std::any_of(kWatched.begin(), kWatched.end(),
                                                 [&](const Watched& w) { return path == w.Path; });
                // A setting the model does not watch: the code it held before the set.
                const double before = watched ? std::nan("") : ElementNumber(i, path);
                // A code its list offers is taken, but where kRefusedByTheRules names the
                // setting.
                const bool ok =
                    Script(i, fmt::format("set {} {}\n", path, code), !RefusedByTheRules(path));
                for (size_t e = 0; e < kCount && ok; ++e) {
                    if (path != kWatched[e].Path) continue;
                    Stored(m, e, Value::Of(code));
                    if (kWatched[e].Hardware()) AfterACodeStored(m, true);
                }
                // A set that changed a setting the model does not watch changed the set since
                // the last save, load or transfer, whatever puts the code back later (a cut-off
                // upload that read the converter's).
                if (ok && !watched && !(before == code)) m.ChangedSince = true;
                if (ok) AfterASettingStored(m, path, true);
                break;
            }
            case Act::SetCopy: {
                // The copy holds the central unit's code: a set of another code is refused, and
                // so is a document that offers one (the frame saves after the import all the
                // same). A refused set changes nothing; the import takes the document's other
                // values.
                const UnitCopy& copy =
                    kUnitCopies[static_cast<size_t>(a.Elem / 2) % kUnitCopies.size()];
                if (CopyAndCentral(i, copy.Path).second == a.Value) break;
                const char* who = i == 0 ? "A" : "B";
                const std::string code = fmt::format("{:g}", a.Value);
                if (a.Elem % 2 == 0) {
                    if (Script(i, fmt::format("set {} {}\n", copy.Path, code), false)) {
                        m_Problems.push_back(
                            fmt::format("{}: a set of {} took {}", who, copy.Path, code));
                    }
                    break;
                }
                const std::string file =
                    (m_Sessions.Folder() / fmt::format("copy{}.xml", m_Row)).string();
                Script(i, "export " + file + "\n", false);
                const Values carries = Kept(m);
                const std::regex held(std::string("(name=\"") + copy.Path +
                                      "\"[^>]*><fdt:Value[^>]*><fdt:Display string=\")[0-9]+\"");
                const std::string exported = ReadText(file);
                // The document leaves the copy out where its central unit holds a code its list
                // lacks (the converter's): there is nothing to offer another code in.
                if (!std::regex_search(exported, held)) {
                    if (copy.Central < 0 || !Marked(m.Project, static_cast<size_t>(copy.Central))) {
                        m_Problems.push_back(fmt::format(
                            "{}: the export left out {}, whose central unit the model holds "
                            "sound",
                            who, copy.Path));
                    }
                    break;
                }
                std::ofstream(file, std::ios::binary | std::ios::trunc)
                    << std::regex_replace(exported, held, "$01" + code + "\"");
                const auto deciding = DecidingSettings(i);
                if (Script(i, "import " + file + "\n").find(": False\n") == std::string::npos) {
                    m_Problems.push_back(
                        fmt::format("{}: an import offering {} the code {} did not answer False",
                                    who, copy.Path, code));
                }
                // The others are taken: the export carries what the runs' end would leave,
                // which a run's step (the language chosen, not yet written) may not hold.
                Imported(m, carries);
                m.ProjectBytes = {};
                m.FileBytes = {};
                AfterSettingsStored(i, deciding);
                m.File = Kept(m);
                m.ChangedSince = false;
                break;
            }
            case Act::IdentFinish: {
                // Option 1 reads the converter's code, option 2 takes the code typed; the
                // Finish maps the hardware to that code's.
                const std::string code =
                    a.Elem == 0
                        ? m_Sequence.Starts[i].OrderCode
                        : kOrderCodes[static_cast<size_t>(a.Elem - 1) % kOrderCodes.size()].Code;
                const std::string option =
                    a.Elem == 0 ? std::string("identify option 1\n")
                                : fmt::format("identify option 2\nidentify code {}\n", code);
                // A read of the converter's code cut off on the line cancels the run, which
                // gives back what it stored: the form is closed, nothing is stored.
                bool ok = false;
                if (a.Fault != 0) {
                    Faulted(i, a.Fault, "identify open\npress next\n" + option + "press next\n");
                    ok = OpenMethod(i).second == kIdentResult &&
                         Script(i, "identify open\npress next\npress next\nclose-method\n", true);
                    if (!ok) Script(i, "identify open\nclose-method\n");
                    for (size_t e = 0; e < kCount && !ok && a.Elem == 0; ++e) {
                        if (kWatched[e].Hardware()) m.OnlyShown[e] = true;
                    }
                } else {
                    ok = Script(i,
                                "identify open\npress next\n" + option +
                                    "press next\npress next\npress next\nclose-method\n",
                                true);
                }
                // Option 1 reads the converter's hardware with its code: a function the
                // converter changed itself comes in as it holds it.
                const OrderCode* mapped = OrderCodeOf(code);
                for (size_t e = 0; e < kCount && ok && mapped; ++e) {
                    if (!kWatched[e].Hardware() || !m.Project[e].Known()) continue;
                    if (a.Elem == 0 && m.Device[e].Known()) {
                        Stored(m, e, m.Device[e]);
                        m.ChangedAtConverter[e] = false;
                    } else {
                        Stored(m, e, Value::Of(mapped->Hardware[kWatched[e].Slot]));
                    }
                }
                if (ok) AfterACodeStored(m, false);
                break;
            }
            case Act::IdentCancel: {
                // Its button, as a frame's click reaches it while a read runs: the terminal
                // session would run the loop first.
                const bool clicked = m_Wizard[i] && m_Sessions.With(i, [&] {
                    return m_Wizard[i]->ProgBar()->Button("cmdCancel")->Click();
                });
                if (!clicked) Script(i, "identify open\npress cancel\n");
                m_Wizard[i].reset();
                m_Log += fmt::format("--- {}: identification cancelled: {}\n", i == 0 ? "A" : "B",
                                     clicked);
                EndIdentAsCancel(m);
                break;
            }
        }
    }

    // The marks a run sets by itself that instance i's open run does not own now.
    static std::vector<const char*> MarksGivenBack(const Instance& m) {
        std::vector<const char*> paths;
        if (m.Running != Run::Zero) paths.push_back(kZeroOffset);
        if (m.Running != Run::Density) {
            paths.insert(paths.end(), kDensityReadBack.begin(), kDensityReadBack.end());
        }
        return paths;
    }

    // The parameter document carries what the model says the project keeps, every mark a run
    // set by itself as given back.
    void CheckDocument(int i, const Document& doc) {
        std::ifstream in(doc.File, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const char* path : MarksGivenBack(Instance{})) {
            if (std::regex_search(text.str(), std::regex("name=\"" + std::string(path) +
                                                         "\"[^>]*statusFlag=\"invalid\""))) {
                m_Problems.push_back(fmt::format("{}: the document exported carries {} invalid",
                                                 i == 0 ? "A" : "B", path));
            }
        }
        std::map<std::string, std::string> carried;
        for (const auto& v : frame::ParseParameterDocument(text.str())) carried[v.Name] = v.Text;
        // A list value by its code, a number as it is; a quantity ("2.5[L]") by the unit its
        // text names (the unit element's choice of that text) and the factor the document
        // carries, each checked as a value of its own.
        const auto held = [&](size_t e) {
            const auto v = carried.find(kWatched[e].Path);
            return v == carried.end() ? std::nan("") : Number(v->second);
        };
        // A text several codes of the unit's list name (a user unit named as a unit of the
        // list) is the code the document carries for the unit element where that is one of
        // them (the model may be unsure of it: a transfer cut off on the line).
        const auto unitOf = [&](const HeldIn& h) {
            const std::string& text = carried[kWatched[h.Value].Path];
            const size_t open = text.find('[');
            if (open == std::string::npos || text.back() != ']') return held(h.Unit);
            return Code(i, h.Unit, text.substr(open + 1, text.size() - open - 2), held(h.Unit));
        };
        for (size_t e = 0; e < kCount; ++e) {
            const Value& want = doc.Carries[e];
            const auto v = carried.find(kWatched[e].Path);
            if (!want.Known() || want.Invalid || v == carried.end() || kWatched[e].Hardware()) {
                continue;
            }
            const HeldIn* h = HeldBy(e);
            // A quantity whose unit element the document leaves out (kept and marked: a code
            // its list lacks) names no unit the model can count it by.
            if (h && (doc.Carries[h->Unit].Invalid || !doc.Carries[h->Unit].Known())) continue;
            const double perUnit = h ? h->PerUnit(unitOf(*h), held(h->Factor)) : 1.0;
            const double quantity = held(e) * perUnit;
            const double slack =
                HalfStep(v->second.substr(0, v->second.find('['))) * std::fabs(perUnit);
            if ((std::isnan(quantity) && !std::isnan(held(e))) || !want.Holds(quantity, slack)) {
                m_Problems.push_back(
                    fmt::format("{}: the document exported carries {} = {}{}, the project keeps {}",
                                i == 0 ? "A" : "B", kWatched[e].Name, v->second,
                                h ? fmt::format(" (as {:g} under the unit {:g} at the factor {:g})",
                                                quantity, unitOf(*h), held(h->Factor))
                                  : "",
                                want.Text()));
            }
        }
    }

    // Every row, the converter and the download marks against the model.
    bool Check(int n) {
        for (int i = 0; i < 2; ++i) {
            const char* who = i == 0 ? "A" : "B";
            Instance& m = m_Model[i];
            auto& frame = m_Sessions[i].Frame();
            const std::string tag = m_Sessions.Tag(i);
            if (!frame.IsOpen(tag)) {
                m_Problems.push_back(fmt::format("{} is not open", who));
                continue;
            }
            // Every record's copy of a central unit holds the central unit's code.
            for (const UnitCopy& unitCopy : kUnitCopies) {
                const auto [held, central] = CopyAndCentral(i, unitCopy.Path);
                if (held != central && !(std::isnan(held) && std::isnan(central))) {
                    m_Problems.push_back(fmt::format("{}: {} holds {:g}, its central unit {:g}",
                                                     who, unitCopy.Path, held, central));
                }
            }
            // The record's copy of the mass flow unit is the central unit's code.
            const double copy = ElementNumber(i, kRangeUnitCopy);
            if (m.Project[kMassUnit].Known() && !m.Project[kMassUnit].Holds(copy)) {
                m_Problems.push_back(
                    fmt::format("{}: the range's copy of the mass flow unit "
                                "holds {:g}, the unit {}",
                                who, copy, m.Project[kMassUnit].Text()));
            }
            for (const char* path : MarksGivenBack(m)) {
                const auto row = m_Sessions.With(i, [&] { return frame.Parameter(tag, path); });
                if (row && row->State.find("not used") != std::string::npos) {
                    m_Problems.push_back(fmt::format("{}: {} stays \"{}\"", who, path, row->State));
                }
            }
            for (size_t e = 0; e < kCount; ++e) {
                const Watched& w = kWatched[e];
                const auto detail = m_Sessions.With(i, [&] { return frame.Detail(tag, w.Path); });
                if (!detail) {
                    if (m.Project[e].Known()) {
                        m_Problems.push_back(fmt::format("{}: no row {}", who, w.Name));
                    }
                    continue;
                }
                // The row's use is the one the model derives from its values, where it is sure:
                // the product's is checked against it, never taken for it.
                if (const std::optional<bool> use = RowUsed(i, e);
                    use && *use != detail->Row.Valid) {
                    const std::optional<size_t> by = UseDecidedBy(e);
                    m_Problems.push_back(fmt::format(
                        "{}: {} is {}used, the model derives it {}used{}", who, w.Name,
                        *use ? "not " : "", *use ? "" : "not ",
                        by ? fmt::format(" ({} {})", kWatched[*by].Name, m.Project[*by].Text())
                           : std::string(" (always)")));
                }
                const double shown = Shown(i, e, *detail);
                const double step = w.List() ? 0.0 : HalfStep(detail->Row.Value);
                const Value want = AsShown(m.Project, e);
                if (const HeldIn* h = HeldBy(e); h && want.Known()) {
                    // A quantity: the number under the unit and factor the product holds (not
                    // any number one of the model's units might give after a faulted exchange).
                    const double code = ElementNumber(i, kWatched[h->Unit].Path);
                    const double factor = ElementNumber(i, kWatched[h->Factor].Path);
                    const double quantity = shown * h->PerUnit(code, factor);
                    const bool noNumber =
                        std::isnan(quantity) && !(std::isnan(shown) && std::isfinite(code) &&
                                                  std::isfinite(factor) && factor != 0);
                    if (noNumber ||
                        !m.Project[e].Holds(quantity, step * std::fabs(h->PerUnit(code, factor)))) {
                        m_Problems.push_back(fmt::format(
                            "{}: {} shows {} under the unit {:g} at the factor {:g}, the model "
                            "holds the quantity {}",
                            who, w.Name, detail->Row.Value, code, factor, m.Project[e].Text()));
                    }
                } else if (want.Known() && !want.Holds(shown, step)) {
                    m_Problems.push_back(fmt::format("{}: {} shows {}, the model holds {}", who,
                                                     w.Name, detail->Row.Value, want.Text()));
                }
                // The row's device value is the converter's, unless the converter changed it
                // on its own since.
                Values held = m.Project;
                held[e] = m.Device[e];
                const Value converter = AsShown(held, e);
                if (!w.List() && detail->DeviceValue && converter.Known() &&
                    !m.ChangedAtConverter[e] &&
                    !(HeldBy(e) && (m.ChangedAtConverter[HeldBy(e)->Factor] ||
                                    m.ChangedAtConverter[HeldBy(e)->Unit])) &&
                    !converter.Holds(Number(*detail->DeviceValue),
                                     HalfStep(*detail->DeviceValue))) {
                    m_Problems.push_back(
                        fmt::format("{}: {} shows the device value {}, the "
                                    "converter holds {}",
                                    who, w.Name, *detail->DeviceValue, converter.Text()));
                }
                const double device = DeviceMa(i, e);
                if (m.Device[e].Known() && !m.Device[e].Holds(device)) {
                    m_Problems.push_back(
                        fmt::format("{}: the converter holds {} = {:g}, the "
                                    "model {}",
                                    who, w.Name, device, m.Device[e].Text()));
                }
                // A value the model is sure of is marked as an input error exactly where its
                // list or configuration cannot hold it (a page's recompute, a read's answer, a
                // write keep the mark a kept value earns), also while a run or a read is at
                // work.
                const auto sure = SureMark(m.Project, e);
                if (sure && *sure != RowMarked(i, e)) {
                    m_Problems.push_back(fmt::format("{}: {} holds {} {}marked as an input error",
                                                     who, w.Name, m.Project[e].Text(),
                                                     *sure ? "not " : ""));
                }
                // The converter's own number (outside the row's range, 0, NaN, an infinity), used
                // or not, earns no mark: through a unit change, a reopen and a write.
                const HeldIn* unit = HeldBy(e);
                if (!w.List() && ConvertersOwn(m, e) && m.Running == Run::None && !m.Reading &&
                    !m.LangReading &&
                    !(unit &&
                      (MayBeMarked(m.Project, unit->Unit) || !m.Project[unit->Unit].Known() ||
                       !m.Project[unit->Factor].Known())) &&
                    RowMarked(i, e)) {
                    m_Problems.push_back(
                        fmt::format("{}: {} holds the converter's own {} marked as an input error",
                                    who, w.Name, m.Project[e].Text()));
                }
                // A read-only value no download sends is never a change not yet sent.
                if (detail->DeviceValue && detail->DiffersFromDevice && !detail->Row.Changed &&
                    !w.ReadOnly && !m.OnlyShown[e]) {
                    m_Problems.push_back(fmt::format(
                        "{}: {} shows {} beside the device value {}, not yet downloaded: {}", who,
                        w.Name, detail->Row.Value, *detail->DeviceValue,
                        frame::DownloadStateText(detail->Row)));
                }
                // A setting that holds the converter's own code is no change not yet sent,
                // whatever door stored it.
                if (w.List() && detail->DeviceValue && detail->Row.Changed &&
                    !m.ChangedAtConverter[e] && OneCode(m.Project[e]) &&
                    OneCode(m.Project[e]) == OneCode(m.Device[e])) {
                    m_Problems.push_back(fmt::format(
                        "{}: {} holds the converter's {}, not yet downloaded: {}", who, w.Name,
                        m.Project[e].Text(), frame::DownloadStateText(detail->Row)));
                }
            }
            CheckEqualsTheDevice(i);
            // The converter's texts and date hold what the model says the doors left there.
            for (size_t k = 0; k < kOwnBytes.size(); ++k) {
                const Bytes held = ConverterBytes(i, k);
                if (m.DeviceBytes[k] && held != m.DeviceBytes[k]) {
                    m_Problems.push_back(fmt::format(
                        "{}: the converter holds {} = {}, the model {}", who, kOwnBytes[k].Path,
                        BytesText(held), BytesText(m.DeviceBytes[k])));
                }
            }
        }
        return m_Problems.empty() ? true : Fail(n, "");
    }
    // The status bar of instance i says "The data set equals the device": "DataStatus" shown 1.
    bool SaysEqualsTheDevice(int i) {
        return m_Sessions.With(i, [&] {
            const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
            if (!main) return false;
            const double stored = ElementNumberOf(m_Sessions[i], m_Sessions.Tag(i), "DataStatus");
            return !std::isnan(stored) &&
                   datamodel::ShownDataStatus(*main->DTMContext(), static_cast<int32_t>(stored)) ==
                       1;
        });
    }
    // "Equals the device" holds no value the converter surely lacks: one the model knows the
    // converter holds otherwise (not changed at the converter behind the instance's back), where
    // its row is used or it is kept and marked (the download leaves such a value out, and the
    // converter keeps its own). Where nothing runs: a run's own values are its business.
    void CheckEqualsTheDevice(int i) {
        const Instance& m = m_Model[i];
        if (m.Running != Run::None || m.Reading || m.LangReading || !SaysEqualsTheDevice(i)) {
            return;
        }
        for (size_t e = 0; e < kCount; ++e) {
            const Value& project = m.Project[e];
            const Value& device = m.Device[e];
            const HeldIn* h = HeldBy(e);
            if (kWatched[e].ReadOnly || project.Alts.size() != 1 || device.Alts.size() != 1 ||
                project.Invalid || project.Holds(device.Alts[0]) || m.ChangedAtConverter[e] ||
                (h && (m.ChangedAtConverter[h->Unit] || m.ChangedAtConverter[h->Factor]))) {
                continue;
            }
            const bool marked = SureMark(m.Project, e).value_or(false);
            if (!marked && !RowUsed(i, e).value_or(false)) continue;
            m_Problems.push_back(fmt::format(
                "{}: the status bar says the data set equals the device, which holds {} = {}, "
                "the set {}{}",
                i == 0 ? "A" : "B", kWatched[e].Name, device.Text(), project.Text(),
                marked ? " (kept and marked)" : ""));
        }
    }

    // Does the converter of instance i lack a value of its set: a watched value the model knows
    // it does not hold, or one a write cut off on the line may not have sent?
    bool ConverterLacks(int i) {
        const Instance& m = m_Model[i];
        if (m_CutOff[i]) return true;
        for (size_t e = 0; e < kCount; ++e) {
            if (kWatched[e].ReadOnly || !m.Project[e].Known() || !m.Device[e].Known()) continue;
            // A row the model is unsure of may be used.
            if (!RowUsed(i, e).value_or(true)) continue;
            if (m.Device[e].Alts.size() > 1 || !m.Project[e].Holds(m.Device[e].Alts[0])) {
                return true;
            }
        }
        return false;
    }

    // With every run ended: no row is left hidden, the status bar says "saved" exactly when a
    // save would leave the file as it is, and what the close stores comes back on open.
    bool CheckSettled() {
        const int last = static_cast<int>(m_Sequence.Actions.size()) - 1;
        for (int i = 0; i < 2; ++i) {
            const char* who = i == 0 ? "A" : "B";
            const std::string nav = Script(i, "nav\n");
            const std::string status = LastDataSetStatus(m_Sessions.Out(i));
            Script(i, "nav close\n");
            // What the release saves: a data set marked modified.
            const bool modified = m_Sessions.With(i, [&] {
                const auto main = m_Sessions[i].Frame().Dtm(m_Sessions.Tag(i));
                return main && main->DTMContext()->Parameters()->DataSetModified() == 1;
            });
            const std::string before = ReadText(m_Sessions.InstanceFile(i));
            Script(i, "save\n");
            const std::string after = ReadText(m_Sessions.InstanceFile(i));
            const bool changes = !SaveChanges(before, after).empty();
            // Any entry rewritten, a number's subtype too (the change notices weigh a value
            // against the file as its note knows it).
            const bool rewrites = !demo::testing::BagDifferences(before, after).empty();
            if (Verbose() && changes) {
                std::ofstream(fmt::format("{}/model_{}_before.xml", LogFolder(), who)) << before;
                std::ofstream(fmt::format("{}/model_{}_after.xml", LogFolder(), who)) << after;
            }
            // "saved" says a save leaves the file; "equals the device" (after a transfer) says
            // nothing of the file, nor does "not saved", which stays after a read or a Cancel
            // put back what the file holds and marks a converter that lost the set's values.
            // Whatever it says, a change a save would write is marked, so the release saves it.
            const bool saved = status.find(kSaved) != std::string::npos;
            if ((saved && changes) || (changes && !modified)) {
                m_Problems.push_back(fmt::format(
                    "{}: the status bar says \"{}\", the set is {}marked modified "
                    "and a save {} the file",
                    who, status, modified ? "" : "not ", changes ? "changes" : "leaves"));
            }
            // "Not saved" has a change behind it: one a save writes, a value of the set the
            // converter lacks (a write cut off, a run's restore), or a value a door changed since
            // the last save, load or transfer and put back since (the set is changed since).
            if (status.find(kNotSaved) != std::string::npos && !rewrites && !ConverterLacks(i) &&
                !m_Model[i].ChangedSince) {
                m_Problems.push_back(fmt::format(
                    "{}: the status bar says \"{}\" with no change behind it: a save leaves the "
                    "file and the converter holds the set's values",
                    who, status));
            }
            m_Model[i].File = m_Model[i].Project;
            m_Model[i].ChangedSince = false;
            CheckFile(i);
            CheckNewInstance(i, "at the end");
            // Save, close and open change no value, unit or mark the file keeps.
            const std::string written = WouldWrite(i);
            const auto derived = SettledDerived(i);
            Script(i, "close\nopen\n");
            for (const std::string& d : demo::testing::BagDifferences(written, WouldWrite(i))) {
                m_Problems.push_back(fmt::format("{}: close and open change {}", who, d));
            }
            const auto reopened = SettledDerived(i);
            for (const std::string& d :
                 Disagreements(derived.value_or(Derivation{}), reopened.value_or(Derivation{}))) {
                m_Problems.push_back(
                    fmt::format("{}: close and open change the use, unit or list {}", who, d));
            }
        }
        return Check(last);
    }

    bool Fail(int n, const std::string& text) {
        std::string problems = text;
        for (const std::string& p : m_Problems) problems += "  " + p + "\n";
        for (const std::string& note : m_Notes) problems += "  (" + note + ")\n";
        m_Failure = fmt::format("{}after {}:\n{}{}", SequenceText(m_Sequence),
                                n < 0 ? std::string("the start")
                                      : fmt::format("row {} {}", n, RowText(m_Sequence.Actions[n])),
                                problems, Verbose() ? "\n" + m_Log : "");
        return false;
    }
    static bool Verbose() { return std::getenv("DTM_MODEL_LOG") != nullptr; }
    // Where a verbose run writes the files a save changed: DTM_MODEL_LOG names a folder, or
    // /tmp.
    static std::string LogFolder() {
        const char* folder = std::getenv("DTM_MODEL_LOG");
        std::error_code ec;
        return folder && std::filesystem::is_directory(folder, ec) ? folder : "/tmp";
    }

    Sequence m_Sequence;
    TwoSessions m_Sessions;
    std::array<Instance, 2> m_Model;
    std::vector<Document> m_Documents;
    std::array<std::shared_ptr<framework::ctlReadWrite>, 2> m_ReadBar;
    std::array<std::shared_ptr<std::optional<platform::Variant>>, 2> m_ReadResult;
    std::array<widgets::SubscriptionId, 2> m_ReadSubscription{};
    std::array<int, 2> m_ReadFault{};
    std::array<std::shared_ptr<ui::methods::MethodTemplate>, 2> m_Wizard;
    std::vector<std::string> m_Problems;
    std::string m_Failure;
    std::string m_Log;
    bool m_LastOk = true;
    // The texts and values CheckLoaded found as they should be, with what their fresh session
    // derived (empty where it did not open).
    std::map<size_t, Derivation> m_Opened;
    int m_Row = -1;  // the act at work
    // The new instances compared (by the document and order code), with what they differed in.
    std::map<size_t, std::vector<std::string>> m_NewInstances;
    // Those whose converter was given the session's values and uploaded (CheckUploadDoor).
    std::map<size_t, std::vector<std::string>> m_UploadInstances;
    int m_Oracles = 0;
    // A write to the converter was cut off on the line since its last whole download.
    std::array<bool, 2> m_CutOff{};
    std::vector<std::string> m_Notes;  // what each SetList set
};

// --- The tests ----------------------------------------------------------------------------------

// Seeds a block runs, and the length of their sequences: short ones find a fault near the
// start, long ones what builds up (each act also opens what a save would write: about 30 to
// 60 CPU-seconds a block in the sanitizer build at a load of 11 to 14, about 175 in all).
struct Block {
    uint64_t First;
    uint64_t Count;
    int Length;
    bool OwnNumbers = false;  // the converter gives numbers of its own (ConvertersOwnNumber)
};
// Seed 12 brings in pulse output D's synchronisation the converter switched on where terminal B
// cannot pulse: a rule's reset of it, or a mark of it that asks only its list, fails there.
// Seed 44 reads in terminal B's function the converter switched to one its module does not offer,
// then opens the identification of another code: a Cancel that maps that kept function anew
// fails there. Seed 19 reads in the velocity unit the converter made a code its list lacks: an
// answer's store that leaves it unmarked fails there (the records' copies of the unit are not
// marked as a reopen marks them). Seed 24 keeps pulse output D's synchronisation marked through
// a close and open, then downloads: "equals the device" shown over that value fails there; it
// also sets a trim point, starts the trim, uploads beside it and cancels it: a Cancel that leaves
// "equals the device" over the point it gives back fails there (row 11). Seeds 1 and 24 give a
// per-pulse unit 252 at the converter, then choose a unit: 252 taken as a unit that converts
// fails there; seed 44 gives the density calibration's state a code its list lacks before that
// run: a run that refuses the converter's own state fails there. Seed 68 has the converter give
// a list setting of a record no page shows a code no list offers, uploads, closes and opens, then
// downloads: a download that refuses that record instead of leaving it out fails there (row 22).
// Seed 26 draws the converter's own numbers: a trim point typed outside its range on its page
// beside the converter's own point 5.8 mA: a page's close that leaves the row's mark of the
// refused input fails there (row 10). Seed 12 has the converter hold its own zero offset 1.5 %,
// runs the zero point's Data-set step and uploads beside it: a Next that writes the working copy
// taken at the start instead of the offset the step shows fails there (row 3).
constexpr std::array<Block, 10> kBlockPlan{{{1, 1, 14},
                                            {2, 1, 14},
                                            {12, 1, 14},
                                            {7, 1, 30},
                                            {44, 1, 14},
                                            {19, 1, 14},
                                            {24, 1, 14},
                                            {68, 1, 14},
                                            {26, 1, 14, true},
                                            {12, 1, 14, true}}};
constexpr int kBlocks = static_cast<int>(kBlockPlan.size());
constexpr int kLength = 14;

std::optional<uint64_t> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

// The sequence keeps the order a user can type: each act where the draw or a fixed row allows
// it, every run and read ended at its end.
bool Valid(const Sequence& s) {
    Order o;
    for (const Action& a : s.Actions) {
        if (!o.Allows(a)) return false;
        o.Take(a);
    }
    return o.Settled();
}

// Leaves out acts, one at a time, while the sequence still fails with the same first problem:
// a failing seed's shortest form for a fixed row.
Sequence Shrink(Sequence s, const std::string& problem) {
    const auto fails = [&](const Sequence& t) {
        if (!Valid(t)) return false;
        ModelRunner runner(t);
        return !runner.Run() && runner.FirstProblem() == problem;
    };
    // Whole runs and reads first (their start with the instance's acts up to their end), then
    // single acts.
    // A read's or a run's start, with the instance's acts of it up to where it ends (the
    // program's end ends it too, and stays).
    const auto block = [](const Sequence& t, size_t n) {
        std::vector<size_t> left{n};
        const Action& start = t.Actions[n];
        const int i = start.Inst;
        const auto family = [](Act a) {
            switch (a) {
                case Act::ReadStart:
                case Act::ReadEnd:
                    return 1;
                case Act::TrimStart:
                case Act::TrimEnter:
                case Act::TrimNext:
                case Act::TrimCancel:
                    return 2;
                case Act::ZeroStart:
                case Act::ZeroNext:
                case Act::ZeroCancel:
                    return 3;
                case Act::DensStart:
                case Act::DensEnter:
                case Act::DensNext:
                case Act::DensCancel:
                    return 4;
                case Act::LangStart:
                case Act::LangChoose:
                case Act::LangNext:
                case Act::LangCancel:
                case Act::LangReadEnd:
                    return 5;
                case Act::IdentStart:
                case Act::IdentNext:
                case Act::IdentCancel:
                    return 6;
                default:
                    return 0;
            }
        };
        const bool starts = start.What == Act::ReadStart || start.What == Act::TrimStart ||
                            start.What == Act::ZeroStart || start.What == Act::DensStart ||
                            start.What == Act::LangStart || start.What == Act::IdentStart;
        if (!starts) return left;
        Order o;
        for (size_t m = 0; m <= n; ++m) o.Take(t.Actions[m]);
        const auto open = [&] {
            return start.What == Act::ReadStart ? o.Reading[i]
                                                : o.Running[i] != Run::None || o.LangReading[i];
        };
        for (size_t m = n + 1; m < t.Actions.size() && open(); ++m) {
            const Action& a = t.Actions[m];
            if (a.What == Act::ProgramEnd || a.What == Act::EndUnsaved) break;
            o.Take(a);
            if (a.Inst == i && family(a.What) == family(start.What)) left.push_back(m);
        }
        return left;
    };
    const auto without = [](const Sequence& t, std::vector<size_t> drop) {
        Sequence u = t;
        std::sort(drop.rbegin(), drop.rend());
        for (size_t m : drop) u.Actions.erase(u.Actions.begin() + static_cast<std::ptrdiff_t>(m));
        return u;
    };
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t n = s.Actions.size(); n-- > 0;) {
            if (n >= s.Actions.size()) continue;
            Sequence t = without(s, block(s, n));
            if (t.Actions.size() + 1 < s.Actions.size() && fails(t)) {
                s = t;
                shorter = true;
                continue;
            }
            t = without(s, {n});
            if (fails(t)) {
                s = t;
                shorter = true;
            }
        }
    }
    return s;
}

// A sequence as SequenceText prints it (its starts and rows), read back for a replay.
std::optional<Sequence> ParseSequence(const std::string& text) {
    Sequence s;
    s.Name = "replayed";
    // The order codes replayed (a start keeps a pointer to its text).
    static std::set<std::string> codes;
    const std::regex start(R"re(\{\{([-0-9., ]+)\}, (true|false), (true|false)(, "(\w+)")?\})re");
    size_t n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), start);
         it != std::sregex_iterator() && n < 2; ++it, ++n) {
        Start& st = s.Starts[n];
        st = Start{{}, (*it)[2] == "true", (*it)[3] == "true"};
        std::stringstream device((*it)[1].str());
        std::string number;
        for (size_t e = 0; e < kCount && std::getline(device, number, ','); ++e) {
            st.Device[e] = std::stod(number);
        }
        if ((*it)[5].matched) st.OrderCode = codes.insert((*it)[5].str()).first->c_str();
    }
    if (n != 2) return std::nullopt;
    const std::regex row(R"(\{Act::(\w+), (\d), (\d+), ([-0-9.]+), ([-0-9]+)\})");
    constexpr int kActs = static_cast<int>(Act::UnitAndBack) + 1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row);
         it != std::sregex_iterator(); ++it) {
        Action a;
        int act = 0;
        while (act < kActs && (*it)[1] != ActName(static_cast<Act>(act))) ++act;
        if (act == kActs) return std::nullopt;
        a.What = static_cast<Act>(act);
        a.Inst = std::stoi((*it)[2]);
        a.Elem = std::stoi((*it)[3]);
        a.Value = std::stod((*it)[4]);
        a.Fault = std::stoi((*it)[5]);
        s.Actions.push_back(a);
    }
    return s;
}

class ModelInvariantsTest : public ::testing::TestWithParam<int> {};

// Each block runs its fixed seeds; with DTM_MODEL_SEED block 0 runs DTM_MODEL_COUNT seeds (1 if
// unset) from there and the others nothing; DTM_MODEL_ROWS replays a printed sequence there;
// DTM_MODEL_SHRINK prints a failing seed's shortest sequence.
TEST_P(ModelInvariantsTest, HoldForEverySeed) {
    const int block = GetParam();
    g_Comparisons = {};
    uint64_t first = kBlockPlan[block].First;
    uint64_t count = kBlockPlan[block].Count;
    int length = kBlockPlan[block].Length;
    bool ownNumbers = kBlockPlan[block].OwnNumbers;
    const char* rows = std::getenv("DTM_MODEL_ROWS");
    const auto seed = EnvNumber("DTM_MODEL_SEED");
    if ((rows || seed) && block != 0) GTEST_SKIP() << "a replay runs in block 0";
    if (seed) {
        first = *seed;
        count = EnvNumber("DTM_MODEL_COUNT").value_or(1);
        length = static_cast<int>(EnvNumber("DTM_MODEL_LENGTH").value_or(kLength));
        ownNumbers = EnvNumber("DTM_MODEL_OWN").value_or(1) != 0;
    }
    if (rows) {
        const auto replayed = ParseSequence(rows);
        ASSERT_TRUE(replayed && Valid(*replayed)) << "DTM_MODEL_ROWS holds no valid sequence";
        ModelRunner runner(*replayed);
        EXPECT_TRUE(runner.Run()) << runner.Failure();
        if (std::getenv("DTM_MODEL_LOG") != nullptr) std::cout << runner.Log();
        return;
    }
    for (uint64_t seed = first; seed < first + count; ++seed) {
        const Sequence drawn = Draw(seed, ownNumbers).Make(seed, length);
        ModelRunner runner(drawn);
        const bool held = runner.Run();
        EXPECT_TRUE(held) << runner.Failure() << "replay: DTM_MODEL_SEED=" << seed
                          << " DTM_MODEL_LENGTH=" << length
                          << " DTM_MODEL_OWN=" << (ownNumbers ? 1 : 0)
                          << " DTM_MODEL_LOG=1 DTM_MODEL_SHRINK=1"
                             " --gtest_filter=*ModelInvariantsTest*/0";
        if (!held && EnvNumber("DTM_MODEL_SHRINK")) {
            const Sequence shortest = Shrink(drawn, runner.FirstProblem());
            ModelRunner again(shortest);
            again.Run();
            std::cout << "shortest: " << again.Failure();
        }
    }
    // The comparisons with the importing new instance, then those through the upload door.
    const Comparisons& c = g_Comparisons;
    const auto share = [](int n, int of) { return of == 0 ? 0.0 : 100.0 * n / of; };
    std::cout << fmt::format(
        "block {}: {} comparisons with a new instance, {} of them ({:.1f} %) skipped whole, {} "
        "({:.1f} %) left out the rows a setting the document cannot carry decides; {} through "
        "the upload door, {} ({:.1f} %) skipped whole, {} ({:.1f} %) left out the rows a setting "
        "the door cannot carry decides, {} ({:.1f} %) a value it cannot carry, {} carried a code "
        "kept and marked, taking {:.1f} s; rows left out as a left-out setting decides them by "
        "the rules: {} of {} ({:.1f} %) at the import door, {} of {} ({:.1f} %) at the upload "
        "door\n",
        block, c.Made, c.Skipped, share(c.Skipped, c.Made), c.Narrowed, share(c.Narrowed, c.Made),
        c.UploadMade, c.UploadSkipped, share(c.UploadSkipped, c.UploadMade), c.UploadNarrowed,
        share(c.UploadNarrowed, c.UploadMade), c.UploadValuesLeft,
        share(c.UploadValuesLeft, c.UploadMade), c.UploadMarked, c.UploadSeconds, c.RowsLeftOut,
        c.Rows, share(c.RowsLeftOut, c.Rows), c.UploadRowsLeftOut, c.UploadRows,
        share(c.UploadRowsLeftOut, c.UploadRows));
}

INSTANTIATE_TEST_SUITE_P(Blocks, ModelInvariantsTest, ::testing::Range(0, kBlocks));

// The converter QH520114AA (current outputs on A, B and C); the identification takes
// QH520114CC and is cancelled while the Hardware page's read is on the line.
Sequence IdentCancelDuringARead(const char* name, int fault) {
    const Start identified{{4.0, 20.0}, true, false, "QH520114AA"};
    return {std::string("IdentCancelWhileAReadFails") + name,
            {identified, Start{{4.0, 20.0}, true, false}},
            {{Act::IdentStart, 0},
             {Act::ReadStart, 0, 3, 0, fault},
             {Act::IdentCancel, 0},
             {Act::ReadEnd, 0},
             {Act::Download, 0},
             {Act::Save, 0},
             {Act::CloseOpen, 0}}};
}

// Fixed rows of the action table: seams found by hand, kept apart so the suite runs with and
// without them (--gtest_filter=-ModelFixedRowsTest.*).
std::vector<Sequence> FixedRows() {
    const Start uploaded{{4.0, 20.0}, true, false};
    const Start french{{4.0, 20.0, 0, 0, 0, 0, 2}, true, false};
    const Start pulse{{4.0, 20.0}, true, false, "QH520114CC"};
    // The volume user unit 242 chosen for pulse output D's value alone, 2 hl (0.2 m3) at the
    // factor 10 downloaded, then the factor made 1000 at the converter and brought in by the
    // door given: the value stands for 0.2 m3 (200) and the download sends 0.2 m3.
    const auto factorFromTheConverter = [&](const char* name, Action door) {
        return Sequence{std::string("APulseFactorBroughtInBy") + name,
                        {pulse, uploaded},
                        {{Act::Set, 0, kPulseUnit, 2},
                         {Act::Set, 0, kPulse, 0.2},
                         {Act::Download, 0},
                         {Act::DevFactor, 0, kVolumeFactor, 1000},
                         door,
                         {Act::Save, 0},
                         {Act::CloseOpen, 0},
                         {Act::Download, 0}}};
    };
    // A document carrying 2 at the factor 1000 (0.002 m3) under 242 named by the pulse unit
    // alone, imported: the value stands for 0.002 m3, with and without a reopen before the
    // pulse unit goes back to m3.
    const auto factorFromADocument = [&](const char* name, bool reopen) {
        std::vector<Action> rows{{Act::Set, 0, kVolumeUnit, 2},
                                 {Act::Set, 0, kVolumeFactor, 1000},
                                 {Act::Set, 0, kPulseUnit, 2},
                                 {Act::Set, 0, kPulse, 0.002},
                                 {Act::Set, 0, kVolumeUnit, 1},
                                 {Act::Export, 0},
                                 {Act::Import, 1, 0}};
        if (reopen) rows.insert(rows.end(), {{Act::Save, 1}, {Act::CloseOpen, 1}});
        rows.push_back({Act::Set, 1, kPulseUnit, 1});
        return Sequence{std::string("APulseFactorImported") + name, {pulse, pulse}, rows};
    };
    // The user unit 247 at the factor 3.7 saved, then a read of the units that has stored the
    // converter's unit and factor is on the line: a save writes the factor the read's cut-off
    // gives back and the range held in the unit as that factor counts it, whether the read
    // then succeeds or falls silent (fault).
    const auto saveDuringAFactorRead = [&](const char* name, int fault) {
        return Sequence{std::string("ASaveDuringAReadOfAFactorSetBefore") + name,
                        {uploaded, uploaded},
                        {{Act::Set, 0, kMassUnit, 4},
                         {Act::Set, 0, kMassFactor, 3.7},
                         {Act::Save, 0},
                         {Act::ReadStart, 0, 1, 12, fault},
                         {Act::Save, 0},
                         {Act::ReadEnd, 0},
                         {Act::CloseOpen, 0}}};
    };
    // The concentration measurement switched on at the converter and terminal A made to measure
    // the flow of concentration 1 there, then brought in by the door given: the project keeps
    // the converter's answer (marked where the project's switch is still off) and no download
    // sends a reset nobody chose.
    const auto changedOnSite = [&](const char* name, Action door) {
        return Sequence{std::string("AConvertersOwnSelectionBroughtInBy") + name,
                        {uploaded, uploaded},
                        {{Act::Save, 0},
                         {Act::DevByte, 0, 0, 0},
                         {Act::DevByte, 0, 1, 0},
                         door,
                         {Act::Download, 0},
                         {Act::Save, 0},
                         {Act::CloseOpen, 0},
                         {Act::Download, 0}}};
    };
    return {
        changedOnSite("APageRead", {Act::Read, 0, 0}),
        changedOnSite("AnUpload", {Act::Upload, 0}),
        changedOnSite("APageWrite", {Act::PageWrite, 0, 0}),
        // Pulse output D's synchronisation switched on at a converter whose configuration has no
        // use for it, brought in by an upload (kept, marked), then the identification typed
        // another code and cancelled: its give-back keeps the converter's answer, and no
        // download sends a reset nobody chose.
        {"AConvertersSynchronisationThroughTheIdentificationsCancel",
         {Start{{4.3, 20.2}, true, false, "QH50011100"}, uploaded},
         {{Act::DevByte, 0, 3, 0},
          {Act::Upload, 0},
          {Act::IdentStart, 0, 4},
          {Act::IdentCancel, 0},
          {Act::Download, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0}}},
        // Pulse output D made to count the mass flow and terminal A to measure the volume
        // flow: D's volume value and A's mass flow range are no longer used, and a set of
        // either is refused; D's mass value and A's volume flow range are used and taken.
        {"UsesFollowPulseOutputDsAndTerminalAsMeasuredValues",
         {pulse, uploaded},
         {{Act::Set, 0, kPulseMeasured, 1},
          {Act::Set, 0, kPulse, 0.2},
          {Act::Set, 0, kPulseMass, 2.5},
          {Act::Set, 1, kMeasuredA, 1},
          {Act::Set, 1, kRange, 150},
          {Act::Set, 1, kVolumeRange, 0.15},
          {Act::Download, 0},
          {Act::Download, 1}}},
        // Terminal B's function the converter switched to a status output, which its module
        // does not offer, uploaded beside the identification of another code: the converter
        // answered both the module and the function beside the run, so its Cancel keeps them
        // (the function marked) and maps nothing anew.
        {"AConvertersFunctionAnsweredBesideTheIdentificationStaysThroughItsCancel",
         {Start{{4.0, 20.0}, true, false, "QH520114AA"}, uploaded},
         {{Act::IdentStart, 0, 1},
          {Act::DevByte, 0, 4, 0},
          {Act::Upload, 0},
          {Act::IdentCancel, 0},
          {Act::Download, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0}}},
        // On the identification's result step for a code without pulse output D's
        // synchronisation, a `set` of it is judged on that code's configuration: refused, so the
        // Finish leaves what a reopen derives.
        {"ASetBesideTheIdentificationsResultStep",
         {Start{{4.0, 20.0}, true, false, "QH52011D10"}, uploaded},
         {{Act::IdentStart, 0, 5},
          {Act::IdentNext, 0},
          {Act::Set, 0, static_cast<int>(kSync), 1},
          {Act::IdentNext, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0}}},
        // The set's own export imported beside the identification of another code: the rules
        // give the simulation and status rows the use the typed code's hardware gives them,
        // not the one the file's code derives. A save then writes what the Cancel leaves, and
        // the file opens as a save after the Cancel writes it.
        {"AnImportBesideTheIdentificationThenASave",
         {uploaded, uploaded},
         {{Act::Export, 0},
          {Act::IdentStart, 0, 2},
          {Act::Import, 0, 0},
          {Act::Save, 0},
          {Act::IdentCancel, 0},
          {Act::CloseOpen, 0}}},
        // The identification's Finish takes another code's hardware; opened again on the
        // converter's own code, the download beside it succeeds, and the values it writes are
        // stored from outside the run: its Cancel leaves them, where the modules given back offer
        // them.
        {"ADownloadBesideTheIdentificationOfTheConvertersOwnCode",
         {Start{{5.8, 20.1}, true, false, "QH50011100"}, uploaded},
         {{Act::IdentFinish, 0, 4},
          {Act::IdentStart, 0, 1},
          {Act::Download, 0},
          {Act::Save, 0},
          {Act::IdentCancel, 0},
          {Act::CloseOpen, 0}}},
        // An upload cut off after it stored the converter's terminal functions, then an import
        // of the set's export from before: the modules held may not offer the document's
        // function, and the set keeps its own.
        // A trim point set before the trim, an upload beside it that ends saying the set equals
        // the device, then Cancel: the point given back is one the converter lacks, and the
        // status bar no longer says the set equals it.
        {"ATrimPointSetBeforeTheTrimThenAnUploadBesideItsCancel",
         {Start{{5.8, 20.1, 0, 0, 0, 1003.5}, true, false, "QH520114AA"},
          Start{{4.15, 20.35, 0, 0, 0, 1003.5}, true, false, "QH520114GG"}},
         {{Act::Set, 0, 0, 3.9}, {Act::TrimStart, 0}, {Act::Upload, 0}, {Act::TrimCancel, 0}}},
        // A unit code its list lacks, read at the converter, then an import of the set's own
        // export: the pass after the import ends the marks of the unit's record copies that no
        // value earns any more, as a reopen has them.
        {"AnImportAfterAUnitItsListLacksWasRead",
         {Start{{5.8, 20.1, 0, 0, 0, 1003.5}, true, false, "QH520114AA"},
          Start{{4.15, 20.35, 0, 0, 0, 0, 1}, true, false, "QH520114GG"}},
         {{Act::Export, 1}, {Act::DevByte, 1, 6, 62}, {Act::Read, 1, 1}, {Act::Import, 1}}},
        {"AnImportAfterAnUploadCutOff",
         {uploaded, Start{{4.0, 20.0}, false, false, "QH52011D10"}},
         {{Act::Export, 1}, {Act::Upload, 1, 0, 0, 21}, {Act::Import, 1, 0}}},
        // The records' copies of the pipe diameter's and the density's units offered m and kg/L
        // by set and by an import: refused, and a download, a save and a reopen keep them.
        {"TheRecordsCopiesOfTheDiameterAndDensityUnits",
         {uploaded, uploaded},
         {{Act::SetCopy, 0, 2, 45},
          {Act::SetCopy, 0, 4, 92},
          {Act::SetCopy, 0, 3, 45},
          {Act::Download, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0}}},
        factorFromTheConverter("AnUpload", {Act::Upload, 0}),
        factorFromTheConverter("APageRead", {Act::Read, 0, 1}),
        factorFromADocument("", false),
        factorFromADocument("ThenReopened", true),
        // The range's copy of the mass flow unit offered kg/h by set, then t/h by an import of
        // the instance's own document: both refused; a download, the page's write and a reopen
        // keep the central unit's code in the row and on the converter.
        {"ARecordsCopyOfACentralUnitTakesNoCodeOfItsOwn",
         {uploaded, uploaded},
         {{Act::Save, 0},
          {Act::SetCopy, 0, 0, 75},
          {Act::Download, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0},
          {Act::SetCopy, 0, 1, 78},
          {Act::PageWrite, 0, 0},
          {Act::CloseOpen, 0},
          {Act::Download, 0}}},
        // A page read fails after the mass flow unit was set to kg/h beside it: the range goes
        // back as 200 kg/s (720000 kg/h), and the page's write sends 200 kg/s.
        {"ARangeGivenBackUnderAUnitSetDuringTheRead",
         {uploaded, uploaded},
         {{Act::Save, 0},
          {Act::ReadStart, 0, 0, 0, -5},
          {Act::Set, 0, kMassUnit, 2},
          {Act::ReadEnd, 0},
          {Act::PageWrite, 0, 0},
          {Act::Upload, 0}}},
        // The same with the user unit 247 at the factor 10, the factor made 1000 during the read.
        {"ARangeGivenBackUnderAFactorSetDuringTheRead",
         {uploaded, uploaded},
         {{Act::Set, 0, kMassUnit, 4},
          {Act::Set, 0, kMassFactor, 10},
          {Act::Download, 0},
          {Act::ReadStart, 0, 0, 0, -5},
          {Act::Set, 0, kMassFactor, 1000},
          {Act::ReadEnd, 0},
          {Act::PageWrite, 0, 0},
          {Act::Download, 0},
          {Act::CloseOpen, 0},
          {Act::Download, 0}}},
        // The record's copy of the mass flow unit holds the unit set before a page read, and
        // one set while the read is on the line; a reopen changes nothing.
        {"TheRangesUnitCopyAfterAPageRead",
         {uploaded, uploaded},
         {{Act::Save, 0}, {Act::Set, 0, kMassUnit, 1}, {Act::Read, 0, 0}, {Act::CloseOpen, 0}}},
        {"TheRangesUnitCopyAfterASetDuringARead",
         {uploaded, uploaded},
         {{Act::Save, 0},
          {Act::ReadStart, 0, 0},
          {Act::Set, 0, kMassUnit, 3},
          {Act::ReadEnd, 0},
          {Act::PageWrite, 0, 0},
          {Act::CloseOpen, 0}}},
        // A unit set, then a page read that stores the converter's unit is on the line: a save
        // writes the unit the read's cut-off gives back and the values held in it in that unit.
        {"ASaveDuringAReadOfAUnitSetBefore",
         {Start{{4.3, 20.2}, false, false}, uploaded},
         {{Act::Read, 0, 2},
          {Act::Set, 0, 3, 1},
          {Act::ReadStart, 0, 1},
          {Act::Save, 0},
          {Act::ReadEnd, 0}}},
        saveDuringAFactorRead("", 0),
        saveDuringAFactorRead("ThatFallsSilent", -13),
        // The same for the volume user unit 242 at the factor 3.7, the save while the read has
        // stored the converter's volume unit, and later its factor too: the values held in the
        // unit are written to the last digit as the cut-off's rules leave them.
        {"ASaveDuringAReadOfAVolumeFactorSetBefore",
         {uploaded, uploaded},
         {{Act::Set, 0, kVolumeUnit, 2},
          {Act::Set, 0, kVolumeFactor, 3.7},
          {Act::Save, 0},
          {Act::ReadStart, 0, 1, 5},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::Set, 0, kVolumeFactor, 3.7},
          {Act::ReadStart, 0, 1, 13, -14},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::CloseOpen, 0}}},
        // The volume user unit 242 at the factor 3.7 saved, then reads of the units that store
        // the converter's volume unit (and its factor) and fall silent, one beside a save: the
        // values held in the unit come back to the last digit, as the file holds them.
        {"AFailedReadOfAVolumeFactorSetBeforeGivesItsValuesBack",
         {uploaded, uploaded},
         {{Act::Set, 0, kVolumeUnit, 2},
          {Act::Set, 0, kVolumeFactor, 3.7},
          {Act::Save, 0},
          {Act::ReadStart, 0, 1, 5, -6},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::ReadStart, 0, 1, 8, -9},
          {Act::ReadEnd, 0},
          {Act::ReadStart, 0, 1, 13, -14},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::CloseOpen, 0}}},
        // The set's own export imported, then the unit typed, each while a read of the units
        // that stored the converter's volume unit falls silent: the values held in the unit are
        // what the import or the typing alone leaves, to the last digit.
        {"AnImportOrAUnitTypedDuringAFailingReadOfTheUnits",
         {uploaded, uploaded},
         {{Act::Set, 0, kVolumeUnit, 2},
          {Act::Set, 0, kVolumeFactor, 3.7},
          {Act::Save, 0},
          {Act::Export, 0},
          {Act::ReadStart, 0, 1, 8, -9},
          {Act::Import, 0, 0},
          {Act::ReadEnd, 0},
          {Act::Save, 0},
          {Act::ReadStart, 0, 1, 8, -9},
          {Act::Set, 0, kVolumeUnit, 0},
          {Act::ReadEnd, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0}}},
        // An import over the language the wizard's Next wrote: the row's English waits for a
        // download, as the converter holds German.
        {"AnImportOverTheLanguageTheWizardWrote",
         {uploaded, Start{{4.3, 20.2, 0, 0, 0, 0, 1}, false, false}},
         {{Act::Export, 1},
          {Act::LangStart, 1},
          {Act::Import, 1},
          {Act::LangChoose, 1, 6, 1},
          {Act::LangNext, 1},
          {Act::Import, 1}}},
        // A save on a calibration's measured step, then an end that cannot save: the file
        // holds none of the run's "not used" marks.
        {"ASaveOnTheZeroPointsStepThenAnEndWithoutASave",
         {uploaded, uploaded},
         {{Act::ZeroStart, 0}, {Act::Save, 0}, {Act::EndUnsaved, 0}}},
        // On the zero point's done step a save writes the offset written; after a save on its
        // measured step (the offset of before) the Finish marks the set, and the end saves the
        // offset written.
        {"ASaveOnTheZeroPointsDoneStepThenAnEndWithoutASave",
         {uploaded, uploaded},
         {{Act::ZeroStart, 0}, {Act::ZeroNext, 0}, {Act::Save, 0}, {Act::EndUnsaved, 0}}},
        {"FinishAfterASaveOnTheZeroPointsMeasuredStep",
         {uploaded, uploaded},
         {{Act::ZeroStart, 0},
          {Act::Save, 0},
          {Act::ZeroNext, 0},
          {Act::ZeroNext, 0},
          {Act::ProgramEnd, 0}}},
        // A download and an upload on a calibration's done step: the upload ends the run's note
        // of the value it wrote, which the download had taken as seen; the run's end (Finish,
        // the program's end) still leaves it other than the file, and the end saves it.
        {"ADownloadAndAnUploadOnTheZeroPointsDoneStepThenFinish",
         {uploaded, uploaded},
         {{Act::ZeroStart, 0},
          {Act::ZeroNext, 0},
          {Act::Download, 0},
          {Act::Upload, 0},
          {Act::ZeroNext, 0},
          {Act::ProgramEnd, 0}}},
        {"ADownloadAndAnUploadOnTheDensityPointsDoneStepThenTheEnd",
         {uploaded, uploaded},
         {{Act::DensStart, 0},
          {Act::DensEnter, 0, 0, 1012.5},
          {Act::DensNext, 0},
          {Act::Download, 0},
          {Act::Upload, 0},
          {Act::ProgramEnd, 0}}},
        {"ASaveOnTheDensityPointsStepThenAnEndWithoutASave",
         {uploaded, uploaded},
         {{Act::DensStart, 0}, {Act::Save, 0}, {Act::EndUnsaved, 0}}},
        // A save during the trim writes what its Cancel would leave; an end that cannot save
        // leaves that, and the download sends it.
        {"ASaveDuringTheTrimThenAnEndWithoutASave",
         {uploaded, uploaded},
         {{Act::TrimStart, 0},
          {Act::TrimEnter, 0, 0, 4.3},
          {Act::TrimNext, 0},
          {Act::Save, 0},
          {Act::EndUnsaved, 1},
          {Act::Download, 0}}},
        // On the done step a save writes the points written.
        {"ASaveOnTheTrimsDoneStepThenAnEndWithoutASave",
         {uploaded, uploaded},
         {{Act::TrimStart, 0},
          {Act::TrimEnter, 0, 0, 4.3},
          {Act::TrimNext, 0},
          {Act::TrimEnter, 0, 1, 20.3},
          {Act::TrimNext, 0},
          {Act::Save, 0},
          {Act::EndUnsaved, 0}}},
        // A save on the 20 mA step, then point 2, Finish and a normal end: the end saves the
        // trimmed points.
        {"ASaveOnTheTrimsSecondStepThenFinish",
         {uploaded, uploaded},
         {{Act::TrimStart, 0},
          {Act::TrimEnter, 0, 0, 4.3},
          {Act::TrimNext, 0},
          {Act::Save, 0},
          {Act::TrimEnter, 0, 1, 20.3},
          {Act::TrimNext, 0},
          {Act::TrimNext, 0},
          {Act::ProgramEnd, 0}}},
        // A save refused at the file's write during the trim takes nothing for the file: the
        // Finish leaves the set marked changed, and the status bar does not say "saved".
        {"ARefusedSaveDuringTheTrim",
         {Start{{4.15, 20.35}, false, false}, Start{{3.8, 19.7}, false, false}},
         {{Act::TrimStart, 0},
          {Act::SaveRefused, 0},
          {Act::TrimNext, 0},
          {Act::TrimNext, 0},
          {Act::TrimNext, 0}}},
        // The display language chosen in the wizard, saved, then written: the file holds what
        // the run keeps, so its end leaves the set "saved".
        {"LanguageSavedThenWritten",
         {french, uploaded},
         {{Act::LangStart, 0},
          {Act::LangChoose, 0, 6, 1},
          {Act::Save, 0},
          {Act::LangNext, 0},
          {Act::LangNext, 0}}},
        // A download during the wizard's choice writes the language chosen: stored from
        // outside the run, the Cancel leaves it (also where the line falls silent later on).
        {"ADownloadDuringTheLanguageChoice",
         {uploaded, uploaded},
         {{Act::LangStart, 0},
          {Act::LangChoose, 0, 6, 3},
          {Act::Download, 0},
          {Act::LangChoose, 0, 6, 1},
          {Act::Download, 0, 0, 0, -26},
          {Act::LangCancel, 0}}},
        // An upload cut off during the wizard's choice, then a `set` of the language the row
        // holds and the Cancel: the set keeps what was set, marked changed against the file.
        {"ASetOfTheLanguageChosenAfterAFailedUpload",
         {french, uploaded},
         {{Act::LangStart, 0},
          {Act::LangChoose, 0, 6, 1},
          {Act::Upload, 0, 0, 0, -20},
          {Act::Set, 0, 6, 1},
          {Act::LangCancel, 0}}},
        // A project entry refused at the open beside the note that the converter's number was
        // kept outside its range (a file edited): a save writes both back as the file held them.
        {"ARefusedEntryKeepsItsOutOfRangeNote", {Start{{5.8, 20.1}, true, true}, uploaded}, {}},
        // A trim on one instance leaves another instance's trim points alone: B, whose
        // converter holds 4.3/20.2 mA, uploads, saves and downloads while A's trim runs.
        {"TrimOnAnotherInstance",
         {uploaded, Start{{4.3, 20.2}, false, false}},
         {{Act::TrimStart, 0},
          {Act::Upload, 1},
          {Act::Save, 1},
          {Act::Download, 1},
          {Act::TrimCancel, 0}}},
        // A page's write during the trim sends the points as the rows hold them, as the
        // download does: the trim's own entry, then Cancel restores the converter's points; a
        // point set from outside on the done step, then Finish keeps it.
        {"APageWriteDuringTheTrimSendsTheEntry",
         {uploaded, Start{{3.8, 19.7}, false, false}},
         {{Act::TrimStart, 1},
          {Act::TrimEnter, 1, 0, 3.9},
          {Act::PageWrite, 1, 0},
          {Act::TrimCancel, 1}}},
        {"APageWriteOnTheTrimsDoneStepSendsAPointSet",
         {uploaded, Start{{3.8, 19.7}, true, true}},
         {{Act::TrimStart, 1},
          {Act::TrimNext, 1},
          {Act::TrimNext, 1},
          {Act::Set, 1, 0, 3.9},
          {Act::PageWrite, 1, 0},
          {Act::TrimNext, 1}}},
        // A save while a page read is on the line, then the read fails as the line falls
        // silent: the user's units stay, marked changed against the file the save wrote.
        {"SaveWhileAReadFails",
         {Start{{4.3, 20.2}, false, false}, uploaded},
         {{Act::Set, 0, 2, 1},
          {Act::Set, 0, 3, 1},
          {Act::Set, 0, 4, 1},
          {Act::Save, 0},
          {Act::ReadStart, 0, 1, 0, -3},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::CloseOpen, 0}}},
        // The identification's Cancel while a Hardware read is on the line, then the read
        // fails (the line silent after two answers, or refusing from the fifth):
        // the hardware is the old code's again, the download sends it, and it is saved so. (The
        // download comes before the close: one after an open leaves the set "equals the device"
        // while a save would change the unit copies' subtype, a seam of its own.)
        IdentCancelDuringARead("Silent", -3),
        IdentCancelDuringARead("RefusedFromTheFifth", 5),
        // The Hardware page read beside the identification's typed code: its answers set the
        // code's rule off again, which derives the typed code's positions again and leaves them
        // the identification's. A save while the read is on the line (the typed code of the
        // converter's family) or once it has ended (a code of the other family) writes the
        // positions of the code the Cancel gives back.
        {"AHardwareReadOnTheLineBesideTheTypedCode",
         {Start{{4.15, 20.35, 0, 0, 0, 1003.5, 2}, true, true, "QH520114AA"},
          Start{{4.3, 20.2, 0, 0, 0, 1003.5}, true, true, "QH52011D10"}},
         {{Act::IdentStart, 0, 5},
          {Act::ReadStart, 0, 3, 17, 15},
          {Act::ReadEnd, 0},
          {Act::IdentCancel, 0}}},
        {"AHardwareReadBesideTheTypedCodeOfTheOtherFamily",
         {Start{{4.3, 20.2, 0, 0, 0, 995.25, 1}, true, false, "QH50011100"},
          Start{{4.15, 20.35, 0, 0, 0, 1003.5}, false, true, "QH520114AA"}},
         {{Act::IdentStart, 0}, {Act::Read, 0, 3}, {Act::Save, 0}, {Act::IdentCancel, 0}}},
        // The zero point's start stores the temperature unit, and the rules copy it into the
        // records: a copy keeps the subtype its own file entry holds, so the save the status
        // bar calls needless leaves the file as it is.
        {"UnitCopyKeepsItsFileForm",
         {Start{{5.8, 20.1}, false, false}, Start{{3.8, 19.7}, true, false}},
         {{Act::ZeroStart, 1}, {Act::ZeroCancel, 1}}},
        // A `set` of a trim point during the trim, then the trim's own entry of it and Cancel:
        // the point keeps what was set, the restore leaves it what the give-back left.
        {"TrimCancelAfterASetAndTheTrimsEntry",
         {Start{{5.8, 20.1}, false, false}, Start{{5.8, 20.1}, false, false}},
         {{Act::TrimStart, 0},
          {Act::Set, 0, 0, 4.45},
          {Act::TrimEnter, 0, 0, 4.45},
          {Act::TrimCancel, 0}}},
        // An import during the trim saves the reset points; the Cancel gives back the points of
        // before in another subtype than the file now holds: the set is marked.
        {"TrimCancelAfterAnImportsSave",
         {Start{{5.8, 20.1}, true, false}, Start{{5.8, 20.1}, false, false}},
         {{Act::Export, 0}, {Act::TrimStart, 1}, {Act::Import, 1}, {Act::TrimCancel, 1}}},
        // A download's answer of a number the file holds in another subtype (an Integer
        // initial value of a UInt32 element, the Double the answer decodes) keeps the file's.
        {"DownloadKeepsTheFilesSubtype",
         {Start{{5.8, 20.1}, false, true}, Start{{3.8, 19.7}, true, false}},
         {{Act::Export, 1}, {Act::Import, 0}, {Act::Download, 0}}},
        // The trim's read of its points empties their saved values; its Finish keeps the
        // reset points it wrote, in another subtype than the file holds: weighed against the
        // file as the note knows it, the set is marked.
        {"TrimFinishIsWeighedAgainstTheFile",
         {Start{{4.15, 20.35}, false, false}, Start{{3.8, 19.7}, false, false}},
         {{Act::TrimStart, 0}, {Act::TrimNext, 0}, {Act::TrimNext, 0}, {Act::TrimNext, 0}}},
        // An export during the trim of a point the load refused leaves the point out: the
        // trim's end gives the refusal back.
        {"ExportDuringTheTrimOfAPointRefusedAtTheLoad",
         {Start{{3.8, 19.7}, false, true}, uploaded},
         {{Act::TrimStart, 0}, {Act::Export, 0}, {Act::TrimCancel, 0}}},
        // The converter's point outside its row's range, uploaded and saved with its note, then
        // its entry spoilt: the file opened and saved again keeps the note with the entry.
        {"AReopenKeepsTheNoteOfAnEntryTheLoadRefused",
         {Start{{5.8, 20.1}, true, true}, uploaded},
         {{Act::CloseOpen, 0}}},
        // A trim point set during the trim, then the page written: the page sends it, as a
        // download does, and the Cancel writes the converter back.
        {"APageWriteDuringTheTrimSendsAPointSet",
         {uploaded, uploaded},
         {{Act::TrimStart, 0},
          {Act::Set, 0, 1, 20.05},
          {Act::PageWrite, 0, 0},
          {Act::TrimCancel, 0}}},
        // An export while a page read runs beside the trim carries what the trim's end would
        // leave, not what the read noted at its start (the reads end first).
        {"ExportDuringAReadBesideTheTrim",
         {uploaded, Start{{4.15, 20.35}, false, true}},
         {{Act::Upload, 1},
          {Act::TrimStart, 1},
          {Act::ReadStart, 1},
          {Act::Export, 1},
          {Act::ReadEnd, 1},
          {Act::TrimCancel, 1}}},
        // An upload cut off after the detected modules, before the terminals' functions: the
        // functions the project held stay outside the lists the modules select (terminal A a
        // current output on a pulse/frequency module), and the curve lists and the outputs' use
        // follow them; an import refuses such a code, so a new instance is no oracle there.
        {"AnUploadCutOffKeepsTheFunctionsOutsideTheirLists",
         {Start{{5.8, 20.1}, false, false, "QH520114CC"}, uploaded},
         {{Act::Upload, 0, 0, 0, -16}}},
        // A download after it is refused (the functions are marked outside their lists) and
        // sends nothing: the converter and both oracles keep what the cut-off left.
        {"AnUploadCutOffLeavesTheFunctionsMarkedForTheDownload",
         {Start{{5.8, 20.1}, false, false, "QH520114CC"}, uploaded},
         {{Act::Upload, 0, 0, 0, -16}, {Act::Download, 0, 0, 0, 0}}},
        // The same beside the trim (terminal C a status output on a current output module):
        // the Cancel gives back the trim's points and leaves the lists and use the functions
        // derive.
        {"AnUploadCutOffBesideTheTrimKeepsTheFunctionsOutsideTheirLists",
         {uploaded, Start{{4.3, 20.2, 0, 0, 0, 1003.5, 1}, false, true, "QH520114AA"}},
         {{Act::TrimStart, 1}, {Act::Upload, 1, 0, 0, 38}, {Act::TrimCancel, 1}}},
        // The identification maps another code, then the document it exports beside it is
        // imported: the slots the import stored are kept, the others go back at the end, and a
        // save writes the curve lists all of them select.
        {"ASaveBesideTheIdentificationWritesTheCurveListsOfKeptAndGivenBackSlots",
         {Start{{4.15, 20.35, 0, 0, 0, 1003.5}, true, false, "QH520114GG"},
          Start{{3.8, 19.7, 0, 0, 0, 0, 2}, true, false, "QH52011D10"}},
         {{Act::IdentStart, 1, 4},
          {Act::SetCopy, 1, 3, 45},
          {Act::IdentNext, 1},
          {Act::IdentNext, 1}}},
        // A trim point typed on its page outside the row's range is refused; the page's close
        // ends the row's mark of that input, and the converter's point it keeps is unmarked.
        {"APageEntryTheRowRefusesEndsItsMarkWithThePage",
         {uploaded, uploaded},
         {{Act::Upload, 0}, {Act::PageEnter, 0, 0, 9.5}}},
        // The document's mass flow user unit with its factor where the converter holds the
        // factor 1000 beside another unit: the unit's rule gives the imported factor its use
        // within the factor's own notice; the factor stays a change not yet downloaded.
        {"AnImportedUserUnitFactorWaitsForTheDownload",
         {pulse, pulse},
         {{Act::Set, 0, static_cast<int>(kMassUnit), 4},
          {Act::Export, 0},
          {Act::Set, 1, static_cast<int>(kMassUnit), 4},
          {Act::Set, 1, static_cast<int>(kMassFactor), 1000},
          {Act::Set, 1, static_cast<int>(kMassUnit), 0},
          {Act::Download, 1},
          {Act::Import, 1, 0}}},
        // Terminal A's flow of concentration 1 the converter holds with the concentration
        // measurement on, read in where the project holds it off (kept and marked), then
        // terminal B's measured value set twice: the rule of terminal A's list runs again
        // to follow that input and resets nothing.
        {"AnotherInputOfTheRuleResetsNoKeptValue",
         {uploaded, uploaded},
         {{Act::DevByte, 0, 0, 0},
          {Act::DevByte, 0, 1, 0},
          {Act::Read, 0, 0},
          {Act::SetList, 0, 18, 1},
          {Act::SetList, 0, 18, 2}}},
        // The converter's density range A at -1 (outside its range) where terminal A measures
        // the mass flow, so its record is not used: a page read takes it as the converter holds
        // it, unmarked (a read that declines it and keeps 1.5 fails here).
        {"TheConvertersNumberInAnUnusedRecordReadByAPage",
         {Start{{3.8, 19.7}, true, false, "QH520114AA"}, uploaded},
         {{Act::DevNumber, 0, static_cast<int>(kDensityRange), 6}, {Act::Read, 0, 0}}},
        // The converter's pulse value at NaN and its tag with control bytes, uploaded: what a
        // save would write opens with both as the converter's, unmarked (a load that refuses
        // either fails here).
        {"TheConvertersNaNAndTextOpenAsTheConvertersOwn",
         {Start{{4.3, 20.2}, true, false, "QH52011D10"}, uploaded},
         {{Act::DevNumber, 0, static_cast<int>(kPulse), 3},
          {Act::DevText, 0, 0, 1},
          {Act::Upload, 0},
          {Act::Save, 0},
          {Act::CloseOpen, 0},
          {Act::Download, 0}}},
        // The converter's trim point 2 at 21.6 mA (just outside its range) read in, then the
        // points' unit changed and back, before and after a reopen: the number stays the
        // converter's own, unmarked and no change (a unit change that ends that fails here).
        {"AUnitChangeKeepsTheConvertersPointItsOwn",
         {Start{{4.15, 20.35, 0, 0, 0, 1003.5, 2}, true, true, "QH520114AA"}, uploaded},
         {{Act::DevNumber, 0, 1, 6},
          {Act::Read, 0, 0},
          {Act::UnitAndBack, 0, 0, 180},
          {Act::Save, 0},
          {Act::CloseOpen, 0},
          {Act::UnitAndBack, 0, 0, 180}}},
        // The converter changes the module it detects on terminal D itself (130): the model is
        // unsure whether the order code still fits, and a download's refusal may name only the
        // misfit or that hardware (one naming any other value fails here).
        {"ADownloadAfterTheConverterChangedItsHardwareItself",
         {Start{{4.15, 20.35, 0, 0, 0, 995.25}, true, true, "QH50011100"},
          Start{{4.15, 20.35, 0, 0, 0, 995.25, 2}, true, false, "QH52011D10"}},
         {{Act::DevByte, 1, static_cast<int>(kSiteMemberChange), 246}, {Act::Download, 1}}},
        // The identification and the hardware page's read beside it, cut off: a save writes
        // the hardware lists the modules the program's end leaves select.
        {"ASaveBesideTheIdentificationAndACutOffReadWritesTheHardwareListsOfTheModulesLeft",
         {Start{{4.15, 20.35, 0, 0, 0, 1003.5, 1}, true, false, "QH52011D10"},
          Start{{3.8, 19.7, 0, 0, 0, 1003.5, 1}, false, false, "QH520114CC"}},
         {{Act::IdentStart, 0, 2}, {Act::Read, 0, 3, 0, 3}, {Act::ProgramEnd, 0}}},
    };
}

// A failing row is named by its sequence's name (its rows are printed with the failure).
void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.Name;
}

class ModelFixedRowsTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(ModelFixedRowsTest, Hold) {
    ModelRunner runner(GetParam());
    EXPECT_TRUE(runner.Run()) << runner.Failure();
    if (std::getenv("DTM_MODEL_LOG") != nullptr) std::cout << runner.Log();
}

INSTANTIATE_TEST_SUITE_P(Rows, ModelFixedRowsTest, ::testing::ValuesIn(FixedRows()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace model_invariants
