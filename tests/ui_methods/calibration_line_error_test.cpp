// Single damaged frames during the zero-point and density calibrations: a relay between the
// frame's channel and the simulated converter spoils the check byte of chosen answers, and the
// converter itself gives others a communication-error code or another object's header. Each
// run must reach its result while the converter runs its function to the end.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/hart_channel.h"
#include "framework/gui_manager.h"
#include "hart/byte_pipe.h"
#include "hart/frame.h"
#include "method_fixture.h"
#include "ui/methods/calibration/calib_density.h"
#include "ui/methods/calibration/calib_density_elements.h"
#include "ui/methods/calibration/calib_zero.h"

namespace ui_methods_test {
namespace {

using Answer = device::SimulatedDevice::Answer;
namespace density = ui::methods::density;

constexpr const char* kWorkingOffset =
    "s53200_32_zero_calib_value_t/p53201_32_f_zero_flow_offset_percent_t";
constexpr int kAlways = 100;

// The decoded answer a block carries, or nothing for a block that is not one.
std::optional<hart::Frame> AnswerFrame(const std::vector<uint8_t>& block) {
    const auto decoded = hart::Frame::Decode(block);
    if (!decoded.Ok() || decoded.Value.Type != hart::FrameType::Response) return std::nullopt;
    return decoded.Value;
}

// Decides for each answer on its way to the channel whether its check byte is spoiled.
using Spoil = std::function<bool(const hart::Frame& answer)>;

class CalibrationLineErrorTest : public MethodTest {
  protected:
    void SetUp() override {
        // The channel on the fixture's line, the converter on a second one; the relay carries
        // requests across and answers back, spoiling those chosen.
        pipe.SetDelayByWireTime(true);
        device = std::make_unique<device::SimulatedDevice>(line_.SlaveEnd());
        channel = std::make_shared<frame::HartChannel>(pipe.MasterEnd());
        pipe.SlaveEnd().SetReceiver(
            [this](const std::vector<uint8_t>& block) { line_.MasterEnd().Send(block); });
        line_.MasterEnd().SetReceiver([this](const std::vector<uint8_t>& block) {
            std::vector<uint8_t> sent = block;
            const auto answer = AnswerFrame(block);
            if (spoil_ && answer && spoil_(*answer)) sent.back() ^= 0x5A;
            pipe.SlaveEnd().Send(std::move(sent));
        });
        ConnectNewInstance();
    }
    ~CalibrationLineErrorTest() override {
        // The converter and the relay go with this fixture: the methods end their runs first.
        if (method_ && method_->IDDMethod_MethodState() != 0) Press(*method_, "cmdCancel");
        loop.AdvanceTime(20000);
        spoil_ = nullptr;
        pipe.SlaveEnd().SetReceiver(nullptr);
        line_.MasterEnd().SetReceiver(nullptr);
        device.reset();
    }

    int Polls() const {
        int n = 0;
        for (const auto& r : device->Requests()) n += r.Command == 131 ? 1 : 0;
        return n;
    }
    bool Ended() {
        return host->MsgBoxes().size() > boxes_ ||
               (method_->MousePointer() == 0 && method_->ShownStep() == (method_ == zero_ ? 2 : 6));
    }

    hart::BytePipe line_;
    Spoil spoil_;
    size_t boxes_ = 0;  // message boxes shown before the member
    std::shared_ptr<ui::methods::MethodTemplate> method_;
    std::shared_ptr<ui::methods::MethodTemplate> zero_;
};

// The n-th answer to command 131 (1-based).
Spoil NthPoll(int n) {
    return [n, seen = 0](const hart::Frame& answer) mutable {
        return answer.Command == 131 && ++seen == n;
    };
}
// The first answer to command 131 that reports the function finished.
Spoil FirstFinishedPoll() {
    return [done = false](const hart::Frame& answer) mutable {
        if (done || answer.Command != 131 || answer.Data.size() < 3) return false;
        done = answer.Data[2] == 64;  // after the two status bytes: "DELAYED_STATUS"
        return done;
    };
}
// The answer to the read of the function's record.
Spoil StartAnswer(uint16_t function) {
    return [function, done = false](const hart::Frame& answer) mutable {
        if (done || answer.Command != 128 || answer.Data.size() < 5) return false;
        done = (answer.Data[2] << 8 | answer.Data[3]) == function && answer.Data[4] == 13;
        return done;
    };
}

TEST_F(CalibrationLineErrorTest, OneDamagedAnswerNeverEndsACalibrationTheConverterRuns) {
    struct Member {
        const char* Name;
        bool Density;
        std::function<Spoil()> CheckByte;  // answers whose check byte is spoiled, or null
        std::function<void(device::SimulatedDevice&, uint16_t function)> Rewrite;  // or null
    };
    const auto pollAnswered88 = [](device::SimulatedDevice& d, uint16_t) {
        d.RewriteAnswers(
            device::Target::Command(131),
            // The device keeps a copy of the rewrite per answer: the count lives outside it.
            [n = std::make_shared<int>(0)](Answer& a) {
                if (++*n == 2) {
                    a.Code = 0x88;
                    a.Data.clear();
                }
            },
            kAlways);
    };
    const auto startEchoesAnother = [](device::SimulatedDevice& d, uint16_t function) {
        d.RewriteAnswers(device::Target::Object(function, 13), [](Answer& a) { a.Data[1] ^= 1; });
    };
    const Member members[] = {
        {"zero, 1st poll", false, [] { return NthPoll(1); }, nullptr},
        {"zero, a middle poll", false, [] { return NthPoll(5); }, nullptr},
        {"zero, 1st poll after the end", false, FirstFinishedPoll, nullptr},
        {"zero, poll answered 0x88", false, nullptr, pollAnswered88},
        {"zero, start echoes another object", false, nullptr, startEchoesAnother},
        {"zero, start's check byte", false, [] { return StartAnswer(1691); }, nullptr},
        {"density, 1st poll", true, [] { return NthPoll(1); }, nullptr},
        {"density, a middle poll", true, [] { return NthPoll(5); }, nullptr},
        {"density, 1st poll after the end", true, FirstFinishedPoll, nullptr},
        {"density, poll answered 0x88", true, nullptr, pollAnswered88},
        {"density, start echoes another object", true, nullptr, startEchoesAnother},
        {"density, start's check byte", true, [] { return StartAnswer(1741); }, nullptr},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.Name);
        loop.AdvanceTime(20000);  // an earlier member's function has ended
        boxes_ = host->MsgBoxes().size();
        device->RewriteAnswers(device::Target::Command(131), nullptr, 0);
        device->RewriteAnswers(device::Target::Object(1691, 13), nullptr, 0);
        device->RewriteAnswers(device::Target::Object(1741, 13), nullptr, 0);
        device->SetFunctionDurationMs(8000);
        device->SetZeroCalibrationResult(0.25f, 300.0f);
        const uint16_t function = m.Density ? 1741 : 1691;
        if (m.Density) {
            method_ = OpenMethod<ui::methods::Calib_Density>("Calib_Density",
                                                             "nav." + std::string(m.Name) + "$");
            ASSERT_NE(method_, nullptr);
            SetValue(density::kMode, platform::Variant(int16_t(1)));
            ASSERT_TRUE(NextUntilStep(*method_, 3));
        } else {
            method_ = zero_ = OpenMethod<ui::methods::Calib_Zero>(
                "Calib_Zero", "nav." + std::string(m.Name) + "$");
            ASSERT_NE(method_, nullptr);
        }
        spoil_ = m.CheckByte ? m.CheckByte() : nullptr;
        if (m.Rewrite) m.Rewrite(*device, function);
        device->ClearRequests();

        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
        EXPECT_EQ(host->MsgBoxes().size(), boxes_) << Messages().back();
        EXPECT_GE(Polls(), 2);
        EXPECT_FALSE(Ctx().GUIManager()->LockState());
        if (m.Density) {
            EXPECT_EQ(method_->ShownStep(), 6);
            EXPECT_EQ(Buttons(*method_), "-N-");
            EXPECT_FALSE(method_->Find("lblcalibrationfailed")->Visible());
        } else {
            EXPECT_EQ(method_->ShownStep(), 2);
            EXPECT_EQ(Buttons(*method_), "-NC");
            EXPECT_FLOAT_EQ(platform::CSng(Value(kWorkingOffset)), 0.25f);
        }
        spoil_ = nullptr;
        if (method_->ProgBar()->CmdCancelEnabled()) {
            Press(*method_, "cmdCancel");
        } else if (method_->ShownStep() != 0) {
            EXPECT_TRUE(NextUntilStep(*method_, 0));
        }
        loop.AdvanceTime(20000);
        EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
        method_ = zero_ = nullptr;
    }
}

// The answer to the last warm start of a density calibration (mode 1) or of a trim is damaged
// (a bad check byte, or a communication-error byte): the converter restarted with what it was
// given, so the calibration stands and the user reads that the restart was not confirmed.
TEST_F(CalibrationLineErrorTest, ADamagedAnswerToTheLastWarmStartLeavesTheResultStanding) {
    struct Member {
        const char* Name;
        bool Density;
        bool CheckByte;  // else the answer carries the communication-error byte 0x88
    };
    const Member members[] = {{"density, check byte", true, true},
                              {"density, 0x88", true, false},
                              {"trim, check byte", false, true},
                              {"trim, 0x88", false, false}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.Name);
        loop.AdvanceTime(20000);
        boxes_ = host->MsgBoxes().size();
        device->SetFunctionDurationMs(3000);
        const std::string id = "nav." + std::string(m.Name) + "$";
        if (m.Density) {
            method_ = OpenMethod<ui::methods::Calib_Density>("Calib_Density", id);
            ASSERT_NE(method_, nullptr);
            SetValue(density::kMode, platform::Variant(int16_t(1)));
            ASSERT_TRUE(NextUntilStep(*method_, 3));
        } else {
            method_ = OpenMethod("Trim_Curr_Out_A", id);
            ASSERT_NE(method_, nullptr);
            ASSERT_TRUE(NextUntilStep(*method_, 1));
            Enter(*method_, 16, "4.05");
            ASSERT_TRUE(NextUntilStep(*method_, 2));
            Enter(*method_, 17, "19.9");
        }
        if (m.CheckByte) {
            spoil_ = [](const hart::Frame& answer) { return answer.Command == 129; };
        } else {
            device->RewriteAnswers(device::Target::Command(129), [](Answer& a) { a = {0x88, {}}; });
        }
        const size_t warmStarts = device->SystemCommands().size();

        Press(*method_, "cmdNext");
        const int result = m.Density ? 6 : 3;
        ASSERT_TRUE(RunUntil(
            [&] { return host->MsgBoxes().size() > boxes_ && method_->MousePointer() == 0; }));
        spoil_ = nullptr;
        EXPECT_EQ(MessagesSince(boxes_), std::vector<std::string>{Text("restart_not_confirmed")});
        EXPECT_EQ(method_->ShownStep(), result);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(Comm().RetryCount(), 3);
        EXPECT_FALSE(Ctx().GUIManager()->LockState());
        // The warm start went out once and was carried out.
        EXPECT_EQ(device->SystemCommands().size(), warmStarts + 1);
        if (m.Density) {
            EXPECT_FALSE(method_->Find("lblcalibrationfailed")->Visible());
            EXPECT_FALSE(Params().Exists(density::kSinglePointFunction));
        } else {
            EXPECT_NEAR(device->Value(23557, 33).NumericValue(), 0.00405, 1e-7);
            EXPECT_NEAR(device->Value(23558, 33).NumericValue(), 0.0199, 1e-7);
        }
        ASSERT_TRUE(NextUntilStep(*method_, 0));
        EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
        method_ = nullptr;
    }
}

}  // namespace
}  // namespace ui_methods_test
