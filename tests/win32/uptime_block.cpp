#include "tests/win32/uptime_block.h"

#include <atomic>

namespace dravelo::win32_tests {
namespace {

// A name of its own for each block, so that games played side by side never share one.
std::string new_block_name() {
    static std::atomic<unsigned> count{0};
    return "Local\\dravelo-test-uptime-" + std::to_string(GetCurrentProcessId()) + '-' +
           std::to_string(++count);
}

} // namespace

UptimeBlock::UptimeBlock() : name_(new_block_name()) {
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  sizeof(UptimeBlockLayout), name_.c_str());
    if (mapping_ != nullptr) {
        layout_ = static_cast<UptimeBlockLayout*>(
            MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(UptimeBlockLayout)));
    }
    if (layout_ == nullptr) {
        trouble_ = "no shared memory for the uptime (error " + std::to_string(GetLastError()) + ")";
    }
}

UptimeBlock::~UptimeBlock() {
    if (layout_ != nullptr) {
        UnmapViewOfFile(layout_);
    }
    if (mapping_ != nullptr) {
        CloseHandle(mapping_);
    }
}

void UptimeBlock::set_uptime(DWORD milliseconds) noexcept {
    if (layout_ != nullptr) {
        InterlockedExchange(&layout_->uptime, static_cast<LONG>(milliseconds));
    }
}

std::optional<std::wstring> UptimeBlock::folder() const {
    if (layout_ == nullptr) {
        return std::nullopt;
    }
    const LONG length = InterlockedCompareExchange(&layout_->folder_length, 0, 0);
    if (length <= 0 || static_cast<std::size_t>(length) >= std::size(layout_->folder)) {
        return std::nullopt;
    }
    return std::wstring(layout_->folder, static_cast<std::size_t>(length));
}

} // namespace dravelo::win32_tests
