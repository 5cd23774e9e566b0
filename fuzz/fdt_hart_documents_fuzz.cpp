// FDT HART communication documents as the channel hands them over. A document that reads is
// written again by the builder and must read back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/fdt_hart_documents.h"
#include "fuzz_support.h"

namespace {

// A read document compared with the one read from what the builder wrote of it: the same,
// except that the builder gives a communication error without descriptor its code's text.
bool SameDocument(const framework::HartCommDocument& a, const framework::HartCommDocument& b) {
    return a.Kind == b.Kind && a.CommunicationReference == b.CommunicationReference &&
           a.ShortAddress == b.ShortAddress && a.PreambleCount == b.PreambleCount &&
           a.PrimaryMaster == b.PrimaryMaster && a.ManufacturerId == b.ManufacturerId &&
           a.DeviceTypeId == b.DeviceTypeId && a.DeviceId == b.DeviceId &&
           a.CommandNumber == b.CommandNumber && a.ResponseCode == b.ResponseCode &&
           a.DeviceStatus == b.DeviceStatus && a.Data == b.Data && a.ErrorCode == b.ErrorCode &&
           b.ErrorDescriptor == (a.Kind == framework::HartDocumentKind::CommunicationError &&
                                         a.ErrorDescriptor.empty()
                                     ? framework::HartCommunicationErrorText(a.ErrorCode)
                                     : a.ErrorDescriptor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const framework::HartCommDocument doc = framework::ParseHartDocument(xml);
    if (doc.Kind == framework::HartDocumentKind::Unreadable ||
        doc.Kind == framework::HartDocumentKind::Other) {
        return 0;
    }
    const std::string again = framework::BuildHartDocument(doc);
    const framework::HartCommDocument back = framework::ParseHartDocument(again);
    dtm_fuzz::Check(SameDocument(doc, back), "document does not read back as written");
    return 0;
}
