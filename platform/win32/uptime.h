// The system's uptime in milliseconds, read from the finest counter the system has. The hidden
// number is the uptime modulo 100: GetTickCount alone advances only at the system timer's tick,
// 15.625 ms by default, and would leave most of the 100 numbers out.
#pragma once

#include <cstdint>
#include <windows.h>

namespace dravelo::win32 {

// The calls the uptime can come from; one the system lacks is null.
struct UptimeSources {
    // QueryInterruptTimePrecise (Windows 10 on): 100 ns units since the system started, time
    // asleep included, as GetTickCount counts.
    VOID(WINAPI* interrupt_time)(PULONGLONG time) = nullptr;
    // QueryPerformanceFrequency and QueryPerformanceCounter: ticks since the system started,
    // time asleep included, and how many of them make a second.
    BOOL(WINAPI* performance_frequency)(LARGE_INTEGER* frequency) = nullptr;
    BOOL(WINAPI* performance_counter)(LARGE_INTEGER* count) = nullptr;
    // GetTickCount: milliseconds, advancing at the system timer's tick.
    DWORD(WINAPI* tick_count)() = nullptr;
};

// This system's calls: QueryInterruptTimePrecise looked up as the program runs (in kernel32, else
// in kernelbase), so that the program still starts on a Windows older than 10.
[[nodiscard]] UptimeSources system_uptime_sources() noexcept;

enum class UptimeSource : std::uint8_t { interrupt_time, performance_counter, tick_count };

// Milliseconds since the system started, the low 32 bits, from the first of the sources that the
// system has: the interrupt time, else the performance counter (where it has a frequency), else
// GetTickCount.
class UptimeClock {
  public:
    explicit UptimeClock(const UptimeSources& sources) noexcept;

    [[nodiscard]] UptimeSource source() const noexcept { return source_; }
    [[nodiscard]] std::uint32_t read() const noexcept;

  private:
    UptimeSources sources_;
    UptimeSource source_ = UptimeSource::tick_count;
    std::uint64_t frequency_ = 0; // performance counter ticks a second
};

// The clock of this system, chosen at its first use.
[[nodiscard]] const UptimeClock& system_uptime_clock() noexcept;

} // namespace dravelo::win32
