// text_to_number against std::strtod and std::from_chars on the same texts, in two sets: what
// players type, and long numbers with exponents. Prints time per call and the ratios.
#include "values/text_to_number.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Input {
    std::string text;
};

std::vector<Input> typical_guesses() {
    // "１２" in GBK, as a player with a full-width input method types it.
    return {{"42"}, {"  9"}, {"\xA3\xB1\xA3\xB2"}, {"42.00000001"}, {"abc"}, {""}};
}

std::vector<Input> long_numbers() {
    return {{"12345678901234567e10"},
            {"3.14159265358979323846264e-5"},
            {"-9007199254740993.000000001e-3"},
            {"123456789012345678901234e100"},
            {"0.000000000000000000123456789012345678901e30"},
            {"2.2250738585072014e-308"},
            {"1.7976931348623157e308"},
            {"98765432109876543210987.6E-20"}};
}

const std::vector<Input>& inputs_for(int set) {
    static const std::vector<Input> typical = typical_guesses();
    static const std::vector<Input> longs = long_numbers();
    return set == 0 ? typical : longs;
}

// Each benchmark converts every text of its set once per iteration; times are per call.
void run_set(benchmark::State& state, double (*convert)(const Input&)) {
    const std::vector<Input>& inputs = inputs_for(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) {
        for (const Input& input : inputs) {
            benchmark::DoNotOptimize(convert(input));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
    state.SetLabel(state.range(0) == 0 ? "typical guesses" : "long numbers");
}

void BM_text_to_number(benchmark::State& state) {
    run_set(state, [](const Input& in) {
        benchmark::DoNotOptimize(in.text.data());
        return dravelo::text_to_number(in.text.c_str());
    });
}
void BM_from_chars(benchmark::State& state) {
    run_set(state, [](const Input& in) {
        const char* text = in.text.c_str();
        benchmark::DoNotOptimize(text);
        double value = 0;
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    });
}
void BM_strtod(benchmark::State& state) {
    run_set(state, [](const Input& in) {
        const char* text = in.text.c_str();
        benchmark::DoNotOptimize(text);
        return std::strtod(text, nullptr);
    });
}

// On a shared machine, the fastest repetition is the least disturbed one.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_text_to_number)->Arg(0)->Arg(1)->ComputeStatistics("min", fastest);
BENCHMARK(BM_from_chars)->Arg(0)->Arg(1)->ComputeStatistics("min", fastest);
BENCHMARK(BM_strtod)->Arg(0)->Arg(1)->ComputeStatistics("min", fastest);

// Collects the time per call of each run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the fastest one speaks for the run; without, the one run.
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred || !(fastest || single)) {
                continue;
            }
            const std::size_t calls =
                inputs_for(run.report_label == "typical guesses" ? 0 : 1).size();
            nanoseconds_per_call[run.run_name.str()] =
                run.GetAdjustedRealTime() / static_cast<double>(calls);
        }
    }

    std::map<std::string, double> nanoseconds_per_call;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-16s %14s %14s %14s %12s %12s\n", "set", "text_to_number", "from_chars",
                "strtod", "vs from_chars", "vs strtod");
    for (const auto& [arg, name] : {std::pair{"0", "typical guesses"}, {"1", "long numbers"}}) {
        const std::string suffix = std::string("/") + arg;
        const auto time = [&](const char* function) {
            const auto found = reporter.nanoseconds_per_call.find(function + suffix);
            return found == reporter.nanoseconds_per_call.end() ? 0.0 : found->second;
        };
        const double ours = time("BM_text_to_number");
        const double from_chars = time("BM_from_chars");
        const double strtod = time("BM_strtod");
        if (ours == 0 || from_chars == 0 || strtod == 0) {
            continue; // filtered out
        }
        std::printf("%-16s %11.1f ns %11.1f ns %11.1f ns %11.2fx %11.2fx\n", name, ours, from_chars,
                    strtod, ours / from_chars, ours / strtod);
    }
    benchmark::Shutdown();
    return 0;
}
