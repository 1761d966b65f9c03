// Names a parameterised test after its scenario file, as gtest allows names.
#pragma once

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace dravelo::scenarios {

inline std::string scenario_test_name(const ::testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

} // namespace dravelo::scenarios
