/*
 * Compares stored values with the device's and the project file's, updates their unsent marks and
 * then decides once whether the whole data set counts as changed.
 */
#include "datamodel/final_stores.h"

#include "datamodel/data_model.h"

namespace datamodel {

namespace {

constexpr const char* kDataStatus = "DataStatus";
constexpr int16_t kEqualsDevice = 1;

// An empty device value means none is known, so it counts as no difference.
bool DiffersFromDevice(const clsDataElement& element) {
    return !element.DeviceValue.IsEmpty() &&
           !platform::StrictEquals(element.TransientValue, element.DeviceValue);
}

bool LeavesFile(const clsDataElement& element) {
    return element.KeepsValue() &&
           (element.PersistentValue.IsEmpty() ||
            !platform::StrictEquals(element.TransientValue, element.PersistentValue));
}

bool ClaimsToEqualDevice(const framework::Parameters& parameters) {
    const framework::DataElementPtr status = parameters.Find(kDataStatus);
    if (!status) return false;
    const platform::Variant value = status->IPrivateDataElement_TransientValue();
    return value.IsNumericType() && value.NumericValue() == kEqualsDevice;
}

}  // namespace

void WeighFinalStores(framework::DTMContext& context, std::span<const DataElementRef> stored,
                      std::span<const DataElementRef> matched) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    bool marks = false;
    for (const DataElementRef& element : stored) {
        if (!element) continue;
        if (!element->DeviceValue.IsEmpty()) {
            const bool unsent = DiffersFromDevice(*element);
            // Announced only when the mark flips, so an unchanged element triggers no change
            // handling.
            if (element->UnsentChange() != unsent) {
                element->SetUnsentChange(unsent);
                // Lives to the end of this block, so stores made while the change is handled stay
                // untracked too.
                const FinalStores final(*parameters);
                parameters->DataChanged(element, "");
            }
        }
        marks = marks || LeavesFile(*element);
    }
    // The matched elements matter only while nothing has marked the set yet and its status still
    // claims equality; one differing value is enough.
    if (!marks && ClaimsToEqualDevice(*parameters)) {
        for (const DataElementRef& element : matched) {
            if (element && DiffersFromDevice(*element)) {
                marks = true;
                break;
            }
        }
    }
    const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel());
    // Without a clsDataModel the set is not marked, though the elements' unsent marks above are
    // already updated.
    if (!marks || !model) return;
    parameters->SetDataSetModified(1);
    model->MarkDataSetChanged(*parameters);
}

}  // namespace datamodel
