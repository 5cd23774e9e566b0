/*
 * Answers the HostServices calls from prepared results and logs what was asked. Dialog calls
 * record their arguments and take their result from the front of a queue; ShellOpen and
 * LoadPicture look for a preset and otherwise hand over to ConsoleHost or LoadPictureFile. Queues
 * must be filled before the call that consumes them.
 */
#include "platform/scripted_host.h"

#include <utility>

namespace platform {
namespace {

// An empty queue and a queued nullopt both give nullopt, so a caller sees either as a cancelled
// dialog.
template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

int ScriptedHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // Computed even when an answer is queued; the queued one replaces it without a check against
    // buttons.
    int answer = DefaultMsgBoxAnswer(buttons);
    if (!msgBoxAnswers_.empty()) {
        answer = msgBoxAnswers_.front();
        msgBoxAnswers_.pop_front();
    }
    msgBoxes_.push_back({prompt, buttons, title, answer});
    return answer;
}

std::optional<std::string> ScriptedHost::GetOpenFileName(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& initialFile) {
    openDialogs_.push_back({title, filter, initialFile});
    return TakeFront(openResults_);
}

std::optional<std::string> ScriptedHost::GetSaveFileName(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& initialFile) {
    saveDialogs_.push_back({title, filter, initialFile});
    return TakeFront(saveResults_);
}

bool ScriptedHost::ShellOpen(const std::string& file) {
    shellOpens_.push_back(file);
    if (shellOpenResult_) return *shellOpenResult_;
    return ConsoleHost().ShellOpen(file);
}

PictureInfo ScriptedHost::LoadPicture(const std::filesystem::path& file) {
    // Paths match by their spelling: a picture set for "a/./b" is not found under "a/b".
    const auto it = pictures_.find(file);
    return it != pictures_.end() ? it->second : LoadPictureFile(file);
}

void ScriptedHost::QueueOpenFileName(std::optional<std::string> result) {
    openResults_.push_back(std::move(result));
}

void ScriptedHost::QueueSaveFileName(std::optional<std::string> result) {
    saveResults_.push_back(std::move(result));
}

void ScriptedHost::SetPicture(const std::filesystem::path& file, PictureInfo info) {
    pictures_[file] = info;
}

}  // namespace platform
