/*
 * Carries the result of an ended density calibration into the object store. A successful run
 * copies one reference record, type byte and value, into the matching stored point and then
 * updates the calibration state, which later runs consult. Unknown function numbers change
 * nothing.
 */
#include "density_calibration.h"

namespace device {
namespace {

constexpr uint16_t kTwoPoint = 1740;
constexpr uint16_t kSinglePoint = 1741;
constexpr uint16_t kSecondPoint = 1742;

constexpr uint8_t kStored = 33;
constexpr ObjectKey kReference1{53224, kStored};
constexpr ObjectKey kReference2{53251, kStored};
constexpr ObjectKey kPoint1Type{53206, kStored};
constexpr ObjectKey kPoint1Value{53208, kStored};
constexpr ObjectKey kPoint2Type{53211, kStored};
constexpr ObjectKey kPoint2Value{53216, kStored};
constexpr ObjectKey kCalibState{53317, kStored};

// Positions of a reference density record: the type byte, then the value (Single).
constexpr int kTypePosition = 5;
constexpr int kValuePosition = 6;

// Both copies go through a decoded Variant, so the value is coded again in the format of the
// target member rather than copied byte for byte.
void TakePoint(ObjectStore& store, ObjectKey reference, ObjectKey type, ObjectKey value) {
    store.SetValue(type, kFirstValuePosition, store.Value(reference, kTypePosition));
    store.SetValue(value, kFirstValuePosition, store.Value(reference, kValuePosition));
}

void SetState(ObjectStore& store, int32_t state) {
    store.SetValue(kCalibState, kFirstValuePosition, platform::Variant(state));
}

}  // namespace

void ApplyDensityCalibration(ObjectStore& store, uint16_t function, uint8_t response) {
    if (response != 0) return;
    switch (function) {
        case kSinglePoint:
            TakePoint(store, kReference1, kPoint1Type, kPoint1Value);
            SetState(store, 1);
            break;
        case kTwoPoint: {
            TakePoint(store, kReference1, kPoint1Type, kPoint1Value);
            // Point 1 again after both were calibrated keeps point 2.
            const platform::Variant state = store.Value(kCalibState, kFirstValuePosition);
            // The old state must be read before SetState overwrites it. A missing state object
            // yields an Empty variant, which the type test turns into "not both": state 2 stays 2,
            // while 0, 1 or Empty becomes 1.
            const bool both = state.IsNumericType() && state.NumericValue() == 2;
            SetState(store, both ? 2 : 1);
            break;
        }
        case kSecondPoint:
            TakePoint(store, kReference2, kPoint2Type, kPoint2Value);
            SetState(store, 2);
            break;
        default:
            break;
    }
}

}  // namespace device
