#pragma once
// A headless runtime on the virtual clock with its own documents folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        docs_ = std::filesystem::temp_directory_path() /
                ("quill-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(docs_);
        std::filesystem::create_directories(docs_);
        engine::files::setDocumentsDir(docs_);
        rt = std::make_unique<engine::Runtime>(engine::Runtime::headlessOptions(config::content()));
    }
    void TearDown() override {
        rt.reset();
        engine::files::flushWrites();  // the saves still on their way, before their folder goes
        std::filesystem::remove_all(docs_);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step();
    }
    // Runs frames until the clock has reached ms.
    void until(uint64_t ms) {
        while (rt->now() < ms) rt->step();
    }

    std::unique_ptr<engine::Runtime> rt;
    std::filesystem::path docs_;
};
