/*
 * Points a name at the pooled copy of its text; the empty text is looked up once.
 */
#include "datamodel/element_name.h"

#include "platform/text_pool.h"

namespace datamodel {

ElementName::ElementName() {
    static const std::string* const empty = &platform::PooledText({});
    m_Text = empty;
}

void ElementName::Assign(std::string_view text) {
    m_Text = &platform::PooledText(text);
}

}  // namespace datamodel
