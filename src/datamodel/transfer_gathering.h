#pragma once
// The lists a parameter page needs of its parameter rows: the device records and elements to
// read or write when its read/write bar asks (CollectTransferParameters), the data elements
// it shows in screen order (CollectDisplayedParameters, for printing) and its rows themselves
// (CollectPageParameterControls).
//
// A transfer moves whole records: a row bound to a record member queues the record (once per
// gathering), with its header and all members. Command buttons take no part. A record whose
// value the project does not hold validly is queued all the same: the write request's
// builder refuses it, and the write sends nothing (BuildTransactionRequest).

#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/ctl_param_site.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "platform/collection.h"
#include "widgets/control.h"

namespace datamodel {

// Names queued in one gathering.
using TransferNames = platform::Collection<std::string>;

// Whether Element takes part in a read (bWrite False) or write, as itself or (bMember True)
// as a member of a record being transferred. bSelected: it is to be transferred (a member
// always); bAddressable: it has the
// command and position for that direction, or is a transfer unit.
void CheckTransferParameter(clsDataElement& Element, bool bWrite, bool bMember,
                            framework::DTMContext& DTMContext, bool& bSelected, bool& bAddressable);

// Queues Element, or the record it belongs to, in Request unless Added already names it; True
// when something was queued.
bool AddTransferParameter(const DataElementRef& Element, framework::DataExchangeRequest& Request,
                          bool bWrite, framework::DTMContext& DTMContext, TransferNames& Added);

// The page's rows in Controls order, command buttons skipped: each row's element (or its
// record) is queued once. For a write each of these rows then commits an edit under way
// (IPrivateParamLink_ValidateParameter); a row the user did not edit changes nothing. Errors
// of the request or of a link reach the caller.
void CollectTransferParameters(framework::DataExchangeRequest& Request, bool bWrite,
                               const std::vector<widgets::ControlPtr>& Controls,
                               framework::DTMContext& DTMContext,
                               const framework::ctlParamSite& ParamSite);

// The records of the page's rows (a row's element outside records, itself), each once: what a
// page's write may leave out (MarkedValuesLeftOut).
std::vector<std::string> RecordsOfRows(const std::vector<widgets::ControlPtr>& Controls,
                                       const framework::DTMContext& DTMContext,
                                       const framework::ctlParamSite& ParamSite);

// The screen-order key of a row: for every container around it but the page, 50 x Top +
// 250 x Left; then the row's own Top + 5 x Left (twips).
float ScreenOrderKey(const widgets::Control& Control);

// Inserts the elements of the page's rows into collPars (keyed by element name) in screen
// order behind what collPars held before; equal keys keep the row order; an element already
// in collPars keeps its first place. Then nested pages append theirs.
void CollectDisplayedParameters(platform::Collection<framework::DataElementPtr>& collPars,
                                const std::vector<widgets::ControlPtr>& Controls,
                                framework::DTMContext& DTMContext,
                                const framework::ctlParamSite& ParamSite);

// The rows of nested pages (each page's IPrivatePrint_GetParameters), then the page's own
// rows, in Controls order; nothing removed or de-duplicated.
platform::Collection<platform::ObjectPtr> CollectPageParameterControls(
    const std::vector<widgets::ControlPtr>& Controls);

}  // namespace datamodel
