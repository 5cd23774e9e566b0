// Display passwords, user-defined HART units, trim points of current output B, the IO-HART
// mirrors of the terminals' measured values and the free HART-variable selections.

#include <array>

#include "catalogue/catalogue2_units_sensor_commands.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using namespace datamodel;

// A four-digit password of the local display (7 shows as 0007); a secret: keep it out of traces.
constexpr CatalogueRow Password(const char* path) {
    return Member(path, dvtUInt16, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Format("####0000")
        .Range(Int(0), Int(9999));
}

// A user-unit text: seven characters, one byte each, any character (the empty range removes
// the default 32..95 so that lower case and "³" are allowed).
constexpr CatalogueRow UnitText(const char* path, const char* text) {
    return Member(path, dvtString, Str(text))
        .Len(7)
        .At(5)
        .Ctl(1)
        .Level(2)
        .Packed(false)
        .Range(NoValue(), NoValue());
}

constexpr CatalogueRow UnitFactor(const char* path, ConstValue factor) {
    return Member(path, dvtFloat, factor).At(5).Ctl(1).Level(2).AboveZero();
}

// A mirror of a terminal's measured-value selection: no record and no command, so no transfer
// touches it; the rules copy the terminal's selection into it.
constexpr CatalogueRow Mirror(const char* path, int code) {
    return Local(path, dvtUInt16, Int(code)).Ctl(3).Mode(0x90);
}

constexpr CatalogueRow HartVariable(const char* path, int code) {
    return Member(path, dvtUInt16, Int(code)).At(5).Ctl(3).Level(2);
}

constexpr auto kRows = std::to_array<CatalogueRow>({
    // Passwords of the local display.
    Record("p43160_32_passwort_quick_setup/", 43160, 33),
    Password("p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup"),
    Record("p43161_32_passwort_setup/", 43161, 33),
    Password("p43161_32_passwort_setup/p43161_32_passwort_setup"),

    // User-defined units 245 (volume flow), 247 (mass flow), 242 (volume), 244 (mass) and
    // 248 (density): text and factor, starting as the model's own definitions.
    Record("p32391_32_user_unit_text_volumenfluss/", 32391, 33),
    UnitText("p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss", "hl/s"),
    Record("p32389_32_user_unit_factor_volumenfluss/", 32389, 33),
    UnitFactor("p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
               Int(10)),
    Record("p32399_32_user_unit_text_massefluss/", 32399, 33),
    UnitText("p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss", "kg/s"),
    Record("p32397_32_user_unit_faktor_massefluss/", 32397, 33),
    UnitFactor("p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
               Int(1)),
    Record("p32383_32_user_unit_text_volume/", 32383, 33),
    UnitText("p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume", "hl"),
    Record("p32381_32_user_unit_factor_volume/", 32381, 33),
    UnitFactor("p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume", Int(10)),
    Record("p32387_32_user_unit_text_mass/", 32387, 33),
    UnitText("p32387_32_user_unit_text_mass/p32387_32_user_unit_text_mass", "kg"),
    Record("p32385_32_user_unit_factor_mass/", 32385, 33),
    UnitFactor("p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass", Int(1)),
    Record("p32403_32_user_unit_text_dichte/", 32403, 33),
    UnitText("p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte",
             "kg/m\xC2\xB3"),  // "kg/m³" in UTF-8
    Record("p32401_32_user_unit_faktor_dichte/", 32401, 33),
    UnitFactor("p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte", Int(1)),

    // Trim points of current output B (4 mA and 20 mA), in amperes; "Current_Unit" lists them
    // as unit-dependent.
    Record("p23813_32_customer_calibration_point_1/", 23813, 33),
    Member("p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1",
           dvtFloat, Dbl(0.004))
        .At(5)
        .Range(Dbl(0.0036), Dbl(0.0055))
        .Unit(180),
    Record("p23814_32_customer_calibration_point_2/", 23814, 33),
    Member("p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2",
           dvtFloat, Dbl(0.02))
        .At(5)
        .Range(Dbl(0.0185), Dbl(0.0215))
        .Unit(180),

    // IO-HART mirrors: terminal A (PV), A as current and as frequency output (TV), C as current
    // output (PV), D as frequency output (SV), B as current and as frequency output (4V).
    Mirror("p42103_32_messwert_klemme_io_hart_a/", 22),
    Mirror("p42103_32_messwert_klemme_io_hart_a_curr/", 21),
    Mirror("p42103_32_messwert_klemme_io_hart_a_freq/", 21),
    Mirror("p42123_32_messwert_klemme_io_hart_c_curr/", 21),
    Mirror("p42133_32_messwert_klemme_io_hart_d_freq/", 21),
    Mirror("p42113_32_messwert_klemme_io_hart_b_curr/", 20),
    Mirror("p42113_32_messwert_klemme_io_hart_b_freq/", 20),

    // Measured value of the SV, TV and 4V when not tied to an output.
    Record("p14117_32_hartvarfreesvin_display_io/", 14117, 33),
    HartVariable("p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io", 21),
    Record("p14118_32_hartvarfreesvin_io2/", 14118, 33),
    HartVariable("p14118_32_hartvarfreesvin_io2/p14118_32_hartvarfreesvin_io2", 21),
    Record("p14119_32_hartvarfreetvin_display_io/", 14119, 33),
    HartVariable("p14119_32_hartvarfreetvin_display_io/p14119_32_hartvarfreetvin_display_io", 6),
    Record("p14120_32_hartvarfreetvin_io2/", 14120, 33),
    HartVariable("p14120_32_hartvarfreetvin_io2/p14120_32_hartvarfreetvin_io2", 13),
    Record("p14121_32_hartvarfreeqvin_display_io/", 14121, 33),
    HartVariable("p14121_32_hartvarfreeqvin_display_io/p14121_32_hartvarfreeqvin_display_io", 14),
    Record("p14122_32_hartvarfreeqvin_io2/", 14122, 33),
    HartVariable("p14122_32_hartvarfreeqvin_io2/p14122_32_hartvarfreeqvin_io2", 14),
});

}  // namespace

std::span<const CatalogueRow> Catalogue2PasswordsUnitsHart() {
    return kRows;
}

}  // namespace catalogue
