/*
 * Checks how a device's answer changes the elements of the data model. The helper Answer hands a
 * response code, a device status and data bytes directly to datamodel::ReadElementResponse, which
 * decodes values, sets the command-error class, announces changes and says whether to repeat after
 * a busy answer. Other tests call datamodel::ReadTransactionResponse, which first decides whether
 * the answer belongs to the request at all. State carried between answers matters throughout: the
 * Busy count, the status flags of each element, the DevState element and the list Model->Changed
 * of announced names. Data positions count from the start of the answer, so a record's members
 * begin at 5, after its header.
 */
#include "datamodel/hart_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/device_records.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_units_source.h"
#include "datamodel_fixture.h"
#include "dtm/dtm_state.h"
#include "framework/change_notice_error.h"
#include "framework/hart_transaction.h"
#include "framework/online_process_manager.h"
#include "platform/vb_date.h"

namespace datamodel_test {
namespace {

using datamodel::DataElementRef;
using datamodel::DataValueType;
using framework::HartTransaction;
using platform::Variant;
using Bytes = std::vector<uint8_t>;

// Read and write commands other than 128, whose values come with the most significant byte first.
constexpr int16_t kUniversalRead = 1;
constexpr int16_t kUniversalWrite = 35;
// Object 14004 (0x36B4), sub-number 33, access byte 64 and a count of 0. The count stays 0 even
// where member bytes follow, and the members are decoded all the same.
const Bytes kHeader = {0x36, 0xB4, 33, 64, 0};

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds what reading an answer touches besides the answered element: the device status element,
// the tag with the common error texts, and the busy count.
class HartResponseTest : public DataModelTest {
  protected:
    HartResponseTest() {
        DevState = Create("DevState", Variant(int16_t{0}), datamodel::dvtUInt8, 1);
        Tag = Create("~/Tag", Variant("HART TAG"), datamodel::dvtString, 10);
        // Entries are "code:text" separated by a bar. The tag's list serves elements that have no
        // text of their own for a code.
        Tag->SetCmdErrList("16:Access restricted|135:Write protected, with bit 7");
        Context->SetDTMState(State);
    }

    // A command-128 record (its header read from position 0) with no value members yet.
    void Record(const std::string& record) {
        // Unlike a record set up for sending, the header's transient value is not filled here;
        // tests that need it set it themselves.
        datamodel::CreateGdcRecord(Params(), record, false, 14004, 33, 0);
    }
    DataElementRef Member(const std::string& name, const Variant& value, DataValueType type,
                          int32_t position = 5, int32_t length = -1) {
        // A member must be given its own position when it follows another: after a Single at 5,
        // the next one starts at 9.
        auto member = Create(name, value, type, length);
        datamodel::SetCmd128Access(*member, position);
        return member;
    }
    // The unit element "flow_unit" (kg/h, base unit kg/s) of "flow/flow".
    DataElementRef FlowUnit() {
        auto unit = Create("flow_unit", Variant(uint8_t{kKgPerH}), datamodel::dvtUInt8);
        unit->SetIsUnit(true);
        unit->nBaseUnit = kKgPerS;
        // Linked by name, so the flow element may be created before or after its unit.
        unit->AddUnitDependedParameter("flow/flow");
        State->UnitCollection.Add(unit);
        return unit;
    }
    // A single element read by a universal command from data position 0.
    DataElementRef Universal(const std::string& name, const Variant& value, DataValueType type,
                             int32_t length = -1) {
        auto element = Create(name, value, type, length);
        // Reading and writing both use position 0, so the same four bytes can be given as a read
        // answer or as a write answer.
        element->HARTParamReadCommand = kUniversalRead;
        element->ReadResponsePosition = 0;
        element->HARTParamWriteCommand = kUniversalWrite;
        element->WriteResponsePosition = 0;
        return element;
    }

    // Hands an answer to response reading; True when it asks for a repeat.
    bool Answer(const DataElementRef& element, int code, const Bytes& data, bool download = false,
                const Variant& status = Variant(uint8_t{0})) {
        // The transaction carries no request data, so no echo is compared. It goes straight to the
        // element's reading, past the checks that ReadTransactionResponse makes first.
        HartTransaction transaction;
        transaction.CommandNumber =
            download ? element->HARTParamWriteCommand : element->HARTParamReadCommand;
        transaction.ResponseCode = Variant(static_cast<uint8_t>(code));
        transaction.DeviceStatus = status;
        transaction.ResponseData = Variant::FromBytes(data);
        // Busy is the fixture's own count and changes with each answer according to its class, so
        // consecutive calls form one run.
        return datamodel::ReadElementResponse(Ctx(), transaction, download, element, Busy);
    }
    // Cuts the error class out of the status flags, so other flags such as a pending edit do not
    // disturb the comparison.
    static int32_t ClassOf(const DataElementRef& element) {
        return element->StatusFlags() & datamodel::sfCmdErrorMask;
    }
    // Counts announcements since the list was last cleared; it grows over the whole test
    // otherwise.
    size_t Announced(const std::string& name) const {
        return static_cast<size_t>(std::count(Model->Changed.begin(), Model->Changed.end(), name));
    }

    int32_t Busy = 0;
    DataElementRef DevState;
    DataElementRef Tag;
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
};

TEST(CommandErrorClassTest, ResponseCodesSortIntoClasses) {
    // The class sits in bits 20 to 23, so 0x300000 is class 3. Bit 7 of the code plays no part:
    // 0x82 sorts like 2. Codes 1, 17 and 127, which belong to none of the other classes, give
    // 0xF00000.
    const struct {
        int32_t code;
        int32_t expected;
    } cases[] = {{0, 0},         {1, 0xF00000},  {2, 0x400000},    {3, 0x400000},
                 {4, 0x400000},  {5, 0x500000},  {6, 0x600000},    {7, 0x300000},
                 {8, 0x700000},  {15, 0x700000}, {16, 0x300000},   {17, 0xF00000},
                 {32, 0x200000}, {64, 0x100000}, {0x82, 0x400000}, {127, 0xF00000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(datamodel::CommandErrorClass(c.code), c.expected);
    }
}

TEST_F(HartResponseTest, CommandErrorTextComesFromTheElementOrTheTag) {
    auto pv = Universal("pv", Variant(0.0f), datamodel::dvtFloat);
    pv->SetCmdErrList("7:In write-protect mode");
    // The element's own list is asked first, then the tag's: 7 is found in the first, 16 in the
    // second. 0x87 is 135 and finds the tag's entry for 135, not the element's for 7, although its
    // class is that of 7. Code 6 is in neither list and leaves an empty text.
    const struct {
        int code;
        const char* text;
        int32_t errorClass;
    } cases[] = {
        {7, "In write-protect mode", 0x300000},
        {16, "Access restricted", 0x300000},
        {0x87, "Write protected, with bit 7", 0x300000},  // looked up with bit 7
        {6, "", 0x600000},
        {0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Answer(pv, c.code, {0x3F, 0x80, 0, 0});
        EXPECT_EQ(pv->CmdErr(), c.text);
        EXPECT_EQ(ClassOf(pv), c.errorClass);
    }
}

TEST_F(HartResponseTest, SuccessStoresTheValueAndTheDeviceStatus) {
    auto pv = Universal("pv", Variant(0.0f), datamodel::dvtFloat);
    // Leftovers of an earlier state: a persistent value, the flag sfNeeded, class 3 and an old
    // text. A successful answer must clear all four.
    pv->PersistentValue = Variant(7.0f);
    pv->SetStatusFlag(datamodel::sfNeeded | 0x300000);
    pv->SetCmdErr("old");

    // 3F C0 00 00 is 1.5. The result is false because only a busy answer can ask for a repeat.
    EXPECT_FALSE(Answer(pv, 0, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x10})));
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 1.5);
    EXPECT_EQ(pv->TransientValue.NumericValue(), 1.5);
    EXPECT_TRUE(pv->PersistentValue.IsEmpty());
    EXPECT_EQ(pv->StatusFlags() & (datamodel::sfNeeded | datamodel::sfCmdErrorMask), 0);
    EXPECT_EQ(pv->CmdErr(), "");
    EXPECT_EQ(pv->DeviceStatus, 0x10);
    // The order counts: the element is announced before the device status, so a listener on
    // DevState already finds the new value.
    EXPECT_EQ(Model->Changed, (std::vector<std::string>{"pv", "DevState"}));
    EXPECT_EQ(DevState->TransientValue.NumericValue(), 0x10);
    EXPECT_EQ(DevState->DeviceValue.NumericValue(), 0x10);
}

TEST_F(HartResponseTest, NotImplementedKeepsValueStatusAndDevState) {
    auto pv = Universal("pv", Variant(2.0f), datamodel::dvtFloat);
    pv->DeviceValue = Variant(2.0f);
    pv->DeviceStatus = 4;
    // DevState starts with the same status as the element, so a wrongly taken 0x10 would show in
    // both.
    DevState->TransientValue = DevState->DeviceValue = Variant(int16_t{4});

    // The answer carries a decodable 1.5 and status 0x10, but code 64 takes neither. Only the
    // error class changes, and the element alone is announced.
    Answer(pv, 64, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x10}));
    EXPECT_EQ(ClassOf(pv), 0x100000);
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 2.0);
    EXPECT_EQ(pv->DeviceStatus, 4);
    EXPECT_EQ(Model->Changed, std::vector<std::string>{"pv"});
    EXPECT_EQ(DevState->TransientValue.NumericValue(), 4);
}

TEST_F(HartResponseTest, SevenBusyAnswersGiveSixRepeats) {
    auto pv = Universal("pv", Variant(2.0f), datamodel::dvtFloat);
    int repeats = 0;
    // The first six answers ask for a repeat. The seventh does not, and sets the count back to 0,
    // so a device that stays busy cannot hold the exchange in an endless loop.
    for (int answer = 1; answer <= 7; ++answer) {
        SCOPED_TRACE(answer);
        const bool repeat = Answer(pv, 32, {0x3F, 0xC0, 0, 0});
        EXPECT_EQ(repeat, answer <= 6);
        repeats += repeat ? 1 : 0;
        EXPECT_EQ(ClassOf(pv), 0x200000);
    }
    EXPECT_EQ(repeats, 6);
    EXPECT_EQ(Busy, 0);
    // Each busy answer is announced, also the last one, which asks for no repeat.
    EXPECT_EQ(Announced("pv"), 7u);
    EXPECT_EQ(pv->TransientValue.NumericValue(), 2.0);  // busy answers are not decoded
    // The next run starts again from zero.
    EXPECT_TRUE(Answer(pv, 32, {}));
    EXPECT_EQ(Busy, 1);
}

TEST_F(HartResponseTest, BusyCountGoesOnAcrossRefusalsAndEndsOnOtherClasses) {
    auto pv = Universal("pv", Variant(2.0f), datamodel::dvtFloat);
    // Classes 3, 6 and 7 (codes 7, 6 and 8) leave the count as it is. Classes 1, 4 and 5 and a
    // success set it to 0. The count never gets past 3 here, so the limit of repeats does not
    // interfere.
    const struct {
        int code;
        int32_t busyAfter;
    } steps[] = {{32, 1}, {7, 1}, {32, 2}, {6, 2},  {8, 2},  {32, 3}, {2, 0},
                 {32, 1}, {5, 0}, {32, 1}, {64, 0}, {32, 1}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        Answer(pv, step.code, {0x3F, 0xC0, 0, 0});
        EXPECT_EQ(Busy, step.busyAfter);
    }
}

TEST_F(HartResponseTest, TransactionWithoutAnswerChangesNothing) {
    auto pv = Universal("pv", Variant(2.0f), datamodel::dvtFloat);
    HartTransaction transaction;
    transaction.CommandNumber = kUniversalRead;
    // A transaction with a communication error and no response code has no answer to read: the
    // result is false and nothing is announced.
    transaction.CommunicationError = 1;
    EXPECT_FALSE(datamodel::ReadTransactionResponse(Ctx(), transaction, false, pv, Busy));
    EXPECT_TRUE(Model->Changed.empty());

    // A busy answer whose repeat cannot be sent (no exchange running) ends the busy run.
    transaction.ResponseCode = Variant(uint8_t{32});
    transaction.DeviceStatus = Variant(uint8_t{0});
    // True means here that the answer was read, not that a repeat is wanted as with Answer. The
    // class is set although the repeat fails.
    EXPECT_TRUE(datamodel::ReadTransactionResponse(Ctx(), transaction, false, pv, Busy));
    EXPECT_EQ(ClassOf(pv), 0x200000);
    EXPECT_EQ(Busy, 0);
}

TEST_F(HartResponseTest, UndecodableValueGetsClassFive) {
    auto pv = Universal("pv", Variant(2.0f), datamodel::dvtFloat);
    pv->DeviceValue = Variant(2.0f);
    // The unit byte comes first and the Single fills positions 1 to 4, so a complete answer has
    // five bytes.
    pv->ReadUnitResponsePosition = 0;
    pv->ReadResponsePosition = 1;
    Answer(pv, 0, {kKgPerH, 0x3F, 0xC0, 0});  // one byte too few
    EXPECT_EQ(ClassOf(pv), 0x500000);
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 2.0);
    // The unit is taken before the value is decoded, so a short answer still changes it while the
    // value stays at 2.0.
    EXPECT_EQ(pv->nUnit, kKgPerH);  // read before the failure
    // Under a warning, too: the value was not taken.
    Answer(pv, 8, {kKgPerH, 0x3F});
    EXPECT_EQ(ClassOf(pv), 0x500000);
    // A warning with a value that decodes keeps its own class.
    Answer(pv, 8, {kKgPerH, 0x3F, 0xC0, 0, 0});
    EXPECT_EQ(ClassOf(pv), 0x700000);
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 1.5);
}

// The record stands for its members: a member that could not be decoded fails the record's
// transaction, a warning does not.
TEST_F(HartResponseTest, RecordTakesTheFailureOfAMember) {
    Record("r/");
    auto first = Member("r/first", Variant(1.0f), datamodel::dvtFloat);
    // Position 9 follows the first member's four bytes, so an answer cut short reaches only this
    // member.
    auto second = Member("r/second", Variant(1.0f), datamodel::dvtFloat, 9);
    auto record = datamodel::AsDataElement(Params().Item("r/"));
    const Bytes complete = Concat(kHeader, {0, 0, 0xC0, 0x3F, 0, 0, 0, 0x40});
    // Six bytes after the header: the first member is complete, the second has two of its four.
    const Bytes short_ = Concat(kHeader, {0, 0, 0xC0, 0x3F, 0, 0});
    // A warning puts class 7 on the members but 0 on the record; only a member's class 5 goes up
    // to it.
    const struct {
        const char* what;
        int code;
        Bytes data;
        int32_t secondClass;
        int32_t recordClass;
    } cases[] = {
        {"complete", 0, complete, 0, 0},
        {"second member cut off", 0, short_, 0x500000, 0x500000},
        {"warning, complete", 8, complete, 0x700000, 0},
        {"warning, second member cut off", 8, short_, 0x500000, 0x500000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record->SetStatusFlags(0);  // the engine's class of a success or warning answer
        Answer(record, c.code, c.data);
        // The first member gets its value in every case, also when the one after it cannot be
        // decoded.
        EXPECT_EQ(first->DeviceValue.NumericValue(), 1.5);
        EXPECT_EQ(ClassOf(second), c.secondClass);
        EXPECT_EQ(ClassOf(record), c.recordClass);
        // The device status element follows the class of the answered element, which is the record
        // and not the member.
        EXPECT_EQ(ClassOf(DevState), c.recordClass);
    }
}

// A rule that raises on the announcement of one member keeps no other member from its value:
// every member is stored and announced, then the first error comes back as a change-notice
// error, which tells the exchange that the answer was stored.
TEST_F(HartResponseTest, AMemberWhoseRulesFailStopsNoOtherMember) {
    Record("r/");
    auto first = Member("r/first", Variant(1.0f), datamodel::dvtFloat);
    auto second = Member("r/second", Variant(1.0f), datamodel::dvtFloat, 9);
    auto record = datamodel::AsDataElement(Params().Item("r/"));
    // Stands in for a rule that fails on the announcement. Being raised for the first member, it
    // would stop the second if the error were passed on at once.
    Model->OnChanged = [](const framework::DataElementPtr& e) {
        if (e->IPrivateDataElement_Name() == "r/first") {
            platform::RaiseError(platform::vbErrInvalidCall, "Cannot convert");
        }
    };
    HartTransaction transaction;
    transaction.CommandNumber = record->HARTParamReadCommand;
    transaction.ResponseCode = Variant(uint8_t{0});
    transaction.ResponseData =
        Variant::FromBytes(Concat(kHeader, {0, 0, 0xC0, 0x3F, 0, 0, 0, 0x40}));
    try {
        datamodel::ReadTransactionResponse(Ctx(), transaction, false, record, Busy);
        ADD_FAILURE() << "no error";
    } catch (const framework::ChangeNoticeError& error) {
        EXPECT_EQ(error.Description(), "Cannot convert");
    }
    EXPECT_EQ(first->DeviceValue.NumericValue(), 1.5);
    EXPECT_EQ(second->DeviceValue.NumericValue(), 2.0);
    EXPECT_EQ(Announced("r/second"), 1u);
    // The failed rule is no device error, so the record gets no error class.
    EXPECT_EQ(ClassOf(record), 0);
}

TEST_F(HartResponseTest, WriteAnswerOfARecordTakesTheSentValues) {
    Record("r/");
    // The transient value 12.5 is what the write sent; the device value 1.0 is from before.
    auto flow = Member("r/flow", Variant(12.5f), datamodel::dvtFloat);
    auto flag = Member("r/flag", Variant(true), datamodel::dvtBoolean, 9);
    flow->DeviceValue = Variant(1.0f);
    flow->SetStatusFlag(datamodel::sfOnlineEditPending);
    auto record = datamodel::AsDataElement(Params().Item("r/"));
    // The list belongs to the record, but its text must reach the member as well.
    record->SetCmdErrList("8:Value adjusted");
    // As the write's request left it.
    datamodel::AsDataElement(Params().Item("r/header"))->TransientValue =
        Variant::FromBytes({0x36, 0xB4, 33, 65, 0});

    // The answer echoes the header; a Boolean is read from the answer, other values are not.
    Answer(record, 8, Concat({0x36, 0xB4, 33, 65, 5}, {0x12, 0x34, 0x56, 0x78, 0}), true);
    EXPECT_EQ(flow->DeviceValue.NumericValue(), 12.5);
    // A write that was carried out ends the on-line edit, so the next read may replace the value
    // again.
    EXPECT_EQ(flow->StatusFlags() & datamodel::sfOnlineEditPending, 0);
    EXPECT_FALSE(platform::CBool(flag->DeviceValue));
    EXPECT_FALSE(platform::CBool(flag->TransientValue));
    // The header is the record's address: it is checked to be there, never taken.
    auto header = datamodel::AsDataElement(Params().Item("r/header"));
    EXPECT_TRUE(header->DeviceValue.IsEmpty());
    EXPECT_EQ(header->TransientValue.BytesRef().Items, (Bytes{0x36, 0xB4, 33, 65, 0}));
    EXPECT_EQ(ClassOf(flow), 0x700000);
    EXPECT_EQ(flow->CmdErr(), "Value adjusted");
    EXPECT_EQ(ClassOf(record), 0);  // the record element changes only its text
    // Members are announced in their order, header included, and DevState last. The record itself
    // is not announced.
    EXPECT_EQ(Model->Changed,
              (std::vector<std::string>{"r/header", "r/flow", "r/flag", "DevState"}));
}

// A write's answer gives the element what its request carried, in the unit the element has by
// then, as that unit is defined by then; a value the element was given while the write was on
// the line stays its value, and stays in edit, so that a read does not replace it.
TEST_F(HartResponseTest, WriteAnswerRecordsWhatTheRequestCarried) {
    // Building a request needs the access byte, which this fixture does not set up for its other
    // tests.
    Create(datamodel::kAccessProtectionElement, Variant(uint8_t{64}), datamodel::dvtUInt8);
    const DataElementRef unit = FlowUnit();
    Record("flow/");
    auto flow = Member("flow/flow", Variant(3600.0f), datamodel::dvtFloat);
    // The initial unit switches on the conversion to the base unit: 3600 kg/h travels as 1 kg/s.
    flow->nInitUnit = kKgPerH;
    flow->nUnit = kKgPerH;
    datamodel::AsDataElement(Params().Item("flow/header"))->TransientValue =
        Variant::FromBytes(kHeader);
    const framework::DataElementPtr record = Params().Item("flow/");
    // Builds a write, lets the caller change things while it is under way, then answers with the
    // request's own bytes. The order is the point: the request is fixed before meanwhile runs, so
    // the answer must be matched with what was sent and not with what the element holds
    // afterwards.
    const auto write = [&](const std::function<void()>& meanwhile) {
        HartTransaction transaction;
        ASSERT_TRUE(datamodel::BuildTransactionRequest(Ctx(), transaction, true, record));
        meanwhile();
        transaction.ResponseCode = Variant(uint8_t{0});
        transaction.DeviceStatus = Variant(uint8_t{0});
        transaction.ResponseData = transaction.RequestData;  // the converter's echo
        EXPECT_TRUE(datamodel::ReadTransactionResponse(Ctx(), transaction, true, record, Busy));
    };

    const auto inEdit = [&] { return (flow->StatusFlags() & datamodel::sfOnlineEditPending) != 0; };
    flow->SetStatusFlag(datamodel::sfOnlineEditPending);
    // The device now holds the 3600 that went out. 7200 was set later, so it stays in the element
    // and the edit stays open.
    write([&] { flow->TransientValue = Variant(7200.0f); });
    EXPECT_FLOAT_EQ(platform::CSng(flow->DeviceValue), 3600.0f);
    EXPECT_FLOAT_EQ(platform::CSng(flow->TransientValue), 7200.0f);
    EXPECT_TRUE(inEdit());

    // 7200 kg/h went out; the unit's change to kg/s converted the element's values meanwhile.
    write([&] {
        unit->TransientValue = Variant(uint8_t{kKgPerS});
        // Both sides change unit: the wire value of 2 kg/s and the element's converted value
        // agree, so the edit counts as finished.
        datamodel::ChangeElementUnit(*datamodel::HartUnitsOf(Ctx()), *flow, kKgPerS);
    });
    EXPECT_EQ(flow->nUnit, kKgPerS);
    EXPECT_FLOAT_EQ(platform::CSng(flow->DeviceValue), 2.0f);
    EXPECT_FLOAT_EQ(platform::CSng(flow->TransientValue), 2.0f);
    EXPECT_FALSE(inEdit());

    // 2 kg/s went out as 2 of a user unit of one per kg/s; the unit's factor became 3
    // meanwhile, and its new definition converted the element's values (as the unit rules do).
    constexpr uint8_t kUserUnit = 247;
    framework::HartUnits& units = *datamodel::HartUnitsOf(Ctx());
    // The first definition makes one user unit equal to one kg/s, so the change of unit leaves the
    // number 2 as it is.
    ASSERT_TRUE(units.AddUnit(kUserUnit, 1.0, 0, 0, "u", "mass_flow_help"));
    unit->TransientValue = Variant(kUserUnit);
    datamodel::ChangeElementUnit(units, *flow, kUserUnit);
    // The previous write ended the edit; it is opened again so that its end can be seen.
    flow->SetStatusFlag(datamodel::sfOnlineEditPending);
    write([&] {
        // Adding the same unit number again replaces its definition. The sent 2 kg/s must now read
        // 2 * 3 = 6, as worked out with the new factor.
        ASSERT_TRUE(units.AddUnit(kUserUnit, 3.0, 0, 0, "u", "mass_flow_help"));
        flow->TransientValue = Variant(6.0f);
        flow->DeviceValue = Variant(6.0f);
    });
    EXPECT_FLOAT_EQ(platform::CSng(flow->DeviceValue), 6.0f);
    EXPECT_FLOAT_EQ(platform::CSng(flow->TransientValue), 6.0f);
    EXPECT_FALSE(inEdit());
}

// An answer that reports the request as not carried out holds no values of the device, whatever
// data it carries: neither a write nor a read stores any.
TEST_F(HartResponseTest, RefusedRequestsAndEmptyAnswersStoreNothing) {
    // Covers the classes 1 to 6 and 0xF in both directions. Class 7, the warnings, is left out
    // because such an answer does carry values.
    const struct {
        int code;
        bool download;
        int32_t errorClass;
    } cases[] = {{7, true, 0x300000},   {16, true, 0x300000},  {2, true, 0x400000},
                 {5, true, 0x500000},   {6, true, 0x600000},   {1, true, 0xF00000},
                 {32, true, 0x200000},  {64, true, 0x100000},  {32, false, 0x200000},
                 {64, false, 0x100000}, {3, false, 0x400000},  {5, false, 0x500000},
                 {6, false, 0x600000},  {7, false, 0x300000},  {16, false, 0x300000},
                 {17, false, 0xF00000}, {127, false, 0xF00000}};
    Record("r/");
    auto flow = Member("r/flow", Variant(12.5f), datamodel::dvtFloat);
    auto single = Universal("single", Variant(3.0f), datamodel::dvtFloat);
    auto record = datamodel::AsDataElement(Params().Item("r/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.download ? " write" : " read"));
        for (const auto& element : {flow, single}) {
            // Set again for each case, because a write answer ends the edit that the next case
            // starts with.
            element->DeviceValue = Variant(1.0f);
            element->TransientValue = Variant(12.5f);
            element->SetStatusFlag(datamodel::sfOnlineEditPending);
        }
        // Both answers would decode to 5.0, a number neither element holds, so a stored value
        // could not go unnoticed.
        Answer(record, c.code, Concat(kHeader, {0, 0, 0xA0, 0x40}), c.download);  // 5.0
        Answer(single, c.code, {0x40, 0xA0, 0, 0}, c.download);
        for (const auto& element : {flow, single}) {
            SCOPED_TRACE(element->Name);
            EXPECT_EQ(element->DeviceValue.NumericValue(), 1.0);
            EXPECT_EQ(element->TransientValue.NumericValue(), 12.5);
            // Every write answer ends the on-line edit: the next read shows the device's value.
            EXPECT_EQ((element->StatusFlags() & datamodel::sfOnlineEditPending) != 0, !c.download);
            // The class reaches the record's member as well as the single element.
            EXPECT_EQ(ClassOf(element), c.errorClass);
        }
    }
}

// An answer that is not the request's is not read at all: the device's report of a damaged
// request (bit 7 of the first status byte) and data that do not echo the record's address.
TEST_F(HartResponseTest, AnswersThatAreNotTheRequestsChangeNothing) {
    Record("r/");
    auto flow = Member("r/flow", Variant(12.5f), datamodel::dvtFloat);
    auto record = datamodel::AsDataElement(Params().Item("r/"));
    auto single = Universal("single", Variant(3.0f), datamodel::dvtFloat);
    const Bytes value = {0, 0, 0xA0, 0x40};
    // Codes with bit 7 are turned away whatever their lower bits: 0x88 has the bits of the warning
    // 8, which would otherwise store the value. Object 0x36B5 and sub-number 34 differ from the
    // request within the echoed bytes; access byte 192 and count 9 lie behind them, so that answer
    // is read.
    const struct {
        const char* what;
        int code;
        Bytes data;
        bool download;
        bool read;  // ReadTransactionResponse's result
    } cases[] = {
        {"check-byte error", 0x88, Concat(kHeader, value), true, false},
        {"overflow and check byte", 0x8A, Concat(kHeader, value), false, false},
        {"communication error alone", 0x80, {}, false, false},
        {"another object", 0, Concat({0x36, 0xB5, 33, 64, 0}, value), false, false},
        {"another sub-number", 8, Concat({0x36, 0xB4, 34, 65, 0}, value), true, false},
        {"a different access byte", 0, Concat({0x36, 0xB4, 33, 192, 9}, value), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flow->DeviceValue = Variant(1.0f);
        flow->TransientValue = Variant(1.0f);
        // Clears the announcements of the previous case, since an empty list is what shows an
        // unread answer.
        Model->Changed.clear();
        HartTransaction transaction;
        transaction.CommandNumber = 128;
        transaction.RequestData = Variant::FromBytes(Concat(kHeader, {}));
        // Only the first three bytes, object number and sub-number, must match the request. The
        // access byte is the fourth and may differ.
        transaction.EchoedRequestBytes = 3;
        transaction.ResponseCode = Variant(static_cast<uint8_t>(c.code));
        transaction.DeviceStatus = Variant(uint8_t{0});
        transaction.ResponseData = Variant::FromBytes(c.data);
        EXPECT_EQ(datamodel::ReadTransactionResponse(Ctx(), transaction, c.download, record, Busy),
                  c.read);
        // An answer that is read stores 5.0 (0x40A00000); otherwise the 1.0 set above remains.
        EXPECT_EQ(flow->DeviceValue.NumericValue(), c.read ? 5.0 : 1.0);
        EXPECT_EQ(Model->Changed.empty(), !c.read);
    }
    // A single element's answer with bit 7 set.
    HartTransaction transaction;
    transaction.CommandNumber = kUniversalRead;
    // No echo length is set for this transaction, so bit 7 alone causes the rejection.
    transaction.ResponseCode = Variant(uint8_t{0x88});
    transaction.ResponseData = Variant::FromBytes({0x40, 0xA0, 0, 0});
    Model->Changed.clear();
    EXPECT_FALSE(datamodel::ReadTransactionResponse(Ctx(), transaction, false, single, Busy));
    EXPECT_EQ(single->TransientValue.NumericValue(), 3.0);
    EXPECT_TRUE(Model->Changed.empty());
}

TEST_F(HartResponseTest, ReadAfterARefusedWriteShowsTheDeviceValue) {
    auto single = Universal("single", Variant(3.0f), datamodel::dvtFloat);
    single->DeviceValue = Variant(1.0f);
    single->TransientValue = Variant(12.5f);
    single->SetStatusFlag(datamodel::sfOnlineEditPending);
    // The refusal stores nothing, though the data spell the sent 12.5, but it does end the edit.
    Answer(single, 7, {0x41, 0x48, 0, 0}, true);  // write-protected
    EXPECT_EQ(single->DeviceValue.NumericValue(), 1.0);
    Answer(single, 0, {0x40, 0, 0, 0});
    EXPECT_EQ(single->DeviceValue.NumericValue(), 2.0);
    // Because the edit is over, the read replaces the refused 12.5 in the transient value, too.
    EXPECT_EQ(single->TransientValue.NumericValue(), 2.0);
}

TEST_F(HartResponseTest, DeviceSpecificValuesComeLeastSignificantByteFirst) {
    // UInt32 comes back as a Double, as its upper half exceeds a signed 32-bit integer. Any
    // non-zero Boolean byte is True, so 2 is. Text loses spaces and codes 0 from its end, but a
    // code 0 between characters stays. Byte 0x80 is the euro sign in the code page.
    const struct {
        const char* what;
        DataValueType type;
        int32_t length;
        Bytes bytes;
        Variant expected;
    } cases[] = {
        {"Int24 min", datamodel::dvtInt24, -1, {0, 0, 128}, Variant(-8388608)},
        {"Int24 max", datamodel::dvtInt24, -1, {255, 255, 127}, Variant(8388607)},
        {"UInt16", datamodel::dvtUInt16, -1, {0x34, 0x12}, Variant(0x1234)},
        {"UInt24", datamodel::dvtUInt24, -1, {0xFF, 0xFF, 0xFF}, Variant(16777215)},
        {"Int16", datamodel::dvtInt16, -1, {0xFE, 0xFF}, Variant(int16_t{-2})},
        {"Int32",
         datamodel::dvtInt32,
         -1,
         {4, 3, 2, 0x81},
         Variant(static_cast<int32_t>(0x81020304))},
        {"UInt32 max", datamodel::dvtUInt32, -1, {255, 255, 255, 255}, Variant(4294967295.0)},
        {"Single", datamodel::dvtFloat, -1, {0, 0, 0xC0, 0x3F}, Variant(1.5f)},
        {"Double", datamodel::dvtDouble, -1, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}, Variant(-1.0)},
        {"Boolean", datamodel::dvtBoolean, -1, {2}, Variant(true)},
        {"Date",
         datamodel::dvtHartDate,
         -1,
         {3, 3, 105},
         Variant::FromDate(platform::DateSerialTime(2005, 3, 3))},
        {"No date 250,250,250", datamodel::dvtHartDate, -1, {250, 250, 250}, Variant::FromDate(0)},
        {"No date 250,0,250", datamodel::dvtHartDate, -1, {250, 0, 250}, Variant::FromDate(0)},
        {"Byte array", datamodel::dvtByteArray, 2, {9, 8}, Variant::FromBytes({9, 8})},
        {"Plain text ends before its filling",
         datamodel::dvtString,
         7,
         {'T', 'A', 'G', 0, 0, ' ', ' '},
         Variant("TAG")},
        {"Plain text keeps a code 0 before its end",
         datamodel::dvtString,
         7,
         {'T', 0, 'G', 0, 0, 0, 0},
         Variant(std::string("T\0G", 3))},
        {"Plain text in the code page",
         datamodel::dvtString,
         7,
         {0x6B, 0x67, 0x2F, 0x6D, 0xB3, 0x80, ' '},
         Variant("kg/m\u00B3\u20AC")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = "r" + std::to_string(++n) + "/";
        Record(record);
        auto member = Member(record + "v", Variant(), c.type, 5, c.length);
        // Concerns the text cases only; the other types do not look at packed text.
        member->bPackedCoding = false;
        Answer(datamodel::AsDataElement(Params().Item(record)), 0, Concat(kHeader, c.bytes));
        EXPECT_EQ(ClassOf(member), 0);
        // The number and the variant's type are both compared, since a right number in a wrong
        // type would change later comparisons and codings.
        EXPECT_TRUE(platform::StrictEquals(member->DeviceValue, c.expected))
            << platform::CStr(member->DeviceValue);
        EXPECT_EQ(member->DeviceValue.VarType(), c.expected.VarType());
        EXPECT_TRUE(platform::StrictEquals(member->TransientValue, c.expected));
    }
}

// A date that no calendar has is the device's fault: the member keeps its value and fails with
// class 5, and so does its record, rather than taking a date rolled over into the next month.
TEST_F(HartResponseTest, ImpossibleDatesAreADeviceError) {
    const Variant before = Variant::FromDate(platform::DateSerialTime(2001, 1, 1));
    // Year byte 101 is 2001, a common year, and 100 is 2000, a leap year, so the same 29 February
    // is refused in one and taken in the other. Null in the last column marks a refusal.
    const struct {
        const char* what;
        Bytes bytes;
        Variant expected;  // Null: refused
    } cases[] = {
        {"31 February", {31, 2, 105}, Variant::Null()},
        {"day 0", {0, 3, 105}, Variant::Null()},
        {"month 13", {1, 13, 100}, Variant::Null()},
        {"month 0", {1, 0, 100}, Variant::Null()},
        {"29 February of a common year", {29, 2, 101}, Variant::Null()},
        {"29 February of a leap year",
         {29, 2, 100},
         Variant::FromDate(platform::DateSerialTime(2000, 2, 29))},
        {"31 December", {31, 12, 255}, Variant::FromDate(platform::DateSerialTime(2155, 12, 31))},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = "d" + std::to_string(++n) + "/";
        Record(record);
        auto member = Member(record + "v", before, datamodel::dvtHartDate, 5, -1);
        // Device value and transient value start equal, so the test can tell which of the two a
        // refused date changes.
        member->DeviceValue = before;
        const auto recordElement = datamodel::AsDataElement(Params().Item(record));
        // The code is 0, so class 5 can come only from the date itself.
        Answer(recordElement, 0, Concat(kHeader, c.bytes));
        const bool refused = c.expected.IsNull();
        EXPECT_EQ(ClassOf(member), refused ? 0x500000 : 0);
        EXPECT_EQ(ClassOf(recordElement), refused ? 0x500000 : 0);
        // The converter's date is unknown, noted as it answered; the project's stays.
        if (refused) {
            // The old device value is not kept either: the element holds no device value, but a
            // note of the bytes received, such as "day 31, month 2, year byte 105".
            EXPECT_TRUE(member->DeviceValue.IsEmpty()) << platform::CStr(member->DeviceValue);
            EXPECT_EQ(member->UndecodedDeviceValue(),
                      "day " + std::to_string(c.bytes[0]) + ", month " +
                          std::to_string(c.bytes[1]) + ", year byte " + std::to_string(c.bytes[2]));
            // The record answers for its members here as well, as it does with the error class.
            EXPECT_TRUE(recordElement->HoldsUndecodedDeviceValue(Ctx()));
            // A read that decodes a date ends it.
            Answer(recordElement, 0, Concat(kHeader, Bytes{3, 3, 105}));
        } else {
            EXPECT_TRUE(platform::StrictEquals(member->DeviceValue, c.expected))
                << platform::CStr(member->DeviceValue);
        }
        EXPECT_TRUE(platform::StrictEquals(
            member->TransientValue,
            member->DeviceValue.IsEmpty() ? before : member->DeviceValue.Get()));
        // In both branches the last answer has decoded by now, so neither the member nor its
        // record still reports an undecoded date.
        EXPECT_EQ(member->UndecodedDeviceValue(), "");
        EXPECT_FALSE(recordElement->HoldsUndecodedDeviceValue(Ctx()));
    }
}

TEST_F(HartResponseTest, OtherCommandsDecodeAsTheHartStandard) {
    // Numbers come with the sign and high byte first: 80 00 00 is the lowest Int24, -8388608.
    // Eight packed characters take six bytes, and the blanks that fill them are gone from the
    // decoded text.
    const struct {
        const char* what;
        DataValueType type;
        int32_t length;
        bool packed;
        Bytes bytes;
        Variant expected;
    } cases[] = {
        {"UInt16", datamodel::dvtUInt16, -1, false, {0x12, 0x34}, Variant(0x1234)},
        {"UInt24", datamodel::dvtUInt24, -1, false, {0x12, 0x34, 0x56}, Variant(0x123456)},
        {"Int16", datamodel::dvtInt16, -1, false, {0xFF, 0xFE}, Variant(int16_t{-2})},
        {"Int24", datamodel::dvtInt24, -1, false, {0x80, 0, 0}, Variant(-8388608)},
        {"Int32", datamodel::dvtInt32, -1, false, {0xFF, 0xFF, 0xFF, 0xFE}, Variant(-2)},
        {"Single", datamodel::dvtFloat, -1, false, {0x3F, 0xC0, 0, 0}, Variant(1.5f)},
        {"Double", datamodel::dvtDouble, -1, false, {0xBF, 0xF0, 0, 0, 0, 0, 0, 0}, Variant(-1.0)},
        {"UInt32", datamodel::dvtUInt32, -1, false, {0x80, 0, 0, 0}, Variant(2147483648.0)},
        {"Date",
         datamodel::dvtHartDate,
         -1,
         false,
         {31, 12, 255},
         Variant::FromDate(platform::DateSerialTime(2155, 12, 31))},
        {"Plain text drops code 0",
         datamodel::dvtString,
         7,
         false,
         {'T', 'A', 'G', 0, 0, ' ', ' '},
         Variant("TAG")},
        {"Packed text", datamodel::dvtString, 8, true, framework::ByteBuffer::PackAscii("TAG", 6),
         Variant("TAG")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto element = Universal("u" + std::to_string(++n), Variant(), c.type, c.length);
        // Packed coding applies to strings only, so each case states it and the numeric ones leave
        // it false.
        element->bPackedCoding = c.packed;
        Answer(element, 0, c.bytes);
        EXPECT_EQ(ClassOf(element), 0);
        EXPECT_TRUE(platform::StrictEquals(element->DeviceValue, c.expected))
            << platform::CStr(element->DeviceValue);
        EXPECT_EQ(element->DeviceValue.VarType(), c.expected.VarType());
    }
}

TEST_F(HartResponseTest, ByteMembersTakeTheirBitFields) {
    Record("bits/");
    auto low = Member("bits/low", Variant(), datamodel::dvtUInt8);
    auto mid = Member("bits/mid", Variant(), datamodel::dvtUInt8);
    auto whole = Member("bits/whole", Variant(), datamodel::dvtUInt8);
    // One byte, 0x25, feeds all three members at position 5: 0x25 & 0x0F = 5, (0x25 & 0x30) >> 4 =
    // 2, and the member without a mask gets the whole 0x25.
    low->AccessMask = 0x0F;
    mid->AccessMask = 0x30;
    Answer(datamodel::AsDataElement(Params().Item("bits/")), 0, Concat(kHeader, {0x25}));
    EXPECT_EQ(low->DeviceValue.NumericValue(), 5);
    EXPECT_EQ(mid->DeviceValue.NumericValue(), 2);
    EXPECT_EQ(whole->DeviceValue.NumericValue(), 0x25);
}

TEST_F(HartResponseTest, OnlineEditKeepsTheTransientValueExceptDuringUpload) {
    auto pv = Universal("pv", Variant(9.0f), datamodel::dvtFloat);
    // While the edit is pending, a read updates only the device value, so the typed 9.0 is not
    // lost.
    pv->SetStatusFlag(datamodel::sfOnlineEditPending);
    Answer(pv, 0, {0x3F, 0xC0, 0, 0});
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 1.5);
    EXPECT_EQ(pv->TransientValue.NumericValue(), 9.0);

    // During an upload the device's values are to replace the project's, so the same read now
    // overwrites the value in edit as well.
    Context->OnlineProcessManager()->SetActiveProcess(framework::apUpload);
    Answer(pv, 0, {0x40, 0, 0, 0});
    EXPECT_EQ(pv->DeviceValue.NumericValue(), 2.0);
    EXPECT_EQ(pv->TransientValue.NumericValue(), 2.0);
}

TEST_F(HartResponseTest, DevStateIsAnnouncedOnlyWhenItChanges) {
    auto pv = Universal("pv", Variant(0.0f), datamodel::dvtFloat);
    Answer(pv, 0, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x40}));
    // The repeated status 0x40 with the same class is no change, so DevState is announced once for
    // two answers.
    Answer(pv, 0, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x40}));
    EXPECT_EQ(Announced("DevState"), 1u);

    // It takes the command-error class of the answered element.
    Answer(pv, 8, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x40}));
    EXPECT_EQ(Announced("DevState"), 2u);
    EXPECT_EQ(ClassOf(DevState), 0x700000);

    // A stored persistent value counts as a change; an answer without status leaves it.
    DevState->PersistentValue = Variant(int16_t{0x40});
    Answer(pv, 8, {0x3F, 0xC0, 0, 0}, false, Variant(uint8_t{0x40}));
    EXPECT_EQ(Announced("DevState"), 3u);
    EXPECT_TRUE(DevState->PersistentValue.IsEmpty());
    // Without a status, DevState is left alone even though the code 0 differs from the class 7 it
    // holds. The element's own status becomes 0.
    Answer(pv, 0, {0x3F, 0xC0, 0, 0}, false, Variant());
    EXPECT_EQ(Announced("DevState"), 3u);
    EXPECT_EQ(pv->DeviceStatus, 0);
}

TEST_F(HartResponseTest, UnitsAndScalingApplyToDecodedValues) {
    auto pv = Universal("pv", Variant(0.0f), datamodel::dvtFloat);
    pv->ReadUnitResponsePosition = 0;
    pv->ReadResponsePosition = 1;
    pv->nUnit = kKgPerS;
    // Position 0 holds the unit byte; 0 leaves the element's kg/s in place, while the next
    // answer's kg/h replaces it.
    Answer(pv, 0, {0, 0x3F, 0xC0, 0, 0});
    EXPECT_EQ(pv->nUnit, kKgPerS);  // unit byte 0: no unit given
    Answer(pv, 0, {kKgPerH, 0x3F, 0xC0, 0, 0});
    EXPECT_EQ(pv->nUnit, kKgPerH);

    // A device-specific flow arrives in the base unit and is held in the selected unit.
    FlowUnit();
    Record("flow/");
    auto flow = Member("flow/flow", Variant(), datamodel::dvtFloat);
    // The answer brings 1.0 in the base unit kg/s, which becomes 3600 in kg/h.
    flow->nInitUnit = kKgPerH;
    auto scaled = Member("flow/scaled", Variant(), datamodel::dvtInt32, 9);
    // Two bytes are read as an Int16 although the element holds an Int32: F6 FF is -10, times the
    // factor 10 is -100, stored as an Int32.
    scaled->ValueTypeInDevice = datamodel::dvtInt16;
    scaled->ScalingFactor = 10.0f;
    Answer(datamodel::AsDataElement(Params().Item("flow/")), 0,
           Concat(kHeader, {0, 0, 0x80, 0x3F, 0xF6, 0xFF}));
    EXPECT_FLOAT_EQ(static_cast<float>(flow->DeviceValue.NumericValue()), 3600.0f);
    EXPECT_EQ(flow->nUnit, kKgPerH);
    EXPECT_TRUE(platform::StrictEquals(scaled->DeviceValue, Variant(-100)));
}

// 7.5 kg/h goes out as the Single 0.00208333 kg/s, which converts back to 7.5000005 kg/h: a
// read of what the element would send leaves its value; another number is stored.
// A read or a write answer whose number is the element's own once both are coded as Singles
// in the base unit keeps the element's value, also a Double a project brought; another number
// is taken.
TEST_F(HartResponseTest, AReadNumberEqualOnTheWireKeepsTheValue) {
    FlowUnit();
    Record("flow/");
    auto flow = Member("flow/flow", Variant(7.5f), datamodel::dvtFloat);
    flow->nInitUnit = kKgPerH;
    const auto record = datamodel::AsDataElement(Params().Item("flow/"));
    // Codes a kg/h number as a record carries it: divided by 3600, rounded to a Single, lowest
    // byte first.
    const auto wireOf = [](double kgPerH) {
        const auto bits = std::bit_cast<uint32_t>(static_cast<float>(kgPerH / 3600.0));
        return Bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                     static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    };
    // 89 88 08 3B is the Single nearest to 7.5 / 3600. The Double 7.3 loses digits on the wire, so
    // decoding it would give a slightly different Single; the held Double must stay. 1.0 kg/s is a
    // truly different number and becomes 3600.
    const struct {
        const char* Name;
        Variant Held;
        Bytes Wire;
        bool Write;
        Variant Value;
    } cases[] = {
        {"read, own Single", Variant(7.5f), {0x89, 0x88, 0x08, 0x3B}, false, Variant(7.5f)},
        {"read, another number", Variant(7.5f), {0, 0, 0x80, 0x3F}, false, Variant(3600.0f)},
        {"read, own Double", Variant(7.3), wireOf(7.3), false, Variant(7.3)},
        {"write answer, own Double", Variant(7.3), wireOf(7.3), true, Variant(7.3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        flow->TransientValue = c.Held;
        Answer(record, 0, Concat(kHeader, c.Wire), c.Write);
        // A strict comparison is needed: a tolerant one would accept 7.5000005 for 7.5 and miss
        // the very difference tested.
        EXPECT_TRUE(platform::StrictEquals(flow->TransientValue, c.Value))
            << flow->TransientValue.NumericValue();
        // The device value gets the held number as well, so the two do not differ by a rounding of
        // the conversion.
        EXPECT_TRUE(platform::StrictEquals(flow->DeviceValue, c.Value));
    }
}

TEST(BytesToDoubleTest, MostSignificantByteFirst) {
    // The reverse of DoubleToBytes: the eight bytes of 0.1 must give exactly the same Double, so
    // an exact comparison is right here.
    EXPECT_EQ(datamodel::BytesToDouble(
                  Variant::FromBytes({0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A})),
              0.1);
}

}  // namespace
}  // namespace datamodel_test
