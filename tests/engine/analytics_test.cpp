/*
 * Checks where analytics events end up in each environment and that the key given to init()
 * appears in none of the output. Under the simulator setting events are printed to stdout;
 * otherwise they are appended to a file in the documents directory, one JSON object per line,
 * until the file passes its size limit. Each test gets a temporary documents directory from the
 * fixture and captures stdout around the calls it examines.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/services/analytics.h"
#include "engine/services/settings.h"
#include "support/temp_documents.h"

namespace {

// Shares its name with the class under test, so the tests must write engine::Analytics in full.
class Analytics : public testing_support::TempDocuments {};

TEST_F(Analytics, SimulatorPrintsEventsAndKeepsTheKeyToItself) {
    // Has to be in force before init() for the events to go to stdout; the empty directory at the
    // end shows that no file was written as well.
    engine::settings().applyOverride("environment", "simulator");
    engine::Analytics analytics;
    testing::internal::CaptureStdout();
    analytics.init("SECRETKEY0123456789A");
    analytics.logEvent("TITLE SCREEN ENTERED");
    analytics.logEvent("LEVEL STARTED 1_1_2", {{"location", std::string("Title Screen")}});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "SIM ANALYTICS: TITLE SCREEN ENTERED\n"
              "SIM ANALYTICS: LEVEL STARTED 1_1_2 {\"location\":\"Title Screen\"}\n");
    EXPECT_TRUE(engine::files::listDir(dir).empty());
}

TEST_F(Analytics, DeviceSinkAppendsOneJsonLinePerEventWithoutTheKey) {
    engine::Analytics analytics;
    testing::internal::CaptureStdout();
    // Logged before init(), so it is lost rather than held back: the file ends up with two lines,
    // not three.
    analytics.logEvent("DROPPED BEFORE START");
    analytics.init("SECRETKEY0123456789A");
    analytics.logEvent("LEVEL COMPLETED",
                       {{"tower", 1.0}, {"stage", 2.0}, {"name", std::string("x")}});
    analytics.logEvent("VIBRATION: Off");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("SECRETKEY"), std::string::npos);

    auto lines = engine::files::readLines(dir / engine::kAnalyticsFile);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    auto first = nlohmann::json::parse((*lines)[0]);
    EXPECT_EQ(first["event"], "LEVEL COMPLETED");
    EXPECT_EQ(first["params"]["stage"], 2.0);
    EXPECT_EQ(first["params"]["name"], "x");
    EXPECT_EQ(nlohmann::json::parse((*lines)[1])["event"], "VIBRATION: Off");
    auto text = engine::files::readFile(dir / engine::kAnalyticsFile).value_or("");
    EXPECT_EQ(text.find("SECRETKEY"), std::string::npos);
}

TEST_F(Analytics, TheSinkStopsGrowingOnceItPassesItsSize) {
    // Nearly full when the game starts: the next event still goes in, the one after does not.
    engine::files::writeFileAtomic(dir / engine::kAnalyticsFile,
                                   std::string(engine::kAnalyticsMaxBytes - 10, ' ') + "\n");
    engine::Analytics analytics;
    analytics.init("SECRETKEY0123456789A");
    testing::internal::CaptureStdout();
    for (const char* name : {"LAST ONE IN", "LEFT OUT", "LEFT OUT TOO"}) analytics.logEvent(name);
    std::string out = testing::internal::GetCapturedStdout();
    // Two events are left out but the notice is printed once.
    EXPECT_EQ(out, std::string("analytics: ") + engine::kAnalyticsFile + " is full\n");
    auto lines = engine::files::readLines(dir / engine::kAnalyticsFile);
    ASSERT_TRUE(lines);
    // One line of padding and one event.
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines->back())["event"], "LAST ONE IN");
}

}  // namespace
