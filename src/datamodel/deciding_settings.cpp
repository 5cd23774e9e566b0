#include "datamodel/deciding_settings.h"

#include <fmt/core.h>

#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "datamodel/list_text.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

namespace {

// The text of code in any list of element, the present one first; "" when none holds it.
std::string CodeText(const clsDataElement& element, int32_t code) {
    std::string text = GetListEntryText(element.ValueList(), code, false);
    if (text.empty()) text = GetListEntryTextOfAnyList(element.ValueLists(), code);
    return text;
}

}  // namespace

std::string NamedWithLabel(const clsDataElement& element) {
    const std::string label = element.Label();
    return label.empty() ? element.Name : element.Name + " (\"" + label + "\")";
}

std::string DecidingSettingText(const framework::DTMContext& context,
                                const clsDataElement& setting) {
    std::string text = NamedWithLabel(setting);
    std::string value;
    try {
        value = setting.GetDisplayValue(setting.TransientValue, context);
        if (value.empty() && !setting.TransientValue.IsEmpty()) {
            value = platform::CStr(setting.TransientValue);
        }
    } catch (const platform::VbError&) {
        value = "?";
    }
    text += " is " + (value.empty() ? std::string("empty") : value);
    if (context.Parameters() && setting.IsDeviceReadOnly(*context.Parameters())) {
        text += " (read-only in the project: upload to take the converter's)";
    }
    return text;
}

std::string WhileDecidingSettings(const framework::DTMContext& context,
                                  const clsDataElement& element, std::optional<int32_t> code) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return {};
    std::vector<std::string> settings;
    for (const std::string& path :
         DeviceRulesOf(context).SettingsDecidingNow(*parameters, element.Name, code)) {
        const DataElementRef setting = AsDataElement(parameters->Find(path));
        if (setting && setting.get() != &element) {
            settings.push_back(DecidingSettingText(context, *setting));
        }
    }
    if (settings.empty()) return {};
    return " while " + platform::Join(settings, " and ");
}

bool AnyListOffers(const clsDataElement& element, int32_t code) {
    return !CodeText(element, code).empty();
}

std::string NotOfferedText(const framework::DTMContext& context, const clsDataElement& element,
                           int32_t code) {
    // Only values the rules decide by settings: another list value outside its list (a unit
    // code, a parity a stored file gave) is named by the value to set alone.
    if (DeviceRulesOf(context).SettingsDeciding(element.Name).empty()) return {};
    const std::string text = CodeText(element, code);
    if (text.empty())
        return fmt::format("{}, which no configuration of this converter offers", code);
    return fmt::format("{} (\"{}\"), which the configuration does not offer{}", code, text,
                       WhileDecidingSettings(context, element, code));
}

std::string NotOfferedWithWaysOut(const framework::DTMContext& context,
                                  const clsDataElement& element, int32_t code) {
    const std::string reason = NotOfferedText(context, element, code);
    return reason.empty() ? reason : reason + " (" + WaysOutText(context, element) + ")";
}

std::string WaysOutText(const framework::DTMContext& context, const clsDataElement& element) {
    std::vector<std::string> ways{"set " + element.Name + " to a value the configuration offers"};
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    // A code no list of the element offers is freed by no setting's value, only by the reset
    // a change of it makes: the set is named alone.
    int32_t held = 0;
    try {
        held = platform::CLng(element.TransientValue);
    } catch (const platform::VbError&) {
        held = -1;
    }
    if (parameters && AnyListOffers(element, held)) {
        for (const std::string& path : DeviceRulesOf(context).SettingsDeciding(element.Name)) {
            const DataElementRef setting = AsDataElement(parameters->Find(path));
            if (!setting || setting.get() == &element || setting->IsDeviceReadOnly(*parameters)) {
                continue;
            }
            ways.push_back("store " + NamedWithLabel(*setting));
        }
    }
    return "free it: " + platform::Join(ways, ", or ");
}

}  // namespace datamodel
