// The pass over the whole data set after the DTM replaced it: a new data set, a project loaded,
// a parameter document imported, an upload ended.
#pragma once

namespace framework {
class DTMContext;
}

namespace dtm {

// Announces the whole data set as changed (the data model brings every element's unit
// dependents, copies and device rules up to date; the open user interfaces refresh), with
// change tracking off so that the pass itself marks nothing modified, and makes the values it
// leaves the data model's unchanged reference. Errors reach the caller.
void ProcessWholeDataSet(framework::DTMContext& context);

}  // namespace dtm
