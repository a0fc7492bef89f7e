#pragma once
// The texture-memory monitor, a developer tool. Once installed it measures what every image,
// system-font text and sprite sheet takes of the texture memory when it is made, prints a "+"
// line for it and a "-" line when it is removed, writes a row of "mem_profile.txt" in the
// documents folder for each creation that took memory, and can report what was never removed.
// It is installed only when the developer diagnostics are switched on (diagnostics.h). A row
// made in the game scene names the level of the world it watches, read when the row is written:
// the pictures a level's load makes come before the level has started, and belong to it.
// The monitor sits beside the world because it reads it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}
namespace game {
class World;
}

namespace mtm {

inline constexpr const char* kProfileFile = "mem_profile.txt";
inline constexpr const char* kProfileHeader =
    "Scene,Size (KB; 1024KB=1MB),File,Tower,Stage,Level,Level ID";

struct Record {
    const void* texRef = nullptr;  // the object; null once it is removed
    int64_t memUsed = 0;           // bytes the creation added to the texture memory in use
    std::string texName;
};

// An image downloaded from a web address: the address and the file it was saved under. An
// image later made from that file is named by the address.
struct RemoteImage {
    std::string url, userName;
};

// Wraps the display factories and the remote image download, and opens the profile (emptying
// an earlier one); the world is the one whose level the rows name, and outlives the monitor.
// Installing twice does nothing; uninstall lets them go and closes the profile.
void install(engine::Runtime& rt, const game::World& world);
void uninstall();
bool installed();

// Prints the records whose objects were never removed, their total and the memory in use.
void report();
const std::vector<Record>& records();
const std::vector<RemoteImage>& remoteImages();

// "1234567" -> "1,234,567"; a leading minus stays in front.
std::string addCommas(const std::string& digits);
// addCommas of the number, padded on the left to 9 characters, then " bytes ".
std::string formatNumber(int64_t bytes);

}  // namespace mtm
