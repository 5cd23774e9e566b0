#pragma once
// What a write of a method's working copy leaves in the data set. A working copy is a set of
// temporary records the method fills and writes; each has a record in the data set that keeps
// what the converter holds (the zero point's "s53200_32_zero_calib_value/", the density's "_r"
// points). Once the write has completed, also after a Cancel, each record counts by the
// outcome of its own request:
//   taken (answered without refusal): the data set's members get the written values, as their
//     values and device values;
//   answer lost, damaged or undecodable: the converter may hold either value, so the data set's
//     members keep their values with an unknown device value;
//   refused, or never sent (the exchange ended before it): they keep both.
// A device function the converter may have started without the DTM seeing it accepted leaves
// the data set's elements of its result with unknown device values the same way.

#include <cstdint>
#include <span>

#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"

namespace ui::methods {

// A value member of a working record and the data set's element that keeps it (paths).
struct CopiedMember {
    const char* Working;
    const char* DataSet;
};

struct WorkingCopy {
    const char* Record;  // the working record, written; ends in "/"
    std::span<const CopiedMember> Members;
};

enum class RecordOutcome { NotSent, Taken, Unknown, Refused };

// The outcome of the request of `record` in the running or last exchange of `exchange`.
RecordOutcome OutcomeOf(const framework::DataExchangeRequest& exchange,
                        const framework::DataElementPtr& record);

// After a write of the working copy on `write`: each record's data-set members as its outcome
// says (above), each one announced.
void RecordWrittenCopies(framework::DTMContext& context,
                         const framework::DataExchangeRequest& write,
                         std::span<const WorkingCopy> copies);

// The elements' device values become unknown; their values stay (nothing for the rules or the
// project), only the rows showing them are refreshed. Paths that do not exist are skipped.
void ForgetDeviceValues(framework::DTMContext& context, std::span<const char* const> paths);

}  // namespace ui::methods
