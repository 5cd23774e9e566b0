/*
 * Decides which of the alternative elements of each HART variable is valid, and writes validity
 * only, never values. The communication select picks one of two procedures, and each settles PV
 * outright, then SV by the hardware of terminal D, then TV and QV. Under select 1 those last two
 * take the display form unconditionally; under select 2 the hardware of terminals A and B and the
 * counter-1 selection decide. Nothing is remembered between calls: a branch without a match writes
 * nothing, so the earlier validity stands.
 */
#include "rules/hart_variable_sources.h"

#include <initializer_list>
#include <string_view>

#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

// The two PV sources. They have no free form beside them, and both procedures below set the pair
// without looking at any hardware.
constexpr std::string_view kPvTerminalA = "p42103_32_messwert_klemme_io_hart_a/";
constexpr std::string_view kPvCurrentC = "p42123_32_messwert_klemme_io_hart_c_curr/";

// A row of free HART-variable elements with its terminal mirrors (an SV row has no current
// mirror).
struct HartRow {
    std::string_view CurrentMirror;
    std::string_view FrequencyMirror;
    std::string_view DisplayForm;
    std::string_view Io2Form;
};

// CurrentMirror is empty, so this row must not be given to TerminalRowOnCurrentOutputC, which
// hands that path on to SetValidity.
constexpr HartRow kSv{
    {},
    "p42133_32_messwert_klemme_io_hart_d_freq/",
    "p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io",
    "p14118_32_hartvarfreesvin_io2/p14118_32_hartvarfreesvin_io2",
};
constexpr HartRow kTv{
    "p42103_32_messwert_klemme_io_hart_a_curr/",
    "p42103_32_messwert_klemme_io_hart_a_freq/",
    "p14119_32_hartvarfreetvin_display_io/p14119_32_hartvarfreetvin_display_io",
    "p14120_32_hartvarfreetvin_io2/p14120_32_hartvarfreetvin_io2",
};
constexpr HartRow kQv{
    "p42113_32_messwert_klemme_io_hart_b_curr/",
    "p42113_32_messwert_klemme_io_hart_b_freq/",
    "p14121_32_hartvarfreeqvin_display_io/p14121_32_hartvarfreeqvin_display_io",
    "p14122_32_hartvarfreeqvin_io2/p14122_32_hartvarfreeqvin_io2",
};

// The chosen element valid, then the others invalid, in the order given.
void Choose(framework::Parameters& Params, std::string_view chosen,
            std::initializer_list<std::string_view> others) {
    // Valid comes first so that the row has a valid element at each step of the change.
    SetValidity(Params, chosen, true);
    for (const std::string_view path : others) SetValidity(Params, path, false);
}

platform::Variant ValueOf(const framework::Parameters& Params, std::string_view path) {
    return ElementAt(Params, path)->TransientValue;
}

// A free element of a row under communication select 2, by the counter-1 selection: 1 the io2
// form, 2 or 3 the display form; then the other form and `mirrors` invalid. Any other
// selection leaves the row alone.
void ChooseFreeForm(framework::Parameters& Params, const HartRow& row,
                    std::initializer_list<std::string_view> mirrors) {
    // Example: for the QV row with selection 3, the display form becomes valid, then the io2 form
    // and both mirrors become invalid.
    const platform::Variant selection = ValueOf(Params, paths::kCounter1Selection);
    std::string_view chosen;
    std::string_view other;
    if (ValueIs(selection, 1)) {
        chosen = row.Io2Form;
        other = row.DisplayForm;
    } else if (ValueIsAnyOf(selection, {2, 3})) {
        chosen = row.DisplayForm;
        other = row.Io2Form;
    } else {
        // Nothing has been written yet, so the mirrors keep their validity as well as the two
        // forms.
        return;
    }
    SetValidity(Params, chosen, true);
    SetValidity(Params, other, false);
    for (const std::string_view path : mirrors) SetValidity(Params, path, false);
}

void HartOnCurrentOutputA(framework::Parameters& Params) {
    Choose(Params, kPvTerminalA, {kPvCurrentC});

    const platform::Variant hardwareD = ValueOf(Params, paths::kHardwareD);
    // Code 2 takes the frequency mirror and 3, 4, 5 or 7 the display form. Any other code, such as
    // 1 or 6, writes nothing for SV.
    if (ValueIs(hardwareD, 2)) {
        Choose(Params, kSv.FrequencyMirror, {kSv.DisplayForm, kSv.Io2Form});
    } else if (ValueIsAnyOf(hardwareD, {7, 3, 4, 5})) {
        Choose(Params, kSv.DisplayForm, {kSv.Io2Form, kSv.FrequencyMirror});
    }

    // No hardware is read for TV and QV here: their mirrors go off whatever terminals A and B work
    // as.
    Choose(Params, kTv.DisplayForm, {kTv.Io2Form, kTv.CurrentMirror, kTv.FrequencyMirror});
    Choose(Params, kQv.DisplayForm, {kQv.Io2Form, kQv.CurrentMirror, kQv.FrequencyMirror});
}

// The TV or QV row under communication select 2, by the hardware of its terminal. The TV row
// switches the other mirror off before the free forms, the QV row after them.
void TerminalRowOnCurrentOutputC(framework::Parameters& Params, const HartRow& row,
                                 std::string_view hardwarePath, bool otherMirrorFirst) {
    const platform::Variant hardware = ValueOf(Params, hardwarePath);
    // The flag changes only the sequence of the calls, not the result: one element ends valid and
    // three invalid. For TV with hardware 2, the frequency mirror goes on, then the current
    // mirror, the io2 form and the display form go off.
    const auto chooseMirror = [&](std::string_view mirror, std::string_view other) {
        if (otherMirrorFirst) {
            Choose(Params, mirror, {other, row.Io2Form, row.DisplayForm});
        } else {
            Choose(Params, mirror, {row.Io2Form, row.DisplayForm, other});
        }
    };
    if (ValueIs(hardware, 1)) {
        chooseMirror(row.CurrentMirror, row.FrequencyMirror);
    } else if (ValueIs(hardware, 2)) {
        chooseMirror(row.FrequencyMirror, row.CurrentMirror);
    } else if (ValueIsAnyOf(hardware, {7, 3, 4, 5, 6})) {
        // Code 6 counts as a free-form case here, unlike in the checks of terminal D. A code
        // outside 1 to 7 leaves the row alone.
        ChooseFreeForm(Params, row, {row.CurrentMirror, row.FrequencyMirror});
    }
}

void HartOnCurrentOutputC(framework::Parameters& Params) {
    // The old source goes off before the new one comes on, the reverse of Choose, so replacing
    // these two calls by Choose would change the order.
    SetValidity(Params, kPvTerminalA, false);
    SetValidity(Params, kPvCurrentC, true);

    const platform::Variant hardwareD = ValueOf(Params, paths::kHardwareD);
    if (ValueIs(hardwareD, 2)) {
        Choose(Params, kSv.FrequencyMirror, {kSv.Io2Form, kSv.DisplayForm});
    } else if (ValueIsAnyOf(hardwareD, {7, 3, 4, 5})) {
        ChooseFreeForm(Params, kSv, {kSv.FrequencyMirror});
    }

    // Each row is judged by the terminal its mirrors belong to: TV by A, QV by B.
    TerminalRowOnCurrentOutputC(Params, kTv, paths::kHardwareA, true);
    TerminalRowOnCurrentOutputC(Params, kQv, paths::kHardwareB, false);
}

}  // namespace

void SelectHartVariableSources(framework::DTMContext& DTMContext) {
    framework::Parameters& params = ParametersOf(DTMContext);
    const platform::Variant select = ValueOf(params, paths::kCommunicationSelect);
    if (ValueIs(select, 1)) {
        HartOnCurrentOutputA(params);
    } else if (ValueIs(select, 2)) {
        HartOnCurrentOutputC(params);
    }
}

}  // namespace rules
