#pragma once

// A data directory of its own for each test, and an engine whose store it is.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        dir = pattern;
        Log::Clear();
    }

    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    std::string File() const { return dir + "/prefs.dat"; }

    // A new engine, as a relaunch: what was not saved is gone, and the store loads what is on disk.
    void Reopen() {
        engine.reset();
        engine = std::make_unique<Engine>();
        PreferenceStore::Open(dir);
    }

    // The store belongs to the running engine.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::string dir;
};

}  // namespace engine
