// The window front end on a virtual X display.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(Window, RunsAndRecordsAReplayableTimeline) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    StagedFolder stage;
    const std::string record = stage.file("record.txt");
    const KokmeloRun run = runKokmelo(
        stage, {"--frames", "240", "--record", record, "--input", stage.write("s.txt", "0 -\n30 START\n40 -\n")},
        {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesWith(run.err, "stopped after 240 frames").size(), 1u) << run.err;
    const std::string recorded = readBytes(record);
    EXPECT_EQ(recorded.rfind("TICK ", 0), 0u) << recorded;
    EXPECT_NE(recorded.find("\n30 START 128 128\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n40 - 128 128\n"), std::string::npos) << recorded;
}

} // namespace
