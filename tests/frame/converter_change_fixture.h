#pragma once
// A session whose simulated converter changes its own one-byte settings (a selection or a
// switch), with the questions the tests ask of a value: what the converter and the data set
// hold, and whether the value is marked with an input error.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace demo::testing {

// A one-byte setting of the converter (a selection or a switch) and its value; the sub-number
// 37 for the sets the converter stores beside its working one.
struct AtConverter {
    uint16_t Object;
    uint8_t Value;
    uint8_t Sub = 33;
};

class ConverterChangeTest : public DemoSessionTest {
  protected:
    device::SimulatedDevice& Device() { return session_->EnsureConverter().Device; }
    // The converter changes the settings itself (the first data byte of each object's record).
    void Change(const std::vector<AtConverter>& settings) {
        for (const AtConverter& s : settings) {
            Device().SetValueBytes({s.Object, s.Sub}, 5, std::span<const uint8_t>(&s.Value, 1));
        }
    }
    int32_t ConverterHolds(uint16_t object, uint8_t sub = 33) {
        return platform::CLng(Device().Value(object, sub, 5));
    }
    std::shared_ptr<framework::Parameters> Params() {
        return session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters();
    }
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(Params()->Item(path));
    }
    int32_t Holds(const std::string& path) { return platform::CLng(Element(path)->TransientValue); }
    static bool MarkedIn(framework::Parameters& params, const std::string& path) {
        return (datamodel::AsDataElement(params.Item(path))->StatusFlags() &
                datamodel::sfInputErrorMask) != 0;
    }
    bool Marked(const std::string& path) { return MarkedIn(*Params(), path); }
};

}  // namespace demo::testing
