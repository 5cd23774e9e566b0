/*
 * Decides whether a data set may go to the connected device by comparing the ends of two order
 * codes. CheckCNumbersFit reads both codes, requires the full length, and tests positions 10, 9
 * and 8 against the class tables through Fits. Only when one of these tests fails does it build
 * the warning from dictionary texts and leave the decision to the user.
 */
#include "rules/cnumber_fit_check.h"

#include <span>
#include <string>
#include <vector>

#include "framework/i_private_data_element.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "rules/container_access.h"
#include "rules/io_config_tables.h"

namespace rules {

namespace {

// Each string is one class. A character must not stand in two strings of a table, or it would fit
// the members of both.
constexpr std::string_view kPos8Classes[] = {"23", "456789ABC"};
constexpr std::string_view kPos9Classes[] = {"12", "AB", "CDEF", "GHIJKL"};

// The size test keeps out an empty text and a character of several bytes, so these can fit only by
// equality.
bool InClass(std::string_view members, std::string_view c) {
    return c.size() == 1 && members.find(c.front()) != std::string_view::npos;
}

// At position 8, device "4" and data set "C" share the second class and fit; "3" and "4" lie in
// different classes and do not. Equality is tested first, so that a character outside every class,
// such as "0", still fits itself.
bool Fits(std::span<const std::string_view> classes, std::string_view device,
          std::string_view dataSet) {
    if (device == dataSet) return true;
    for (const std::string_view members : classes) {
        if (InClass(members, device) && InClass(members, dataSet)) return true;
    }
    return false;
}

// Without a dictionary each part is empty; the message then consists of line breaks only, but the
// question is still asked.
std::string WarningPart(const framework::DTMContext& DTMContext, int part) {
    const auto& dictionary = DTMContext.Dictionary();
    if (!dictionary) return {};
    const platform::Variant text = dictionary->Lookup(
        "keys", "error_cnumbers_does_not_fit_part" + std::to_string(part), "text");
    return OrderCodeText(text);
}

// Both codes are plain strings, so swapped arguments would compile and name the wrong code: the
// device comes first here, although the data set is shown first.
std::string MisfitWarning(const framework::DTMContext& DTMContext, const std::string& deviceCode,
                          const std::string& dataSetCode) {
    constexpr std::string_view kBreak = "\r\n";
    std::string message = WarningPart(DTMContext, 1);
    message += kBreak;
    message += kBreak;
    message += platform::Replace(WarningPart(DTMContext, 2), "DATASET", dataSetCode);
    message += kBreak;
    message += platform::Replace(WarningPart(DTMContext, 3), "DEVICE", deviceCode);
    message += kBreak;
    message += kBreak;
    message += WarningPart(DTMContext, 4);
    message += kBreak;
    message += WarningPart(DTMContext, 5);
    message += kBreak;
    message += kBreak;
    message += WarningPart(DTMContext, 6);
    return message;
}

}  // namespace

bool CNumberPos8Fits(std::string_view DeviceChar, std::string_view DataSetChar) {
    return Fits(kPos8Classes, DeviceChar, DataSetChar);
}

bool CNumberPos9Fits(std::string_view DeviceChar, std::string_view DataSetChar) {
    return Fits(kPos9Classes, DeviceChar, DataSetChar);
}

bool CheckCNumbersFit(framework::DTMContext& DTMContext) {
    framework::Parameters& params = ParametersOf(DTMContext);
    const std::string device = OrderCodeText(ElementAt(params, kDeviceOrderCodePath)->DeviceValue);
    const std::string dataSet = OrderCodeText(ElementAt(params, kOrderCodePath)->TransientValue);
    // Positions count characters, whatever bytes a character takes.
    const std::vector<std::string_view> deviceAt = platform::Utf8Characters(device);
    const std::vector<std::string_view> dataSetAt = platform::Utf8Characters(dataSet);
    // Also guards the fixed indexes 7 to 9 below, which would otherwise read past the end of a
    // short code.
    if (deviceAt.size() != kOrderCodeLength || dataSetAt.size() != kOrderCodeLength) return false;

    // Indexes are 0-based: 9 is position 10 and 8 is position 9, which share one class table; 7 is
    // position 8.
    if (CNumberPos9Fits(deviceAt[9], dataSetAt[9]) && CNumberPos9Fits(deviceAt[8], dataSetAt[8]) &&
        CNumberPos8Fits(deviceAt[7], dataSetAt[7])) {
        return true;
    }

    // Stays empty when the tag element is not found; the warning then has no title text.
    std::string title;
    if (const framework::DataElementPtr tag = params.Item("~/Tag")) {
        title = OrderCodeText(tag->IPrivateDataElement_TransientValue());
    }
    const int answer = DTMContext.MessageBox(
        MisfitWarning(DTMContext, device, dataSet),
        platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2, title);
    return answer == platform::vbYes;
}

}  // namespace rules
