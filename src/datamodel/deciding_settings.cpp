/*
 * Builds the sentences that tell a user why an element cannot hold a list code and what would free
 * it. The device rules split the cases: an element with no deciding settings is judged by its own
 * list alone, while for the others the settings deciding the code now are looked up in the
 * context's parameters and named. NotOfferedWithWaysOut joins the two halves, the reason from
 * NotOfferedText and the remedies from WaysOutOf. Nothing here changes an element, and a context
 * without parameters yields shorter texts that name no settings.
 */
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

// An empty text from the present list counts as not found and starts the search through the other
// lists. AnyListOffers relies on the same convention, so an entry with a blank text counts as not
// offered.
std::string CodeText(const clsDataElement& element, int32_t code) {
    std::string text = GetListEntryText(element.ValueList(), code, false);
    if (text.empty()) text = GetListEntryTextOfAnyList(element.ValueLists(), code);
    return text;
}

std::string NamedWithLabel(const clsDataElement& element) {
    const std::string label = element.Label();
    return label.empty() ? element.Name : element.Name + " (\"" + label + "\")";
}

std::string DecidingSettingText(const framework::DTMContext& context,
                                const clsDataElement& setting) {
    std::string text = NamedWithLabel(setting);
    std::string value;
    try {
        // A value that is set but displays as nothing falls back to its plain text, so that
        // "empty" below is not said of a setting that holds something. Both conversions can throw,
        // and "?" then keeps the sentence whole.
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
        // A path that leads to no data element is skipped, and so is the element itself, since
        // naming it as the reason for its own refusal would explain nothing.
        const DataElementRef setting = AsDataElement(parameters->Find(path));
        if (setting && setting.get() != &element) {
            settings.push_back(DecidingSettingText(context, *setting));
        }
    }
    if (settings.empty()) return {};
    // The leading space lets callers append the result directly: with no setting to name, their
    // sentence simply ends earlier.
    return " while " + platform::Join(settings, " and ");
}

bool AnyListOffers(const clsDataElement& element, int32_t code) {
    return !CodeText(element, code).empty();
}

// Only an element without deciding settings is checked against its present list and can give "".
// Where settings decide it, the caller must already know that the code is refused, because the
// text then always states a refusal.
std::string NotOfferedText(const framework::DTMContext& context, const clsDataElement& element,
                           int32_t code) {
    const std::string text = CodeText(element, code);
    // A value no setting decides (a plain list, a unit code): its list lacks the code, whoever
    // brought it (the converter, a stored file).
    if (DeviceRulesOf(context).SettingsDeciding(element.Name).empty()) {
        if (element.IsListChoice(platform::Variant(code))) return {};
        if (text.empty()) return fmt::format("{}, which its list does not offer", code);
        return fmt::format("{} (\"{}\"), which its list does not offer now", code, text);
    }
    if (text.empty())
        return fmt::format("{}, which no configuration of this converter offers", code);
    return fmt::format("{} (\"{}\"), which the configuration does not offer{}", code, text,
                       WhileDecidingSettings(context, element, code));
}

// The reason is about the code passed in, but the ways out are worked out from the element's
// TransientValue, so the two halves agree only when code is the value the element holds.
std::string NotOfferedWithWaysOut(const framework::DTMContext& context,
                                  const clsDataElement& element, int32_t code) {
    const std::string reason = NotOfferedText(context, element, code);
    return reason.empty() ? reason : reason + " (" + WaysOutText(context, element) + ")";
}

WaysOut WaysOutOf(const framework::DTMContext& context, const clsDataElement& element) {
    WaysOut out;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (DeviceRulesOf(context).SettingsDeciding(element.Name).empty()) {
        out.Text = "free it: set " + element.Name + " to one of its choices";
        return out;
    }
    std::vector<std::string> ways{"set " + element.Name + " to a value the configuration offers"};
    // A code no list of the element offers is freed by no setting's value, only by the reset
    // a change of it makes: the set is named alone. Otherwise the settings whose values decide
    // the code now: one the project may store, or one it only reads, whose converter's value
    // an upload takes.
    int32_t held = 0;
    try {
        held = platform::CLng(element.TransientValue);
    } catch (const platform::VbError&) {
        // A value that is no number must not stop the text. The -1 goes through the same list
        // check as a real code, so settings are added only if some list holds -1.
        held = -1;
    }
    if (parameters && AnyListOffers(element, held)) {
        for (const std::string& path :
             DeviceRulesOf(context).SettingsDecidingNow(*parameters, element.Name, held)) {
            const DataElementRef setting = AsDataElement(parameters->Find(path));
            if (!setting || setting.get() == &element) continue;
            if (setting->IsDeviceReadOnly(*parameters)) {
                // Only the converter changes it: an upload takes the converter's.
                ways.push_back("upload to take the converter's " + NamedWithLabel(*setting));
                out.Upload = true;
            } else {
                ways.push_back("store " + NamedWithLabel(*setting));
            }
        }
    }
    // With a storable setting A and a read-only setting B deciding the code of X, none of them
    // labelled, this gives "free it: set X to a value the configuration offers, or store A, or
    // upload to take the converter's B", and Upload is true.
    out.Text = "free it: " + platform::Join(ways, ", or ");
    return out;
}

std::string WaysOutText(const framework::DTMContext& context, const clsDataElement& element) {
    return WaysOutOf(context, element).Text;
}

}  // namespace datamodel
