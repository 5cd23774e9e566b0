#include "dtm/main/reading_pages.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "datamodel/data_element.h"
#include "dtm/dtm_state.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "dtm/page_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "framework/parameters.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/nav_ctrl_helpers.h"

namespace dtm {

namespace {

// The tags of the rows a page's read gathers (command rows aside), for a page with a read; none
// for any other control. Form tables are constant: each page is made once per process, only to
// list its rows (never started). Never destroyed, like the other tables a release may read.
const std::vector<std::string>& ReadRowTags(const std::string& progId) {
    static auto* const known = new std::map<std::string, std::vector<std::string>>();
    if (const auto found = known->find(progId); found != known->end()) return found->second;
    std::vector<std::string> tags;
    try {
        const std::shared_ptr<widgets::UserControl> control = ui::CreateControl(progId);
        auto* const print = dynamic_cast<IPrivatePrint*>(control.get());
        if (print != nullptr &&
            dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad*>(control.get()) != nullptr) {
            for (const platform::ObjectPtr& item : print->IPrivatePrint_GetParameters("")) {
                const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(item);
                if (row && row->ControlType() != framework::pctlCommandButton) {
                    tags.push_back(row->ParameterTag());
                }
            }
        }
    } catch (const std::exception&) {
        tags.clear();  // a page that cannot be asked reads nothing here
    }
    return known->emplace(progId, std::move(tags)).first->second;
}

// What a read of the element brings: its record, or the element outside records.
datamodel::DataElementRef ReadUnitOf(const framework::Parameters& parameters,
                                     const std::string& path) {
    const datamodel::DataElementRef element = datamodel::AsDataElement(parameters.Find(path));
    if (!element) return nullptr;
    datamodel::DataElementRef record = element->GetParentParameter(parameters);
    return record ? record : element;
}

}  // namespace

std::vector<std::string> NodesWhosePageReads(framework::DTMContext& DTMContext,
                                             const std::string& path) {
    std::vector<std::string> captions;
    const std::shared_ptr<framework::Parameters> parameters = DTMContext.Parameters();
    const std::shared_ptr<DTMState> state = DTMStateOf(DTMContext);
    const auto navigation =
        state ? std::dynamic_pointer_cast<clsNavigation>(state->Navigation) : nullptr;
    if (!parameters || !navigation) return captions;
    const datamodel::DataElementRef unit = ReadUnitOf(*parameters, path);
    if (!unit) return captions;
    const auto tree = platform::XmlDocument::Create();
    if (!tree->LoadXml(ui::ExpandTreeTexts(navigation->CurTreeStructure(), &DTMContext))) {
        return captions;
    }
    for (const platform::XmlNode& node : ShownTreeNodes(*tree)) {
        const std::vector<std::string>& tags = ReadRowTags(node.GetAttribute("ctl").value_or(""));
        const bool reads = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
            return ReadUnitOf(*parameters, tag) == unit;
        });
        const std::string caption = node.GetAttribute("caption").value_or("");
        if (reads && std::find(captions.begin(), captions.end(), caption) == captions.end()) {
            captions.push_back(caption);
        }
    }
    return captions;
}

}  // namespace dtm
