#pragma once
// Tree visibility by device configuration: the navigation tree names every page and method a
// converter of this type can have; ApplyDeviceTreeVisibility hides the nodes of the
// configurable groups and then shows those that the device's slot hardware, counter selection,
// HART mode, communication select, service access, concentration and density options and the
// user level call for. A fixed table over node keys of the tree file and element paths of the
// data model; where two steps touch the same node, the later one wins.
//
// The INI switch [TreeView] "HideNonActiveTreeElements" of Resources\DTM.ini governs the whole
// table: only "TRUE" in any letter case turns it on; otherwise the document stays as it is.
// The DTM object installs it as the tree-visibility hook (dtm/tree_visibility_hook.h), so the
// navigation object and the documentation output follow the same rules.

#include <string>
#include <string_view>
#include <vector>

#include "framework/dtm_context.h"
#include "platform/xml.h"

namespace rules {

// Applies the table to the tree document in place. Every call reads the switch, the element
// values and the user level afresh. A key that the document does not hold is skipped; an
// element the container does not hold raises error 5.
void ApplyDeviceTreeVisibility(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc);

// The access the table asks of the user before it shows a node: service access (the service
// password holds the service access code), user level 2 (maintenance) or higher, or none
// beyond the device's configuration.
enum class NodeAccess { None, Service, Maintenance };
NodeAccess AccessNeeded(std::string_view NodeKey);

// Sets "invisibleStatus" to "true" on the node of each key, in the order given; a key that no
// node carries is skipped.
void HideTreeNodes(const std::vector<std::string>& NodeKeys, platform::XmlDocument& TreeDoc);

}  // namespace rules
