#pragma once
// How the reference frame changes a parameter: as a person does on a parameter page. The frame
// binds a parameter row (ctlParameter) to the element through the DTM's own parameter link,
// lets the link fill the row, then starts an edit, types the text and ends the edit. The link
// checks the input as it is typed (the element's input validation) and commits it when the
// edit ends; the DTM's change handling and rules run as for a page. Nothing goes around the
// link: the parameter import of the FDT interface, which takes values unchecked, is not used.
//
// What a row offers decides what can be typed: a selection list takes one of its entries (by
// key or by its text as the frame shows it), a check box yes or no, a text field at most the
// element's number of characters. A refused input leaves the element as it was and is
// described in one line that names the reason and what is allowed.

#include <memory>
#include <string>

namespace framework {
class DTMContext;
class ctlParameter;
}  // namespace framework
namespace datamodel {
class clsDataElement;
}

namespace frame {

// Types input into a row bound to element and ends the edit. Returns "" when the DTM took the
// value, else why not ("out of range: allowed 0 .. 9999 kg/s", "read-only", ...).
std::string EditParameter(const std::shared_ptr<framework::DTMContext>& context,
                          const std::shared_ptr<datamodel::clsDataElement>& element,
                          const std::string& input);

// Why no door stores a value into element where it is a record's copy of a central unit (it holds
// the central unit's code at every moment), naming the central unit to change; "" for any other
// element.
std::string CentralUnitCopyReason(const framework::DTMContext& context,
                                  const datamodel::clsDataElement& element);

// Types input into a row of an open page or method, which the page's own link has filled, and
// ends the edit, with the same choices and reasons as EditParameter. A row bound to no element
// takes the text as typed.
std::string EditRow(const std::shared_ptr<framework::DTMContext>& context,
                    framework::ctlParameter& row, const std::string& input);

}  // namespace frame
