#include "tests/scenarios/runner_tests.h"

#include "tests/scenarios/runner_checks.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace dravelo::scenarios {
namespace {

// A scenario file's name as gtest allows it in a test name.
std::string test_name_of(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

class GoesAsWritten : public ::testing::Test {
  public:
    GoesAsWritten(std::filesystem::path file, Runner runner)
        : file_(std::move(file)), runner_(std::move(runner)) {}

    void TestBody() override {
        Scenario scenario;
        try {
            scenario = load_scenario(file_);
        } catch (const ParseError& error) {
            FAIL() << error.what();
        }
        const Play played = runner_(scenario);
        const std::string difference = compare(scenario, played.transcript);
        EXPECT_TRUE(difference.empty()) << difference;
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }

  private:
    std::filesystem::path file_;
    Runner runner_;
};

// Games written to go otherwise: each is reported where it parts from what the runner saw.
class ReportsWhereAGameGoesOtherwise : public ::testing::Test {
  public:
    explicit ReportsWhereAGameGoesOtherwise(Runner runner) : runner_(std::move(runner)) {}

    void TestBody() override {
        for (const WrongGame& game : wrong_games()) {
            const Scenario scenario = wrong_scenario(game);
            const Play played = runner_(scenario);
            EXPECT_TRUE(reported_where_it_parts(game, compare(scenario, played.transcript)));
            EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
        }
    }

  private:
    Runner runner_;
};

} // namespace

bool register_runner_tests(std::string_view platform, const std::filesystem::path& directory,
                           const Runner& runner) {
    // Each factory says it makes a plain ::testing::Test, so that a runner's own TEST()s may join
    // its suite. No value parameter: the listing, which CTest reads, names a game by its file
    // alone.
    const std::string games = std::string(platform) + "Games/ScenarioGame";
    for (const std::filesystem::path& file : scenario_files(directory)) {
        ::testing::RegisterTest(
            games.c_str(), ("GoesAsWritten/" + test_name_of(file)).c_str(), nullptr, nullptr,
            __FILE__, __LINE__,
            [file, runner]() -> ::testing::Test* { return new GoesAsWritten(file, runner); });
    }
    const std::string runner_suite = std::string(platform) + "ScenarioRunner";
    ::testing::RegisterTest(runner_suite.c_str(), "ReportsWhereAGameGoesOtherwise", nullptr,
                            nullptr, __FILE__, __LINE__, [runner]() -> ::testing::Test* {
                                return new ReportsWhereAGameGoesOtherwise(runner);
                            });
    return true;
}

} // namespace dravelo::scenarios
