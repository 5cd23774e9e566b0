// The converter's I/O hardware named by its order code: a full record set for one code, codes
// that name no hardware, and a converter built with an order code holding its hardware.

#include "device/order_code_hardware.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "device/simulated_device.h"
#include "hart/byte_pipe.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

namespace {

using device::IoHardware;
using device::IoHardwareForOrderCode;

TEST(OrderCodeHardwareTest, ModularCodeNamesEveryRecord) {
    // Modular I/O with pulse outputs in terminals A and B.
    const auto hardware = IoHardwareForOrderCode("QH520114CC");
    ASSERT_TRUE(hardware.has_value());
    EXPECT_EQ(hardware->Platform, 5);
    EXPECT_EQ(hardware->Modules, (std::array<uint8_t, 4>{6, 6, 1, 6}));
    EXPECT_EQ(hardware->Functions, (std::array<uint8_t, 4>{3, 3, 1, 3}));
    EXPECT_EQ(hardware->CounterSelections, (std::array<uint8_t, 2>{1, 1}));
}

TEST(OrderCodeHardwareTest, CodesThatNameNoHardware) {
    for (const char* code :
         {"", "QH5201110", "QH52011100X", "QH52011Z00", "QH52011410", "QH52011F10", "QH52011C10"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(IoHardwareForOrderCode(code).has_value());
    }
}

TEST(OrderCodeHardwareTest, ConverterBuiltWithAnOrderCodeHoldsItsHardware) {
    const auto clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop{clock};
    platform::EventLoop::ScopedCurrent current{loop};
    hart::BytePipe pipe;
    device::DeviceOptions options;
    options.OrderCode = "QH52011D10";
    device::SimulatedDevice converter(pipe.SlaveEnd(), options);
    const IoHardware held = converter.GetIoHardware();
    EXPECT_EQ(held.Platform, 13);
    EXPECT_EQ(held.CounterSelections, (std::array<uint8_t, 2>{3, 3}));
    EXPECT_EQ(converter.Value(43331, 33).NumericValue(), 3);

    // The order-code knob alone leaves the hardware; a code without hardware is not fitted.
    converter.SetOrderCode("QH52011Z00");
    EXPECT_FALSE(converter.FitIoHardwareToOrderCode());
    EXPECT_EQ(converter.GetIoHardware().Platform, 13);
}

TEST(OrderCodeHardwareTest, ConverterWithConcentrationReportsItEnabled) {
    const auto clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop{clock};
    platform::EventLoop::ScopedCurrent current{loop};
    hart::BytePipe pipe;
    for (const bool concentration : {false, true}) {
        SCOPED_TRACE(concentration);
        device::DeviceOptions options;
        options.Concentration = concentration;
        device::SimulatedDevice converter(pipe.SlaveEnd(), options);
        EXPECT_EQ(converter.Value(4354, 33).NumericValue(), concentration ? 1 : 0);
    }
}

}  // namespace
