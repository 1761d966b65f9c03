// What assistive tools see of the backend's windows beyond what Qt gives every widget.
#pragma once

namespace dravelo::qt {

// While it lives, a top-level window of the backend is a frame to assistive tools (as a Win32
// top-level window is), named by its title; Qt would show a plain widget as a filler.
class TopLevelAccessibility {
  public:
    TopLevelAccessibility();
    ~TopLevelAccessibility();
    TopLevelAccessibility(const TopLevelAccessibility&) = delete;
    TopLevelAccessibility& operator=(const TopLevelAccessibility&) = delete;
    TopLevelAccessibility(TopLevelAccessibility&&) = delete;
    TopLevelAccessibility& operator=(TopLevelAccessibility&&) = delete;
};

} // namespace dravelo::qt
