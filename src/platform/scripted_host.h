#pragma once
// A host for tests: records what the code asked of the user and answers from queues
// filled in advance. With a queue empty it behaves like the ConsoleHost (default button,
// cancelled dialog, ShellOpen true for existing files) unless told otherwise.

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_services.h"

namespace platform {

class ScriptedHost : public HostServices {
  public:
    struct MsgBoxCall {
        std::string prompt;
        int buttons = 0;
        std::string title;
        int answer = 0;  // what the call returned
    };
    struct FileDialogCall {
        std::string title;
        std::string filter;
        std::string initialFile;
    };

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> GetOpenFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;
    std::optional<std::string> GetSaveFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;
    bool ShellOpen(const std::string& file) override;
    PictureInfo LoadPicture(const std::filesystem::path& file) override;

    // Answers for the next message boxes, in order.
    void QueueMsgBoxAnswer(int answer) { msgBoxAnswers_.push_back(answer); }
    // Results of the next file dialogs, in order; nullopt stands for Cancel.
    void QueueOpenFileName(std::optional<std::string> result);
    void QueueSaveFileName(std::optional<std::string> result);
    // Fixes the result of every later ShellOpen call.
    void SetShellOpenResult(bool result) { shellOpenResult_ = result; }
    // LoadPicture of this path gives info instead of reading the file.
    void SetPicture(const std::filesystem::path& file, PictureInfo info);

    const std::vector<MsgBoxCall>& MsgBoxes() const { return msgBoxes_; }
    const std::vector<FileDialogCall>& OpenFileDialogs() const { return openDialogs_; }
    const std::vector<FileDialogCall>& SaveFileDialogs() const { return saveDialogs_; }
    const std::vector<std::string>& ShellOpens() const { return shellOpens_; }
    size_t PendingMsgBoxAnswers() const { return msgBoxAnswers_.size(); }

  private:
    std::deque<int> msgBoxAnswers_;
    std::deque<std::optional<std::string>> openResults_;
    std::deque<std::optional<std::string>> saveResults_;
    std::optional<bool> shellOpenResult_;
    std::map<std::filesystem::path, PictureInfo> pictures_;

    std::vector<MsgBoxCall> msgBoxes_;
    std::vector<FileDialogCall> openDialogs_;
    std::vector<FileDialogCall> saveDialogs_;
    std::vector<std::string> shellOpens_;
};

}  // namespace platform
