/*
 * Marks nodes of the navigation tree as hidden or visible by looking up element values in constant
 * tables of node keys. ApplyDeviceTreeVisibility first hides a fixed base set, then shows nodes
 * again step by step, and ends with the user level, which can only hide. The order matters because
 * each step overwrites the mark an earlier one left on the same node. AccessNeeded reads the same
 * key lists without touching a tree, so a key moved between lists changes both the marks and its
 * answer. HideTreeNodes works on the caller's keys and does not consult the INI switch.
 */
#include "rules/tree_visibility.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "dtm/nav_helpers.h"
#include "framework/user_access.h"
#include "platform/component_info.h"
#include "platform/ini_file.h"
#include "platform/vb_string.h"
#include "rules/container_access.h"
#include "rules/service_access.h"

namespace rules {

namespace {

constexpr std::string_view kSlotA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr std::string_view kSlotB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr std::string_view kSlotC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr std::string_view kSlotD = "p42099_32_hardware_d/p42099_32_hardware_d";
constexpr std::string_view kCounter1Selection =
    "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
constexpr std::string_view kHartOpMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
constexpr std::string_view kCommunicationSelect =
    "p43333_32_communication_select/p43333_32_communication_select";
constexpr std::string_view kServicePassword = "ServicePassword";
constexpr std::string_view kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
constexpr std::string_view kDensityAvailable =
    "p53637_32_density_available/p53637_32_density_available";

constexpr int32_t kOtherInterface = 6;  // communication select: no HART interface page

// The tables below are constant data that is never destroyed: a DTM released late in the
// process's exit (from a static object) still reads them.

// The configurable nodes, hidden first, in order.
constexpr std::string_view kHiddenNodes[] = {
    "Node720",  "Node199",  "Node805",  "Node871",  "Node965",  "Node1014", "Node1071",
    "Node1078", "Node314",  "Node1147", "Node1233", "Node1347", "Node1399", "Node1459",
    "Node1469", "Node433",  "Node1554", "Node1606", "Node1665", "Node1753", "Node1869",
    "Node1923", "Node1985", "Node2259", "Node3107", "Node784",  "Node4649", "Node4650",
    "Node4757", "Node1432", "Node1433", "Node1434", "Node4800", "Node4818", "Node649",
};

// A value of an element and the node keys it shows, in order (nullptr ends a shorter list).
struct ShowRow {
    // Codes are distinct within each table below, so at most one row applies to a value.
    int32_t Code;
    std::array<const char*, 2> Keys;
};

// Slot hardware: the nodes each hardware code shows; codes without a row show nothing.
struct SlotRows {
    std::string_view Path;
    // A view of one of the constant arrays below, which has to outlive the table that refers to
    // it.
    std::span<const ShowRow> Rows;
};

// A row with one key leaves its second pointer null through aggregate initialization. Node199 is
// also in kUserLevel2Nodes, so code 1 shows it only to a user of maintenance level or higher;
// Node314 and Node433 of the next slots behave the same way.
constexpr ShowRow kSlotARows[] = {
    {1, {"Node720", "Node199"}}, {2, {"Node805"}}, {3, {"Node871"}}, {4, {"Node965"}},
    {5, {"Node1014"}},           {6, {"Node1071"}}};
constexpr ShowRow kSlotBRows[] = {{1, {"Node1078", "Node314"}},
                                  {2, {"Node1147"}},
                                  {3, {"Node1233"}},
                                  {4, {"Node1347"}},
                                  {5, {"Node1399"}},
                                  {6, {"Node1459"}}};
constexpr ShowRow kSlotCRows[] = {
    {1, {"Node1469", "Node433"}}, {4, {"Node1554"}}, {5, {"Node1606"}}};
constexpr ShowRow kSlotDRows[] = {
    {2, {"Node1665"}}, {3, {"Node1753"}}, {4, {"Node1869"}}, {5, {"Node1923"}}};
// Codes 2 and 3 lead to the same node, and any other code leaves all three counter nodes hidden.
constexpr ShowRow kCounter1Rows[] = {
    {1, {"Node1985", "Node3107"}}, {2, {"Node2259"}}, {3, {"Node2259"}}};

constexpr SlotRows kSlotTable[] = {
    {kSlotA, kSlotARows},
    {kSlotB, kSlotBRows},
    {kSlotC, kSlotCRows},
    {kSlotD, kSlotDRows},
    {kCounter1Selection, kCounter1Rows},
};

// Service nodes hidden without the service access code, in order.
constexpr std::string_view kServiceNodes[] = {"Node4685", "Node4686", "Node4729", "Node4740"};
// Apart from Node4756 these keys are in kHiddenNodes too, so they start hidden and the service
// branch has to show them one by one.
constexpr std::string_view kServicePageNodes[] = {"Node4756", "Node4757", "Node1432", "Node1433",
                                                  "Node1434", "Node4800", "Node4818"};
constexpr std::string_view kUserLevel2Nodes[] = {"Node490", "Node495", "Node199",
                                                 "Node314", "Node433", "Node4684"};

// Every change of a mark in this file passes through here, so a key the tree lacks is skipped for
// all tables alike.
void SetHidden(std::string_view key, bool hidden, platform::XmlDocument& tree) {
    platform::XmlNode node = dtm::SelectNodeByAttribute(tree, "key", std::string(key));
    if (node) dtm::SetTreeNodeHidden(node, hidden);
}

void HideNodes(std::span<const std::string_view> keys, platform::XmlDocument& tree) {
    for (const std::string_view key : keys) SetHidden(key, true, tree);
}

void ShowNode(std::string_view key, platform::XmlDocument& tree) {
    SetHidden(key, false, tree);
}

// A missing or differently worded entry does not compare equal to TRUE, which leaves the rules
// off.
bool RulesSwitchedOn() {
    const std::string value = platform::ReadIniString(
        platform::ComponentPath("\\Resources\\DTM.ini"), "TreeView", "HideNonActiveTreeElements");
    return platform::UCase(value) == "TRUE";
}

}  // namespace

// The service lists and the maintenance list share no key, so the order of the two checks does not
// affect the result. The answer covers access alone: Node199 gives Maintenance, although its
// visibility also needs code 1 in slot A.
NodeAccess AccessNeeded(std::string_view NodeKey) {
    const auto listed = [&](std::span<const std::string_view> keys) {
        return std::find(keys.begin(), keys.end(), NodeKey) != keys.end();
    };
    if (listed(kServiceNodes) || listed(kServicePageNodes)) return NodeAccess::Service;
    if (listed(kUserLevel2Nodes)) return NodeAccess::Maintenance;
    return NodeAccess::None;
}

void HideTreeNodes(const std::vector<std::string>& NodeKeys, platform::XmlDocument& TreeDoc) {
    for (const std::string& key : NodeKeys) SetHidden(key, true, TreeDoc);
}

void ApplyDeviceTreeVisibility(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc) {
    if (!RulesSwitchedOn()) return;
    const framework::Parameters& params = ParametersOf(DTMContext);

    // Starting from a hidden state clears what an earlier configuration showed: when slot A
    // changes from 2 to 3, Node805 goes back to hidden and only Node871 is shown.
    HideNodes(kHiddenNodes, TreeDoc);

    for (const SlotRows& slot : kSlotTable) {
        const platform::Variant& value = ElementAt(params, slot.Path)->TransientValue;
        for (const ShowRow& row : slot.Rows) {
            if (!ValueIs(value, row.Code)) continue;
            for (const char* key : row.Keys) {
                if (key) ShowNode(key, TreeDoc);
            }
            break;
        }
    }

    // Both conditions must hold; with the other interface selected, Node784 keeps the hidden mark
    // from the base set whatever the HART mode.
    if (ElementValueIs(params, kHartOpMode, 1) &&
        !ElementValueIs(params, kCommunicationSelect, kOtherInterface)) {
        ShowNode("Node784", TreeDoc);
    }
    // Both nodes are in the base set, so exactly one of the pair ends up visible.
    ShowNode(
        ElementValueIs(params, kCommunicationSelect, kOtherInterface) ? "Node4650" : "Node4649",
        TreeDoc);

    // The code is a setting of the installation (rules::IsServiceAccessCode), the same check
    // that sets the access level the device itself enforces.
    if (IsServiceAccessCode(ElementAt(params, kServicePassword)->TransientValue)) {
        ShowNode("Node4757", TreeDoc);
        // These three pages need code 1 in their slot as well as service access. With slots A and
        // C at 1 and slot B at 2, Node1432 and Node1434 appear and Node1433 stays hidden.
        if (ElementValueIs(params, kSlotA, 1)) ShowNode("Node1432", TreeDoc);
        if (ElementValueIs(params, kSlotB, 1)) ShowNode("Node1433", TreeDoc);
        if (ElementValueIs(params, kSlotC, 1)) ShowNode("Node1434", TreeDoc);
        ShowNode("Node4800", TreeDoc);
        ShowNode("Node4818", TreeDoc);
    } else {
        // These four nodes are not in the base set, so this is the only step that hides them; with
        // service access their marks stay as the document has them.
        HideNodes(kServiceNodes, TreeDoc);
        HideNodes(kServicePageNodes, TreeDoc);
    }

    if (ElementValueIs(params, kConcentrationEnable, 1)) ShowNode("Node649", TreeDoc);

    // Node495 is not in the base set either, so both branches set its mark explicitly. Any value
    // that does not match 0 shows it.
    if (ElementValueIs(params, kDensityAvailable, 0)) {
        SetHidden("Node495", true, TreeDoc);
    } else {
        ShowNode("Node495", TreeDoc);
    }

    // This has to stay the last step, since it takes back nodes that the slot rows and the density
    // option have just shown. Without a user access object the observer level applies.
    const auto& userAccess = DTMContext.UserAccess();
    const int32_t userLevel = userAccess ? userAccess->UserLevel() : framework::kUserLevelObserver;
    if (userLevel < framework::kUserLevelMaintenance) HideNodes(kUserLevel2Nodes, TreeDoc);
}

}  // namespace rules
