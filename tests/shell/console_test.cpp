// What a player reads on the console when the machine has no sound device: the game's own line,
// not the sound library's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Finished {
    std::string output;  // stdout and stderr
    int exitCode = -1;
};

Finished run(const std::string& command) {
    Finished r;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        const int status = ::pclose(p);
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    }
    return r;
}

}  // namespace

TEST(Console, NoSoundDeviceGivesTheGamesLineAndNoneOfTheLibrarys) {
    const fs::path docs =
        fs::temp_directory_path() / ("quill-console-" + std::to_string(::getpid()));
    fs::remove_all(docs);
    // ALSA as the sound driver, on a card no machine has: the title's music opens the device.
    const Finished game =
        run("env SDL_AUDIODRIVER=alsa AUDIODEV=hw:97 '" + std::string(QUILL_BINARY) +
            "' --headless --fixed-step --frames 30 --documents '" + docs.string() + "'");
    fs::remove_all(docs);
    const std::string& out = game.output;
    EXPECT_EQ(game.exitCode, 0) << out;
    EXPECT_NE(out.find("audio: no sound device ("), std::string::npos) << out;
    EXPECT_NE(out.find("start-up: title"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
}
