/*
 * Drives a browser through a WebDriver server that it spawns for the chosen engine on a free
 * loopback port, with the server's output logged inside a fresh temporary profile folder. The
 * constructor polls the server's /status until it answers, then opens a session with
 * engine-specific capabilities. Every later call goes through request(), which sends JSON over
 * libcurl via http() and unwraps the reply's "value". stop() ends the session, terminates and
 * reaps the server, and deletes the folder; it runs from the destructor and when the constructor
 * fails.
 */
#include "tests/web/browser.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <curl/curl.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dravelo::web_tests {
namespace {

using nlohmann::json;

// Chromium as every GUI test of the project starts it: headless, its own profile, and none of
// its own network traffic, which this closed network would refuse. (Firefox's WebDriver server
// keeps it off the network in the profile it makes.)
constexpr std::array kChromiumFlags{
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--allow-file-access-from-files",
};
// The whole wait for the spawned server to answer /status; it is polled every 50 ms until then.
constexpr auto kStartTimeout = std::chrono::seconds(30);

// A free TCP port of the loopback, as the system hands one out.
int free_port() {
    // The address's port stays zero, so bind lets the kernel pick a free port, which getsockname
    // then reads back.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw BrowserTrouble("no free port on the loopback");
    }
    // The probe is closed before the port is returned, so the server spawned next can bind the
    // same port.
    close(probe);
    return ntohs(address.sin_port);
}

// libcurl write callback: it appends each received chunk to the std::string passed as WRITEDATA.
// Returning the full byte count tells curl the chunk was taken; any other count makes curl abort
// the transfer.
std::size_t append_to(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One HTTP request to chromedriver; the status code and the body.
std::pair<long, std::string> http(const char* method, const std::string& url,
                                  const std::string* body) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        throw BrowserTrouble("curl_easy_init failed");
    }
    std::string response;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_to);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    // Limits the whole transfer, connection and body included, to 60 seconds.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // "*" bypasses every proxy named in the environment, so loopback requests go straight to the
    // server.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    if (body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    }
    const CURLcode done = curl_easy_perform(curl);
    long status = 0;
    // Read before cleanup; it stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Throws only after the handle and header list are freed. An HTTP error status is returned,
    // not thrown; request() judges it.
    if (done != CURLE_OK) {
        throw BrowserTrouble(std::string(method) + " " + url + ": " + curl_easy_strerror(done));
    }
    return {status, response};
}

// One key as a WebDriver keyDown followed by keyUp with the same value.
json key_down_up(std::string_view key) {
    return json::array(
        {{{"type", "keyDown"}, {"value", key}}, {{"type", "keyUp"}, {"value", key}}});
}

// The UTF-8 characters of a text, one each.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> each;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Length comes from the lead byte. For "é" (0xC3 0xA9), 0xC3 is below 0xE0, so it takes 2
        // bytes; substr stops at the text's end.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        each.emplace_back(text.substr(at, length));
        at += length;
    }
    return each;
}

// The engine's WebDriver server, listening on `port`.
std::vector<std::string> driver_command(Engine engine, int port) {
    const std::string number = std::to_string(port);
    switch (engine) {
    case Engine::chromium:
        return {"chromedriver", "--port=" + number};
    case Engine::firefox:
        return {DRAVELO_MARIONETTE_WEBDRIVER, "--port", number};
    case Engine::webkit:
        return {"WebKitWebDriver", "--port=" + number};
    }
    return {};
}

// What a new session asks of the engine. Chromium takes its window's size here; the others from
// WebDriver's window command once the session is up.
json capabilities_for(Engine engine, const std::string& profile, int width, int height) {
    switch (engine) {
    case Engine::chromium: {
        json arguments = json::array();
        for (const char* flag : kChromiumFlags) {
            arguments.push_back(flag);
        }
        // The profile lives inside the temporary folder, so stop()'s remove_all deletes it too.
        arguments.push_back("--user-data-dir=" + profile + "/profile");
        arguments.push_back("--window-size=" + std::to_string(width) + "," +
                            std::to_string(height));
        return {{"browserName", "chrome"},
                {"goog:chromeOptions", {{"binary", "/usr/bin/chromium"}, {"args", arguments}}}};
    }
    case Engine::firefox:
        return {{"browserName", "firefox"},
                {"moz:firefoxOptions",
                 {{"binary", "/usr/bin/firefox-esr"}, {"args", json::array({"--headless"})}}}};
    case Engine::webkit:
        // MiniBrowser, the browser that WebKitWebDriver runs unless told another.
        return {{"webkitgtk:browserOptions", {{"args", json::array({"--automation"})}}}};
    }
    return json::object();
}

// The last lines of a log, for a message.
std::string tail_of(const std::string& path) {
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    constexpr std::size_t kShown = 1500;
    // A 4000-character log yields its last 1500 characters. A missing file yields an empty string.
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

} // namespace

// Case-sensitive exact match; any other name yields nullopt.
std::optional<Engine> engine_named(std::string_view name) {
    if (name == "chromium") {
        return Engine::chromium;
    }
    if (name == "firefox") {
        return Engine::firefox;
    }
    if (name == "webkit") {
        return Engine::webkit;
    }
    return std::nullopt;
}

Browser::Browser(Engine engine, int width, int height) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "dravelo-browser.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in folder's buffer, so folder then holds the created
    // path.
    if (mkdtemp(folder.data()) == nullptr) {
        throw BrowserTrouble("no profile folder");
    }
    profile_ = folder;
    const std::string log = profile_ + "/driver.log";
    // A BrowserTrouble from any step below is caught at the end, where stop() cleans up and the
    // log's tail is added to the message.
    try {
        const int port = free_port();
        base_ = "http://127.0.0.1:" + std::to_string(port);
        std::vector<std::string> command = driver_command(engine, port);
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        // argv points into command's strings, so command must outlive the spawn call.
        for (std::string& each : command) {
            argv.push_back(each.data());
        }
        argv.push_back(nullptr);
        // The server's own output goes to its log, kept with the profile.
        posix_spawn_file_actions_t output{};
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Runs after the open, so stderr is copied from the log descriptor and both streams land
        // in the log.
        posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
        const int spawned =
            posix_spawnp(&driver_, argv.front(), &output, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&output);
        if (spawned != 0) {
            // Reset so stop() does not signal a process that was never started.
            driver_ = -1;
            throw BrowserTrouble(command.front() +
                                 " did not start (tools/install-deps installs it)");
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        for (;;) {
            try {
                // http() throws while nothing listens yet; the throw is swallowed and the request
                // is retried until the deadline.
                if (http("GET", base_ + "/status", nullptr).first == 200) {
                    break;
                }
            } catch (const BrowserTrouble&) { // NOLINT(bugprone-empty-catch): not listening yet
            }
            if (std::chrono::steady_clock::now() > deadline) {
                throw BrowserTrouble(command.front() + " did not answer");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }

        const json capabilities{
            {"capabilities", {{"alwaysMatch", capabilities_for(engine, profile_, width, height)}}}};
        // request() has already unwrapped "value", so sessionId is read from that object.
        session_ = request("POST", "/session", &capabilities).at("sessionId").get<std::string>();
        // Chromium already got its size from --window-size in its capabilities.
        if (engine != Engine::chromium) {
            const json size{{"width", width}, {"height", height}};
            (void)request("POST", "/session/" + session_ + "/window/rect", &size);
        }
    } catch (const BrowserTrouble& trouble) {
        stop();
        throw BrowserTrouble(std::string(trouble.what()) + "\n" + tail_of(log));
    }
}

Browser::~Browser() {
    stop();
}

void Browser::stop() {
    // Clearing session_ and setting driver_ to -1 lets stop() run more than once without acting
    // twice.
    if (!session_.empty()) {
        try {
            (void)request("DELETE", "/session/" + session_);
        } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): it goes with its server
        }
        session_.clear();
    }
    if (driver_ > 0) {
        kill(driver_, SIGTERM);
        int status = 0;
        (void)waitpid(driver_, &status, 0);
        driver_ = -1;
    }
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, so the destructor cannot throw
    // here.
    std::filesystem::remove_all(profile_, ignored);
}

json Browser::request(const char* method, const std::string& path, const json* body) {
    // text is kept in a local because http() takes it by pointer and reads it during the transfer.
    const std::string text = body != nullptr ? body->dump() : std::string();
    const auto [status, response] = http(method, base_ + path, body != nullptr ? &text : nullptr);
    // With exceptions off, a body that is not JSON yields a discarded value instead of a throw.
    // The error message quotes at most 400 characters of the response.
    json answer = json::parse(response, nullptr, false);
    if (status != 200 || answer.is_discarded()) {
        throw BrowserTrouble(std::string(method) + " " + path + " failed (" +
                             std::to_string(status) + "): " + response.substr(0, 400));
    }
    // A reply without a "value" key yields null.
    return answer.value("value", json());
}

void Browser::navigate(const std::string& url) {
    const json body{{"url", url}};
    (void)request("POST", "/session/" + session_ + "/url", &body);
}

json Browser::run(std::string_view script, const json& args) {
    const json body{{"script", script}, {"args", args}};
    return request("POST", "/session/" + session_ + "/execute/sync", &body);
}

// The DELETE releases every key and button still held, so the next batch starts with nothing
// pressed.
void Browser::perform(const json& actions) {
    const json body{{"actions", actions}};
    (void)request("POST", "/session/" + session_ + "/actions", &body);
    (void)request("DELETE", "/session/" + session_ + "/actions");
}

void Browser::click_at(int x, int y) {
    // A zero-duration move to viewport coordinates, then down and up with button 0, the primary
    // button.
    const json pointer{
        {"type", "pointer"},
        {"id", "mouse"},
        {"parameters", {{"pointerType", "mouse"}}},
        {"actions", json::array({{{"type", "pointerMove"}, {"duration", 0}, {"x", x}, {"y", y}},
                                 {{"type", "pointerDown"}, {"button", 0}},
                                 {{"type", "pointerUp"}, {"button", 0}}})}};
    perform(json::array({pointer}));
}

void Browser::press(std::string_view key, bool ctrl, bool shift, bool alt) {
    json sequence = json::array();
    // Modifiers go down in the order Control, Shift, Alt and come up in that same order. For
    // example, ctrl+shift+Tab sends Control down, Shift down, Tab down, Tab up, Control up, Shift
    // up.
    const std::array<std::pair<bool, std::string_view>, 3> held{
        {{ctrl, keys::kControl}, {shift, keys::kShift}, {alt, keys::kAlt}}};
    for (const auto& [on, modifier] : held) {
        if (on) {
            sequence.push_back({{"type", "keyDown"}, {"value", modifier}});
        }
    }
    for (const json& each : key_down_up(key)) {
        sequence.push_back(each);
    }
    for (const auto& [on, modifier] : held) {
        if (on) {
            sequence.push_back({{"type", "keyUp"}, {"value", modifier}});
        }
    }
    perform(json::array({{{"type", "key"}, {"id", "keyboard"}, {"actions", sequence}}}));
}

// The whole text is one action batch. "ab" becomes a down, a up, b down, b up, so each UTF-8
// character is one key.
void Browser::type(std::string_view text) {
    json sequence = json::array();
    for (const std::string& character : characters(text)) {
        for (const json& each : key_down_up(character)) {
            sequence.push_back(each);
        }
    }
    perform(json::array({{{"type", "key"}, {"id", "keyboard"}, {"actions", sequence}}}));
}

} // namespace dravelo::web_tests
