// The trigger paths of both rule procedures, written out from the list of rules by concern
// (not taken from the code): every path is registered in the right procedure by the rules file
// of its concern, and the converter's tables hold exactly these paths.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "rules/cnumber_detection_rules.h"
#include "rules/command48_rules.h"
#include "rules/concentration_rules.h"
#include "rules/counter_rules.h"
#include "rules/device_rules.h"
#include "rules/diagnosis_density_transducer_rules.h"
#include "rules/hart_operation_mode_rule.h"
#include "rules/local_display_rules.h"
#include "rules/output_variant_rules.h"
#include "rules/service_access.h"
#include "rules/status_hardware_rules.h"
#include "rules/terminal_measured_value_rules.h"
#include "rules/twin_rules.h"
#include "rules/unit_rules.h"
#include "twin_families.h"

namespace rules_test {
namespace {

// Checks which element paths trigger which rules by comparing a hand-written list with the tables
// that the registration functions fill. Each entry of the list pairs one registration function
// with the procedure it must register in and the short names of its paths, which are expanded to
// full paths before any comparison. The first test runs each registration on its own, so a path in
// the wrong rules file or procedure is reported under its concern. The second joins all entries
// and compares them with the default-built rule set, so a registration left out there shows up
// even though it passes alone.
enum class Procedure { Dependencies, Twins };

// The rules of one concern: the registration of its rules file, the procedure and the paths.
// A name without "/" stands for the value member of its record ("p1" is "p1/p1"), except the
// DTM's own elements written as they are with a leading "=".
struct Concern {
    // Serves only as the trace label that tells which concern a failed expectation belongs to.
    const char* Name;
    // Handed to the DeviceRules constructor in the first test, so that the tables hold what this
    // one function registers and nothing else.
    std::function<void(rules::RuleTables&)> Register;
    Procedure In;
    // Short names, to be expanded with PathOf before use. They must be non-empty and must differ
    // after expansion: "p1" and "p1/p1" would count as the same path listed twice.
    std::vector<std::string> Paths;
};

// Expands a listed name to the path used in the rule tables. "p14021_32_hart_op_mode" becomes
// "p14021_32_hart_op_mode/p14021_32_hart_op_mode", "CC048/Additional_Status" stays as it is, and
// "=backup_function" becomes "backup_function". The name must not be empty, because its first
// character is read unconditionally.
std::string PathOf(const std::string& name) {
    // Tested before the slash: "=ServicePassword" contains none and would otherwise be doubled,
    // marker included.
    if (name.front() == '=') return name.substr(1);
    return name.find('/') == std::string::npos ? name + "/" + name : name;
}

// The expected list that both tests share. A new trigger path has to be added here under its
// concern, or both tests fail on the path they did not expect.
const std::vector<Concern>& Concerns() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. TwinMembers() is therefore called when a test first asks for the list, not during
    // static initialization.
    static const std::vector<Concern> concerns{
        {"concentration",
         rules::RegisterConcentrationRules,
         Procedure::Dependencies,
         {"p4354_32_concentration_enable", "p4353_32_concentration_2", "p4352_32_concentration_1"}},
        {"terminal measured values",
         rules::RegisterTerminalMeasuredValueRules,
         Procedure::Dependencies,
         {"p42103_32_messwert_klemme_a", "p42113_32_messwert_klemme_b",
          "p42123_32_messwert_klemme_c", "p42133_32_messwert_klemme_d", "p42273_32_messwert_puls_a",
          "p42397_32_messwert_puls_b", "p42272_32_messwert_puls_d"}},
        {"HART operation mode",
         rules::RegisterHartOperationModeRules,
         Procedure::Dependencies,
         {"p14021_32_hart_op_mode"}},
        {"output variants",
         rules::RegisterOutputVariantRules,
         Procedure::Dependencies,
         {"s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom",
          "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
          "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom",
          "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom",
          "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom",
          "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom",
          "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom",
          "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom",
          "p38017_32_stromausgang_a_ctrl_bu", "p38717_32_stromausgang_b_ctrl_bu",
          "p38092_32_stromausgang_c_ctrl_bu", "p38103_32_pulsausgang_a_ctrl_signalform",
          "p38803_32_pulsausgang_b_ctrl_signalform", "p38828_32_pulsausgang_d_ctrl_signalform",
          "p38823_32_puls_b_phasenverschiebung", "p38829_32_pulsausgang_d_ctrl_synchronisati"}},
        {"status outputs and I/O hardware",
         rules::RegisterStatusHardwareRules,
         Procedure::Dependencies,
         {"p42499_32_funktion_statusausgang_a", "p42500_32_funktion_statusausgang_b",
          "p42497_32_funktion_statusausgang_c", "p42498_32_funktion_statusausgang_d",
          "p42096_32_hardware_a", "p42097_32_hardware_b", "p42098_32_hardware_c",
          "p42099_32_hardware_d", "p42070_32_hardware_detekt_a", "p42060_32_hardware_detekt_b",
          "p42080_32_hardware_detekt_c", "p42050_32_hardware_detekt_d"}},
        {"counters",
         rules::RegisterCounterRules,
         Procedure::Dependencies,
         {"p43330_32_zaehler_1_auswahl", "p38202_32_zaehler_a_steuerung",
          "p39002_32_zaehler_c_steuerung", "p39027_32_zaehler_d_steuerung",
          "p42154_32_messwert_zaehler_a", "p42143_32_messwert_zaehler_c",
          "p42153_32_messwert_zaehler_d",
          "s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
          "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse",
          "s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
          "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
          "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
          "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse",
          "s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
          "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse"}},
        {"local display",
         rules::RegisterLocalDisplayRules,
         Procedure::Dependencies,
         {"p42300_32_display_1_v_objektnummer", "p42350_32_display_2_v_objektnummer",
          "p42325_32_display_1_darstellung", "p42745_32_display_1b_objekt_l2",
          "p42329_32_display_1_objekt_l2", "p42850_32_display_1f_objekt_l2",
          "p42375_32_display_2_darstellung", "p42747_32_display_2b_objekt_l2",
          "p42379_32_display_2_objekt_l2", "p23024_32_ui16_displayailine2",
          "p14400_32_skalierungsmode_grafik"}},
        {"units and user units",
         rules::RegisterUnitRules,
         Procedure::Dependencies,
         {"p42206_32_einheitxvolumendurchfluss", "p32391_32_user_unit_text_volumenfluss",
          "p32389_32_user_unit_factor_volumenfluss", "p42210_32_einheitxmassendurchfluss",
          "p32399_32_user_unit_text_massefluss", "p32397_32_user_unit_faktor_massefluss",
          "p42198_32_einheitxvolumen", "p32383_32_user_unit_text_volume",
          "p32381_32_user_unit_factor_volume", "p42199_32_einheitxmasse",
          "p32385_32_user_unit_factor_mass", "p32387_32_user_unit_text_mass",
          "p42197_32_einheitxdichte", "p32401_32_user_unit_faktor_dichte",
          "p32403_32_user_unit_text_dichte"}},
        {"command 48",
         rules::RegisterCommand48Rules,
         Procedure::Dependencies,
         {"CC048/Additional_Status", "CC048_Over_GDC/Additional_Status"}},
        {"order-code detection, backup and hardware platform",
         rules::RegisterCNumberDetectionRules,
         Procedure::Dependencies,
         {"TC_C_Number_Detected/C_NUMBER_DETECTED", "=backup_function",
          "p39100_32_hardware_platform"}},
        {"service access",
         rules::RegisterServiceAccessRules,
         Procedure::Dependencies,
         {"=ServicePassword"}},
        {"twins", rules::RegisterTwinRules, Procedure::Twins, TwinMembers()},
        {"diagnosis units, density, transducer and communication select",
         rules::RegisterDiagnosisDensityTransducerRules,
         Procedure::Twins,
         {"p4360_32_diagnosis_1", "p4361_32_diagnosis_2", "p4362_32_diagnosis_3",
          "p53325_32_uc_density_mode", "p53487_32_uc_system_control_mode",
          "p53637_32_density_available", "p53636_32_uc_transducer_type", "p53246_32_dens_cal_start",
          "s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type", "p53237_32_dens_cal_2",
          "s53251_32_density2_for_calibration/p53273_32_uc_density_ed2_type",
          "p43333_32_communication_select"}},
    };
    return concerns;
}

// Picks the table that belongs to a procedure. The result refers into the given tables, so the
// DeviceRules object that owns them has to outlive its use.
const rules::RuleTable& TableOf(const rules::RuleTables& tables, Procedure in) {
    return in == Procedure::Dependencies ? tables.Dependencies() : tables.Twins();
}

// Expectations here do not stop the loop, so one run reports the mismatches of all concerns.
TEST(TriggerPathsTest, EveryPathReachesTheRuleOfItsConcern) {
    for (const Concern& concern : Concerns()) {
        SCOPED_TRACE(concern.Name);
        // A fresh rule set for each concern: paths registered by an earlier one cannot fill a gap
        // in this one.
        const rules::DeviceRules own(concern.Register);
        // The procedure this concern must leave untouched; its table is expected to be empty
        // below.
        const Procedure other =
            concern.In == Procedure::Dependencies ? Procedure::Twins : Procedure::Dependencies;
        std::set<std::string> expected;
        for (const std::string& name : concern.Paths) expected.insert(PathOf(name));
        // The set drops duplicates, so a smaller size than the list reveals a name entered twice,
        // also when it was written once short and once in full.
        EXPECT_EQ(expected.size(), concern.Paths.size()) << "a path listed twice";
        // The concern registers exactly its paths, all in its procedure.
        const std::vector<std::string> registered = TableOf(own.Tables(), concern.In).Paths();
        // Compared as sets, since the order of registration does not matter here. Both a missing
        // and an additional path fail.
        EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), expected);
        // A path registered in the wrong procedure thus fails twice: it is missing from the
        // expected table and counted in this one.
        EXPECT_EQ(TableOf(own.Tables(), other).Count(), 0u);
    }
}

// Covers what the separate runs cannot see: whether the default rule set includes each concern's
// registration, and whether it holds a path that no concern lists.
TEST(TriggerPathsTest, TheConvertersTablesHoldExactlyTheListedPaths) {
    std::set<std::string> dependencies;
    std::set<std::string> twins;
    for (const Concern& concern : Concerns()) {
        for (const std::string& name : concern.Paths) {
            (concern.In == Procedure::Dependencies ? dependencies : twins).insert(PathOf(name));
        }
    }
    // Pins the size of the list itself, because TwinMembers() is computed and could shrink
    // unnoticed: 100 twin members plus the 12 paths of the last concern. A path listed under two
    // Twins concerns would also lower the number.
    EXPECT_EQ(twins.size(), 112u);
    // Built without a registration function, unlike the rule sets of the first test, to get the
    // complete tables.
    const rules::DeviceRules converter;
    const std::vector<std::string> registeredDependencies =
        converter.Tables().Dependencies().Paths();
    const std::vector<std::string> registeredTwins = converter.Tables().Twins().Paths();
    EXPECT_EQ(std::set<std::string>(registeredDependencies.begin(), registeredDependencies.end()),
              dependencies);
    EXPECT_EQ(std::set<std::string>(registeredTwins.begin(), registeredTwins.end()), twins);
}

}  // namespace
}  // namespace rules_test
