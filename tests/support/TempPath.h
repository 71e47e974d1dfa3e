#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// `name` in the tests' temporary directory, with this process's id in it: two test runs on
// one machine (a build and a sanitizer build, say) never share a file or a directory.
inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("duskroad-" + std::to_string(::getpid()) + "-" + name);
}

// The same for the running test, by its name.
inline std::filesystem::path TempPathForThisTest(const std::string& prefix) {
    return TempPath(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace testing_support
