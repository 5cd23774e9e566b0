// Answers of the converter read into a real model: the whole catalogue of a new DTM instance.
// The input picks the element, the direction and the status bytes; the rest is the answer's
// data field. A value that cannot be decoded may raise the run-time error (the exchange engine
// marks the element then); nothing else may escape, and no answer may break the model.
//
// Input: element path and a line feed (a path the model lacks picks an element by its hash),
// flags (bit 0 download, bit 1 no answer), response code, device status, data.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "framework/dtm_context.h"
#include "framework/hart_transaction.h"
#include "framework/parameters.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/variant.h"
#include "platform/vb_error.h"

namespace {

constexpr const char* kDeviceTypeXml =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
    R"(<fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65" deviceRevision="1"/></FDT>)";

// One DTM instance for the whole run, and the elements that have a read or write command.
struct Instance {
    Instance() {
        dtm_fuzz::Check(Dtm->IDtm_InitNew(kDeviceTypeXml), "instance not initialised");
        for (const framework::DataElementPtr& item : *Dtm->DTMContext()->Parameters()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (e && (e->HARTParamReadCommand >= 0 || e->HARTParamWriteCommand >= 0)) {
                Elements.push_back(e);
                ByPath.emplace(e->Name, e);
            }
        }
        dtm_fuzz::Check(!Elements.empty(), "no element with a command");
    }
    ~Instance() {
        Dtm->IDtm_PrepareToRelease();
        Loop.DoEvents();
    }

    platform::EventLoop Loop{std::make_shared<platform::ManualClock>()};
    platform::EventLoop::ScopedCurrent Current{Loop};
    std::shared_ptr<dtm::DTMMain> Dtm = dtm::CreateDTMMain();
    std::vector<datamodel::DataElementRef> Elements;
    std::map<std::string, datamodel::DataElementRef, std::less<>> ByPath;

    const datamodel::DataElementRef& Pick(const std::string& path) const {
        const auto found = ByPath.find(path);
        if (found != ByPath.end()) return found->second;
        return Elements[std::hash<std::string>()(path) % Elements.size()];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Instance instance;
    dtm_fuzz::Input in(data, size);
    const std::string path = in.Text('\n');
    const uint8_t flags = in.Byte();
    const uint8_t responseCode = in.Byte();
    const uint8_t deviceStatus = in.Byte();
    const std::string answer = in.Rest();

    const datamodel::DataElementRef& element = instance.Pick(path);
    const bool download = (flags & 1) != 0;
    framework::DTMContext& context = *instance.Dtm->DTMContext();
    datamodel::clsDataModel& model = *instance.Dtm->DataModel();

    framework::HartTransaction transaction;
    try {
        if (!model.IPrivateDataModel_BuildTransactionRequest(context, transaction, download,
                                                             element)) {
            return 0;
        }
    } catch (const platform::VbError&) {
        // A value the request cannot carry; the answer is still read below.
    }
    if ((flags & 2) == 0) {
        transaction.ResponseCode = platform::Variant(responseCode);
        transaction.DeviceStatus = platform::Variant(deviceStatus);
        transaction.ResponseData =
            platform::Variant::FromBytes(std::vector<uint8_t>(answer.begin(), answer.end()));
    }
    try {
        model.IPrivateDataModel_ReadTransactionResponse(context, transaction, download, element);
    } catch (const platform::VbError&) {
        // An answer that cannot be decoded: the engine marks the element with a coding error.
    }
    instance.Loop.DoEvents();
    return 0;
}
