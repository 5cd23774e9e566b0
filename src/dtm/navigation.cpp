#include "dtm/navigation.h"

#include <exception>
#include <filesystem>
#include <map>
#include <system_error>

#include "dtm/trace.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/xml_helpers.h"
#include "platform/xml.h"

namespace dtm {

namespace {

// The tree text of a file, shared with every instance that read the same unchanged file.
std::shared_ptr<const std::string> TreeText(const std::filesystem::path& file) {
    struct Loaded {
        std::filesystem::file_time_type Written;
        uintmax_t Size = 0;
        std::weak_ptr<const std::string> Text;
    };
    static std::map<std::string, Loaded> loaded;
    std::error_code writtenError;
    std::error_code sizeError;
    const auto written = std::filesystem::last_write_time(file, writtenError);
    const auto size = std::filesystem::file_size(file, sizeError);
    const bool stamped = !writtenError && !sizeError;
    if (stamped) {
        const auto it = loaded.find(file.string());
        if (it != loaded.end() && it->second.Written == written && it->second.Size == size) {
            if (auto text = it->second.Text.lock()) return text;
        }
    }
    const auto doc = platform::XmlDocument::Create();
    if (!doc->Load(file)) return nullptr;
    auto text = std::make_shared<const std::string>(doc->Xml());
    if (stamped) loaded[file.string()] = {written, size, text};
    return text;
}

}  // namespace

void clsNavigation::AttachDTMContext(framework::DTMContext& DTMContext) {
    m_DTMContext.SetItem(DTMContext.shared_from_this());
    std::shared_ptr<const std::string> tree;
    try {
        if (DTMContext.XMLHelpers()) {
            tree = TreeText(DTMContext.XMLHelpers()->XMLDataPath() / kTreeFileName);
        }
    } catch (const std::exception&) {
        tree.reset();
    }
    m_InitialTree = tree ? std::move(tree) : std::make_shared<const std::string>();
    m_StoredTree = m_InitialTree;
}

std::shared_ptr<framework::DTMContext> clsNavigation::DTMContext() const {
    return m_DTMContext.ItemAs<framework::DTMContext>();
}

void clsNavigation::SetCurTreeStructure(const std::string& New_CurTreeStructure) {
    if (New_CurTreeStructure == *m_StoredTree) return;
    m_StoredTree = std::make_shared<const std::string>(New_CurTreeStructure);
    UpdateCurTreeStructure();
}

std::string clsNavigation::CurTreeStructure() const {
    return *m_StoredTree;
}

void clsNavigation::UpdateCurTreeStructure() {
    const std::string source = "clsNavigation-UpdateCurTreeStructure";
    const auto context = DTMContext();
    WriteTrace(source, "Begin", context.get());
    // The navigation containers come with the user-interface frame; until then no open user
    // interface takes a tree.
    WriteTrace(source, "End", context.get());
}

}  // namespace dtm
