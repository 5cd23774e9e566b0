#pragma once
// The elements of the density calibration as constant tables: the temporary records of its
// page (working copy "_t" of the eight point values, the factory set of kind 37, the two
// reference densities, calibration state, mode and point selector), the three copies of the
// point values side by side, the request lists of its exchanges and the delayed device
// function with its three function records and "DEN_CAL_DELAYED/".

#include <array>
#include <span>

#include "ui/methods/delayed_function.h"
#include "ui/methods/method_template.h"
#include "ui/methods/temporary_records.h"
#include "ui/methods/working_copy.h"

namespace ui::methods::density {

// Value elements the method reads or sets.
inline constexpr const char* kMode = "p53246_32_dens_cal_start/p53246_32_dens_cal_start";
inline constexpr const char* kCalibState =
    "p53317_32_uc_density_calib_state/p53317_32_uc_density_calib_state";
inline constexpr const char* kPointSelector = "p53237_32_dens_cal_2/p53237_32_dens_cal_2";
inline constexpr const char* kReference1Type =
    "s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type";
inline constexpr const char* kReference1Value =
    "s53224_32_density_for_calibration/p53229_32_f_density_ed1_value";
inline constexpr const char* kReference2Type =
    "s53251_32_density2_for_calibration/p53273_32_uc_density_ed2_type";
inline constexpr const char* kReference2Value =
    "s53251_32_density2_for_calibration/p53238_32_f_density_ed2_value";
inline constexpr const char* kWarmstart = "WARMSTART/";

// The device functions and the delayed-response record.
inline constexpr const char* kTwoPointFunction = "p1740_12_fct_calib_2_dens/";
inline constexpr const char* kSinglePointFunction = "p1741_12_fct_calib_single_dens/";
inline constexpr const char* kSecondPointFunction = "p1742_12_fct_calib_2_pt_density/";
inline constexpr const char* kDelayedStatus = "DEN_CAL_DELAYED/DELAYED_STATUS";
inline constexpr const char* kDelayedResponse = "DEN_CAL_DELAYED/DEN_CAL_DELAYED_RESPONSE";

// One of the eight point values in its three copies (records; the value element repeats the
// record name).
struct PointValue {
    const char* Working;   // "_t", temporary
    const char* ReadBack;  // "_r", the data set's
    const char* Factory;   // kind 37, temporary
};
// Point 1 type, value, dfc, temperature correction, then the same of point 2: the order of
// every copy and of the validity of the rows.
extern const std::array<PointValue, 8> kPoints;

// The working copy's point records and the data set's "_r" values that keep what the converter
// took of them.
extern const std::span<const WorkingCopy> kWrittenPoints;

// The temporary records of the page, in creation (and removal) order.
extern const std::span<const TemporaryRecord> kTemporaryRecords;

// The request lists of the six exchanges.
extern const std::span<const ExchangeItem> kReadPoints;       // working copy and state
extern const std::span<const ExchangeItem> kWritePoints;      // the same, written
extern const std::span<const ExchangeItem> kReadFactory;      // factory set and state
extern const std::span<const ExchangeItem> kReadBackPoints;   // the data set's copy
extern const std::span<const ExchangeItem> kWriteReferences;  // second, then first
extern const std::span<const ExchangeItem> kReadCalibState;

// The three density functions and "DEN_CAL_DELAYED/" with its result byte at position 8.
extern const DelayedFunctionDesign kDensityCalibrationFunction;

}  // namespace ui::methods::density
