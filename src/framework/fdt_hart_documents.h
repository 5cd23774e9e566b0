#pragma once
// The FDT HART communication documents that pass between a DTM and the frame's channel
// (IFdtCommunication requests, IFdtCommunicationEvents answers). Root "FDT" in the namespace
// x-schema:FDTHARTCommunicationSchema.xml, with "fdt:" bound to x-schema:FDTDataTypesSchema.xml.
// One element under the root names the document:
//
//   <ConnectRequest shortAddress="0" preambleCount="5" primaryMaster="1"/>
//   <ConnectResponse communicationReference="GUID" manufacturerId="106" deviceTypeId="65"
//                    address1="18" address2="52" address3="86" preambleCount="5"/>
//       (identity attributes only when the channel identified the device)
//   <DisconnectRequest communicationReference="GUID"/>
//   <DisconnectResponse communicationReference="GUID"/>
//   <DataExchangeRequest communicationReference="GUID" commandNumber="3">
//       <fdt:CommunicationData byteArray="0A0B"/>          (the request's data field)
//   </DataExchangeRequest>
//   <DataExchangeResponse communicationReference="GUID" commandNumber="3" deviceStatus="0">
//       <CommandResponse value="0"/>                       (first status byte)
//       <fdt:CommunicationData byteArray="..."/>           (data after the two status bytes)
//   </DataExchangeResponse>
//   <fdt:CommunicationError communicationError="1" descriptor="no answer"/>
//       (takes the place of a response when the channel failed)
//
// Numbers are decimal text, booleans "1"/"0", byte arrays upper-case hex (two digits a byte).
// Parsing matches element names without their prefix, so another prefix for the data-types
// namespace is accepted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Codes of fdt:CommunicationError and of the communication-error field (&HF0000) of an
// element's status flags; all fit the field and lie in the range 1 to 9 that counts there.
enum HartCommunicationError : int32_t {
    ceNone = 0,
    ceNoAnswer = 1,         // the device did not answer in time
    ceFrameError = 2,       // a damaged answer, or one from another station, or the device's
                            // report of a damaged request (bit 7 of the first status byte);
                            // also any code a foreign channel reports that is not a number
    ceCommandMismatch = 3,  // a sound answer to another command, or to another object or
                            // system command (the echoed request bytes differ)
    ceNotConnected = 4,     // no connection, or the connection ended before the answer
    ceAborted = 5,          // the connection or the request was aborted
    ceRequestRefused = 6,   // the channel did not accept the request
    ceBadResponse = 7,      // the answer document could not be read
    ceCodingError = 8,      // the data model could not build the request or read the answer
};

// Short English text of a code ("no answer", ...); "communication error" for unknown codes.
std::string HartCommunicationErrorText(int32_t code);

enum class HartDocumentKind {
    Unreadable,  // not XML, not an FDT document, or a required attribute missing or invalid
    Other,       // an FDT document of another kind
    ConnectRequest,
    ConnectResponse,
    DisconnectRequest,
    DisconnectResponse,
    TransactionRequest,
    TransactionResponse,
    CommunicationError,
};

struct HartCommDocument {
    HartDocumentKind Kind = HartDocumentKind::Unreadable;
    std::string CommunicationReference;

    // ConnectRequest
    int32_t ShortAddress = 0;  // polling address 0..63
    int32_t PreambleCount = 5;
    bool PrimaryMaster = true;

    // ConnectResponse: the identity of the device, -1 when the channel did not report it.
    int32_t ManufacturerId = -1;
    int32_t DeviceTypeId = -1;
    int32_t DeviceId = -1;  // 24 bits, from address1 (high) .. address3 (low)

    // Transaction request and response
    int32_t CommandNumber = -1;
    int32_t ResponseCode = -1;  // first status byte of the answer
    int32_t DeviceStatus = -1;  // second status byte (field-device status)
    std::vector<uint8_t> Data;  // request data field / answer data after the status bytes

    // CommunicationError
    int32_t ErrorCode = ceNone;
    std::string ErrorDescriptor;
};

// The document of doc.Kind (Unreadable and Other give ""). A CommunicationError without a
// descriptor gets HartCommunicationErrorText of its code.
std::string BuildHartDocument(const HartCommDocument& doc);

// Convenience builders for the common shapes.
std::string HartConnectRequestXml(int32_t shortAddress = 0, int32_t preambleCount = 5,
                                  bool primaryMaster = true);
std::string HartCommunicationErrorXml(int32_t code);

// Reads any of the documents above; never throws.
HartCommDocument ParseHartDocument(std::string_view xml);

// The document with the data bytes of its fdt:CommunicationData hidden (every hex digit
// replaced by "*"), for diagnostic output of a transaction whose data are secret; a text that
// is not an FDT document gives kMaskedDocument. Never throws.
inline constexpr const char* kMaskedDocument = "(document masked)";
std::string MaskHartDocumentData(std::string_view xml);

}  // namespace framework
