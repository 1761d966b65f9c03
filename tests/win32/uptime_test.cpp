// The uptime the hidden number is drawn from: the choice among the system's counters, with the
// counters stood in for, and the one this system gives, read in a tight loop.
#include "platform/win32/uptime.h"
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace dravelo::win32 {
namespace {

// What the stand-ins give, set by each case.
struct Counters {
    ULONGLONG interrupt_units = 0;
    BOOL frequency_known = TRUE;
    LONGLONG frequency = 0;
    BOOL count_read = TRUE;
    LONGLONG count = 0;
    DWORD ticks = 0;
};
Counters counters;

VOID WINAPI interrupt_time(PULONGLONG time) {
    *time = counters.interrupt_units;
}
BOOL WINAPI performance_frequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = counters.frequency;
    return counters.frequency_known;
}
BOOL WINAPI performance_counter(LARGE_INTEGER* count) {
    count->QuadPart = counters.count;
    return counters.count_read;
}
DWORD WINAPI tick_count() {
    return counters.ticks;
}

constexpr std::uint64_t kDay = 86'400'000; // ms

// Every system has GetTickCount and the performance counter; Windows 10 on has the interrupt time
// as well. The finest there is serves, and each reading is milliseconds since the start, as the
// low 32 bits of GetTickCount64 would give them.
TEST(UptimeClock, TakesTheFinestCounterTheSystemHas) {
    const UptimeSources all{interrupt_time, performance_frequency, performance_counter, tick_count};
    UptimeSources without_interrupt_time = all;
    without_interrupt_time.interrupt_time = nullptr;
    const struct {
        const char* system = nullptr;
        UptimeSources sources;
        Counters counters;
        UptimeSource chosen = UptimeSource::tick_count;
        std::uint32_t milliseconds = 0;
    } cases[] = {
        {"Windows 10: the interrupt time, 100 ns units",
         all,
         {123'456'789ULL * 10'000 + 9'999, TRUE, 10'000'000, TRUE, 5, 7},
         UptimeSource::interrupt_time,
         123'456'789},
        {"the interrupt time past 2^32 ms: the low 32 bits",
         all,
         {((1ULL << 32) + 5) * 10'000, TRUE, 10'000'000, TRUE, 5, 7},
         UptimeSource::interrupt_time,
         5},
        {"before Windows 10: the performance counter at 10 MHz",
         without_interrupt_time,
         {0, TRUE, 10'000'000, TRUE, 1'234'567'891'234, 7},
         UptimeSource::performance_counter,
         123'456'789},
        {"the performance counter at 3 GHz after 80 days, beyond what count * 1000 holds in 64 "
         "bits",
         without_interrupt_time,
         {0, TRUE, 3'000'000'000, TRUE, static_cast<LONGLONG>(80 * kDay * 3'000'000), 7},
         UptimeSource::performance_counter,
         static_cast<std::uint32_t>(80 * kDay)},
        {"the performance counter after 50 days: the low 32 bits",
         without_interrupt_time,
         {0, TRUE, 3'579'545, TRUE, static_cast<LONGLONG>(50 * kDay / 1000 * 3'579'545), 7},
         UptimeSource::performance_counter,
         static_cast<std::uint32_t>(50 * kDay)},
        {"a performance counter without a frequency: GetTickCount",
         without_interrupt_time,
         {0, FALSE, 10'000'000, TRUE, 5, 987'654},
         UptimeSource::tick_count,
         987'654},
        {"a frequency of 0: GetTickCount",
         without_interrupt_time,
         {0, TRUE, 0, TRUE, 5, 987'654},
         UptimeSource::tick_count,
         987'654},
        {"a performance counter that cannot be read: GetTickCount for that reading",
         without_interrupt_time,
         {0, TRUE, 10'000'000, FALSE, 5, 987'654},
         UptimeSource::performance_counter,
         987'654},
        {"GetTickCount alone",
         {nullptr, nullptr, nullptr, tick_count},
         {0, TRUE, 10'000'000, TRUE, 5, 4'294'967'295U},
         UptimeSource::tick_count,
         4'294'967'295U},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.system);
        counters = each.counters;
        const UptimeClock clock(each.sources);
        EXPECT_EQ(clock.source(), each.chosen);
        EXPECT_EQ(clock.read(), each.milliseconds);
    }
}

// The hidden number is the uptime modulo 100: this system's clock, read in a tight loop, must
// advance a millisecond at a time, so that all 100 numbers come up, and keep to GetTickCount.
// A step longer than a millisecond is allowed only where this thread was away that long, and the
// uptime may be ahead of GetTickCount only by the time since GetTickCount was updated (the
// system's precise wall clock says how long these were).
TEST(UptimeClock, ThisSystemsAdvancesAMillisecondAtATimeWithGetTickCount) {
    const UptimeClock& clock = system_uptime_clock();
    const char* const names[] = {"QueryInterruptTimePrecise", "QueryPerformanceCounter",
                                 "GetTickCount"};
    std::cout << "the uptime comes from " << names[static_cast<int>(clock.source())] << '\n';

    const auto wall_units = [] { // of 100 ns
        FILETIME now{};
        GetSystemTimePreciseAsFileTime(&now);
        return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    };
    // Since the test began: to the 100 ns, which a double of the whole date is not.
    const ULONGLONG wall_start = wall_units();
    const auto wall_ms = [&] { return static_cast<double>(wall_units() - wall_start) / 10'000.0; };
    // At least a quarter of a second, and on until every number has come up (5 s at most).
    constexpr std::uint32_t kLeastSpanMs = 250;
    constexpr std::uint32_t kLongestSpanMs = 5000;
    std::bitset<100> numbers;
    std::map<std::uint32_t, int> steps; // step in ms: how often
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) {
        if (faults.size() < 10) {
            faults.push_back(what);
        }
    };

    // Each reading lies between two readings of the wall clock, so that this thread losing the
    // processor between two readings shows in the wall clock as well. GetTickCount comes just
    // before it: that thread losing the processor in between can only put the uptime further
    // ahead.
    struct Reading {
        double wall_before = 0;
        DWORD ticks = 0;
        std::uint32_t uptime = 0;
        double wall_after = 0;
    };
    const auto take = [&] {
        Reading reading;
        reading.wall_before = wall_ms();
        reading.ticks = GetTickCount();
        reading.uptime = system_uptime();
        reading.wall_after = wall_ms();
        return reading;
    };
    Reading previous = take();
    const std::uint32_t first = previous.uptime;
    // How far the uptime was ahead of GetTickCount, at least and at most.
    std::int32_t least_lead = INT32_MAX;
    std::int32_t most_lead = INT32_MIN;
    DWORD tick_step = ~0U; // GetTickCount's own, the least seen
    int tick_updates = 0;
    for (;;) {
        const Reading reading = take();
        const std::uint32_t step = reading.uptime - previous.uptime;
        ++steps[step];
        numbers.set(reading.uptime % 100);
        // A counter to the millisecond advances at most one more than the time that passed.
        const double passed = reading.wall_after - previous.wall_before;
        if (step > 1 && step > passed + 1.0) {
            fault("a step of " + std::to_string(step) + " ms in " + std::to_string(passed) + " ms");
        }
        const auto lead = static_cast<std::int32_t>(reading.uptime - reading.ticks);
        least_lead = std::min(least_lead, lead);
        most_lead = std::max(most_lead, lead);
        if (reading.ticks != previous.ticks) {
            ++tick_updates;
            tick_step = std::min<DWORD>(tick_step, reading.ticks - previous.ticks);
            // Updated since the reading before, to the time then: the uptime is ahead of it by
            // the time that has passed since, and one more at most, as each counts whole
            // milliseconds.
            if (lead > passed + 1.0) {
                fault("the uptime " + std::to_string(lead) +
                      " ms ahead of GetTickCount, which was updated within the last " +
                      std::to_string(passed) + " ms");
            }
        }
        previous = reading;
        const std::uint32_t span = reading.uptime - first;
        if ((span >= kLeastSpanMs && numbers.all()) || span >= kLongestSpanMs) {
            break;
        }
    }

    std::cout << "over " << previous.uptime - first << " ms, steps (ms: times):";
    for (const auto& [step, times] : steps) {
        std::cout << ' ' << step << ": " << times;
    }
    std::cout << "\nGetTickCount's least step: " << tick_step << " ms, updated " << tick_updates
              << " times; the uptime ahead of it by " << least_lead << " to " << most_lead
              << " ms; numbers the draw met: " << numbers.count() << '\n';
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_EQ(numbers.count(), 100u);
    // GetTickCount only lags, by its step and by how late the system updates it (under Wine a
    // busy wineserver makes that tens of milliseconds; the faults above say where it lagged
    // more): the uptime is never behind it, but for a millisecond of rounding.
    EXPECT_GE(least_lead, -1) << "the uptime fell behind GetTickCount";
    EXPECT_GT(tick_updates, 0) << "GetTickCount never changed";
}

} // namespace
} // namespace dravelo::win32
