#pragma once
// Paths of the device-configuration elements that several rule operations read.

#include <string_view>

namespace rules::paths {

// Hardware code of terminal slots A to D: 1 current output, 2 frequency output, 3 pulse
// output, 4 status output, 5 limit switch, 6 control input, 7 no function.
inline constexpr std::string_view kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
inline constexpr std::string_view kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
inline constexpr std::string_view kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
inline constexpr std::string_view kHardwareD = "p42099_32_hardware_d/p42099_32_hardware_d";

// Module detected in terminal slots A to D: it numbers the value list of the slot's hardware
// code.
inline constexpr std::string_view kDetectedModuleA =
    "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a";
inline constexpr std::string_view kDetectedModuleB =
    "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b";
inline constexpr std::string_view kDetectedModuleC =
    "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c";
inline constexpr std::string_view kDetectedModuleD =
    "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d";

// Counter-1 selection from the order code: 1, 2 or 3.
inline constexpr std::string_view kCounter1Selection =
    "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";

// Concentration measurement: enable (0 off, 1 on) and the types of concentrations 1 and 2
// (type 8: the concentration's flow is a volume flow; concentration 2 type 1: not in use).
inline constexpr std::string_view kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
inline constexpr std::string_view kConcentration1Type =
    "p4352_32_concentration_1/p4352_32_concentration_1";
inline constexpr std::string_view kConcentration2Type =
    "p4353_32_concentration_2/p4353_32_concentration_2";

// HART communication: 1 on current output A, 2 on current output C, 3 to 6 other interfaces.
inline constexpr std::string_view kCommunicationSelect =
    "p43333_32_communication_select/p43333_32_communication_select";

// Phase shift of pulse output B (0: none).
inline constexpr std::string_view kPulseBPhaseShift =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";
// Synchronisation of pulse output D (with pulse output B).
inline constexpr std::string_view kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";

// The transducer type, which selects the lists of its size and material.
inline constexpr std::string_view kTransducerType =
    "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type";
inline constexpr std::string_view kTransducerSize =
    "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union";
inline constexpr std::string_view kTransducerMaterial =
    "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union";

// The curves of the trend's graph: each offers the current outputs there are.
inline constexpr std::string_view kCurve1 = "GRAF_SELECTION_1";
inline constexpr std::string_view kCurve2 = "GRAF_SELECTION_2";

}  // namespace rules::paths
