// What dravelo_uptime_game.exe shares with the test that starts it: a block of memory whose name
// the test gives on the game's command line.
#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace dravelo::win32_tests {

struct UptimeBlockLayout {
    // Milliseconds: the game's clock reads them, and the test may change them at any time.
    volatile LONG uptime;
    // The folder the game ran in, written by the game once it has ended: its length in UTF-16
    // units, 0 until then.
    volatile LONG folder_length;
    wchar_t folder[32768];
};

// The test's side: a block of a name of its own, mapped for as long as this lives.
class UptimeBlock {
  public:
    UptimeBlock();
    ~UptimeBlock();
    UptimeBlock(const UptimeBlock&) = delete;
    UptimeBlock& operator=(const UptimeBlock&) = delete;

    // False when there is no block; `trouble()` says why.
    [[nodiscard]] bool ready() const noexcept { return layout_ != nullptr; }
    [[nodiscard]] const std::string& trouble() const noexcept { return trouble_; }
    [[nodiscard]] const std::string& name() const noexcept { return name_; }

    void set_uptime(DWORD milliseconds) noexcept;
    // The folder the game ran in, once it has ended.
    [[nodiscard]] std::optional<std::wstring> folder() const;

  private:
    std::string name_;
    HANDLE mapping_ = nullptr;
    UptimeBlockLayout* layout_ = nullptr;
    std::string trouble_;
};

} // namespace dravelo::win32_tests
