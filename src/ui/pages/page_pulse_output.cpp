/*
 * Builds three pulse output pages from one row table, in which a row's look stands once and its
 * index and tag stand per page. The Output value chooses the column, the page name and the
 * highlighted diagram block. The constructor creates the head controls and then the rows; later
 * steps configure the diagram and bring variant rows onto one line, finding them by tag.
 * UpdateSelectorLabels asks the virtual CountedUnitKind which unit row to show, and page B
 * overrides both. The class itself stores only the output; measurement and selector are read
 * afresh from the parameters at each call.
 */
#include "ui/pages/page_pulse_output.h"

#include <array>
#include <climits>

#include "datamodel/data_element.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;
using Output = PulseOutputPage::Output;

// The rows of the family, in the order of the table below (also the pages' form order).
enum Row {
    // The enumerators are subscripts into kRows, so a new row needs its enumerator and its table
    // entry at the same position. An enumerator without an entry would leave a zeroed last
    // element, whose index 0 AddRow would take for a real row.
    kPulseShape,
    kPulseWidth,
    kPulseRate,
    kPulseRatePhaseShifted,
    kMeasurement,
    kVolumeUnit,
    kMassUnit,
    kPulseValueVolume,
    kPulseValueMass,
    kPolarity,
    kCutOffVolume,
    kHysteresisVolume,
    kCutOffMass,
    kHysteresisMass,
    kTimeConstant,
    kInvertSignal,
    kSpecialFunction,
    // Has the same Top, 4680, as kSpecialFunction, but the two never meet: this row is on page D
    // only and the other on page B only. That is why they need no entry in kSharedLines.
    kPhaseShift,
    kRowCount
};

// A unit width the form does not store.
constexpr int kNotStored = INT_MIN;

// One row and its index and tag on pages A, B and D (-1 and nullptr where a page lacks it).
struct PulseRow {
    const char* Label;
    int Type;
    int Left;
    int Top;
    int Width;
    int LabelWidth;
    int UnitWidth;
    // Index and Tag are read with the same column and must agree: AddRow tests only the index,
    // while the arranging step tests only the tag.
    std::array<int, 3> Index;
    std::array<const char*, 3> Tag;
};

// Each unit path fills all three columns of its row, so the pages show the same element under
// different control indexes (23 on A and D, 1 on B for the volume unit).
constexpr const char* kVolumeUnitPath =
    "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls";
constexpr const char* kMassUnitPath =
    "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls";

// Entries follow the Row enumeration. Variant rows have Tops 120 apart here, such as 1080 and 1200
// for the two pulse rates, and come onto one line only in ArrangeAlternativeRows. Control indexes
// are not the table order: PULSE WIDTH, the second entry, has index 2 on pages A and D and 6 on
// page B.
constexpr std::array<PulseRow, kRowCount> kRows{{
    {"PULSE SHAPE",
     3,
     360,
     360,
     4305,
     -40,
     0,
     {6, 10, 6},
     {"p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform",
      "p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform",
      "p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform"}},
    {"PULSE WIDTH",
     1,
     360,
     720,
     4305,
     -40,
     kNotStored,
     {2, 6, 2},
     {"p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge",
      "p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge",
      "p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge"}},
    {"100% PULSE RATE",
     1,
     360,
     1080,
     4305,
     -40,
     kNotStored,
     {0, 2, 0},
     {"p38118_32_pulsausgang_a_max__pulsrate/p38118_32_pulsausgang_a_max__pulsrate",
      "p38818_32_pulsausgang_b_max__pulsrate/p38818_32_pulsausgang_b_max__pulsrate",
      "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate"}},
    {"100% PULSE RATE",
     1,
     360,
     1200,
     4305,
     -40,
     kNotStored,
     {-1, -1, 7},
     {nullptr, nullptr,
      "p38844_32_puls_d_max__pulsrate_phasenversc/p38844_32_puls_d_max__pulsrate_phasenversc"}},
    {"MEASUREMENT",
     3,
     360,
     1800,
     4305,
     -40,
     0,
     {1, 0, 1},
     {"p42273_32_messwert_puls_a/p42273_32_messwert_puls_a",
      "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b",
      "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d"}},
    {"UNIT VOL/PULSE",
     3,
     360,
     2160,
     4305,
     -40,
     0,
     {23, 1, 23},
     {kVolumeUnitPath, kVolumeUnitPath, kVolumeUnitPath}},
    {"UNIT MASS/PULSE",
     3,
     360,
     2280,
     4305,
     -40,
     0,
     {24, 11, 24},
     {kMassUnitPath, kMassUnitPath, kMassUnitPath}},
    {"PULSE VALUE UNIT",
     1,
     360,
     2520,
     4305,
     -40,
     kNotStored,
     {25, 12, 25},
     {"s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
      "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
      "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen"}},
    {"PULSE Value UNIT",
     1,
     360,
     2640,
     4305,
     -40,
     kNotStored,
     {26, 13, 26},
     {"s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
      "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
      "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse"}},
    {"POLARITY",
     3,
     360,
     3240,
     4305,
     -40,
     0,
     {19, 14, 19},
     {"p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen",
      "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen",
      "p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen"}},
    {"LOW FLOW CUTOFF",
     1,
     360,
     3600,
     4305,
     -40,
     0,
     {3, 15, 3},
     {"s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen"}},
    {" 100%",
     1,
     5280,
     3600,
     4065,
     0,
     -35,
     {4, 3, 4},
     {"s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"}},
    {"LOW FLOW CUTOFF",
     1,
     360,
     3720,
     4305,
     -40,
     0,
     {8, 4, 8},
     {"s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse"}},
    {" 100%",
     1,
     5280,
     3720,
     4065,
     0,
     -35,
     {9, 8, 9},
     {"s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"}},
    {"TIME CONSTANT",
     1,
     360,
     3960,
     4305,
     -40,
     kNotStored,
     {22, 9, 22},
     {"p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante",
      "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante",
      "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante"}},
    {"INVERT SIGNAL",
     3,
     360,
     4320,
     4305,
     -40,
     0,
     {5, 16, 5},
     {"p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal",
      "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal",
      "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang"}},
    {"SPEC FUNC",
     3,
     360,
     4680,
     4305,
     -40,
     0,
     {-1, 5, -1},
     {nullptr, "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung", nullptr}},
    {"PHASE SHIFT W.R.T. B",
     3,
     360,
     4680,
     4305,
     -40,
     0,
     {-1, -1, 10},
     {nullptr, nullptr,
      "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati"}},
}};

// Rows that share a line: the second takes the first one's Top, in this order.
constexpr std::pair<Row, Row> kSharedLines[] = {
    {kPulseRate, kPulseRatePhaseShifted}, {kVolumeUnit, kMassUnit},
    {kPulseValueVolume, kPulseValueMass}, {kCutOffVolume, kCutOffMass},
    {kHysteresisVolume, kHysteresisMass},
};

// Both arrays are read with Column(), so they must keep the order A, B, D.
const char* const kPageNames[] = {"pulse_output_a", "pulse_output_b", "pulse_output_d"};
constexpr int32_t kHighlightedBlocks[] = {oabim_Pulse_Freq_A_H, oabim_Pulse_Freq_B_H,
                                          oabim_Pulse_Freq_D_H};

// First in form order; the template subscribes to the bar when it builds this part.
const widgets::FormRow kHead[] = {
    DTM_PAGE_FORM(9900, 8700),
    DTM_PAGE_BAR(4680, 7440),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7200, 7440),
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455),
    {New<widgets::Label>,
     "DblValBinder",
     0,
     "",
     4920,
     3600,
     225,
     315,
     " \xC2\xB1",
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}},
    DTM_PAGE_SITE,
};

// Relies on the enumerator values 0, 1 and 2 being the positions in the table; D is column 2, with
// no gap for a C.
int Column(Output output) {
    return static_cast<int>(output);
}

void AddRow(widgets::UserControl& page, const PulseRow& row, int column) {
    const int index = row.Index[column];
    // Leaves before the null tag of an absent row could reach the property list. On page A this
    // drops the phase-shifted rate, the special function and the phase shift.
    if (index < 0) return;
    const widgets::FormRow form[] = {
        {New<framework::ctlParameter>,
         "ctlParameter",
         index,
         "",
         row.Left,
         row.Top,
         row.Width,
         315,
         "",
         {{"ParameterTag", row.Tag[column]},
          {"LabelText", row.Label},
          {"ControlType", row.Type},
          {"LabelWidth", row.LabelWidth},
          {"ValueUpperCase", true},
          {"ValueFormat", "0.0##"},
          {"BackColor", 16777215},
          {"ValueForeColor", -2147483640},
          {"FontName", "Arial"},
          {"FontSize", 9.0}}},
    };
    widgets::BuildForm(page, form);
    // The unit width is set separately because a list entry could not be left out for single rows.
    // With kNotStored the property is not touched at all, which differs from 0, a real width that
    // several rows store.
    if (row.UnitWidth != kNotStored) {
        page.Find("ctlParameter", index)
            ->ApplyDesignProperty("UnitWidth", platform::Variant(row.UnitWidth));
    }
}

// A code matches a value equal to it as a number; an empty value (never set) matches none.
bool IsCode(const platform::Variant& value, int code) {
    // The test for empty has to come first: in a VB comparison an empty value equals 0, so without
    // it a selector that was never set would match code 0.
    return !value.IsEmpty() && platform::VbEquals(value, platform::Variant(code));
}

}  // namespace

PulseOutputPage::PulseOutputPage(Output output)
    : BarPage(PageDesign{kPageNames[Column(output)], kHead, PageVariant::Diagram}),
      m_Output(output) {
    // The base has already built kHead, so the head controls precede the rows, and the rows follow
    // in table order. The parameter is used throughout because m_Output is not yet set while the
    // base is being built.
    for (const PulseRow& row : kRows) AddRow(*this, row, Column(output));
}

const char* PulseOutputPage::VolumeUnitTag() const {
    return kRows[kVolumeUnit].Tag[Column(m_Output)];
}

const char* PulseOutputPage::MassUnitTag() const {
    return kRows[kMassUnit].Tag[Column(m_Output)];
}

// Null on pages A and D, which have no such row; only the overrides of page B call it.
const char* PulseOutputPage::SelectorTag() const {
    return kRows[kSpecialFunction].Tag[Column(m_Output)];
}

void PulseOutputPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(), SignalChain(oabim_Sensor_N, oabim_Calib_N,
                                                             kHighlightedBlocks[Column(m_Output)]));
}

void PulseOutputPage::UpdateSelectorLabels() {
    // The call is virtual, so page B's selector rule takes effect here without a change to this
    // method. For UnitKind::None both conditions below are false and both unit rows are hidden.
    const UnitKind kind = CountedUnitKind(*RequireContext()->Parameters());
    ShowRowByPage(VolumeUnitTag(), kind == UnitKind::Volume);
    ShowRowByPage(MassUnitTag(), kind == UnitKind::Mass);
}

PulseOutputPage::UnitKind PulseOutputPage::CountedUnitKind(framework::Parameters& Params) const {
    return MeasuredUnitKind(Params);
}

void PulseOutputPage::ArrangeAlternativeRows() {
    const int column = Column(m_Output);
    for (const auto& [first, second] : kSharedLines) {
        // A pair counts only if the page has both rows. The two pulse rates are such a pair on
        // page D alone; on A and B the second tag is null and the normal rate keeps its line.
        if (kRows[first].Tag[column] == nullptr || kRows[second].Tag[column] == nullptr) continue;
        // PlaceAlternativeRows takes a list of rows, so the single row to move is wrapped in an
        // array.
        const std::string moved[] = {kRows[second].Tag[column]};
        PlaceAlternativeRows(kRows[first].Tag[column], moved);
    }
}

// Decides in two stages: codes 21 and 22 answer at once, while 27 and 28 only name the
// concentration element to read next. For example, measurement 27 with concentration 1 at 8 gives
// Volume, and with concentration 1 at 3 gives Mass.
PulseOutputPage::UnitKind PulseOutputPage::MeasuredUnitKind(framework::Parameters& Params) const {
    const platform::Variant measurement = Params.Item(kRows[kMeasurement].Tag[Column(m_Output)])
                                              ->IPrivateDataElement_TransientValue();
    if (IsCode(measurement, 21)) return UnitKind::Volume;
    if (IsCode(measurement, 22)) return UnitKind::Mass;
    const char* concentration = nullptr;
    if (IsCode(measurement, 27)) {
        concentration = "p4352_32_concentration_1/p4352_32_concentration_1";
    } else if (IsCode(measurement, 28)) {
        concentration = "p4353_32_concentration_2/p4353_32_concentration_2";
    } else {
        return UnitKind::None;
    }
    // A concentration that is still empty is not code 8 and therefore counts as Mass, whereas an
    // empty measurement has already returned None above.
    return IsCode(Params.Item(concentration)->IPrivateDataElement_TransientValue(), 8)
               ? UnitKind::Volume
               : UnitKind::Mass;
}

pulse_output_a::pulse_output_a() : PulseOutputPage(Output::A) {}

// --- Page B: no unit under the special function ----------------------------------------------

pulse_output_b::pulse_output_b() : PulseOutputPage(Output::B) {}

// The selector is tested before the measurement, so with selector 1 even measurement 21 gives
// None, and both unit rows are hidden. With selector 0 the page behaves like the other two.
PulseOutputPage::UnitKind pulse_output_b::CountedUnitKind(framework::Parameters& Params) const {
    if (!IsCode(Params.Item(SelectorTag())->IPrivateDataElement_TransientValue(), 0)) {
        return UnitKind::None;
    }
    return MeasuredUnitKind(Params);
}

// An empty selector is treated differently by the two parts: CountedUnitKind gives None and hides
// both unit rows, while the comparison below takes it as 0 and shows the label. Replacing VbEquals
// by IsCode here would leave the label unchanged in that case.
void pulse_output_b::UpdateSelectorLabels() {
    PulseOutputPage::UpdateSelectorLabels();
    const platform::Variant selector =
        RequireContext()->Parameters()->Item(SelectorTag())->IPrivateDataElement_TransientValue();
    // The label spans 4920 to 5145, between the cut-off field, which ends at 360 + 4305 = 4665,
    // and the hysteresis field, which starts at 5280. One label serves volume and mass, since both
    // variants end on the same line.
    const auto label = Item("DblValBinder", 0);
    // The label compares as a VB test does: an empty selector counts as 0 here.
    if (platform::VbEquals(selector, platform::Variant(0))) {
        label->SetVisible(true);
    } else if (IsCode(selector, 1)) {
        // Tested for 1 explicitly and not as a plain else, so after any other code the label keeps
        // the state of the previous refresh.
        label->SetVisible(false);
    }
}

// Page D needs no overrides: its additional rows come from the third column of the table, and the
// unit row follows the measurement alone.
pulse_output_d::pulse_output_d() : PulseOutputPage(Output::D) {}

}  // namespace ui::pages
