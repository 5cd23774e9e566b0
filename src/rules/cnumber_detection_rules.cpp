/*
 * Spreads a detected order code over the elements that show it, and passes a backup selection on.
 * DetectOrderCode stores the family number, selects value lists by it, announces these elements
 * and then converts positions 5 to 10 one by one through CNumberCharToIndex. The handlers keep
 * nothing between runs: input comes from the RuleCall, and results go into elements found through
 * call.Params.
 */
#include "rules/cnumber_detection_rules.h"

#include <array>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/vb_string.h"
#include "rules/container_access.h"
#include "rules/io_config_tables.h"
#include "rules/rule_table.h"

namespace rules {

namespace {

constexpr std::string_view kFamily = "cbCNumberDetectPos1";
constexpr std::string_view kQuestion7 = "device_detect_cb_Question7";
constexpr std::array<std::string_view, 6> kPositions = {
    "cbCNumberDetectPos5", "cbCNumberDetectPos6", "cbCNumberDetectPos7",
    "cbCNumberDetectPos8", "cbCNumberDetectPos9", "cbCNumberDetectPos10"};
// The 1-based position that the first entry of kPositions stands for. The loop in DetectOrderCode
// counts up from here, so the entries must stay in order and without gaps.
constexpr size_t kFirstPosition = 5;
// Entry 4 is position 5 + 4 = 9; a change in the order of kPositions must be followed here and in
// the next line.
constexpr std::string_view kPosition9 = kPositions[4];
constexpr std::string_view kPosition10 = kPositions[5];

constexpr std::string_view kBackupSelection = "backup_function";
constexpr std::string_view kCopyParameterBlock =
    "p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock";
constexpr std::string_view kHardwarePlatform =
    "p39100_32_hardware_platform/p39100_32_hardware_platform";

// Product family of an order code by its first four characters, in any case.
int16_t FamilyOf(const std::string& code) {
    const std::string start = platform::UCase(platform::Left(code, 4));
    if (start == "QH50") return 1;
    if (start == "QH52") return 2;
    return 0;
}

void DetectOrderCode(const RuleCall& call) {
    const datamodel::DataElementRef family = ElementAt(call.Params, kFamily);
    const datamodel::DataElementRef question7 = ElementAt(call.Params, kQuestion7);
    const datamodel::DataElementRef position9 = ElementAt(call.Params, kPosition9);
    const datamodel::DataElementRef position10 = ElementAt(call.Params, kPosition10);
    const std::string code = OrderCodeText(call.Value());

    const int16_t familyCode = FamilyOf(code);
    // Stored before the lists are selected, because the list number is read back from this
    // element's TransientValue.
    family->StoreValue(nullptr, platform::Variant(familyCode));
    // For family 0 no list is selected here, but the announcements and the position values still
    // follow.
    if (familyCode != 0) {
        const int32_t list = platform::CLng(family->TransientValue);
        for (const auto& element : {question7, position9, position10}) {
            element->SelectValueList(list, call.Context);
        }
    }
    // Announced only once the family and all three lists are set, so a reaction to the first
    // notice already meets the new lists. The indexes of positions 9 and 10 follow in the loop
    // below.
    for (const auto& element : {family, question7, position9, position10}) {
        Announce(call.Params, element);
    }

    // Positions count characters, whatever bytes a character takes.
    const std::vector<std::string_view> characters = platform::Utf8Characters(code);
    size_t position = kFirstPosition;
    for (const std::string_view path : kPositions) {
        const datamodel::DataElementRef element = ElementAt(call.Params, path);
        // With "QH52012" position 7 gives "2", while positions 8 to 10 lie past the end and give
        // an empty view, stored as 255.
        const std::string_view character =
            position <= characters.size() ? characters[position - 1] : std::string_view();
        ++position;
        element->StoreValue(nullptr, platform::Variant(CNumberCharToIndex(character)));
        Announce(call.Params, element);
    }
}

void CopyBackupSelection(const RuleCall& call) {
    const datamodel::DataElementRef command = ElementAt(call.Params, kCopyParameterBlock);
    command->StoreValue(nullptr, call.Value());
    Announce(call.Params, command);
}

}  // namespace

int16_t CNumberCharToIndex(std::string_view Char) {
    // Must come first: front() below needs at least one character.
    if (Char.empty()) return kNoOrderCodeCharIndex;
    const char c = platform::UCase(Char.substr(0, 1)).front();
    if (c >= '0' && c <= '9') return static_cast<int16_t>(c - '0');
    // "k" becomes "K" and gives 10 + 10 = 20.
    if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(c - 'A' + 10);
    return kNoOrderCodeCharIndex;
}

void RegisterCNumberDetectionRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(kOrderCodePath, DetectOrderCode);
    Tables.RegisterDependencyRule(kBackupSelection, CopyBackupSelection);
    // A new hardware platform changes nothing; the empty rule claims the path so that no
    // other rule can be registered for it.
    Tables.RegisterDependencyRule(kHardwarePlatform, [](const RuleCall&) {});
}

}  // namespace rules
