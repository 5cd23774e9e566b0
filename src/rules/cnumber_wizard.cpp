/*
 * Builds an order code step by step from the answers to a chain of questions. The tables hold, for
 * each step, the element to read, the characters each answer appends and the step that follows;
 * NextCNumberQuestion looks up one row per call. The code and the current step are kept by the
 * caller, so a call depends only on its arguments and the answer element.
 */
#include "rules/cnumber_wizard.h"

#include <optional>
#include <span>
#include <string_view>

#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/io_config_tables.h"

namespace rules {

namespace {

// What an answer does: the characters it appends and the step that follows.
struct Answer {
    int32_t Code;
    std::string_view Append;
    int16_t Next;
};

constexpr int16_t kCodeComplete = 8;
constexpr int16_t kPathEnds = 0;

// The first part of every code the wizard builds.
constexpr std::string_view kCodeStart = "QH520";

// The codes equal the character indexes of CNumberCharToIndex: 16 stands for "G".
constexpr Answer kPosition6[] = {{1, "1", 3}, {8, "8", 3}, {16, "G", 3}};
// The -1 is never compared with an answer, since only the entries of the Answers list are matched.
constexpr Answer kPosition6Default{-1, "0", 3};
constexpr Answer kPosition7[] = {{1, "1", 4}, {2, "2", 4}, {3, "3", 4}, {4, "4", 4}, {5, "5", 4}};
constexpr Answer kPosition7Default{-1, "0", 4};
// Question 1: a whole triple for positions 8 to 10, or position 8 alone (then positions 9 and
// 10 are asked), or on to question 2.
constexpr Answer kQuestion1[] = {
    {0, "100", kCodeComplete}, {1, "D", 6}, {2, "E", 6}, {3, "F", 6}, {4, "", 5}};
// The first two answers fill positions 8 to 10 at once; "4" fills position 8 only, so step 6 must
// ask for position 9.
constexpr Answer kQuestion2[] = {{0, "200", kCodeComplete}, {1, "210", kCodeComplete}, {2, "4", 6}};
constexpr Answer kPosition9[] = {{0, "A", 7}, {1, "C", 7}, {2, "K", 7}, {3, "8", 7}};
constexpr Answer kPosition10[] = {{0, "A", kCodeComplete},
                                  {1, "C", kCodeComplete},
                                  {2, "K", kCodeComplete},
                                  {3, "8", kCodeComplete}};

struct Question {
    int16_t Step;
    std::string_view Element;
    std::span<const Answer> Answers;
    std::optional<Answer> Default;  // for answers the list lacks; none: the path ends
};

const Question kQuestions[] = {
    {2, "device_detect_cb_Question7", kPosition6, kPosition6Default},
    {3, "device_detect_cb_Question8", kPosition7, kPosition7Default},
    {4, "device_detect_cb_Question1", kQuestion1, std::nullopt},
    {5, "device_detect_cb_Question2", kQuestion2, std::nullopt},
    {6, "device_detect_cb_Question3", kPosition9, std::nullopt},
    {7, "device_detect_cb_Question4", kPosition10, std::nullopt},
};

}  // namespace

// Example: step 2 with answer 16 gives "QH520G" and returns 3, step 3 with answer 2 gives
// "QH520G2" and returns 4, and step 4 with answer 0 gives "QH520G2100" and returns 8.
int16_t NextCNumberQuestion(framework::DTMContext& DTMContext, int16_t Step, std::string& CNumber) {
    const Question* question = nullptr;
    for (const Question& q : kQuestions) {
        if (q.Step == Step) question = &q;
    }
    if (!question) return kPathEnds;

    const platform::Variant answer =
        ElementAt(ParametersOf(DTMContext), question->Element)->TransientValue;
    // Begins with the default, if the question has one, and is replaced by a listed answer that
    // matches.
    std::optional<Answer> chosen = question->Default;
    for (const Answer& a : question->Answers) {
        if (ValueIs(answer, a.Code)) {
            chosen = a;
            break;
        }
    }
    if (!chosen) return kPathEnds;

    // Step 2 ignores the text passed in, so a restarted wizard does not append to an earlier code.
    std::string code = Step == 2 ? std::string(kCodeStart) : CNumber;
    code += chosen->Append;
    // Works on a copy and checks it before CNumber is assigned, so a failure leaves the caller's
    // text alone: "QH520G2" at step 7 would reach only eight characters and returns 0.
    if (chosen->Next == kCodeComplete && code.size() != kOrderCodeLength) return kPathEnds;
    CNumber = std::move(code);
    return chosen->Next;
}

}  // namespace rules
