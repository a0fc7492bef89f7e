#pragma once
// The maker's games list shown on the games wall: read once a run from the copy that the
// start-up downloads into the documents folder, or from the one bundled with the game, through
// the hardened XML reader.
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace ui {

// The name the start-up downloads the list under, in the documents folder.
inline constexpr const char* kGamesListFile = "dezerez.xml";

struct GamesListEntry {
    int number = 0;  // from 1, in file order
    std::string name, publisher, icon;
    // Store links; empty when the game is not in that store.
    std::string itunes, nook, android;
};

// The `game` children of the document's root, in order.
std::vector<GamesListEntry> parseGamesList(const pugi::xml_document& doc);

// The downloaded list when it reads as XML, else the bundled one, else none. A file that is
// refused (malformed, too large, declaring entities) gives one console line; a downloaded file
// that is not there yet gives none.
std::vector<GamesListEntry> readGamesList(const std::filesystem::path& downloaded,
                                          const std::filesystem::path& bundled);

// The run's list, read from the documents folder's "dezerez.xml" or the resource folder's
// "data/backup.xml" the first time it is asked for; a file that the start-up finishes
// downloading later is used from the next run on.
const std::vector<GamesListEntry>& gamesList();
// Reads the list again on the next gamesList() (a new run, for tests).
void forgetGamesList();

// A games-wall row's icon is downloaded into the temporary folder as "<row>_icon.png" (row 3:
// "3_icon.png") each time the row is drawn.
std::string iconFileName(int rowNumber);

enum class Store { Apple, Nook, Android };
// The device's store by its model name: "BN..." the Nook store, "iP..." Apple's, others Android.
Store storeOf(const std::string& model);
const std::string& storeLink(const GamesListEntry& entry, Store store);
// Whether the link has the form that store's identifiers take.
bool isValidStoreLink(Store store, const std::string& link);

}  // namespace ui
