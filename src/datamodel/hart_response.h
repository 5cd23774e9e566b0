#pragma once
// HART response reading: sorts the answer's response code into a command-error class of the
// element's status flags, decodes the answer's values into the element (or the members of a
// record), keeps "DevState" up to date, announces every changed element and asks the exchange
// engine to repeat a transaction the device answered as busy.
//
// Repeat contract with the exchange engine: ReadTransactionResponse runs inside the engine's
// transaction callback. When the answer has response code 32 (busy) and fewer than six busy
// answers in a row were repeated, it calls CommunicationManager::RepeatTransaction() of the
// context, once, before it returns True. The engine then sends the same request again (same
// transaction object and element, request not rebuilt) and hands the new answer to
// ReadTransactionResponse again, from a later event, never inside the RepeatTransaction call;
// the transaction is not finished meanwhile. Without that call the transaction is over: the
// seventh busy answer in a row ends it with class 2 on the element. A repeat that cannot be
// sent (RepeatTransaction False) ends the run too. The count lives in the data model
// (BusyCount) and is independent of CommunicationManager::RetryCount, which governs failed
// transmissions only.

#include <cstdint>
#include <string>

#include "datamodel/data_element.h"
#include "framework/byte_buffer.h"
#include "framework/dtm_context.h"
#include "framework/hart_transaction.h"
#include "platform/variant.h"

namespace datamodel {

// Command-error classes (status flag field &HF00000) of the HART response codes.
inline constexpr StatusFlagValue kCmdClassSuccess = 0;
inline constexpr StatusFlagValue kCmdClassNotImplemented = 0x100000;  // code 64
inline constexpr StatusFlagValue kCmdClassBusy = 0x200000;            // code 32
inline constexpr StatusFlagValue kCmdClassRefused = 0x300000;         // 7 write-protected, 16
inline constexpr StatusFlagValue kCmdClassInvalidValue = 0x400000;    // codes 2, 3, 4
inline constexpr StatusFlagValue kCmdClassTooFewBytes = 0x500000;     // code 5; undecodable value
inline constexpr StatusFlagValue kCmdClassDeviceSpecific = 0x600000;  // code 6
inline constexpr StatusFlagValue kCmdClassWarning = 0x700000;         // codes 8 to 15
inline constexpr StatusFlagValue kCmdClassOther = 0xF00000;           // any other code

// Busy answers in a row that are repeated; the next busy answer ends the transaction.
inline constexpr int32_t kMaxBusyRepeats = 6;

// The element whose value is the field-device status of the last answer.
inline constexpr const char* kDevStateElement = "DevState";
// The element whose command-error list serves every element without a text of its own.
inline constexpr const char* kTagElement = "~/Tag";

// The class of a response code; bit 7 (the communication-error bit) is ignored here: an answer
// with it set is no answer to the request and is never classified.
StatusFlagValue CommandErrorClass(int32_t ResponseCode);

// The body of IPrivateDataModel_ReadTransactionResponse. BusyCount is the model's count of busy
// answers repeated in a row (clsDataModel::m_BusyCount). False, with nothing changed, when the
// transaction has no answer (ResponseCode Empty) or an answer that is not the request's: a
// response code with bit 7 set (the device saw a communication error) or data that do not
// echo the request's EchoedRequestBytes. Else True, after requesting the repeat of a busy
// answer (see the contract above).
//
// Which answers are decoded: only those of class 0 and warnings, in both directions (a refused
// request leaves the element's values as they were; busy and not-implemented answers carry
// none). Every answer sets the class and the command-error text, clears the needed bit and
// announces the element (each member of a record); every write answer clears the on-line-edit
// bit. A record's header member is checked to be in the answer but never takes its value from
// it. A value that cannot be decoded gives class 5 (also under a warning), and a record with
// such a member takes class 5 itself, so that its transaction counts as failed. An error raised
// by an announcement (a device rule's) does not stop the other members: once all are stored it
// is raised again as framework::ChangeNoticeError.
bool ReadTransactionResponse(framework::DTMContext& DTMContext, framework::HartTransaction& CommObj,
                             bool bDownload, const framework::DataElementPtr& pda,
                             int32_t& BusyCount);

// A write that ended without an answer the model could read: the converter holds either the
// value the request carried or the one before (an answer reporting the request damaged may
// itself be a damaged answer), so each element the request carried (CarriedValues) keeps its
// value with an unknown device value, as a method's written working copy does. The exchange
// engine announces the request's element with its communication error afterwards.
void ForgetCarriedDeviceValues(framework::DTMContext& DTMContext,
                               const framework::HartTransaction& CommObj);

// Classifies, decodes and announces one answer for element (a single element or a record);
// True when the transaction is to be repeated because the device was busy. Where a value of
// the answer could not be decoded, unreadable (when given) names the first such value and why.
bool ReadElementResponse(framework::DTMContext& DTMContext,
                         const framework::HartTransaction& CommObj, bool bDownload,
                         const DataElementRef& element, int32_t& BusyCount,
                         std::string* unreadable = nullptr);

// The Double whose IEEE 754 bytes are given most significant first (8 bytes).
double BytesToDouble(const platform::Variant& bytes);

}  // namespace datamodel
