/*
 * Checks which bytes datamodel::BuildTransactionRequest puts into a transaction, both for records
 * sent with command 128 and for single elements sent with another command. The fixture creates the
 * element that supplies the access byte and the state that holds the unit elements; its helpers
 * then create records, members and single elements. Request returns the bytes built, BuildError
 * the number of the error raised. A record's request starts with a five-byte header (object
 * number, sub-number, access byte, count of the bytes that follow), and the members' bytes come
 * after it; a single element's request has no header. Refused values are checked by the error and
 * by the input mark left on the element.
 */
#include "datamodel/hart_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "datamodel/device_records.h"
#include "datamodel_fixture.h"
#include "dtm/dtm_state.h"
#include "framework/hart_transaction.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::DataElementRef;
using datamodel::DataValueType;
using framework::HartTransaction;
using platform::Variant;
using Bytes = std::vector<uint8_t>;

// A command number other than 128, which selects the coding with the most significant byte first.
constexpr int16_t kUniversalWrite = 35;
// Object 14004, sub-number 33: the first three bytes of every test record's request.
constexpr uint8_t kObjHigh = 0x36, kObjLow = 0xB4, kSub = 33;

// The gate's refusal of a value the project holds no valid value for (its mark included).
constexpr int kRefusedMarked = platform::vbErrInvalidCall;

// Turns a raised VbError into its number, so that tests can compare it in one expression. 0 stands
// for "nothing raised"; an exception of another type is not caught here and fails the test.
int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.Number();
    }
    return 0;
}

Variant DateOf(int y, int m, int d) {
    return Variant::FromDate(platform::DateSerialTime(y, m, d));
}

// The first list is taken by value, so the caller's list stays unchanged and can be reused as a
// common prefix.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test gets a fresh fixture, so names such as "r/" can be used again in the next test without
// meeting the earlier elements.
class HartRequestTest : public DataModelTest {
  protected:
    HartRequestTest() {
        // Request building takes the header's fourth byte from this element: 64 is sent as 64 in a
        // read and as 65 in a write. Tests change its value to see the header follow.
        Access = Create("AccessProtection", Variant(uint8_t{64}), datamodel::dvtUInt8, 1);
        // Unit elements are looked up through this state, so a unit a test adds to
        // State->UnitCollection takes effect in the requests built later.
        Context->SetDTMState(State);
    }

    // A command-128 record (object 14004, sub-number 33) whose header holds its initial bytes.
    void Record(const std::string& record, bool readOnly = false) {
        // Object 14004 is 54 * 256 + 180, hence the bytes 0x36 and 0xB4 at the start of the
        // header.
        datamodel::CreateGdcRecord(Params(), record, readOnly, 14004, kSub, 0);
        auto header = datamodel::AsDataElement(Params().Item(record + "header"));
        // Building starts from the header's transient value, so it must hold the address bytes
        // before the first request is built.
        header->TransientValue = header->InitialValue;
    }
    // A member of a record at a data position (read and written by command 128).
    DataElementRef Member(const std::string& name, const Variant& value, DataValueType type,
                          int32_t position = 5, int32_t length = -1) {
        // Position 5 is the first byte after the five-byte header. Members with the same position
        // share a byte, and a member behind a Single at 5 would start at 9.
        auto member = Create(name, value, type, length);
        datamodel::SetCmd128Access(*member, position);
        return member;
    }
    // A single element written by a universal command at data position 0.
    DataElementRef Universal(const std::string& name, const Variant& value, DataValueType type,
                             int32_t length = -1) {
        // Only the write side is set up, so these elements serve requests with download set to
        // true.
        auto element = Create(name, value, type, length);
        element->HARTParamWriteCommand = kUniversalWrite;
        element->WriteRequestPosition = 0;
        return element;
    }

    // Builds a request in a new transaction and returns its data. A request without a byte array
    // comes back as an empty list, so comparing with Bytes{} covers both "no data" and "zero
    // bytes"; the EXPECT_TRUE tells whether a request was built at all.
    Bytes Request(const std::string& name, bool download) {
        HartTransaction transaction;
        EXPECT_TRUE(
            datamodel::BuildTransactionRequest(Ctx(), transaction, download, Params().Item(name)));
        if (!transaction.RequestData.IsByteArray()) return {};
        return transaction.RequestData.BytesRef().Items;
    }
    // Gives 0 when the build raises nothing, whatever it returns; use Request where the result
    // matters.
    int BuildError(const std::string& name, bool download) {
        return ErrorOf([&] {
            HartTransaction transaction;
            datamodel::BuildTransactionRequest(Ctx(), transaction, download, Params().Item(name));
        });
    }

    DataElementRef Access;
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
};

TEST_F(HartRequestTest, RecordReadIsTheHeaderWithTheAccessByte) {
    Record("r/");
    Member("r/r", Variant(1.5f), datamodel::dvtFloat);
    // The member adds nothing to a read: the count byte is 0, because the member has no index to
    // send.
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 64, 0}));
    // The access byte is taken at each build, not once when the record is created, so a later
    // change shows in the next request.
    Access->TransientValue = Variant(uint8_t{192});
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 192, 0}));

    HartTransaction transaction;
    ASSERT_TRUE(datamodel::BuildTransactionRequest(Ctx(), transaction, false, Params().Item("r/")));
    EXPECT_EQ(transaction.CommandNumber, 128);
}

TEST_F(HartRequestTest, RecordWriteSetsAccessPlusOneAndTheLength) {
    Record("r/");
    // The Single 1.5 is 0x3FC00000. A write sends it as 00 00 C0 3F, with 65 = 64 + 1 as the
    // access byte and 4 as the count.
    Member("r/r", Variant(1.5f), datamodel::dvtFloat);
    // 1.5 as a Single, least significant byte first.
    EXPECT_EQ(Request("r/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 4, 0, 0, 0xC0, 0x3F}));
    auto header = datamodel::AsDataElement(Params().Item("r/header"));
    // The write leaves its access byte 65 in the header element, but the count goes only into the
    // request: the element still ends in 0, not 4.
    EXPECT_EQ(header->TransientValue.BytesRef().Items, (Bytes{kObjHigh, kObjLow, kSub, 65, 0}));

    Access->TransientValue = Variant(uint8_t{192});
    // Index 3 is the access byte: 192 + 1 = 193.
    EXPECT_EQ(Request("r/", true)[3], 193);
    // A read after the write still sends the plain access byte.
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 192, 0}));
}

TEST_F(HartRequestTest, Command128ValuesGoLeastSignificantByteFirst) {
    // UInt32 values are given as Doubles, because 4294967295 does not fit a signed 32-bit integer.
    // The date's year byte counts from 1900, so 2005 gives 105. Packed text puts four 6-bit codes
    // into three bytes: A to D are 1 to 4, and 000001 000010 000011 000100 regroups to 04 20 C4.
    const struct {
        const char* what;
        Variant value;
        DataValueType type;
        int32_t length;
        Bytes expected;
    } cases[] = {
        {"Byte", Variant(uint8_t{200}), datamodel::dvtUInt8, -1, {200}},
        {"UInt16", Variant(0x1234), datamodel::dvtUInt16, -1, {0x34, 0x12}},
        {"UInt24", Variant(0x123456), datamodel::dvtUInt24, -1, {0x56, 0x34, 0x12}},
        {"Int16", Variant(int16_t{-2}), datamodel::dvtInt16, -1, {0xFE, 0xFF}},
        {"Int24", Variant(-2), datamodel::dvtInt24, -1, {0xFE, 0xFF, 0xFF}},
        {"Int32", Variant(0x01020304), datamodel::dvtInt32, -1, {4, 3, 2, 1}},
        {"Single", Variant(1.5f), datamodel::dvtFloat, -1, {0, 0, 0xC0, 0x3F}},
        {"Double", Variant(1.0), datamodel::dvtDouble, -1, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"Boolean True is 1", Variant(true), datamodel::dvtBoolean, -1, {1}},
        {"Boolean False", Variant(false), datamodel::dvtBoolean, -1, {0}},
        {"Date", DateOf(2005, 3, 3), datamodel::dvtHartDate, -1, {3, 3, 105}},
        {"Date 0", Variant::FromDate(0), datamodel::dvtHartDate, -1, {250, 0, 250}},
        {"UInt32 max", Variant(4294967295.0), datamodel::dvtUInt32, -1, {255, 255, 255, 255}},
        {"UInt32 2^31", Variant(2147483648.0), datamodel::dvtUInt32, -1, {0, 0, 0, 0x80}},
        {"Byte array", Variant::FromBytes({1, 2, 3}), datamodel::dvtByteArray, 3, {1, 2, 3}},
        {"Packed text", Variant("ABCD"), datamodel::dvtString, 4, {0x04, 0x20, 0xC4}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A record of its own for each case keeps the earlier cases' members out of the request.
        const std::string record = "r" + std::to_string(++n) + "/";
        Record(record);
        Member(record + "v", c.value, c.type, 5, c.length);
        // The count byte covers what follows the header only, for example 3 for a date and 8 for a
        // Double.
        const uint8_t following = static_cast<uint8_t>(c.expected.size());
        EXPECT_EQ(Request(record, true),
                  Concat({kObjHigh, kObjLow, kSub, 65, following}, c.expected));
    }
}

TEST_F(HartRequestTest, OtherCommandsCodeAsTheHartStandard) {
    // The same values as for command 128 come out in reverse byte order where they are numbers,
    // while a date keeps day, month, year. The byte array shows that the element's length rules:
    // four bytes held, length 2, two bytes sent.
    const struct {
        const char* what;
        Variant value;
        DataValueType type;
        int32_t length;
        Bytes expected;
    } cases[] = {
        {"UInt16", Variant(0x1234), datamodel::dvtUInt16, -1, {0x12, 0x34}},
        {"UInt24", Variant(0x123456), datamodel::dvtUInt24, -1, {0x12, 0x34, 0x56}},
        {"Int16", Variant(int16_t{-2}), datamodel::dvtInt16, -1, {0xFF, 0xFE}},
        {"Int24", Variant(-2), datamodel::dvtInt24, -1, {0xFF, 0xFF, 0xFE}},
        {"Int32", Variant(0x01020304), datamodel::dvtInt32, -1, {1, 2, 3, 4}},
        {"Single", Variant(1.5f), datamodel::dvtFloat, -1, {0x3F, 0xC0, 0, 0}},
        {"Double", Variant(1.0), datamodel::dvtDouble, -1, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"Boolean True is 1", Variant(true), datamodel::dvtBoolean, -1, {1}},
        {"Date", DateOf(2005, 3, 3), datamodel::dvtHartDate, -1, {3, 3, 105}},
        {"UInt32 max", Variant(4294967295.0), datamodel::dvtUInt32, -1, {255, 255, 255, 255}},
        {"Byte array", Variant::FromBytes({1, 2, 3, 4}), datamodel::dvtByteArray, 2, {1, 2}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "u" + std::to_string(++n);
        Universal(name, c.value, c.type, c.length);
        // No header precedes the value, so the whole request is the coded value.
        EXPECT_EQ(Request(name, true), c.expected);
    }

    // A coding type in the device other than the value type codes the value in the former.
    auto converted = Universal("u_in_device", Variant(258.0f), datamodel::dvtFloat);
    // 258 is 0x0102, so the Float value leaves as the two bytes 1 and 2 instead of the four bytes
    // of a Single.
    converted->ValueTypeInDevice = datamodel::dvtUInt16;
    EXPECT_EQ(Request("u_in_device", true), (Bytes{1, 2}));
    // A type without a coding adds no bytes; the request still goes out.
    Universal("u_decimal", Variant(1.0), datamodel::dvtDecimal);
    // Request also expects the build to return true, so an empty list here means a request without
    // data and not a refusal.
    EXPECT_EQ(Request("u_decimal", true), Bytes{});
}

TEST_F(HartRequestTest, ByteMembersMergeTheirBitFields) {
    Record("bits/");
    // low and mid both sit at position 5. The mask also gives the shift: 2 under 0x30 moves up
    // four bits to 0x20, and together with 5 the byte becomes 0x25. The count is therefore 2 for
    // three members.
    Member("bits/low", Variant(uint8_t{5}), datamodel::dvtUInt8)->AccessMask = 0x0F;
    Member("bits/mid", Variant(uint8_t{2}), datamodel::dvtUInt8)->AccessMask = 0x30;
    Member("bits/whole", Variant(uint8_t{0xA5}), datamodel::dvtUInt8, 6);
    EXPECT_EQ(Request("bits/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 2, 0x25, 0xA5}));

    // Bits of the value beyond the mask are dropped; a value shifted past 8 bits overflows.
    auto low = datamodel::AsDataElement(Params().Item("bits/low"));
    // 0x1F under the mask 0x0F leaves 0x0F; with mid's 0x20 the shared byte is 0x2F, so the extra
    // bit does not spill into mid's field.
    low->TransientValue = Variant(uint8_t{0x1F});
    EXPECT_EQ(Request("bits/", true)[5], 0x2F);
    auto mid = datamodel::AsDataElement(Params().Item("bits/mid"));
    mid->AccessMask = 0xF0;
    // Under 0xF0 the value moves up four bits: 16 becomes 256, one more than a byte holds. The
    // largest value that fits is 15, giving 240.
    mid->TransientValue = Variant(uint8_t{16});
    EXPECT_EQ(BuildError("bits/", true), platform::vbErrOverflow);
}

TEST_F(HartRequestTest, PlainTagAndDescriptionAreFilledWithSpaces) {
    // The filling follows the record: the two named tag and description pad with spaces, another
    // plain text with code 0. Length 16 with "AB" leaves 14 bytes to fill.
    const struct {
        std::string record;
        int32_t length;
        Bytes expected;
    } cases[] = {
        {"p14004_32_hart_tag/", 8, {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}},
        {"p14006_32_hart_description/", 16, Concat({'A', 'B'}, Bytes(14, ' '))},
        {"p99999_32_plain_text/", 8, {'A', 'B', 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Record(c.record);
        // The member repeats the record's name without its slash, as in
        // "p14004_32_hart_tag/p14004_32_hart_tag".
        const std::string member = c.record + c.record.substr(0, c.record.size() - 1);
        Member(member, Variant("AB"), datamodel::dvtString, 5, c.length)->bPackedCoding = false;
        const Bytes request = Request(c.record, true);
        // Drops the five header bytes, so that only the text field is compared.
        EXPECT_EQ(Bytes(request.begin() + 5, request.end()), c.expected);
        // The count is the full field length, filling included, not the length of the text.
        EXPECT_EQ(request[4], c.length);
    }
}

// Plain texts go one byte per character in the code page (Windows-1252); a character it lacks
// marks the element (&H6000) and is not sent.
TEST_F(HartRequestTest, PlainTextsGoInTheCodePage) {
    Record("u/");
    // The text has five characters in a field of seven, so two zero bytes follow. The superscript
    // three leaves as the single byte 0xB3.
    auto unit = Member("u/u", Variant("kg/m\u00B3"), datamodel::dvtString, 5, 7);
    unit->bPackedCoding = false;
    unit->SetRange(0, Variant(32), Variant(255));  // the characters a user may type
    EXPECT_EQ(Request("u/", true),
              (Bytes{kObjHigh, kObjLow, kSub, 65, 7, 0x6B, 0x67, 0x2F, 0x6D, 0xB3, 0, 0}));

    // Superscript four has no place in Windows-1252, so it cannot be coded, unlike the superscript
    // three above.
    unit->TransientValue = Variant("m\u2074");
    // Declared outside the action, so that its data can still be examined after the error.
    HartTransaction transaction;
    EXPECT_EQ(ErrorOf([&] {
                  datamodel::BuildTransactionRequest(Ctx(), transaction, true, Params().Item("u/"));
              }),
              kRefusedMarked);
    EXPECT_TRUE(transaction.RequestData.IsEmpty());
    EXPECT_EQ(unit->StatusFlags() & datamodel::sfInputErrorMask, datamodel::sfInputCharNotAllowed);

    // The tag is filled to 8 characters, not bytes of the text inside the program.
    Record("p14004_32_hart_tag/");
    // Two characters need six spaces. Counting the bytes of a multi-byte text form instead would
    // leave one space too few.
    auto tag = Member("p14004_32_hart_tag/p14004_32_hart_tag", Variant("\u00C4B"),
                      datamodel::dvtString, 5, 8);
    tag->bPackedCoding = false;
    tag->SetRange(0, Variant(32), Variant(255));
    const Bytes request = Request("p14004_32_hart_tag/", true);
    EXPECT_EQ(Bytes(request.begin() + 5, request.end()), Concat({0xC4, 'B'}, Bytes(6, ' ')));
}

// Transactions of the passwords are marked, so that diagnostic output masks their data.
TEST_F(HartRequestTest, PasswordTransactionsAreMarkedSecret) {
    // The second record is the counterexample: without it, a build that marked every transaction
    // would pass.
    for (const std::string record : {"p43160_32_passwort_quick_setup/", "p14004_32_hart_tag/"}) {
        SCOPED_TRACE(record);
        Record(record);
        Member(record + record.substr(0, record.size() - 1), Variant(7), datamodel::dvtUInt16);
        // Both directions are tried, since the mark must be there for a read as well as for a
        // write.
        for (const bool download : {false, true}) {
            HartTransaction transaction;
            ASSERT_TRUE(datamodel::BuildTransactionRequest(Ctx(), transaction, download,
                                                           Params().Item(record)));
            EXPECT_EQ(transaction.SecretData, record.starts_with("p43160"));
        }
    }
}

TEST_F(HartRequestTest, PackedTextsTakeThreeBytesPerFourCharacters) {
    // The size is characters * 3 / 4: 8 gives 6, 32 gives 24, 10 gives 7.5 and so 8, 6 gives 4.5
    // and so 4.
    const struct {
        int32_t characters;
        size_t bytes;
    } cases[] = {{8, 6}, {32, 24}, {10, 8}, {6, 4}};  // 7.5 and 4.5 round to the even number
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        const std::string name = "packed" + std::to_string(c.characters);
        Universal(name, Variant("HART"), datamodel::dvtString, c.characters);
        const Bytes request = Request(name, true);
        EXPECT_EQ(request.size(), c.bytes);
        // Only the first four characters are compared, because the rest of the field is filling.
        EXPECT_EQ(framework::ByteBuffer::UnpackAscii(request).substr(0, 4), "HART");
    }
}

// A text goes whole or not at all: a text longer than its field, or with a character packed
// ASCII lacks, is refused with an input error instead of being cut or sent with "?". The code-0
// filling beyond a plain field is no text.
TEST_F(HartRequestTest, TextsThatDoNotFitTheirFieldAreRefused) {
    Record("u/");
    auto unit = Member("u/u", Variant(), datamodel::dvtString, 5, 7);
    unit->bPackedCoding = false;
    unit->SetRange(0, Variant(32), Variant(255));  // the characters a user may type
    // The first text has eight characters for a field of seven. The second holds four characters
    // and five codes 0; its explicit length of 9 keeps the zeros, which would otherwise end the
    // string. It is longer than the field too, but only by filling.
    const struct {
        const char* what;
        std::string text;
        datamodel::StatusFlagValue error;
    } plain[] = {
        {"eight characters", "Nm\u00B3/mins", datamodel::sfInputTooLong},
        {"seven characters and filling", std::string("hl/s\0\0\0\0\0", 9), 0},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(c.what);
        // Both cases use the same element, so the second also shows that the mark of the first is
        // gone once a text fits.
        unit->TransientValue = Variant(c.text);
        HartTransaction transaction;
        const int error = ErrorOf([&] {
            datamodel::BuildTransactionRequest(Ctx(), transaction, true, Params().Item("u/"));
        });
        EXPECT_EQ(error, c.error == 0 ? 0 : kRefusedMarked);
        EXPECT_EQ(unit->StatusFlags() & datamodel::sfInputErrorMask, c.error);
    }

    // Packed coding is the default for string elements here, as bPackedCoding is not touched.
    // "HART TAGS" is nine characters for eight places.
    const struct {
        const char* what;
        const char* text;
        datamodel::StatusFlagValue error;
    } packed[] = {
        {"nine characters in eight", "HART TAGS", datamodel::sfInputTooLong},
        {"a letter packed ASCII lacks", "H\u00C4RT", datamodel::sfInputCharNotAllowed},
        {"lower case goes in upper case", "hart", 0},
    };
    for (const auto& c : packed) {
        SCOPED_TRACE(c.what);
        auto tag =
            Universal(std::string("packed_") + c.what, Variant(c.text), datamodel::dvtString, 8);
        // The range lets the umlaut through, so its refusal comes from the packed coding and not
        // from the characters a user may type.
        tag->SetRange(0, Variant(32), Variant(255));
        HartTransaction transaction;
        const int error = ErrorOf([&] {
            datamodel::BuildTransactionRequest(Ctx(), transaction, true,
                                               Params().Item(std::string("packed_") + c.what));
        });
        EXPECT_EQ(error, c.error == 0 ? 0 : kRefusedMarked);
        EXPECT_EQ(tag->StatusFlags() & datamodel::sfInputErrorMask, c.error);
    }
}

TEST_F(HartRequestTest, IndexUnitAndStructureNumberBytes) {
    // The index 1544 appears only in the element's name, and it is sent as two bytes: 6 * 256 + 8.
    auto ident = Create("UC171_1544", Variant(), datamodel::dvtByteArray, 24);
    ident->HARTParamReadCommand = 171;
    ident->ReadIndexRequestPosition = 0;
    EXPECT_EQ(Request("UC171_1544", false), (Bytes{0x06, 0x08}));

    auto indexed = Create("indexed", Variant(2.0f), datamodel::dvtFloat);
    indexed->HARTParamReadCommand = 9;
    // With the index at position 1, the read request needs a byte 0 before it, which is sent as 0.
    indexed->ReadIndexRequestPosition = 1;
    indexed->HARTParamWriteCommand = kUniversalWrite;
    // Index, unit and value follow each other at 0, 1 and 2, so the Single 2.0 (0x40000000) fills
    // the bytes 2 to 5.
    indexed->WriteIndexRequestPosition = 0;
    indexed->WriteUnitRequestPosition = 1;
    indexed->WriteRequestPosition = 2;
    indexed->nParamIndex = 7;
    indexed->nUnit = kKgPerH;
    EXPECT_EQ(Request("indexed", false), (Bytes{0, 7}));
    EXPECT_EQ(Request("indexed", true), (Bytes{7, kKgPerH, 0x40, 0, 0, 0}));
}

TEST_F(HartRequestTest, InvalidOrUnusedElementsAreNotReadButWritten) {
    Record("r/");
    auto member = Member("r/r", Variant(uint8_t{1}), datamodel::dvtUInt8);
    // An index position makes a member add to a read: its index 9 goes behind the header, and the
    // count becomes 1.
    member->ReadIndexRequestPosition = 5;
    member->nParamIndex = 9;
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 64, 1, 9}));

    // Once invalid, the member drops out of the read and the count returns to 0, yet a write still
    // carries its value 1.
    member->SetValidity(false);
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 64, 0}));
    EXPECT_EQ(Request("r/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 1, 1}));

    // Validity is restored first, so that the next requests depend only on the element being
    // optional and not in use.
    member->SetValidity(true);
    member->SetParamOptional(true);
    member->SetInUse(false);
    EXPECT_EQ(Request("r/", false), (Bytes{kObjHigh, kObjLow, kSub, 64, 0}));
    EXPECT_EQ(Request("r/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 1, 1}));
}

TEST_F(HartRequestTest, NoCommandForTheDirectionBuildsNothing) {
    // This record has no command for reading, so a build with download set to false has nothing to
    // send.
    datamodel::CreateGdcWriteRecord(Params(), "cmd/", 14004, kSub, 0);
    HartTransaction transaction;
    // Values set beforehand show that a build returning false leaves the caller's transaction as
    // it was.
    transaction.CommandNumber = 99;
    transaction.RequestData = Variant::FromBytes({7});
    EXPECT_FALSE(
        datamodel::BuildTransactionRequest(Ctx(), transaction, false, Params().Item("cmd/")));
    EXPECT_EQ(transaction.CommandNumber, 99);
    EXPECT_EQ(transaction.RequestData.BytesRef().Items, Bytes{7});

    auto wide = Create("wide", Variant(1), datamodel::dvtUInt8);
    // 256 is one more than a byte can hold; the element is treated like one without a read
    // command.
    wide->HARTParamReadCommand = 256;
    EXPECT_FALSE(datamodel::BuildTransactionRequest(Ctx(), transaction, false, wide));
}

TEST_F(HartRequestTest, DatesOutsideTheHartYearsMarkTheElement) {
    Record("d/");
    // The year byte holds 0 to 255, which stands for 1900 to 2155. 2200 would need 300 and 1850
    // would need -50. One date goes out with command 128 and the other with a universal command,
    // so both codings are covered.
    auto member = Member("d/d", DateOf(2200, 1, 1), datamodel::dvtHartDate);
    auto universal = Universal("ud", DateOf(1850, 6, 1), datamodel::dvtHartDate);
    for (const auto& element : {member, universal}) {
        SCOPED_TRACE(element->Name);
        HartTransaction transaction;
        // The member is sent through its record, while the universal element is its own
        // transaction's subject.
        const std::string name = element == member ? "d/" : "ud";
        EXPECT_EQ(ErrorOf([&] {
                      datamodel::BuildTransactionRequest(Ctx(), transaction, true,
                                                         Params().Item(name));
                  }),
                  kRefusedMarked);
        EXPECT_TRUE(transaction.RequestData.IsEmpty());
        EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask,
                  datamodel::sfInputOutOfRange);
    }
    // A date the years hold earns no mark and codes.
    member->TransientValue = DateOf(2155, 12, 31);
    // 2155 - 1900 = 255, the last year that can be coded.
    EXPECT_EQ(Request("d/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 3, 31, 12, 255}));
}

TEST_F(HartRequestTest, ValuesThatDoNotFitTheirCodingFail) {
    // Each value is just of the wrong size or sign for its type: UInt16 ends at 65535, Int24 at
    // 8388607, Byte at 255. The error is the refusal of a marked value, not the overflow number
    // that a failed coding gives for bit fields.
    const struct {
        const char* what;
        Variant value;
        DataValueType type;
        int error;
    } cases[] = {
        // The value's own mark refuses it before the coding would (the gate's refusal).
        {"UInt16 70000", Variant(70000), datamodel::dvtUInt16, kRefusedMarked},
        {"UInt24 negative", Variant(-1), datamodel::dvtUInt24, kRefusedMarked},
        {"Int24 9000000", Variant(9000000), datamodel::dvtInt24, kRefusedMarked},
        {"UInt32 negative", Variant(-1.0), datamodel::dvtUInt32, kRefusedMarked},
        {"Byte 300", Variant(300), datamodel::dvtUInt8, kRefusedMarked},
        {"Null", Variant::Null(), datamodel::dvtInt32, kRefusedMarked},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Separate records keep one refused member from causing the error expected of the next
        // case.
        const std::string record = "bad" + std::to_string(++n) + "/";
        Record(record);
        Member(record + "v", c.value, c.type);
        EXPECT_EQ(BuildError(record, true), c.error);
    }

    // A header of fewer than five bytes cannot carry the access byte.
    Record("short/");
    datamodel::AsDataElement(Params().Item("short/header"))->TransientValue =
        Variant::FromBytes({1, 2, 3});
    // The access byte has index 3, while a three-byte header ends at index 2, hence the subscript
    // error even for a read.
    EXPECT_EQ(BuildError("short/", false), platform::vbErrSubscript);
}

TEST_F(HartRequestTest, Command128FloatsGoInTheBaseUnitAndScaled) {
    auto unit = Create("flow_unit", Variant(uint8_t{kKgPerH}), datamodel::dvtUInt8);
    unit->SetIsUnit(true);
    unit->nBaseUnit = kKgPerS;
    // The dependence is noted by name, so it can be set up before "flow/flow" exists.
    unit->AddUnitDependedParameter("flow/flow");
    State->UnitCollection.Add(unit);

    Record("flow/");
    auto flow = Member("flow/flow", Variant(3600.0f), datamodel::dvtFloat);
    // The value is held in kg/h but sent in the unit's base unit: 3600 kg/h is 1 kg/s, the Single
    // 0x3F800000.
    flow->nInitUnit = kKgPerH;
    EXPECT_EQ(Request("flow/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 4, 0, 0, 0x80, 0x3F}));

    // Without an initial unit the value goes as it is.
    flow->nInitUnit = 0;
    flow->TransientValue = Variant(1.5f);
    EXPECT_EQ(Request("flow/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 4, 0, 0, 0xC0, 0x3F}));

    Record("scaled/");
    // The value is divided by the factor before coding: 100 / 10 = 10, sent as the two bytes 10
    // and 0.
    Member("scaled/v", Variant(int16_t{100}), datamodel::dvtInt16)->ScalingFactor = 10.0f;
    EXPECT_EQ(Request("scaled/", true), (Bytes{kObjHigh, kObjLow, kSub, 65, 2, 10, 0}));
}

TEST(DoubleToBytesTest, SignAndExponentByteFirst) {
    // -2.0 is the sign bit and exponent 0xC00 followed by zeros, so a reversed order would be seen
    // at once; 0.1 also checks the order of the lower bytes.
    EXPECT_EQ(datamodel::DoubleToBytes(-2.0).BytesRef().Items, (Bytes{0xC0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(datamodel::DoubleToBytes(0.1).BytesRef().Items,
              (Bytes{0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));
}

}  // namespace
}  // namespace datamodel_test
