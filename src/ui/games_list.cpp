/*
 * Turns an XML games list into entries and picks the store link that suits a device. gamesList()
 * fills a function-static cache on its first call through readGamesList(), which tries the
 * downloaded file before the bundled one. The games wall then pairs storeOf() with storeLink() and
 * tests a link with isValidStoreLink() before opening it.
 */
#include "ui/games_list.h"

#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/native.h"
#include "engine/services/xml.h"

namespace ui {

namespace {

// A games list is a few dozen entries; anything much larger is not one.
constexpr size_t kMaxListBytes = 256 * 1024;

// No value means the file was refused. A file that reads well but lists no games gives an empty
// list, which readGamesList() keeps instead of turning to the bundled copy.
std::optional<std::vector<GamesListEntry>> readFile(const std::filesystem::path& path) {
    auto doc = engine::xml::parseFile(path, kMaxListBytes);
    if (!doc) return std::nullopt;
    return parseGamesList(*doc);
}

// No value means not read yet, while an empty list counts as read and is not tried again.
std::optional<std::vector<GamesListEntry>>& cached() {
    static std::optional<std::vector<GamesListEntry>> list;
    return list;
}

}  // namespace

std::vector<GamesListEntry> parseGamesList(const pugi::xml_document& doc) {
    std::vector<GamesListEntry> out;
    int number = 0;
    for (pugi::xml_node game : doc.document_element().children("game")) {
        GamesListEntry e;
        e.number = ++number;
        // pugixml gives an empty handle for a missing child or attribute, which reads as "", so an
        // incomplete entry is still listed and keeps its number.
        e.name = game.child("gamename").text().get();
        e.publisher = game.child("pubname").attribute("publisher").value();
        e.icon = game.child("iconurl").attribute("icon").value();
        e.itunes = game.child("itunes").attribute("link").value();
        e.nook = game.child("nook").attribute("link").value();
        e.android = game.child("android").attribute("link").value();
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<GamesListEntry> readGamesList(const std::filesystem::path& downloaded,
                                          const std::filesystem::path& bundled) {
    if (engine::files::exists(downloaded))
        if (auto list = readFile(downloaded)) return *list;
    if (!engine::files::exists(bundled)) {
        engine::console("games wall: no games list (" + bundled.filename().string() +
                        " is missing)");
        return {};
    }
    return readFile(bundled).value_or(std::vector<GamesListEntry>{});
}

// The reference points into the cache: forgetGamesList() destroys the list it refers to.
const std::vector<GamesListEntry>& gamesList() {
    auto& list = cached();
    if (!list)
        list = readGamesList(engine::files::documentsDir() / kGamesListFile,
                             engine::files::resourceDir() / "data/backup.xml");
    return *list;
}

void forgetGamesList() {
    cached().reset();
}

std::string iconFileName(int rowNumber) {
    return std::to_string(rowNumber) + "_icon.png";
}

Store storeOf(const std::string& model) {
    if (model.starts_with("BN")) return Store::Nook;
    if (model.starts_with("iP")) return Store::Apple;
    return Store::Android;
}

const std::string& storeLink(const GamesListEntry& entry, Store store) {
    switch (store) {
        case Store::Apple:
            return entry.itunes;
        case Store::Nook:
            return entry.nook;
        default:
            return entry.android;
    }
}

bool isValidStoreLink(Store store, const std::string& link) {
    return store == Store::Android ? engine::isAndroidPackageName(link)
                                   : engine::isStoreNumber(link);
}

}  // namespace ui
