/*
 * Keeps value members that exist in several variant records equal by copying a changed one into
 * the others. A compact table of families, each with its records and two member names, is expanded
 * once into a map from every full member path to the paths of its twins. RegisterTwinRules turns
 * each map entry into one rule, and TwinsOf answers from the same map, so lookup and rules cannot
 * disagree. Both tables are built on first use and stay unchanged afterwards, which the registered
 * rules depend on because they refer to the map's lists instead of copying them.
 */
#include "rules/twin_rules.h"

#include <array>
#include <map>
#include <string_view>

#include "rules/rule_primitives.h"

namespace rules {

namespace {

// Variant records of one range or limit, in copy order, and their two shared value members.
struct TwinFamily {
    // Each prefix ends in a slash, because a full path is made by plain concatenation with the
    // member name.
    std::vector<std::string_view> Records;
    // Both names must exist in every record of the family; a member found in only some of them
    // cannot be listed here.
    std::array<std::string_view, 2> Members;
};

// The tables are never destroyed: a DTM released during the process's exit (from a static
// object) still holds rules that read them.
const std::vector<TwinFamily>& TwinFamilies() {
    // The ten concentration families give 10 x 2 records x 2 members = 40 paths and the ten
    // diagnosis families 10 x 3 x 2 = 60, together the 100 keys of the map. A new family needs
    // only an entry here, as the map and the rules follow from it.
    static const std::vector<TwinFamily>* const families = new const std::vector<TwinFamily>{
        // Concentrations 1 and 2.
        {{"s4430_32_range_a_conc_1/", "s4431_32_range_a_conc_2/"},
         {"p4423_32_0xxwert_conc_a", "p4422_32_100xxwert_conc_a"}},
        {{"s4448_32_limit_a_conc1/", "s4449_32_limit_a_conc2/"},
         {"p4440_32_limit_value_conc_a", "p4441_32_hysteresis_conc_a"}},
        {{"s4480_32_range_b_conc_1/", "s4481_32_range_b_conc_2/"},
         {"p4473_32_0xxwert_conc_b", "p4472_32_100xxwert_conc_b"}},
        {{"s4498_32_limit_b_conc1/", "s4499_32_limit_b_conc2/"},
         {"p4490_32_limit_value_conc_b", "p4491_32_hysteresis_conc_b"}},
        {{"s4530_32_range_c_conc_1/", "s4531_32_range_c_conc_2/"},
         {"p4523_32_0xxwert_conc_c", "p4522_32_100xxwert_conc_c"}},
        {{"s4548_32_limit_c_conc1/", "s4549_32_limit_c_conc2/"},
         {"p4540_32_limit_value_conc_c", "p4541_32_hysteresis_conc_c"}},
        {{"s4580_32_range_d_conc_1/", "s4581_32_range_d_conc_2/"},
         {"p4573_32_0xxwert_conc_d", "p4572_32_100xxwert_conc_d"}},
        {{"s4598_32_limit_d_conc1/", "s4599_32_limit_d_conc2/"},
         {"p4590_32_limit_value_conc_d", "p4591_32_hysteresis_conc_d"}},
        {{"s4660_32_range_disp1_line1__conc_1/", "s4661_32_range_disp1_line1__conc_2/"},
         {"p4653_32_0xxwert_conc_disp1_line1", "p4652_32_100xxwert_conc_disp1_line1"}},
        {{"s4680_32_range_disp2_line1__conc_1/", "s4681_32_range_disp2_line1__conc_2/"},
         {"p4673_32_0xxwert_conc_disp2_line1", "p4672_32_100xxwert_conc_disp2_line1"}},
        // Diagnosis values 1 to 3.
        {{"s4432_32_range_a_diag_1/", "s4433_32_range_a_diag_2/", "s4434_32_range_a_diag_3/"},
         {"p42950_32_0xxwert_diagnose_a", "p42951_32_100xxwert_diagnose_a"}},
        {{"s4450_32_limit_a_diag1/", "s4451_32_limit_a_diag2/", "s4452_32_limit_a_diag3/"},
         {"p42962_32_schwelle_diagnose_a", "p42963_32_hysterese_diagnose_a"}},
        {{"s4482_32_range_b_diag_1/", "s4483_32_range_b_diag_2/", "s4484_32_range_b_diag_3/"},
         {"p42953_32_0xxwert_diagnose_b", "p42954_32_100xxwert_diagnose_b"}},
        {{"s4500_32_limit_b_diag1/", "s4501_32_limit_b_diag2/", "s4502_32_limit_b_diag3/"},
         {"p42965_32_schwelle_diagnose_b", "p42966_32_hysterese_diagnose_b"}},
        {{"s4532_32_range_c_diag_1/", "s4533_32_range_c_diag_2/", "s4534_32_range_c_diag_3/"},
         {"p42956_32_0xxwert_diagnose_c", "p42957_32_100xxwert_diagnose_c"}},
        {{"s4550_32_limit_c_diag1/", "s4551_32_limit_c_diag2/", "s4552_32_limit_c_diag3/"},
         {"p42968_32_schwelle_diagnose_c", "p42969_32_hysterese_diagnose_c"}},
        {{"s4582_32_range_d_diag_1/", "s4583_32_range_d_diag_2/", "s4584_32_range_d_diag_3/"},
         {"p42959_32_0xxwert_diagnose_d", "p42960_32_100xxwert_diagnose_d"}},
        {{"s4600_32_limit_d_diag1/", "s4601_32_limit_d_diag2/", "s4602_32_limit_d_diag3/"},
         {"p42977_32_schwelle_diagnose_d", "p42978_32_hysterese_diagnose_d"}},
        {{"s4662_32_range_disp1_line1__diag_1/", "s4663_32_range_disp1_line1__diag_2/",
          "s4664_32_range_disp1_line1__diag_3/"},
         {"p42971_32_0xxwert_diagnose_disp1", "p42972_32_100xxwert_diagnose_disp1"}},
        {{"s4682_32_range_disp2_line1__diag_1/", "s4683_32_range_disp2_line1__diag_2/",
          "s4684_32_range_disp2_line1__diag_3/"},
         {"p42974_32_0xxwert_diagnose_disp2", "p42975_32_100xxwert_diagnose_disp2"}},
    };
    return *families;
}

// Every twin member's path with the paths of its twins, in copy order.
using TwinMap = std::map<std::string, std::vector<std::string>, std::less<>>;
// The map is filled completely before the pointer is set and is not changed later, so references
// to its lists stay valid for the life of the process.
const TwinMap& TwinGroups() {
    static const TwinMap* const groups = [] {
        auto* made = new TwinMap();
        TwinMap& map = *made;
        for (const TwinFamily& family : TwinFamilies()) {
            for (const std::string_view member : family.Members) {
                for (const std::string_view record : family.Records) {
                    std::vector<std::string>& twins =
                        map[std::string(record) + std::string(member)];
                    // A member is left out of its own list, and the others keep the family's
                    // order. For p42950_32_0xxwert_diagnose_a in s4433_32_range_a_diag_2/ the list
                    // holds the paths in s4432_32_range_a_diag_1/ and s4434_32_range_a_diag_3/.
                    for (const std::string_view other : family.Records) {
                        if (other != record)
                            twins.push_back(std::string(other) + std::string(member));
                    }
                }
            }
        }
        return made;
    }();
    return *groups;
}

// Copies the changed member into each twin that differs and announces the copy. The value is
// read afresh for every twin: the notice of an earlier copy may have changed things.
void CopyToTwins(const RuleCall& call, const std::vector<std::string>& twins) {
    // The test for a difference is what ends the chain: every twin has a rule of its own that
    // points back at this member, and an unconditional copy would let the rules answer each other
    // without end.
    for (const std::string& path : twins) CopyValueWhenDifferent(call.Params, call.Element, path);
}

}  // namespace

// The path must match a key exactly, including the record prefix. The result is a copy that the
// caller may change without affecting the rules.
std::vector<std::string> TwinsOf(const std::string& path) {
    const auto& groups = TwinGroups();
    const auto found = groups.find(path);
    return found == groups.end() ? std::vector<std::string>{} : found->second;
}

void RegisterTwinRules(RuleTables& Tables) {
    for (const auto& group : TwinGroups()) {
        const std::vector<std::string>& twins = group.second;
        // The rule is registered under the changed member's path. The lambda captures a reference
        // to the list inside the permanent map, not to a loop variable, so it stays valid after
        // the loop; a list built locally here would have to be captured by value.
        Tables.RegisterTwinRule(group.first,
                                [&twins](const RuleCall& call) { CopyToTwins(call, twins); });
    }
}

}  // namespace rules
