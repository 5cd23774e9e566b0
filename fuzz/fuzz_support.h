#pragma once
// Shared pieces of the fuzz harnesses. Every harness defines LLVMFuzzerTestOneInput; built with
// libFuzzer it is a fuzzer, linked with replay_main.cpp it runs its seed corpus as tests.
//
// A harness checks more than "no crash": what a decoder accepts must survive its own encoder
// unchanged. A broken promise ends the run through Fail, which libFuzzer and the replay both
// report as a failure with the message.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace dtm_fuzz {

// Prints the message and aborts.
[[noreturn]] void Fail(std::string_view what);

inline void Check(bool condition, std::string_view what) {
    if (!condition) Fail(what);
}

// Reads a fuzz input front to back: single bytes, then texts up to a separator.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Empty() const { return m_Pos >= m_Size; }
    // The next byte, 0 past the end.
    uint8_t Byte() { return m_Pos < m_Size ? m_Data[m_Pos++] : 0; }
    // The bytes up to the next separator (which is skipped), or to the end.
    std::string Text(char separator = '\0') {
        std::string text;
        while (m_Pos < m_Size) {
            const char c = static_cast<char>(m_Data[m_Pos++]);
            if (c == separator) break;
            text.push_back(c);
        }
        return text;
    }
    // Everything not read yet.
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(m_Data) + m_Pos, m_Size - m_Pos);
        m_Pos = m_Size;
        return text;
    }

  private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};

// A component folder of the harness's own below the temporary folder, holding a copy of the
// shipped DTM.ini and dictionary; made on first use and set as the component folder.
const std::filesystem::path& ScratchComponentFolder();

}  // namespace dtm_fuzz
