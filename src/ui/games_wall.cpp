/*
 * Builds and runs a panel with a scrolling table of games, backed by a guard rectangle that
 * swallows touches. init() lays it out closed, open() and close() animate it and switch the guard,
 * and cleanUp() takes both down. The table calls back into renderRow(), which fills a row and
 * starts its icon download, and touchRow(), which opens the store popup. Both get from row number
 * to entry through rowEntries_, which has to lose an element whenever the table loses a row.
 */
#include "ui/games_wall.h"

#include <algorithm>

#include "common/open_screens.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/device.h"
#include "engine/services/http.h"
#include "engine/services/native.h"
#include "engine/services/web_address.h"
#include "game/services.h"
#include "ui/title_screen.h"

namespace ui {

namespace {

using json = nlohmann::json;

constexpr double kListWidth = 450, kListHeight = 700, kListTop = 170;
constexpr double kRowHeight = 125, kIconSize = 114;
constexpr double kOpenMs = 450, kCloseMs = 100;

constexpr double kIconWaitMs = 500;  // from a row's icon download to its drawing

bool tallScreen(const engine::Runtime& rt) {
    return isTallScreen(rt.actualContentHeight(), rt.pixelHeight());
}

// Icons come over https; a games list served from this machine (a developer's or a test's
// server) may name plain http on it too, which reaches nothing outside.
bool fetchableIcon(const std::string& url) {
    if (engine::isHttpsAddress(url)) return true;
    for (std::string host : {"http://127.0.0.1", "http://localhost"}) {
        if (!url.starts_with(host)) continue;
        // The character after the host must end it, so a longer host name that merely begins with
        // the same letters is turned down. A bare host with nothing after it gives '\0'.
        char next = url.size() > host.size() ? url[host.size()] : '\0';
        if (next == ':' || next == '/' || next == '\0') return engine::isWebAddress(url);
    }
    return false;
}

}  // namespace

// init() uses shared_from_this(), which needs a shared_ptr to own the wall already, so it is a
// step apart from the constructor.
std::shared_ptr<GamesWall> newGamesWall(game::Services& services, engine::Group* parent,
                                        const std::vector<GamesListEntry>& entries,
                                        std::function<void()> onClosed) {
    auto w = std::make_shared<GamesWall>(services);
    w->init(parent, entries, std::move(onClosed));
    return w;
}

void GamesWall::init(engine::Group* parent, const std::vector<GamesListEntry>& entries,
                     std::function<void()> onClosed) {
    // Copied, so the wall does not depend on the caller's list, which forgetGamesList() may
    // destroy.
    entries_ = entries;
    onClosed_ = std::move(onClosed);
    // The guard: over the whole screen, under the panel; it takes touches only while the panel
    // is open (opacity 0.01 then, 0 while closed).
    double w = services_.runtime.actualContentWidth(), h = services_.runtime.actualContentHeight();
    guard = engine::newRect(parent, services_.runtime.contentCenterX() - w / 2,
                            services_.runtime.contentCenterY() - h / 2, w, h);
    guard->setFillColor({0, 0, 0});
    guard->alpha = 0;
    guard->addTouchListener([](const engine::TouchEvent&) { return true; });
    if (parent) parent->insert(shared_from_this());

    // The table and the button belong to the wall and keep these callbacks; a shared pointer in
    // them would hold the wall alive in a cycle.
    std::weak_ptr<GamesWall> weak = std::static_pointer_cast<GamesWall>(shared_from_this());
    body = engine::newImage(this, "art/ui/mainMenu/body.png");
    body->yScale = 93.3;
    engine::TableViewOptions o;
    o.left = 0, o.top = kListTop, o.width = kListWidth, o.height = kListHeight;
    o.mask = "art/ui/mainMenu/mask_app_wall.png";
    o.onRowRender = [weak](engine::TableView& t, engine::TableRow& r) {
        if (auto self = weak.lock()) self->renderRow(t, r);
    };
    o.onRowTouch = [weak](const engine::RowTouchEvent& e) {
        if (auto self = weak.lock()) self->touchRow(e);
    };
    list = engine::newTableView(this, o);
    header = engine::newImage(this, "art/ui/mainMenu/header.png");
    bottom = engine::newImage(this, "art/ui/mainMenu/bottom.png");
    close_btn = newButton(this, "art/ui/generic/btn_close_round.png",
                          "art/ui/generic/btn_close_round_active.png", [weak] {
                              if (auto self = weak.lock()) self->close();
                          });

    // The panel is as wide as the wider of its body and list.
    double panelWidth = std::max(body->width(), kListWidth);
    body->x = panelWidth / 2 - 30;
    body->y = services_.runtime.contentHeight() / 2 + 47;
    header->x = bottom->x = panelWidth / 2 - 29;
    header->y = header->height() / 2 + 10;
    bottom->y = services_.runtime.contentHeight() - bottom->height() / 2 - 10;
    close_btn->x = panelWidth - close_btn->width() / 2;
    close_btn->y = close_btn->height() / 2 - 12;
    x = 100;
    // On a tall screen the panel rises 45 while its art and close button drop 20 within it. They
    // end up 25 higher, and the list, which is not in this loop, 45 higher.
    if (tallScreen(services_.runtime)) {
        y -= 45;
        for (engine::DisplayObject* o :
             {body.get(), header.get(), bottom.get(), (engine::DisplayObject*)close_btn.get()})
            o->y += 20;
    }

    for (size_t i = 0; i < entries_.size(); ++i) {
        // The entry index goes in before its row, so a row drawn during insertRow() would already
        // find its entry.
        rowEntries_.push_back(i);
        list->insertRow({.height = kRowHeight,
                         .color = {255, 255, 255},
                         .overColor = {248, 64, 31},
                         .lineColor = {220, 220, 220}});
    }

    // Closed: see-through and at half size about its centre.
    setReferencePoint(engine::ReferencePoint::Center);
    alpha = 0;
    xScale = yScale = 0.5;
}

// Table rows count from 1, rowEntries_ from 0. With three entries and the second one dropped,
// rowEntries_ is {0, 2}: row 2 gives entries_[2] and row 3 gives null. The pointer leads into
// entries_, which stays as init() filled it.
const GamesListEntry* GamesWall::entryOfRow(int row) const {
    if (row < 1 || row > static_cast<int>(rowEntries_.size())) return nullptr;
    return &entries_[rowEntries_[row - 1]];
}

void GamesWall::renderRow(engine::TableView& table, engine::TableRow& row) {
    const GamesListEntry* entry = entryOfRow(row.index);
    if (!entry) return;
    Store store = storeOf(engine::device::model());
    const std::string& link = storeLink(*entry, store);
    if (link.empty()) {
        // Apple's and the Nook's players never see a game their store does not have; elsewhere
        // the row stays blank and does nothing.
        if (store != Store::Android) {
            // The mapping shrinks before the table, so rows that deleteRow() might redraw under
            // their new numbers would be looked up correctly. link stays usable, as it refers to
            // entries_.
            rowEntries_.erase(rowEntries_.begin() + (row.index - 1));
            table.deleteRow(row.index);
        }
        return;
    }
    double middle = row.height / 2;
    auto name =
        engine::newText(row.view.get(), entry->name, 285, middle - 20, engine::kSystemFont, 17);
    name->setTextColor({0, 0, 0});
    name->name = "gameName";
    auto publisher =
        engine::newText(row.view.get(), entry->publisher, 285, 0, engine::kSystemFont, 15);
    publisher->setTextColor({100, 100, 100});
    // Placed from the measured height, known once the text exists: a publisher text 20 high goes
    // 30 below the name's y.
    publisher->y = name->y + publisher->height() + 10;
    publisher->name = "publisher";
    fetchIcon(row, *entry);
}

void GamesWall::fetchIcon(engine::TableRow& row, const GamesListEntry& entry) {
    // A game listed without an icon simply has none.
    if (entry.icon.empty() || !row.view) return;
    // The file left by an earlier drawing or run goes first, so that the file found below is
    // this download's.
    std::string file = iconFileName(row.index);
    auto path = engine::files::pathFor(file, engine::files::Base::Temporary);
    if (!path) return;
    if (engine::files::exists(*path)) engine::files::removeFile(*path);
    if (!fetchableIcon(entry.icon)) {
        engine::console("games wall: the icon of \"" + entry.name +
                        "\" is not fetched: its address is not https");
        return;
    }
    engine::http::DownloadOptions o;
    o.filename = file;
    o.base = engine::files::Base::Temporary;
    o.maxBytes = 1 << 20;
    // The end of the download draws nothing and just logs a failure. Drawing is left to the timer
    // below, whose half second runs from the request, not from the download's end.
    engine::http::client().download(entry.icon, o, [](const engine::http::Event& e) {
        if (e.phase == engine::http::Phase::Ended && e.isError)
            engine::console("Network error - download failed");
    });
    // Half a second later the row gets its icon if it is still drawn and the file has come;
    // otherwise it waits for its next drawing.
    std::weak_ptr<GamesWall> weak = std::static_pointer_cast<GamesWall>(shared_from_this());
    // Held weakly, so the waiting timer does not keep a view alive that the table has let go.
    std::weak_ptr<engine::Group> view = row.view;
    services_.runtime.performWithDelay(
        kIconWaitMs, [weak, view, file, at = *path](const engine::TimerEvent&) {
            auto self = weak.lock();
            auto v = view.lock();
            // cleanedUp_ is tested as well as the pointer, since someone may still own a wall that
            // has been taken down.
            if (!self || self->cleanedUp_ || !v || v->removed() || !engine::files::exists(at))
                return;
            auto icon = engine::newImageRect(v.get(), file, kIconSize, kIconSize,
                                             engine::files::Base::Temporary);
            icon->x = 75;
            icon->y = 62;
            icon->name = "icon";
        });
}

void GamesWall::touchRow(const engine::RowTouchEvent& e) {
    // A row acts once, when the finger lifts on it without dragging the list.
    if (e.phase != engine::RowTouchEvent::Phase::Release || !e.row) return;
    const GamesListEntry* entry = entryOfRow(e.row->index);
    if (!entry) return;
    Store store = storeOf(engine::device::model());
    const std::string& link = storeLink(*entry, store);
    if (link.empty()) return;
    // The bottom edge decides: a row scrolled until it ends at 230 counts as hidden and is
    // ignored, while one ending at 260 still reacts.
    if (list->rowContentBounds(e.row->index).yMax <= kHeaderEdge) return;
    if (!isValidStoreLink(store, link)) {
        engine::console("games wall: the store link of \"" + entry->name +
                        "\" is not a store identifier; nothing opened");
        return;
    }
    engine::console(link);
    engine::PopupOptions o;
    // storeLink() has already picked the link for this device's store, so the same value goes into
    // all three fields.
    o.iOSAppId = o.nookAppEAN = o.androidAppPackageName = link;
    o.supportedAndroidStores = {"google", "amazon", "nook"};
    engine::native().showPopup("appStore", o);
}

// A call on an open wall reports no second opening, yet it refreshes the description and starts
// the move again.
void GamesWall::open() {
    if (!open_) open_screens::opened("games_wall");
    open_ = true;
    json rows = json::array();
    for (int i = 1; i <= list->numRows(); ++i) {
        // Used without a null test: rowEntries_ and the table gain and lose rows in pairs, so rows
        // 1 to numRows() have an entry.
        const GamesListEntry* entry = entryOfRow(i);
        const std::string& link = storeLink(*entry, storeOf(engine::device::model()));
        rows.push_back(link.empty() ? "" : entry->name);
    }
    open_screens::describe("games_wall", {{"rows", rows}});
    services_.runtime.transitionTo(
        shared_from_this(),
        {{engine::Prop::Alpha, 1}, {engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
        {.time = kOpenMs, .easing = engine::Easing::OutBounce});
    guard->alpha = 0.01;
}

// The guard lets go at once, so what lies beneath can take touches during the closing move, and
// onClosed_ runs when that move ends. On a wall that is already closed the move and onClosed_
// still run; just the report is skipped.
void GamesWall::close() {
    if (open_) open_screens::closed("games_wall");
    open_ = false;
    std::weak_ptr<GamesWall> weak = std::static_pointer_cast<GamesWall>(shared_from_this());
    services_.runtime.transitionTo(
        shared_from_this(),
        {{engine::Prop::Alpha, 0}, {engine::Prop::XScale, 0.5}, {engine::Prop::YScale, 0.5}},
        {.time = kCloseMs, .onComplete = [weak](engine::DisplayObject&) {
             auto self = weak.lock();
             if (self && self->onClosed_) self->onClosed_();
         }});
    guard->alpha = 0;
}

// Works from the open or the closed state and may be called again. It does not run onClosed_,
// which belongs to the end of a closing move.
void GamesWall::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    if (open_) open_screens::closed("games_wall");
    open_ = false;
    if (close_btn) close_btn->cleanUp();
    if (list) list->cleanUp();
    // The guard is a child of the parent, not of this panel, so removeSelf() below would leave it
    // behind.
    if (guard) guard->removeSelf();
    removeSelf();
}

}  // namespace ui
