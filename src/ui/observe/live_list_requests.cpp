/*
 * Decides which records the live list requests, as record names ending in "/". The first pass
 * takes the fixed records together with the configuration records for concentration, counters and
 * hardware. Later passes request the fixed records and use the configuration values, read through
 * Parameters, to add the matching measurement records. They therefore depend on the configuration
 * having been read before. A value that cannot be used counts as -1, which sends each choice to
 * its default branch.
 */
#include "ui/observe/live_list_requests.h"

#include <exception>
#include <iterator>

#include "platform/variant.h"

namespace ui::observe {

namespace {

constexpr const char* kConcentrationEnable = "p4354_32_concentration_enable/";
constexpr const char* kCounter1Quantity = "p42143_32_messwert_zaehler_c/";
constexpr const char* kCounterDQuantity = "p42153_32_messwert_zaehler_d/";
constexpr const char* kCounterAQuantity = "p42154_32_messwert_zaehler_a/";
constexpr const char* kCounter1Selection = "p43330_32_zaehler_1_auswahl/";
constexpr const char* kConcentration1Kind = "p4352_32_concentration_1/";
constexpr const char* kConcentration2Kind = "p4353_32_concentration_2/";
constexpr const char* kHardware[] = {"p42096_32_hardware_a/", "p42097_32_hardware_b/",
                                     "p42098_32_hardware_c/"};

// The converter's value of an element (the device value, as the page's reads leave it; the data
// set's value while none is known) taken as a whole number; -1 for a value that is none.
int32_t Code(const framework::Parameters& parameters, const std::string& path) {
    try {
        const framework::DataElementPtr element = parameters.Item(path);
        platform::Variant value = element->IPrivateDataElement_DeviceValue();
        if (value.IsEmpty()) value = element->IPrivateDataElement_TransientValue();
        if (value.IsEmpty() || !platform::IsNumeric(value)) return -1;
        return platform::CLng(value);
    } catch (const std::exception&) {
        // An error in the lookup or the conversion gives -1 as well, so one unreadable element
        // does not stop the list from being built.
        return -1;
    }
}

// The member of a record whose member has the record's own name.
int32_t RecordValue(const framework::Parameters& parameters, const char* record) {
    std::string path(record);
    // Cuts the closing "/" and appends the name again: "p4352_32_concentration_1/" leads to
    // "p4352_32_concentration_1/p4352_32_concentration_1". The name passed in must end in "/", or
    // its last letter is lost.
    std::string member = path.substr(0, path.size() - 1);
    return Code(parameters, path + member);
}

void AddConcentrationRequests(const framework::Parameters& p, std::vector<std::string>& list) {
    // Only code 1 asks for concentration records; an unknown value (-1) adds none.
    if (RecordValue(p, kConcentrationEnable) != 1) return;
    // Kind 8 selects the volume flow record, any other code, also -1, the mass flow record.
    list.push_back(RecordValue(p, kConcentration1Kind) == 8 ? "TC_Concentration_vol_flow_1/"
                                                            : "TC_Concentration_mass_flow_1/");
    list.push_back("TC_Concentration_1/");
    const int32_t second = RecordValue(p, kConcentration2Kind);
    // Kind 1 means no request for the second concentration. Any other code requests both of its
    // records, with 8 again choosing volume flow.
    if (second == 1) return;
    list.push_back(second == 8 ? "TC_Concentration_vol_flow_2/" : "TC_Concentration_mass_flow_2/");
    list.push_back("TC_Concentration_2/");
}

// The record of a counter by its quantity code: 21 volume, 22 mass, 27 and 28 the kind of
// concentration 1 or 2; "" for any other code.
std::string CounterRecord(const framework::Parameters& p, const char* counter, int32_t quantity) {
    // Mass is the default, so code 22 needs no assignment. For counter "D", quantity 27 with a
    // concentration 1 kind of 8 gives "TC_Counter_D_Volume/", with another kind
    // "TC_Counter_D_Mass/".
    bool volume = false;
    switch (quantity) {
        case 21:
            volume = true;
            break;
        case 22:
            break;
        case 27:
            volume = RecordValue(p, kConcentration1Kind) == 8;
            break;
        case 28:
            volume = RecordValue(p, kConcentration2Kind) == 8;
            break;
        default:
            return {};
    }
    return std::string("TC_Counter_") + counter + (volume ? "_Volume/" : "_Mass/");
}

void AddCounterRequests(const framework::Parameters& p, std::vector<std::string>& list) {
    const auto add = [&](const char* counter, const char* quantityRecord) {
        std::string record = CounterRecord(p, counter, RecordValue(p, quantityRecord));
        // A quantity code without a record returns an empty name, which must not get into the
        // request list.
        if (!record.empty()) list.push_back(std::move(record));
    };
    add("D", kCounterDQuantity);
    // Counter D does not depend on the selection. Selection 1 adds B and A, selection 2 adds C,
    // and other codes add nothing more. B and C take their quantity from the same record, as only
    // one of them is requested at a time.
    const int32_t selection = RecordValue(p, kCounter1Selection);
    if (selection == 1) {
        add("B", kCounter1Quantity);
        add("A", kCounterAQuantity);
    } else if (selection == 2) {
        add("C", kCounter1Quantity);
    }
}

void AddCurrentOutputRequests(const framework::Parameters& p, std::vector<std::string>& list) {
    constexpr const char* kOutputs[] = {"TC_current_output_A/", "TC_current_output_B/",
                                        "TC_current_output_C/"};
    for (int i = 0; i < 3; ++i) {
        // Hardware and output are paired by position, so both arrays must keep the same order and
        // length. Only code 1 requests the output.
        if (RecordValue(p, kHardware[i]) == 1) list.push_back(kOutputs[i]);
    }
}

}  // namespace

// Never destroyed: a DTM released during the process's exit (from a static object) may still
// read it.
const std::vector<std::string>& LiveListFixedRecords() {
    // Built at the first call and shared from then on; callers get a reference that stays valid.
    static const std::vector<std::string>* const records = new const std::vector<std::string>{
        "TC_operating_hour/",
        "TC_mass_flow/",
        "TC_volume_flow/",
        "TC_flow_velocity/",
        "TC_density/",
        "TC_temperature/",
        "TC_Tube_Strain_MT/",
        "TC_Tube_Strain_IC/",
        "TC_Tube_Frequency/",
        "TC_Installation_factor/",
        "TC_Sensor_A/",
        "TC_Sensor_B/",
        "TC_flow_noise/",
        "TC_SE_electronic_temperature/",
        "TC_BE_electronic_temperature/",
        "TC_act_system_state/",
    };
    return *records;
}

std::vector<std::string> LiveListRecords(const framework::Parameters& parameters, bool firstPass) {
    std::vector<std::string> list;
    // On the first pass the enabling record is requested ahead of the fixed records, the other
    // configuration records after them.
    if (firstPass) list.push_back(kConcentrationEnable);
    const auto& fixed = LiveListFixedRecords();
    list.insert(list.end(), fixed.begin(), fixed.end());
    if (firstPass) {
        // Until these are read, only the data set's values could choose: nothing is chosen.
        list.insert(list.end(), {kCounter1Quantity, kCounterDQuantity, kCounterAQuantity,
                                 kCounter1Selection, kConcentration1Kind, kConcentration2Kind});
        list.insert(list.end(), std::begin(kHardware), std::end(kHardware));
        return list;
    }
    // These calls append in turn, so the list ends with concentrations, then counters, then
    // current outputs.
    AddConcentrationRequests(parameters, list);
    AddCounterRequests(parameters, list);
    AddCurrentOutputRequests(parameters, list);
    return list;
}

}  // namespace ui::observe
