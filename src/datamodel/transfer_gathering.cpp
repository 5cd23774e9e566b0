/*
 * Turns the controls of a page into the lists that transfer and printing work from. Control
 * reaches an element through its row: a control that is a ctlParameter is looked up in the
 * ParamSite, and its link yields the data element. For a transfer, CheckTransferParameter then
 * judges that element and AddTransferParameter queues it or its record, with a name list shared
 * over one gathering to stop repeats. The display list instead sorts by ScreenOrderKey and lets
 * nested pages add to the same collection. Controls that are no rows, or rows without an element,
 * are skipped.
 */
#include "datamodel/transfer_gathering.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "dtm/page_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "widgets/user_control.h"

namespace datamodel {

namespace {

// Null stands both for a row without a link and for a link that yields no data element, so callers
// test only the result.
DataElementRef BoundElement(const framework::ctlParamSite& site, const widgets::Control& row) {
    const framework::ParamLinkPtr link = site.GetParamLink(row);
    return link ? AsDataElement(link->IPrivateParamLink_DataElement()) : nullptr;
}

}  // namespace

// Both results are set on every path, so callers need not preset them. An element flagged for the
// direction counts as addressable even without a command of its own, as a record may be. One with
// only a command and position, say command 0 and position 0, gives bSelected False and
// bAddressable True when bMember is False; AddTransferParameter reads that pair as "go by way of
// the record". Zero is a valid command and position; only negative numbers mean there is none.
void CheckTransferParameter(clsDataElement& Element, bool bWrite, bool bMember,
                            framework::DTMContext& DTMContext, bool& bSelected,
                            bool& bAddressable) {
    const bool chosen = bWrite ? Element.IPrivateDataElement_IsDownloadParam(DTMContext)
                               : Element.IPrivateDataElement_IsUploadParam(DTMContext);
    const bool addressed =
        bWrite ? Element.HARTParamWriteCommand >= 0 && Element.WriteRequestPosition >= 0
               : Element.HARTParamReadCommand >= 0 && Element.ReadResponsePosition >= 0;
    if (!chosen && !addressed) {
        bSelected = bMember;
        bAddressable = false;
        return;
    }
    bSelected = bMember || chosen;
    bAddressable = true;
}

// Three outcomes follow from the first check: a flagged element is its own transfer unit, an
// element with only a command and position is replaced by its record, and one with neither is
// refused.
bool AddTransferParameter(const DataElementRef& Element, framework::DataExchangeRequest& Request,
                          bool bWrite, framework::DTMContext& DTMContext, TransferNames& Added) {
    bool selected = false;
    bool addressable = false;
    CheckTransferParameter(*Element, bWrite, false, DTMContext, selected, addressable);
    DataElementRef unit = Element;
    if (addressable && !selected) {
        // A value member: its record is the transfer unit.
        const framework::Parameters& parameters = *DTMContext.Parameters();
        // A name ending in "/" marks a record, which has no further record to look up and stands
        // for itself.
        unit = Element->Name.ends_with("/") ? Element : Element->GetParentParameter(parameters);
        // An unflagged element outside any record has no unit that could carry it.
        if (!unit) return false;
        CheckTransferParameter(*unit, bWrite, false, DTMContext, selected, addressable);
        if (selected) {
            for (const framework::DataElementPtr& item :
                 parameters.GetParameterCollection(unit->Name)) {
                const DataElementRef member = AsDataElement(item);
                if (!member || member == unit) continue;
                bool memberSelected = false;
                bool memberAddressable = false;
                CheckTransferParameter(*member, bWrite, true, DTMContext, memberSelected,
                                       memberAddressable);
                addressable = addressable || memberAddressable;
                if (!memberSelected) {
                    selected = false;  // a member that cannot go keeps the record back
                    break;
                }
            }
        }
    }
    if (!selected || !addressable) return false;
    // The test is on the unit's name, not the row's element: when two rows show members of one
    // record, the first queues the record and the second returns False here.
    if (Added.Exists(unit->Name)) return false;
    Added.Add(unit->Name, unit->Name);
    Request.AddRequest(unit, bWrite);
    return true;
}

void CollectTransferParameters(framework::DataExchangeRequest& Request, bool bWrite,
                               const std::vector<widgets::ControlPtr>& Controls,
                               framework::DTMContext& DTMContext,
                               const framework::ctlParamSite& ParamSite) {
    TransferNames added;
    const std::vector<widgets::ControlPtr> controls = Controls;  // commits may refresh the page
    for (const widgets::ControlPtr& control : controls) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row || row->ControlType() == framework::pctlCommandButton) continue;
        const framework::ParamLinkPtr link = ParamSite.GetParamLink(*row);
        if (!link) continue;
        if (const DataElementRef element = AsDataElement(link->IPrivateParamLink_DataElement())) {
            AddTransferParameter(element, Request, bWrite, DTMContext, added);
        }
        // An edit under way is the user's value: it is taken before the write.
        if (bWrite) link->IPrivateParamLink_ValidateParameter();
    }
}

// Names come in order of first appearance. Without a parameter container no record can be looked
// up, so the list is empty.
std::vector<std::string> RecordsOfRows(const std::vector<widgets::ControlPtr>& Controls,
                                       const framework::DTMContext& DTMContext,
                                       const framework::ctlParamSite& ParamSite) {
    std::vector<std::string> records;
    const std::shared_ptr<framework::Parameters> parameters = DTMContext.Parameters();
    if (!parameters) return records;
    for (const widgets::ControlPtr& control : Controls) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row) continue;
        const DataElementRef element = BoundElement(ParamSite, *row);
        if (!element) continue;
        const DataElementRef record =
            element->Name.ends_with("/") ? element : element->GetParentParameter(*parameters);
        const std::string& name = record ? record->Name : element->Name;
        if (std::find(records.begin(), records.end(), name) == records.end()) {
            records.push_back(name);
        }
    }
    return records;
}

// Container offsets weigh 50 times as much as the row's own, which tends to keep the rows of one
// frame together. A row at Top 300, Left 100 in a frame at Top 1000, Left 200 gets 50000 + 50000 +
// 300 + 500 = 100800. The walk ends at the page, or at the outermost container if the page is not
// met.
float ScreenOrderKey(const widgets::Control& Control) {
    float key = 0;
    const widgets::Control* page = Control.Parent();
    for (const widgets::Control* container = Control.Container();
         container != nullptr && container != page; container = container->Container()) {
        key += 50.0f * static_cast<float>(container->Top()) +
               250.0f * static_cast<float>(container->Left());
    }
    return key + static_cast<float>(Control.Top()) + 5.0f * static_cast<float>(Control.Left());
}

void CollectDisplayedParameters(platform::Collection<framework::DataElementPtr>& collPars,
                                const std::vector<widgets::ControlPtr>& Controls,
                                framework::DTMContext& DTMContext,
                                const framework::ctlParamSite& ParamSite) {
    // Elements already present keep their places; positions for this page are counted from here.
    const size_t before = collPars.Count();
    std::vector<float> keys;  // one per element this call inserted, in collPars order
    for (const widgets::ControlPtr& control : Controls) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row) continue;
        const DataElementRef bound = BoundElement(ParamSite, *row);
        if (!bound) continue;
        try {
            // The key is worked out before anything is inserted, so a row that fails here leaves
            // both collPars and keys untouched.
            const float key = ScreenOrderKey(*row);
            const framework::DataElementPtr element = DTMContext.Parameters()->Item(bound->Name);
            const std::string name = element->IPrivateDataElement_Name();
            if (collPars.Exists(name)) continue;  // keeps its first place
            // Finds the first key greater than the new one; passing over equal keys keeps rows of
            // the same key in row order. Positions in collPars count from 1: with 3 earlier
            // elements and keys 100 and 300, a key of 200 gives i = 1 and goes before position 5,
            // where the element of key 300 stands.
            size_t i = 0;
            while (i < keys.size() && !(keys[i] > key)) ++i;
            if (i < keys.size()) {
                collPars.AddBefore(element, name, before + i + 1);
            } else {
                collPars.Add(element, name);
            }
            // Must follow each successful insertion at the same index, or later positions would
            // point at the wrong elements.
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), key);
        } catch (const platform::VbError&) {
            // A row whose position or element cannot be read is left out.
        }
    }
    // A second pass, so that nested pages cannot shift the positions counted above. Their errors
    // are not caught here.
    for (const widgets::ControlPtr& control : Controls) {
        if (auto* nested = dynamic_cast<dtm::IPrivateGUIExtenstions*>(control.get())) {
            nested->IPrivateGUIExtenstions_GetDisplayedParameters(collPars);
        }
    }
}

platform::Collection<platform::ObjectPtr> CollectPageParameterControls(
    const std::vector<widgets::ControlPtr>& Controls) {
    platform::Collection<platform::ObjectPtr> result;
    for (const widgets::ControlPtr& control : Controls) {
        auto* nested = dynamic_cast<dtm::IPrivatePrint*>(control.get());
        if (nested == nullptr) continue;
        try {
            // The nested page's whole list is fetched before the first item is added, so a page
            // that fails to deliver it contributes nothing.
            for (const platform::ObjectPtr& item :
                 nested->IPrivatePrint_GetParameters(control->Name())) {
                result.Add(item);
            }
        } catch (const platform::VbError&) {
            // A nested page that cannot be asked is passed over.
        }
    }
    for (const widgets::ControlPtr& control : Controls) {
        if (std::dynamic_pointer_cast<framework::ctlParameter>(control)) result.Add(control);
    }
    return result;
}

}  // namespace datamodel
