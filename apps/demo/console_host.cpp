/*
 * Answers message boxes and file dialogs over text streams, so that code written for a windowed
 * host runs in a terminal or a script. A box takes its answer from the first source that has one:
 * the queue, a typed line, then the default button. Counters updated along the way let a caller
 * compare them before and after a command. File dialogs are fed from queues of their own, and both
 * kinds pass through one shared check.
 */
#include "console_host.h"

#include <fmt/core.h>

#include <algorithm>

#include "frame/parameter_view.h"
#include "platform/vb_string.h"

namespace demo {

const char* AnswerName(int answer) {
    switch (answer) {
        case platform::vbOK:
            return "OK";
        case platform::vbCancel:
            return "Cancel";
        case platform::vbAbort:
            return "Abort";
        case platform::vbRetry:
            return "Retry";
        case platform::vbIgnore:
            return "Ignore";
        case platform::vbYes:
            return "Yes";
        case platform::vbNo:
            return "No";
    }
    return "?";
}

int ConsoleHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    const std::string shownTitle = frame::CleanDisplayText(title);
    m_Out << fmt::format("    +-- message box{}\n", shownTitle.empty() ? "" : ": " + shownTitle);
    std::string text = prompt;
    // Only the line feed splits rows below, so the carriage return of a CR LF pair must go first.
    std::erase(text, '\r');
    size_t start = 0;
    // With <= an empty prompt still prints one blank row; for "a\nb" (size 3) start runs 0, 2, 4
    // and two rows come out.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        m_Out << fmt::format("    | {}\n",
                             frame::CleanDisplayText(text.substr(start, end - start)));
        start = end + 1;
    }
    ++Boxes;
    // The icon is a value within these bits, not a flag each: 52 gives icon 48 (exclamation) and
    // kind 4 (yes/no), so it is no failure box.
    const int icon = buttons & 0x70;
    if ((buttons & 7) == platform::vbOKOnly &&
        (icon == platform::vbCritical || icon == platform::vbExclamation)) {
        ++FailureBoxes;
    }
    int answer = 0;
    std::string how;
    // Any box uses up a queued answer, one with only an OK button too, so the queue must follow
    // the order of the boxes.
    if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
        how = "given";
    } else if (Interactive && (buttons & 7) != platform::vbOKOnly) {
        answer = Ask(buttons);
        how = "typed";
    } else {
        answer = platform::DefaultMsgBoxAnswer(buttons);
        how = "default button";
    }
    m_Out << fmt::format("    +-> {} ({})\n", AnswerName(answer), how);
    const int kind = buttons & 7;
    // Whatever is not Yes counts, also when the default button gave it.
    if ((kind == platform::vbYesNo || kind == platform::vbYesNoCancel) &&
        answer != platform::vbYes) {
        ++DeclinedQuestions;
    }
    return answer;
}

int ConsoleHost::Ask(int buttons) {
    const bool yesNo =
        (buttons & 7) == platform::vbYesNo || (buttons & 7) == platform::vbYesNoCancel;
    for (;;) {
        m_Out << fmt::format("    | {} ", yesNo ? "[y/n]" : "[o]k/[c]ancel") << std::flush;
        std::string line;
        // At the end of input no line can come any more; without this return the loop would never
        // end.
        if (!std::getline(m_In, line)) return platform::DefaultMsgBoxAnswer(buttons);
        const std::string a = platform::LCase(platform::Trim(line));
        if (yesNo && (a == "y" || a == "yes")) return platform::vbYes;
        if (yesNo && (a == "n" || a == "no")) return platform::vbNo;
        if (!yesNo && (a == "o" || a == "ok")) return platform::vbOK;
        if (!yesNo && (a == "c" || a == "cancel")) return platform::vbCancel;
    }
}

// The queue must not be empty, which both callers check. The name is removed before the check, so
// a refused one is not offered again to the next dialog.
std::optional<std::string> ConsoleHost::Answer(std::deque<std::string>& names, const char* dialog) {
    std::string file = std::move(names.front());
    names.pop_front();
    const std::string refusal = RefuseFile ? RefuseFile(file) : std::string();
    if (!refusal.empty()) {
        m_Out << "  (" << dialog << ": " << file << " refused, the dialog cancelled)\n";
        Refused = refusal;
        return std::nullopt;
    }
    m_Out << "  (" << dialog << ": " << file << ")\n";
    return file;
}

std::optional<std::string> ConsoleHost::GetOpenFileName(const std::string& /*title*/,
                                                        const std::string& /*filter*/,
                                                        const std::string& /*initialFile*/) {
    if (OpenFileNames.empty()) return std::nullopt;
    return Answer(OpenFileNames, "file dialog");
}

std::optional<std::string> ConsoleHost::GetSaveFileName(const std::string& /*title*/,
                                                        const std::string& /*filter*/,
                                                        const std::string& /*initialFile*/) {
    if (SaveFileNames.empty()) {
        m_Out << "  (save dialog: no file name given, so nothing is saved; "
                 "\"click BUTTON FILE\" gives one)\n";
        return std::nullopt;
    }
    return Answer(SaveFileNames, "save dialog");
}

}  // namespace demo
