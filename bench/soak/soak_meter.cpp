#include "bench/soak/soak_meter.h"

#include "values/blocks.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sys/resource.h>
#include <utility>

namespace dravelo::soak {
namespace {

// The peak resident set of this process so far, in KiB.
long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

[[noreturn]] void fail(const std::string& platform, std::size_t step, Action action,
                       const char* what) {
    (void)std::fprintf(stderr, "SOAK FAILED on the %s: step %zu (%s): %s\n", platform.c_str(), step,
                       name_of(action), what);
    (void)std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE); // at once: nothing of the game may run on
}

// The bytes that the program holds on the C heap now: flat when nothing leaks, whatever the
// heap's own size does.
std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

} // namespace

SoakMeter::SoakMeter(std::string platform, std::size_t actions)
    : platform_(std::move(platform)), actions_(actions) {}

void SoakMeter::after_action(std::size_t step, Action action, bool took_effect) {
    ++block_checks_;
    if (live_block_count() != 0) {
        const std::string what = std::to_string(live_block_count()) + " block(s) still live";
        fail(platform_, step, action, what.c_str());
    }
    if (!took_effect) {
        fail(platform_, step, action, "the action had no effect");
    }
    ++performed_;
    ++by_kind_[static_cast<std::size_t>(action)];
    if (performed_ == actions_ / 10) {
        first_tenth_peak_kib_ = peak_rss_kib();
        first_tenth_heap_in_use_ = heap_in_use();
    }
    if (performed_ == actions_) {
        last_tenth_peak_kib_ = peak_rss_kib();
        last_tenth_heap_in_use_ = heap_in_use();
    }
}

int SoakMeter::report() const {
    std::printf("%s\n", platform_.c_str());
    std::printf("  actions performed:      %zu of %zu (", performed_, actions_);
    for (std::size_t kind = 0; kind < kActionKinds; ++kind) {
        std::printf("%s%zu %s", kind == 0 ? "" : ", ", by_kind_[kind],
                    name_of(static_cast<Action>(kind)));
    }
    std::printf(")\n");
    std::printf("  message boxes answered: %zu\n", boxes_);
    std::printf("  live blocks checked:    %zu times, after every action, always 0\n",
                block_checks_);
    if (performed_ != actions_ || first_tenth_peak_kib_ == 0) {
        std::printf("  FAILED: the soak did not run to its end\n");
        return EXIT_FAILURE;
    }
    const double ratio =
        static_cast<double>(last_tenth_peak_kib_) / static_cast<double>(first_tenth_peak_kib_);
    std::printf("  peak RSS, first tenth:  %ld KiB\n", first_tenth_peak_kib_);
    std::printf("  peak RSS, last tenth:   %ld KiB\n", last_tenth_peak_kib_);
    std::printf("  ratio:                  %.4f (allowed up to %.2f)\n", ratio,
                1.0 + kAllowedGrowth);
    std::printf("  heap in use, first and last tenth: %zu and %zu KiB (for reading a failure)\n",
                first_tenth_heap_in_use_ / 1024, last_tenth_heap_in_use_ / 1024);
    if (ratio > 1.0 + kAllowedGrowth) {
        std::printf("  FAILED: the peak RSS grew\n");
        return EXIT_FAILURE;
    }
    std::printf("  passed\n");
    return EXIT_SUCCESS;
}

} // namespace dravelo::soak
