#include "rules/derived_uses.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "datamodel/data_model.h"
#include "platform/variant.h"
#include "rules/rule_follow.h"

namespace rules {

namespace {

using datamodel::clsDataElement;
using datamodel::DataElementRef;

// The triggers of the rules whose only work is the use they give: each derives it from values.
constexpr std::array<std::string_view, 17> kUseRules{
    // Counter control and measured value of counters A, C and D.
    "p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung",
    "p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",
    "p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung",
    "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
    "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
    "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
    // Display modes, line-2 objects (AI line 2 among them) and line-1 measured values of
    // displays 1 and 2; the graphic page's scaling mode.
    "p42325_32_display_1_darstellung/p42325_32_display_1_darstellung",
    "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung",
    "p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
    "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
    "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2",
    "p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
    "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
    "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2",
    "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
    "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
    "p14400_32_skalierungsmode_grafik/p14400_32_skalierungsmode_grafik",
};

// One rule's run on the values held now: what it would claim and what it read.
struct Derived {
    DataElementRef Trigger;
    std::vector<std::pair<DataElementRef, bool>> Given;
    std::vector<DataElementRef> Read;

    bool Claims(const clsDataElement* element) const {
        return std::any_of(Given.begin(), Given.end(),
                           [element](const auto& use) { return use.first.get() == element; });
    }
};

std::vector<Derived> RunUseRules(const RuleTable& table, const framework::Parameters& Params) {
    std::vector<Derived> runs;
    const std::shared_ptr<framework::DTMContext> context = Params.Context();
    if (!context) return runs;
    // Nothing is stored while uses are only derived: the rules read the container.
    auto& params = const_cast<framework::Parameters&>(Params);
    const auto model = std::dynamic_pointer_cast<datamodel::clsDataModel>(Params.DataModel());
    for (const std::string_view path : kUseRules) {
        const RuleHandler* rule = table.Find(path);
        const DataElementRef trigger = datamodel::AsDataElement(Params.Item(path));
        if (rule == nullptr || !trigger ||
            std::any_of(runs.begin(), runs.end(),
                        [&trigger](const Derived& run) { return run.Trigger == trigger; })) {
            continue;
        }
        const RuleCall call{trigger, *context, params, model, trigger->Name, 1};
        UsesAsDerived derived;
        try {
            (*rule)(call);
        } catch (const platform::VbError&) {
            continue;  // its claims are not derived: the elements it claims are left out
        }
        runs.push_back({trigger, std::move(derived.Given), std::move(derived.Read)});
    }
    return runs;
}

// The use the derived claims on `element` decide, as rule_follow settles claims: the claim of a
// rule that claims the other's trigger weighs more; between others "not used" wins.
std::optional<bool> Deciding(const std::vector<const Derived*>& claiming,
                             const clsDataElement* element) {
    const auto useOf = [element](const Derived& run) {
        return std::find_if(run.Given.begin(), run.Given.end(),
                            [element](const auto& use) { return use.first.get() == element; })
            ->second;
    };
    const Derived* deciding = nullptr;
    for (const Derived* run : claiming) {
        if (!deciding) {
            deciding = run;
            continue;
        }
        const bool over = run->Claims(deciding->Trigger.get());
        const bool under = deciding->Claims(run->Trigger.get());
        if ((over && !under) || (over == under && !useOf(*run))) deciding = run;
    }
    return deciding ? std::optional<bool>(useOf(*deciding)) : std::nullopt;
}

}  // namespace

std::vector<datamodel::UseFollowingValues> DerivedUsesFollowingValues(
    const RuleTable& table, const framework::Parameters& Params) {
    const std::vector<Derived> runs = RunUseRules(table, Params);
    std::vector<const clsDataElement*> seen;
    std::vector<datamodel::UseFollowingValues> uses;
    for (const Derived& run : runs) {
        for (const auto& given : run.Given) {
            const DataElementRef& element = given.first;
            if (std::find(seen.begin(), seen.end(), element.get()) != seen.end()) continue;
            seen.push_back(element.get());
            // Every claim it holds now is one of these rules': no other rule's claim is derived.
            const std::vector<UseClaim> live = UseClaimsOn(*element);
            const bool derivedAll = std::all_of(live.begin(), live.end(), [&](const UseClaim& c) {
                return c.Table == &table &&
                       std::any_of(runs.begin(), runs.end(),
                                   [&c](const Derived& r) { return r.Trigger == c.Trigger; });
            });
            if (!derivedAll) continue;
            std::vector<const Derived*> claiming;
            for (const Derived& other : runs) {
                if (other.Claims(element.get())) claiming.push_back(&other);
            }
            const std::optional<bool> use = Deciding(claiming, element.get());
            if (!use) continue;
            datamodel::UseFollowingValues& one = uses.emplace_back();
            one.Element = element;
            one.Valid = *use;
            one.Follows.push_back(element);
            for (const Derived* rule : claiming) {
                one.Follows.push_back(rule->Trigger);
                one.Follows.insert(one.Follows.end(), rule->Read.begin(), rule->Read.end());
            }
        }
    }
    return uses;
}

}  // namespace rules
