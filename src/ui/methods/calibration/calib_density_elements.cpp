/*
 * Supplies the density calibration with its data as constant tables; no function is defined here.
 * One table lists the records created for the page, others list the records each exchange reads or
 * writes, and the last ones describe the device functions and where each working value is kept in
 * the data set. The tables refer to one another by path strings, so a record renamed in one place
 * must be renamed in the request lists, the copy tables, kPoints and the header's constants too,
 * and the compiler does not notice a string left behind. The tables stay private to this unit; the
 * method reaches them through the spans, kPoints and the function design at the end.
 */
#include "ui/methods/calibration/calib_density_elements.h"

#include "datamodel/value_types.h"

namespace ui::methods::density {

namespace {

using datamodel::dvtFloat;
using datamodel::dvtUInt16;
using datamodel::dvtUInt8;

// Control types of the rows: 0 none, 1 value field, 3 selection list.
constexpr int8_t kNone = 0;
constexpr int8_t kField = 1;
constexpr int8_t kList = 3;
// Level given to the dfc and temperature correction values, the calibration state and the point
// selector; the point types and densities are at level 1.
constexpr int16_t kService = 2;

// Shared by the working points and both reference densities, so a density accepted as a reference
// is also within the limits of a point. The starting values 998.2 and 0 lie inside it.
constexpr TemporaryRange kDensityRange{-1000, 5000};
constexpr TemporaryRange kTypeRange{0, 3};
constexpr TemporaryRange kDfcRange{0.1, 100};
// Both limits are also starting values: the correction of point 1 starts at 10000000 and that of
// point 2 at 0.01. Narrowing the range at either end would put a fresh working copy outside its
// own limits.
constexpr TemporaryRange kCorrectionRange{0.01, 10000000};

// A value member that repeats its record's name.
#define DENSITY_VALUE(record, type, initial, control, level, range) \
    constexpr TemporaryValue record##_value[] = {                   \
        {#record, type, initial, 5, control, 0, nullptr, true, level, range}};

// Starts with the same type and density as point 1 of the working copy, 1 and 998.2. The type
// names no level or range and takes the defaults of TemporaryValue.
constexpr TemporaryValue kReference1[] = {
    {"p53250_32_uc_density_ed1_type", dvtUInt8, 1, 5, kList, 0, nullptr, true},
    {"p53229_32_f_density_ed1_value", dvtFloat, 998.2, 6, kField, 0, nullptr, true, 1,
     kDensityRange},
};
// Starts at 0 and 0, as point 2 of the working copy does.
constexpr TemporaryValue kReference2[] = {
    {"p53273_32_uc_density_ed2_type", dvtUInt8, 0, 5, kList, 0, nullptr, true},
    {"p53238_32_f_density_ed2_value", dvtFloat, 0, 6, kField, 0, nullptr, true, 1, kDensityRange},
};

// Each line defines an array named after its record, for example
// p53206_32_uc_density_pt1_type_t_value, which DENSITY_RECORD picks up below. The "_37_" lines
// have no control and no range, except for the list of their calibration state, because the
// factory points are a source to copy from and not input. Their starting values equal those of the
// working copy; the converter's own factory set arrives only with the kReadFactory exchange.
DENSITY_VALUE(p53206_32_uc_density_pt1_type_t, dvtUInt8, 1, kField, 1, kTypeRange)
DENSITY_VALUE(p53208_32_f_density_pt1_value_t, dvtFloat, 998.2, kField, 1, kDensityRange)
DENSITY_VALUE(p53209_32_f_density_pt1_dfc_t, dvtFloat, 1, kField, kService, kDfcRange)
DENSITY_VALUE(p53210_32_f_density_pt1_temp_corr_t, dvtFloat, 10000000, kField, kService,
              kCorrectionRange)
DENSITY_VALUE(p53211_32_uc_density_pt2_type_t, dvtUInt8, 0, kField, 1, kTypeRange)
DENSITY_VALUE(p53216_32_f_density_pt2_value_t, dvtFloat, 0, kField, 1, kDensityRange)
DENSITY_VALUE(p53217_32_f_density_pt2_dfc_t, dvtFloat, 1, kField, kService, kDfcRange)
DENSITY_VALUE(p53218_32_f_density_pt2_temp_corr_t, dvtFloat, 0.01, kField, kService,
              kCorrectionRange)
DENSITY_VALUE(p53317_32_uc_density_calib_state, dvtUInt8, 0, kList, kService, std::nullopt)
DENSITY_VALUE(p53237_32_dens_cal_2, dvtUInt8, 1, kList, kService, std::nullopt)
DENSITY_VALUE(p53206_37_uc_density_pt1_type, dvtUInt8, 1, kNone, 1, std::nullopt)
DENSITY_VALUE(p53208_37_f_density_pt1_value, dvtFloat, 998.2, kNone, 1, std::nullopt)
DENSITY_VALUE(p53209_37_f_density_pt1_dfc, dvtFloat, 1, kNone, kService, std::nullopt)
DENSITY_VALUE(p53210_37_f_density_pt1_temp_corr, dvtFloat, 10000000, kNone, kService, std::nullopt)
DENSITY_VALUE(p53211_37_uc_density_pt2_type, dvtUInt8, 0, kNone, 1, std::nullopt)
DENSITY_VALUE(p53216_37_f_density_pt2_value, dvtFloat, 0, kNone, 1, std::nullopt)
DENSITY_VALUE(p53217_37_f_density_pt2_dfc, dvtFloat, 1, kNone, kService, std::nullopt)
DENSITY_VALUE(p53218_37_f_density_pt2_temp_corr, dvtFloat, 0.01, kNone, kService, std::nullopt)
DENSITY_VALUE(p53317_37_uc_density_calib_state, dvtUInt8, 0, kList, kService, std::nullopt)
#undef DENSITY_VALUE

// The mode list starts at 4 (reset to factory).
constexpr TemporaryValue p53246_32_dens_cal_start_value[] = {
    {"p53246_32_dens_cal_start", dvtUInt8, 4, 5, kList, 0, nullptr, true, 1, std::nullopt, true}};

// Builds the path and the value table from one name: p53206_32_uc_density_pt1_type_t becomes the
// record "p53206_32_uc_density_pt1_type_t/" with p53206_32_uc_density_pt1_type_t_value. A record
// without its DENSITY_VALUE line does not compile. The last argument is not taken from the name:
// records with "_32_" in it pass 33, those with "_37_" pass 37.
#define DENSITY_RECORD(record, number, sub) \
    { #record "/", number, sub, false, record##_value }

// The "_r" records are absent because they belong to the data set and must outlive the page. The
// mode record p53246_32_dens_cal_start is created here but stands in none of the request lists
// below.
constexpr TemporaryRecord kRecords[] = {
    {"s53224_32_density_for_calibration/", 53224, 33, false, kReference1},
    {"s53251_32_density2_for_calibration/", 53251, 33, false, kReference2},
    DENSITY_RECORD(p53206_32_uc_density_pt1_type_t, 53206, 33),
    DENSITY_RECORD(p53208_32_f_density_pt1_value_t, 53208, 33),
    DENSITY_RECORD(p53209_32_f_density_pt1_dfc_t, 53209, 33),
    DENSITY_RECORD(p53210_32_f_density_pt1_temp_corr_t, 53210, 33),
    DENSITY_RECORD(p53211_32_uc_density_pt2_type_t, 53211, 33),
    DENSITY_RECORD(p53216_32_f_density_pt2_value_t, 53216, 33),
    DENSITY_RECORD(p53217_32_f_density_pt2_dfc_t, 53217, 33),
    DENSITY_RECORD(p53218_32_f_density_pt2_temp_corr_t, 53218, 33),
    DENSITY_RECORD(p53317_32_uc_density_calib_state, 53317, 33),
    DENSITY_RECORD(p53246_32_dens_cal_start, 53246, 33),
    DENSITY_RECORD(p53237_32_dens_cal_2, 53237, 33),
    DENSITY_RECORD(p53206_37_uc_density_pt1_type, 53206, 37),
    DENSITY_RECORD(p53208_37_f_density_pt1_value, 53208, 37),
    DENSITY_RECORD(p53209_37_f_density_pt1_dfc, 53209, 37),
    DENSITY_RECORD(p53210_37_f_density_pt1_temp_corr, 53210, 37),
    DENSITY_RECORD(p53211_37_uc_density_pt2_type, 53211, 37),
    DENSITY_RECORD(p53216_37_f_density_pt2_value, 53216, 37),
    DENSITY_RECORD(p53217_37_f_density_pt2_dfc, 53217, 37),
    DENSITY_RECORD(p53218_37_f_density_pt2_temp_corr, 53218, 37),
    DENSITY_RECORD(p53317_37_uc_density_calib_state, 53317, 37),
};
#undef DENSITY_RECORD

// Record paths end in a slash, as the request lists need them. The value inside is addressed by
// the path followed by the value's name, as kCalibState in the header does.
constexpr const char* kStateRecord = "p53317_32_uc_density_calib_state/";
// The function design at the end spells this path out again, so both must change together.
constexpr const char* kSelectorRecord = "p53237_32_dens_cal_2/";
constexpr const char* kReference1Record = "s53224_32_density_for_calibration/";
constexpr const char* kReference2Record = "s53251_32_density2_for_calibration/";

// Without the second field an item is a read. The calibration state comes in the same exchange as
// the points, so that both describe the same moment of the converter as closely as possible.
const ExchangeItem kReadPointsItems[] = {
    {"p53206_32_uc_density_pt1_type_t/"},
    {"p53208_32_f_density_pt1_value_t/"},
    {"p53209_32_f_density_pt1_dfc_t/"},
    {"p53210_32_f_density_pt1_temp_corr_t/"},
    {"p53211_32_uc_density_pt2_type_t/"},
    {"p53216_32_f_density_pt2_value_t/"},
    {"p53217_32_f_density_pt2_dfc_t/"},
    {"p53218_32_f_density_pt2_temp_corr_t/"},
    {kStateRecord},
};
// Names the same nine records as kReadPointsItems, with the write flag set. Keep the two lists in
// step: a record written but not read before would carry whatever the working copy holds, at first
// its starting value. The calibration state is written too, but has no entry in
// kWrittenPointsTable, so no "_r" value keeps it.
const ExchangeItem kWritePointsItems[] = {
    {"p53206_32_uc_density_pt1_type_t/", true},
    {"p53208_32_f_density_pt1_value_t/", true},
    {"p53209_32_f_density_pt1_dfc_t/", true},
    {"p53210_32_f_density_pt1_temp_corr_t/", true},
    {"p53211_32_uc_density_pt2_type_t/", true},
    {"p53216_32_f_density_pt2_value_t/", true},
    {"p53217_32_f_density_pt2_dfc_t/", true},
    {"p53218_32_f_density_pt2_temp_corr_t/", true},
    {kStateRecord, true},
};
// The factory set has a calibration state record of its own, so this read leaves the state of the
// working copy as it is.
const ExchangeItem kReadFactoryItems[] = {
    {"p53206_37_uc_density_pt1_type/"},    {"p53208_37_f_density_pt1_value/"},
    {"p53209_37_f_density_pt1_dfc/"},      {"p53210_37_f_density_pt1_temp_corr/"},
    {"p53211_37_uc_density_pt2_type/"},    {"p53216_37_f_density_pt2_value/"},
    {"p53217_37_f_density_pt2_dfc/"},      {"p53218_37_f_density_pt2_temp_corr/"},
    {"p53317_37_uc_density_calib_state/"},
};
// Reads straight into the data set's records and not into the working copy. The calibration state
// is not part of it.
const ExchangeItem kReadBackPointsItems[] = {
    {"p53206_32_uc_density_pt1_type_r/"}, {"p53208_32_f_density_pt1_value_r/"},
    {"p53209_32_f_density_pt1_dfc_r/"},   {"p53210_32_f_density_pt1_temp_corr_r/"},
    {"p53211_32_uc_density_pt2_type_r/"}, {"p53216_32_f_density_pt2_value_r/"},
    {"p53217_32_f_density_pt2_dfc_r/"},   {"p53218_32_f_density_pt2_temp_corr_r/"},
};
// Each reference record holds a type and a density, so these two items carry four values, and a
// type always travels with its density.
const ExchangeItem kWriteReferencesItems[] = {
    {kReference2Record, true},
    {kReference1Record, true},
};
// Brings the calibration state and the point selector, which together with the mode decide the
// device function, and both reference records, whose starting values are replaced by the
// converter's.
const ExchangeItem kReadCalibStateItems[] = {
    {kStateRecord},
    {kSelectorRecord},
    {kReference2Record},
    {kReference1Record},
};

// The function records: "GDC_DelayTime" (created by the delayed function) and the value
// member, read with the record and not used.
constexpr DelayedMember kTwoPointResult[] = {{"p1740_12_fct_calib_2_dens", dvtUInt16, 5, 0, false}};
constexpr DelayedMember kSinglePointResult[] = {
    {"p1741_12_fct_calib_single_dens", dvtUInt16, 5, 0, false}};
// One byte wide, where the values of the other two functions are 16 bits wide.
constexpr DelayedMember kSecondPointResult[] = {
    {"p1742_12_fct_calib_2_pt_density", dvtUInt8, 5, 0, false}};
// The number beside each path is the one in the record's name, for example 1740 for
// p1740_12_fct_calib_2_dens.
constexpr DelayedFunctionRecord kFunctions[] = {
    {kTwoPointFunction, 1740, kTwoPointResult},
    {kSinglePointFunction, 1741, kSinglePointResult},
    {kSecondPointFunction, 1742, kSecondPointResult},
};
// The header's kDelayedResponse repeats this name behind "DEN_CAL_DELAYED/", so the two must
// agree.
constexpr DelayedMember kDelayedResults[] = {{"DEN_CAL_DELAYED_RESPONSE", dvtUInt8, 8, 0, false}};

// The working point's value and its data-set copy; the data set's copy is where a calibration
// function's result lands.
#define DENSITY_COPY(name) \
    constexpr CopiedMember name##_copy[] = {{#name "_t/" #name "_t", #name "_r/" #name "_r"}};
// The argument goes without "_t" or "_r", because the macro adds both:
// p53206_32_uc_density_pt1_type pairs the "_t" value with the "_r" value, each as record path plus
// value name.
DENSITY_COPY(p53206_32_uc_density_pt1_type)
DENSITY_COPY(p53208_32_f_density_pt1_value)
DENSITY_COPY(p53209_32_f_density_pt1_dfc)
DENSITY_COPY(p53210_32_f_density_pt1_temp_corr)
DENSITY_COPY(p53211_32_uc_density_pt2_type)
DENSITY_COPY(p53216_32_f_density_pt2_value)
DENSITY_COPY(p53217_32_f_density_pt2_dfc)
DENSITY_COPY(p53218_32_f_density_pt2_temp_corr)
#undef DENSITY_COPY
#define DENSITY_WRITTEN(name) \
    { #name "_t/", name##_copy }
constexpr WorkingCopy kWrittenPointsTable[] = {
    DENSITY_WRITTEN(p53206_32_uc_density_pt1_type),
    DENSITY_WRITTEN(p53208_32_f_density_pt1_value),
    DENSITY_WRITTEN(p53209_32_f_density_pt1_dfc),
    DENSITY_WRITTEN(p53210_32_f_density_pt1_temp_corr),
    DENSITY_WRITTEN(p53211_32_uc_density_pt2_type),
    DENSITY_WRITTEN(p53216_32_f_density_pt2_value),
    DENSITY_WRITTEN(p53217_32_f_density_pt2_dfc),
    DENSITY_WRITTEN(p53218_32_f_density_pt2_temp_corr),
};
#undef DENSITY_WRITTEN
// Taken from the copy tables so that the paths are not spelled a second time. These are the values
// a calibration outdates as soon as the converter accepts the function, which is why the function
// design names them.
constexpr const char* kReadBackValues[] = {
    p53206_32_uc_density_pt1_type_copy[0].DataSet,
    p53208_32_f_density_pt1_value_copy[0].DataSet,
    p53209_32_f_density_pt1_dfc_copy[0].DataSet,
    p53210_32_f_density_pt1_temp_corr_copy[0].DataSet,
    p53211_32_uc_density_pt2_type_copy[0].DataSet,
    p53216_32_f_density_pt2_value_copy[0].DataSet,
    p53217_32_f_density_pt2_dfc_copy[0].DataSet,
    p53218_32_f_density_pt2_temp_corr_copy[0].DataSet,
};

}  // namespace

// Entries 0 to 3 belong to point 1 and 4 to 7 to point 2, so the density of point 2 is entry 5.
// The three columns of a row must name the same quantity, since a copy goes from one column to
// another within the row. The calibration state has no row, so a loop over this table does not
// touch it.
const std::array<PointValue, 8> kPoints = {{
    {"p53206_32_uc_density_pt1_type_t/", "p53206_32_uc_density_pt1_type_r/",
     "p53206_37_uc_density_pt1_type/"},
    {"p53208_32_f_density_pt1_value_t/", "p53208_32_f_density_pt1_value_r/",
     "p53208_37_f_density_pt1_value/"},
    {"p53209_32_f_density_pt1_dfc_t/", "p53209_32_f_density_pt1_dfc_r/",
     "p53209_37_f_density_pt1_dfc/"},
    {"p53210_32_f_density_pt1_temp_corr_t/", "p53210_32_f_density_pt1_temp_corr_r/",
     "p53210_37_f_density_pt1_temp_corr/"},
    {"p53211_32_uc_density_pt2_type_t/", "p53211_32_uc_density_pt2_type_r/",
     "p53211_37_uc_density_pt2_type/"},
    {"p53216_32_f_density_pt2_value_t/", "p53216_32_f_density_pt2_value_r/",
     "p53216_37_f_density_pt2_value/"},
    {"p53217_32_f_density_pt2_dfc_t/", "p53217_32_f_density_pt2_dfc_r/",
     "p53217_37_f_density_pt2_dfc/"},
    {"p53218_32_f_density_pt2_temp_corr_t/", "p53218_32_f_density_pt2_temp_corr_r/",
     "p53218_37_f_density_pt2_temp_corr/"},
}};

// The spans take their length from the arrays, so a new entry needs no change in the header,
// unlike kPoints with its fixed size of 8. The arrays have static storage, so a copied span stays
// valid while the program runs.
const std::span<const WorkingCopy> kWrittenPoints = kWrittenPointsTable;
const std::span<const TemporaryRecord> kTemporaryRecords = kRecords;

// One span for each request of the method except WarmstartRequest, which has no list here.
const std::span<const ExchangeItem> kReadPoints = kReadPointsItems;
const std::span<const ExchangeItem> kWritePoints = kWritePointsItems;
const std::span<const ExchangeItem> kReadFactory = kReadFactoryItems;
const std::span<const ExchangeItem> kReadBackPoints = kReadBackPointsItems;
const std::span<const ExchangeItem> kWriteReferences = kWriteReferencesItems;
const std::span<const ExchangeItem> kReadCalibState = kReadCalibStateItems;

// No pause between polls; Cancel removes the records at once, and a failed run removes them
// too.
const DelayedFunctionDesign kDensityCalibrationFunction{
    kFunctions,
    "DEN_CAL_DELAYED/",
    kDelayedResults,
    nullptr,
    nullptr,
    false,
    true,
    true,
    0,
    // The start writes the point selector before the function record is read.
    "p53237_32_dens_cal_2/",
    kReadBackValues,
};

}  // namespace ui::methods::density
