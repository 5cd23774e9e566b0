/*
 * Carries the result of a finished write of working records over into the data set. OutcomeOf
 * derives one record's outcome from the exchange's attempt count and the status flags on the
 * element. RecordWrittenCopies acts on it record by record: it copies the written values, forgets
 * the device values or leaves both alone. The flags are read from the element at the time of the
 * call, so the outcome has to be taken before another exchange of that record replaces them.
 */
#include "ui/methods/working_copy.h"

#include "datamodel/data_element.h"
#include "datamodel/hart_response.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"

namespace ui::methods {

RecordOutcome OutcomeOf(const framework::DataExchangeRequest& exchange,
                        const framework::DataElementPtr& record) {
    const auto element = datamodel::AsDataElement(record);
    // Asked before the flags, because without an attempt in this exchange the flags on the element
    // say nothing about this write.
    if (!element || exchange.Attempts(record) == 0) return RecordOutcome::NotSent;
    const datamodel::StatusFlagValue flags = element->StatusFlags();
    // A communication error outranks the command class: with both set the outcome is Unknown, not
    // Taken or Refused.
    if ((flags & datamodel::sfCommErrorMask) != 0) return RecordOutcome::Unknown;
    const datamodel::StatusFlagValue refusal = flags & datamodel::sfCmdErrorMask;
    if (refusal == datamodel::kCmdClassSuccess || refusal == datamodel::kCmdClassWarning) {
        return RecordOutcome::Taken;
    }
    // An answer whose value did not decode: the converter may have taken the write.
    if (refusal == datamodel::kCmdClassTooFewBytes) return RecordOutcome::Unknown;
    return RecordOutcome::Refused;
}

void RecordWrittenCopies(framework::DTMContext& context,
                         const framework::DataExchangeRequest& write,
                         std::span<const WorkingCopy> copies) {
    framework::Parameters& p = *context.Parameters();
    for (const WorkingCopy& copy : copies) {
        // A missing working record is skipped, and the remaining copies are still handled.
        if (!p.Exists(copy.Record)) continue;
        switch (OutcomeOf(write, p.Item(copy.Record))) {
            case RecordOutcome::Taken:
                for (const CopiedMember& member : copy.Members) {
                    const auto target = p.Item(member.DataSet);
                    const auto element = datamodel::AsDataElement(target);
                    const auto working = datamodel::AsDataElement(p.Item(member.Working));
                    // The write's answer gave the working element the value the write carried
                    // as its device value; a value given to the working element since is a
                    // change the converter has not received.
                    const platform::Variant& written = working->DeviceValue.IsEmpty()
                                                           ? working->TransientValue.Get()
                                                           : working->DeviceValue.Get();
                    // Value and device value are both stored before the announcement, so whoever
                    // handles it finds the two in agreement.
                    element->StoreValue(&context, written);
                    element->StoreDeviceValue(&context, written);
                    p.DataChanged(target, "");
                }
                break;
            case RecordOutcome::Unknown:
                for (const CopiedMember& member : copy.Members) {
                    const char* path[] = {member.DataSet};
                    ForgetDeviceValues(context, path);
                }
                break;
            case RecordOutcome::NotSent:
            case RecordOutcome::Refused:
                break;
        }
    }
}

void ForgetDeviceValues(framework::DTMContext& context, std::span<const char* const> paths) {
    framework::Parameters& p = *context.Parameters();
    for (const char* path : paths) {
        if (!p.Exists(path)) continue;
        const auto target = p.Item(path);
        // An Empty device value stands for unknown; RecordWrittenCopies reads it the same way when
        // it falls back on the transient value.
        datamodel::AsDataElement(target)->DeviceValue = platform::Variant();
        context.GUIManager()->ParameterChanged(target);
    }
}

}  // namespace ui::methods
