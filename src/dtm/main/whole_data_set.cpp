/*
 * Runs the pass after a replaced data set: the change announcement comes first, then, if the
 * context's data model is a clsDataModel, its settling and the new reference.
 */
#include "dtm/main/whole_data_set.h"

#include "datamodel/data_model.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"

namespace dtm {

void ProcessWholeDataSet(framework::DTMContext& context) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) platform::RaiseError(platform::vbErrObjectNotSet, "No parameter container");
    {
        // The block ends the guard's lifetime before the model's steps below run.
        framework::TrackChangesOff off(*parameters);
        parameters->DataSetChanged();
    }
    if (const auto model =
            std::dynamic_pointer_cast<datamodel::clsDataModel>(context.DataModel())) {
        // An upload's values count as they stand after the pass.
        model->SettleDeviceUpdate(*parameters);
        model->TakeUnchangedReference(*parameters);
    }
}

}  // namespace dtm
