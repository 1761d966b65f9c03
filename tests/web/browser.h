// A browser driven from outside through WebDriver, as a player works a page: the mouse and the
// keyboard through WebDriver's input actions, which the browser delivers as real, trusted input;
// what the page shows read with scripts run in it. One client for every engine: each has its own
// WebDriver server (chromedriver; tests/web/marionette_webdriver.py for Firefox; WebKitWebDriver),
// which this starts on a free port of the loopback.
//
// The browser runs in surroundings of its own: a fresh profile folder, no network but its own
// files, none of the caller's settings (run it inside tests/support/isolated-session; WebKitGTK
// needs a display there, --x11).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace dravelo::web_tests {

// What WebDriver or the browser refused, or a wait that ran out.
class BrowserTrouble : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Engine { chromium, firefox, webkit };

// The engine of a name: "chromium", "firefox" or "webkit".
[[nodiscard]] std::optional<Engine> engine_named(std::string_view name);

class Browser {
  public:
    // Starts the engine's WebDriver server and a session in a window of `width` x `height`
    // (headless where the engine can be).
    Browser(Engine engine, int width, int height);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    void navigate(const std::string& url);
    // Runs `script` (a function body; `arguments` holds `args`) in the page; returns its value.
    nlohmann::json run(std::string_view script,
                       const nlohmann::json& args = nlohmann::json::array());

    // Input. Coordinates are the viewport's.
    void click_at(int x, int y);
    // Presses `key` (a WebDriver key: a character, or one of the codes below) with the modifiers
    // held.
    void press(std::string_view key, bool ctrl = false, bool shift = false, bool alt = false);
    // Types `text` (UTF-8) key by key, as a keyboard does.
    void type(std::string_view text);

  private:
    nlohmann::json request(const char* method, const std::string& path,
                           const nlohmann::json* body = nullptr);
    void perform(const nlohmann::json& actions);
    // Ends the session and the server and deletes the profile.
    void stop();

    std::string profile_;
    std::string base_;
    std::string session_;
    pid_t driver_ = -1;
};

// WebDriver's codes for the keys that have no character.
namespace keys {
inline constexpr std::string_view kTab = "\xEE\x80\x84";     // U+E004
inline constexpr std::string_view kEnter = "\xEE\x80\x87";   // U+E007
inline constexpr std::string_view kShift = "\xEE\x80\x88";   // U+E008
inline constexpr std::string_view kControl = "\xEE\x80\x89"; // U+E009
inline constexpr std::string_view kAlt = "\xEE\x80\x8A";     // U+E00A
inline constexpr std::string_view kEscape = "\xEE\x80\x8C";  // U+E00C
inline constexpr std::string_view kSpace = "\xEE\x80\x8D";   // U+E00D
inline constexpr std::string_view kEnd = "\xEE\x80\x90";     // U+E010
inline constexpr std::string_view kHome = "\xEE\x80\x91";    // U+E011
inline constexpr std::string_view kLeft = "\xEE\x80\x92";    // U+E012
inline constexpr std::string_view kUp = "\xEE\x80\x93";      // U+E013
inline constexpr std::string_view kRight = "\xEE\x80\x94";   // U+E014
inline constexpr std::string_view kDown = "\xEE\x80\x95";    // U+E015
inline constexpr std::string_view kF4 = "\xEE\x80\xB4";      // U+E034
} // namespace keys

} // namespace dravelo::web_tests
