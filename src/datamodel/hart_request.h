#pragma once
// HART request building: the command number and the data field of the transaction that reads
// or writes one element or one device record.
//
// Device-specific commands (128 and 131) code their values least significant byte first; a
// command-128 record starts with its 5-byte header (object number high and low byte,
// sub-number, access byte, number of bytes after the header). All other commands code values
// as the HART standard does, through ByteBuffer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/data_element.h"
#include "framework/byte_buffer.h"
#include "framework/dtm_context.h"
#include "framework/hart_transaction.h"
#include "platform/variant.h"

namespace datamodel {

// Commands whose values the device codes least significant byte first.
inline constexpr int32_t kCmdReadWriteObject = 128;
inline constexpr int32_t kCmdSystemFunction = 129;
inline constexpr int32_t kCmdDeviceSpecific131 = 131;
// Reads an identification structure: the request names it, and the answer repeats its number.
inline constexpr int32_t kCmdReadIdentStructure = 171;

// The DTM-setting element whose value is the access byte of command-128 reads (64, or 192 with
// the service access code); writes send it plus 1.
inline constexpr const char* kAccessProtectionElement = "AccessProtection";

// Sets the command (the element's write command when bDownload, else its read command) and the
// request data. False, with the transaction untouched, when the element has no command for that
// direction (outside 0-255). A value that does not fit its coding, a failing unit conversion or
// a record header of fewer than 5 bytes raises the run-time error; the transaction then holds
// the command but no new request data. A HART date outside the years 1900-2155 also marks the
// element out of range (&H4000) before the error, and so does a plain text with a character
// that the code page lacks (&H6000). Plain texts go out one byte per character in the system's
// code page (Windows-1252). EchoedRequestBytes names the request bytes the answer must repeat:
// the object number and sub-number of a command-128 record, those and the code of a command-129
// record, and the structure number of a command-171 read; 0 for anything else.
// CarriedValues holds, for a write, the value and unit of every element whose value the
// request carries: the element's transient value, or the value given for it in GivenValues (set
// before the call; kept), which goes out in place of the element's in the unit given, and which
// the write gate does not weigh.
bool BuildTransactionRequest(framework::DTMContext& DTMContext, framework::HartTransaction& CommObj,
                             bool bDownload, const framework::DataElementPtr& pda);

// The write gate of BuildTransactionRequest refuses a request that carries the value: the
// project holds no valid value for it (clsDataElement::HoldsNoValidValue), or for a unit or
// user-unit factor the number is encoded through. No parameter document carries such a value
// either (clsDataElement::IPrivateDataElement_WriteToDtmVariable).
bool CarriesNoValidValue(const framework::DTMContext& context, const clsDataElement& value);

// The write gate names element as a value to set for a record the configuration uses (one that
// is no clsDataElement::UnusedWithoutValidValue): the element holds no valid value and is
// carried by such a record, or a number the record carries is encoded through it.
bool NamedByTheWriteGate(const framework::DTMContext& context, const clsDataElement& element);

// The values a download leaves out with their records: each input-error-marked member of a
// record the configuration does not use or no page shows (UnusedWithoutValidValue), named with
// its label and, for a value the configuration does not offer, the code it holds, why and
// what frees it. The converter keeps its own value for them. Given records, only those.
std::vector<std::string> MarkedValuesLeftOut(framework::DTMContext& context,
                                             const std::vector<std::string>* records = nullptr);
// How a value left out for want of a valid value is named: PATH ("LABEL") with, for a code the
// configuration does not offer, the code, why and what frees it; else that it holds no valid
// value, or the unit or user-unit factor it is held through that holds none.
std::string LeftOutLine(const framework::DTMContext& context, const clsDataElement& value);
// The message that tells them, for what left them out ("The download", "The page's write").
std::string LeftOutMessage(const std::string& transfer, const std::vector<std::string>& lines);

// The values a download leaves out because the converter answered a value that could not be
// decoded (clsDataElement::NoteUndecodedDeviceValue), until a value is given or read: each
// named with its label, what the converter answered and what frees it. Given records, only
// those.
std::vector<std::string> UndecodedValuesLeftOut(framework::DTMContext& context,
                                                const std::vector<std::string>* records = nullptr);
// Everything a transfer left out (MarkedValuesLeftOut, UndecodedValuesLeftOut), told as
// LeftOutMessage tells it; empty when it left nothing out.
std::string LeftOutText(framework::DTMContext& context, const std::string& transfer,
                        const std::vector<std::string>* records = nullptr);

// The IEEE 754 bytes of value, most significant (sign and exponent) first.
platform::Variant DoubleToBytes(double value);

// --- Shared with response reading --------------------------------------------------------

// The input error with which the coding of a write request refuses a value of an element a
// write request carries (0: none): a text too long for its field or with a character packed
// ASCII or the code page lacks, a HART date outside its years. The request refuses the same.
StatusFlagValue CodingErrorOf(const clsDataElement& element, const platform::Variant& value);
// ValueTypeInDevice when not 0, else ValueType.
DataValueType CodingTypeOf(const clsDataElement& element);
// The element has a HART command for reading or writing: its value travels on the wire.
bool HasHartCommand(const clsDataElement& element);
// HART dates hold the years 1900 to 2155 (one byte for the year - 1900). True for such a date,
// for the Date 0 (a time alone, sent as "no date") and for a value that is no date at all
// (the coding refuses that with its own error).
bool FitsHartDate(const platform::Variant& value);
// The byte count of a packed text of `characters` characters: characters * 3 / 4, rounded to
// the nearest whole number, a half to the even one.
int32_t PackedByteCount(int32_t characters);
// The first unit element of the DTM's unit collection that lists `name` among its
// unit-dependent elements; nullptr when there is none (or no DTMState).
DataElementRef UnitElementOf(const framework::DTMContext& context, std::string_view name);
// The reads that give a value only the converter gives: "upload", and the read of each page
// that reads the element named `path`, named by its node's caption.
std::string ReadsGiving(framework::DTMContext& context, const std::string& path);
// The unit element of the DTM's unit collection whose coupled copy `name` is (a record's copy
// of a central unit); nullptr when there is none.
DataElementRef CentralUnitOf(const framework::DTMContext& context, std::string_view name);
// value converted between two HART unit codes with the model's unit table; raises 91 when the
// model has no unit table, 5 when the units do not convert.
double ConvertUnit(const framework::DTMContext& context, double value, int32_t fromUnit,
                   int32_t toUnit);
// value, counted in unit code `unit`, in the base unit of the element's unit element, as the
// model's unit table defines `unit` now; nullopt for an element without a unit element, a value
// that is no finite number, and units that do not convert.
std::optional<double> InBaseUnit(const framework::DTMContext& context,
                                 const clsDataElement& element, const platform::Variant& value,
                                 int32_t unit);

}  // namespace datamodel
