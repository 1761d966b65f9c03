#include "platform/win32/uptime.h"

#include <optional>

namespace dravelo::win32 {
namespace {

constexpr std::uint64_t kInterruptUnitsPerMillisecond = 10'000; // of 100 ns
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

template <typename Call> Call find_call(const wchar_t* module_name, const char* name) noexcept {
    HMODULE const module = GetModuleHandleW(module_name);
    if (module == nullptr) {
        return nullptr;
    }
    // Through void (*)(), the one function pointer type that any other converts to and back.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

UptimeSources system_uptime_sources() noexcept {
    using InterruptTimeCall = decltype(UptimeSources::interrupt_time);
    UptimeSources sources;
    sources.interrupt_time =
        find_call<InterruptTimeCall>(L"kernel32.dll", "QueryInterruptTimePrecise");
    if (sources.interrupt_time == nullptr) {
        sources.interrupt_time =
            find_call<InterruptTimeCall>(L"kernelbase.dll", "QueryInterruptTimePrecise");
    }
    sources.performance_frequency = QueryPerformanceFrequency;
    sources.performance_counter = QueryPerformanceCounter;
    sources.tick_count = GetTickCount;
    return sources;
}

UptimeClock::UptimeClock(const UptimeSources& sources) noexcept : sources_(sources) {
    LARGE_INTEGER frequency{};
    if (sources_.interrupt_time != nullptr) {
        source_ = UptimeSource::interrupt_time;
    } else if (sources_.performance_frequency != nullptr &&
               sources_.performance_counter != nullptr &&
               sources_.performance_frequency(&frequency) != FALSE && frequency.QuadPart > 0) {
        source_ = UptimeSource::performance_counter;
        frequency_ = static_cast<std::uint64_t>(frequency.QuadPart);
    }
}

std::uint32_t UptimeClock::read() const noexcept {
    std::uint64_t milliseconds = 0;
    switch (source_) {
    case UptimeSource::interrupt_time: {
        ULONGLONG units = 0;
        sources_.interrupt_time(&units);
        milliseconds = units / kInterruptUnitsPerMillisecond;
        break;
    }
    case UptimeSource::performance_counter: {
        LARGE_INTEGER count{};
        if (sources_.performance_counter(&count) == FALSE || count.QuadPart < 0) {
            return sources_.tick_count != nullptr ? sources_.tick_count() : 0;
        }
        // Whole seconds and the rest apart: count * 1000 would overflow 64 bits after 71 days at 3
        // GHz.
        const auto ticks = static_cast<std::uint64_t>(count.QuadPart);
        milliseconds = ticks / frequency_ * kMillisecondsPerSecond +
                       ticks % frequency_ * kMillisecondsPerSecond / frequency_;
        break;
    }
    case UptimeSource::tick_count:
        return sources_.tick_count != nullptr ? sources_.tick_count() : 0;
    }
    return static_cast<std::uint32_t>(milliseconds); // the low 32 bits, as GetTickCount's
}

const UptimeClock& system_uptime_clock() noexcept {
    // Constant-initialised, so no guard; chosen at the first reading, on the one GUI thread.
    static std::optional<UptimeClock> clock;
    if (!clock) {
        clock.emplace(system_uptime_sources());
    }
    return *clock;
}

} // namespace dravelo::win32
