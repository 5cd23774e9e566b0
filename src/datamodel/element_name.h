#pragma once
// ElementName: an element's path, held as a pointer to its copy in the process-wide text pool
// (platform::PooledText). Every instance of the process builds the same paths from the
// catalogue and the methods' fixed tables, so the text is kept once, and an element holds one
// pointer instead of a std::string with a heap block of its own.
//
// It reads like a const std::string (it converts to one) and compares with texts by value.

#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace datamodel {

class ElementName {
  public:
    ElementName();
    ElementName(std::string_view text) { Assign(text); }  // NOLINT: a path converts freely
    ElementName& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    const std::string& str() const { return *m_Text; }
    operator const std::string&() const { return *m_Text; }  // NOLINT
    operator std::string_view() const { return *m_Text; }    // NOLINT

    // The reading part of std::string's interface that element code uses.
    size_t size() const { return m_Text->size(); }
    size_t length() const { return m_Text->size(); }
    bool empty() const { return m_Text->empty(); }
    char back() const { return m_Text->back(); }
    char front() const { return m_Text->front(); }
    const char* c_str() const { return m_Text->c_str(); }
    const char* data() const { return m_Text->data(); }
    char operator[](size_t i) const { return (*m_Text)[i]; }
    std::string substr(size_t pos = 0, size_t count = std::string::npos) const {
        return m_Text->substr(pos, count);
    }
    size_t find(std::string_view s, size_t pos = 0) const { return m_Text->find(s, pos); }
    size_t find(char c, size_t pos = 0) const { return m_Text->find(c, pos); }
    size_t rfind(std::string_view s, size_t pos = std::string::npos) const {
        return m_Text->rfind(s, pos);
    }
    size_t rfind(char c, size_t pos = std::string::npos) const { return m_Text->rfind(c, pos); }
    bool starts_with(std::string_view s) const { return m_Text->starts_with(s); }
    bool ends_with(std::string_view s) const { return m_Text->ends_with(s); }
    bool ends_with(char c) const { return m_Text->ends_with(c); }

    // Equal texts share one pooled copy, so two names compare by address.
    friend bool operator==(const ElementName& a, const ElementName& b) {
        return a.m_Text == b.m_Text;
    }
    friend bool operator==(const ElementName& a, std::string_view b) { return *a.m_Text == b; }
    friend bool operator==(const ElementName& a, const std::string& b) { return *a.m_Text == b; }
    friend bool operator==(const ElementName& a, const char* b) { return *a.m_Text == b; }
    friend std::strong_ordering operator<=>(const ElementName& a, const ElementName& b) {
        return *a.m_Text <=> *b.m_Text;
    }
    friend std::string operator+(const ElementName& a, std::string_view b) {
        std::string out(*a.m_Text);
        out.append(b);
        return out;
    }
    friend std::string operator+(const ElementName& a, const char* b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const ElementName& a, const std::string& b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const ElementName& a, char b) { return *a.m_Text + b; }
    friend std::string operator+(std::string_view a, const ElementName& b) {
        std::string out(a);
        out.append(*b.m_Text);
        return out;
    }
    friend std::string operator+(const char* a, const ElementName& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const std::string& a, const ElementName& b) {
        return std::string_view(a) + b;
    }
    friend std::ostream& operator<<(std::ostream& out, const ElementName& name) {
        return out << *name.m_Text;
    }

  private:
    void Assign(std::string_view text);
    const std::string* m_Text;  // never null; "" for an unnamed element
};

}  // namespace datamodel
