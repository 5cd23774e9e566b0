#include "dtm/trace.h"

#include <array>
#include <exception>
#include <fstream>

#include "framework/dtm_context.h"
#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/ini_file.h"
#include "platform/variant.h"
#include "platform/vb_date.h"
#include "platform/vb_string.h"

namespace dtm {
namespace {

constexpr std::string_view kTraceOn = "ExternalFile";
constexpr size_t kMinTagWidth = 8;

// Both values exist once per process; all calls arrive on the user-interface thread.
std::string& TraceSwitch() {
    static std::string value;
    return value;
}

std::string& DTMNameValue() {
    static std::string value;
    return value;
}

// "TAG N.A.: " until the data model exists, "EMPTYTAG: " for an empty tag, else the tag
// padded to at least eight characters.
std::string TagPart(framework::DTMContext* context) {
    if (!context) return "TAG N.A.: ";
    const auto& parameters = context->Parameters();
    if (!parameters || !parameters->ModelCreated()) return "TAG N.A.: ";

    std::string tag;
    if (const framework::DataElementPtr element = parameters->Find("~/Tag")) {
        const platform::Variant value = element->IPrivateDataElement_TransientValue();
        // Null or an object has no text form; it counts as an empty tag.
        if (!value.IsNull() && !value.IsObject() && !value.IsArray()) tag = platform::CStr(value);
    }
    if (tag.empty()) return "EMPTYTAG: ";
    if (tag.size() < kMinTagWidth) tag.append(kMinTagWidth - tag.size(), ' ');
    return tag + ": ";
}

std::string SystemTagPart(framework::DTMContext* context) {
    if (!context) return "SYST. N.A.: ";
    const std::string& systemTag = context->SystemTag();
    if (systemTag.empty()) return "EMPTY SYSTAG: ";
    return systemTag + ": ";
}

}  // namespace

void WriteTrace(const std::string& Text, const std::string& Message,
                framework::DTMContext* DTMContext) {
    try {
        std::string& traceSwitch = TraceSwitch();
        if (traceSwitch.empty()) {
            traceSwitch = platform::ReadIniString(platform::ComponentPath("\\Resources\\DTM.ini"),
                                                  "TimeCritical", "Trace");
        }
        if (traceSwitch != kTraceOn) return;

        std::string line =
            platform::FormatGeneralDate(platform::EventLoop::Current().clock().NowOleDate());
        line += ' ';
        line += DTMNameValue();
        line += ": ";
        line += TagPart(DTMContext);
        line += SystemTagPart(DTMContext);
        line += Text;
        line += ": ";
        line += Message;
        AppendTraceFile(line);
    } catch (const std::exception&) {
        // The trace never disturbs the code it reports on.
    }
}

bool AppendTraceFile(const std::string& Line) {
    try {
        std::ofstream file(platform::ComponentPath("\\TraceInfoFile.txt"),
                           std::ios::binary | std::ios::app);
        if (!file) return false;
        file << Line << "\r\n";
        file.close();
        return !file.fail();
    } catch (const std::exception&) {
        return false;
    }
}

const std::string& DTMName() {
    return DTMNameValue();
}

void SetDTMName(std::string name) {
    DTMNameValue() = std::move(name);
}

bool IsSecretElement(std::string_view path) {
    // The password elements and their records (a record's requests carry the member's value).
    // The parameter container finds elements regardless of case, so the comparison ignores it.
    static constexpr std::array<std::string_view, 7> kSecretElements = {
        "ServicePassword",
        "p1716_28_a_recorded_temperature_password/",
        "p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password",
        "p43160_32_passwort_quick_setup/",
        "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup",
        "p43161_32_passwort_setup/",
        "p43161_32_passwort_setup/p43161_32_passwort_setup",
    };
    for (const std::string_view secret : kSecretElements) {
        if (platform::SameText(path, secret)) return true;
    }
    return false;
}

void ResetTraceSwitchForTests() {
    TraceSwitch().clear();
}

}  // namespace dtm
