#pragma once
// A fresh documents folder for one test, removed afterwards; settings are reset with it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/files.h"
#include "engine/main_thread.h"
#include "engine/services/settings.h"

namespace testing_support {

class TempDocuments : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "quill-docs-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        engine::files::setDocumentsDir(dir);
        engine::settings().clearOverrides();
        engine::settings().reload();
        engine::mainThread().drain();
    }
    void TearDown() override {
        engine::mainThread().drain();
        engine::settings().clearOverrides();
        engine::settings().reload();
        engine::files::flushWrites();  // the saves still on their way, before their folder goes
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// Drains the frame-thread queue until done() holds or 5 s have passed.
inline bool drainUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::mainThread().drain();
    }
    return true;
}

}  // namespace testing_support
