// Order-code question wizard on the real model: the documented routes, the routes that end
// without a code, and that no route completes a code of other than ten characters.
#include "rules/cnumber_wizard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "real_model.h"
#include "rules/io_config_tables.h"

namespace rules_test {
namespace {

using platform::Variant;

// Steps and question numbers run in different orders: steps 2 and 3 ask questions 7 and 8, and
// question 1 comes at step 4. Step 8 has no entry because it stands for a complete code, and 0 for
// a path that has ended.
const std::map<int16_t, std::string>& QuestionOfStep() {
    static const std::map<int16_t, std::string> questions{
        {2, "device_detect_cb_Question7"}, {3, "device_detect_cb_Question8"},
        {4, "device_detect_cb_Question1"}, {5, "device_detect_cb_Question2"},
        {6, "device_detect_cb_Question3"}, {7, "device_detect_cb_Question4"}};
    return questions;
}

class CNumberWizardTest : public RealModelTest {
  protected:
    // Answers the question of `step` and goes on.
    static int16_t Answer(int16_t step, int answer, std::string& code) {
        // at() throws for a step without a question, so tests of such steps call
        // NextCNumberQuestion directly. The answer must be in the model before the call, since the
        // wizard reads it from there.
        M().Set(QuestionOfStep().at(step), Variant(static_cast<uint8_t>(answer)));
        return rules::NextCNumberQuestion(M().Ctx(), step, code);
    }
};

// Steps holds the step returned after each answer, so it is as long as Answers and ends in 8 for a
// complete code or 0 for an ended path.
struct Route {
    const char* Why;
    std::vector<int> Answers;  // from step 2 on
    std::vector<int16_t> Steps;
    std::string Code;
};

TEST_F(CNumberWizardTest, RoutesBuildTheCodeStepByStep) {
    // Route "E" as an example: answer 1 gives position 6 "1", answer 3 gives position 7 "3",
    // answer 2 to question 1 gives "E" and skips step 5, then 3 and 3 give "8" and "8", in all
    // "QH52013E88". Step 5 is visited when question 1 is answered with 4, which leaves position 8
    // to question 2.
    const std::vector<Route> routes{
        {"triple 100", {1, 1, 0}, {3, 4, 8}, "QH52011100"},
        {"positions 6 and 7 from 8 and 2, triple 200", {8, 2, 4, 0}, {3, 4, 5, 8}, "QH52082200"},
        {"16 gives G, triple 210", {16, 0, 4, 1}, {3, 4, 5, 8}, "QH520G0210"},
        {"other answers give 0", {7, 9, 0}, {3, 4, 8}, "QH52000100"},
        {"position 8 from question 2", {1, 5, 4, 2, 1, 3}, {3, 4, 5, 6, 7, 8}, "QH520154C8"},
        {"D with positions 9 and 10", {1, 1, 1, 0, 2}, {3, 4, 6, 7, 8}, "QH52011DAK"},
        {"E", {1, 3, 2, 3, 3}, {3, 4, 6, 7, 8}, "QH52013E88"},
        // F asks for position 9 too, like D and E: ten characters.
        {"F", {1, 1, 3, 2, 0}, {3, 4, 6, 7, 8}, "QH52011FKA"},
        {"question 1 unknown answer", {1, 1, 5}, {3, 4, 0}, "QH52011"},
        {"question 2 unknown answer", {1, 1, 4, 3}, {3, 4, 5, 0}, "QH52011"},
        // An unknown position 9 ends the path rather than leaving the position out.
        {"question 3 unknown answer", {1, 1, 1, 4}, {3, 4, 6, 0}, "QH52011D"},
        {"question 4 unknown answer", {1, 1, 1, 0, 9}, {3, 4, 6, 7, 0}, "QH52011DA"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.Why);
        std::string code = "left over from before";  // step 2 starts afresh
        int16_t step = 2;
        std::vector<int16_t> steps;
        for (const int answer : r.Answers) {
            // A route with more answers than its path has steps stops here with a readable
            // failure, before at() throws for step 0.
            ASSERT_NE(step, 0);
            step = Answer(step, answer, code);
            steps.push_back(step);
        }
        EXPECT_EQ(steps, r.Steps);
        EXPECT_EQ(code, r.Code);
    }
    EXPECT_TRUE(M().Recorder->Notices.empty());  // the wizard only reads
}

TEST_F(CNumberWizardTest, OtherStepsAndCodesOutOfStepEndThePath) {
    // These are the neighbours of the valid range 2 to 7, with 8 among them because it is a result
    // and not a question. The seven-character code would suit step 4, so it is the step that is
    // refused here, and the code must come back unchanged.
    for (const int16_t step : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{8}, int16_t{9}}) {
        std::string code = "QH52011";
        EXPECT_EQ(rules::NextCNumberQuestion(M().Ctx(), step, code), 0) << step;
        EXPECT_EQ(code, "QH52011");
    }
    // A caller that skipped steps never gets a short code as complete.
    std::string code;
    // Answer 0 at step 4 appends "100" to a code of seven characters. On an empty code that would
    // give three characters, so the path ends instead.
    EXPECT_EQ(Answer(4, 0, code), 0);
    EXPECT_EQ(code, "");
    code = "QH52011D";
    // Step 7 supplies position 10 and therefore needs nine characters. This code has eight; the
    // nine-character one below is accepted and gets its final "A".
    EXPECT_EQ(Answer(7, 0, code), 0);
    EXPECT_EQ(code, "QH52011D");
    code = "QH52011DA";
    EXPECT_EQ(Answer(7, 0, code), 8);
    EXPECT_EQ(code, "QH52011DAA");
}

TEST_F(CNumberWizardTest, EveryCompletedCodeHasTenCharactersAndMapsInEveryTable) {
    const std::vector<void (*)(rules::clsIOConfigTables&)> fills{
        rules::FillIOConfigTablePlatform, rules::FillIOConfigTableA,
        rules::FillIOConfigTableB,        rules::FillIOConfigTableC,
        rules::FillIOConfigTableD,        rules::FillIOConfigTableCounter1,
        rules::FillIOConfigTableCounter2};
    // Each list mixes answers that have a meaning with some that have none, such as 255. At steps
    // 2 and 3 the latter still give "0"; from step 4 on they end the path.
    const std::map<int16_t, std::vector<int>> answers{
        {2, {0, 1, 2, 8, 16}},  {3, {0, 1, 5, 6}},         {4, {0, 1, 2, 3, 4, 5, 255}},
        {5, {0, 1, 2, 3, 255}}, {6, {0, 1, 2, 3, 4, 255}}, {7, {0, 1, 2, 3, 4, 255}}};
    // A set, because different answers can give the same code: at step 2 both 0 and 2 put "0" at
    // position 6.
    std::set<std::string> completed;
    int ended = 0;
    // Visits the answers depth first. It is a std::function because the lambda has to call itself
    // by name.
    const std::function<void(int16_t, const std::string&)> walk = [&](int16_t step,
                                                                      const std::string& code) {
        for (const int answer : answers.at(step)) {
            // Each answer works on its own copy, so that the next answer at this step starts again
            // from the same prefix.
            std::string next = code;
            const int16_t following = Answer(step, answer, next);
            if (following == 8) {
                completed.insert(next);
            } else if (following == 0) {
                ++ended;
                // An answer that ends the path must not leave a partly extended code behind.
                EXPECT_EQ(next, code);
            } else {
                walk(following, next);
            }
        }
    };
    // The walk can start from an empty code because step 2 writes the beginning itself.
    walk(2, "");
    EXPECT_GT(ended, 0);
    // Positions 6 (0, 1, 8, G) and 7 (0, 1, 5) before the tails 100, 200, 210 and D, E, F
    // or 4 with 16 pairs of positions 9 and 10.
    EXPECT_EQ(completed.size(), 4u * 3u * (3u + 4u * 16u));
    std::vector<rules::clsIOConfigTables> tables(fills.size());
    for (size_t i = 0; i < fills.size(); ++i) fills[i](tables[i]);
    for (const std::string& code : completed) {
        // Checked first and fatally, because substr throws when its start lies beyond the end of a
        // short code.
        ASSERT_EQ(code.size(), rules::kOrderCodeLength) << code;
        for (const rules::clsIOConfigTables& table : tables) {
            // substr counts from 0, so indices 7, 8 and 9 are positions 8, 9 and 10. An empty
            // result means that the table has no entry for the combination.
            EXPECT_NE(table.GetResultParamForCNumber(1, code.substr(7, 1), code.substr(8, 1),
                                                     code.substr(9, 1)),
                      "")
                << code;
        }
    }
}

}  // namespace
}  // namespace rules_test
