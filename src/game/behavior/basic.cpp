/*
 * Moves the camera, tiled backgrounds and simple objects by reading each object's data and writing
 * positions. The tiled behaviours share buildRows and leapFrog: init stacks two equal groups of
 * tiles, and updates now and then move the group left behind to the other side of its partner.
 * That works only while row2 is the upper group and row_height matches the tiles built. The camera
 * writes the world's scroll values, while simple movement changes the object's own position unless
 * it is disabled.
 */
#include "game/behavior/basic.h"
#include "game/behavior/world_of.h"

#include <utility>

#include "common/random.h"
#include "common/utils.h"
#include "config.h"
#include "engine/runtime.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game::basic {

namespace {

using utils::num;

// --- camera_follow ---

void cameraInit(GameObject& obj) {
    if (!obj.game) return;
    // Forgets the scroll of an earlier camera; the values stay cleared until cameraUpdate finds a
    // gameCamera.
    obj.game->scroll_x.reset();
    obj.game->scroll_y.reset();
}

void cameraUpdate(GameObject& obj, double) {
    World* w = obj.game;
    if (!w || !w->gameCamera) return;
    double cw = config::content().width, ch = config::content().height;
    // Scrolls so that the object appears at half the content width and 70% of the height down,
    // less the camera's own shift. With a height of 1000, an object at y 200 and no shift,
    // scroll_y is 500, which brings the object to 700.
    w->scroll_x = -(obj.x() - cw / 2) - w->gameCamera->x;
    w->scroll_y = -(obj.y() - 0.7 * ch) - w->gameCamera->y;
}

// --- tiling ---

constexpr int kRowTiles = 5;

void addDecoration(engine::Group& row, const json& decorations, double tx, double ty, double tileW,
                   double tileH) {
    const json& d = decorations[rnd::between(0, static_cast<int>(decorations.size()) - 1)];
    double w = num(d, "w", 0), h = num(d, "h", 0);
    auto deco = engine::newImageRect(&row, utils::str(d, "src"), w, h);
    // Half the free space on each axis bounds the random shift, so the decoration stays within its
    // tile: 112 wide on a tile of 512 gives shifts from -200 to 200.
    int rx = static_cast<int>((tileW - w) / 2), ry = static_cast<int>((tileH - h) / 2);
    deco->x = tx + rnd::between(-rx, rx);
    deco->y = ty + rnd::between(-ry, ry);
}

engine::GroupPtr buildScrollRow(GameObject& obj) {
    const json& d = obj.data;
    double tw = num(d, "tile_img_w", 512), th = num(d, "tile_img_h", 512);
    std::string base = utils::str(d, "tile_img");
    const json specials = utils::has(d, "tile_specials") ? d["tile_specials"] : json::array();
    const json decos = utils::has(d, "tile_decorations") ? d["tile_decorations"] : json::array();
    auto row = engine::newGroup();
    // The five steps from 2 to -2 must agree with kRowTiles, because buildRows places the second
    // group exactly that many tiles higher.
    for (int r = 2; r >= -2; --r) {
        for (int c = -1; c <= 1; ++c) {
            double tx = c * tw, ty = r * th;
            // The list is tested first, so no random number is drawn when there are no specials.
            // Decorations go on plain tiles only: with both lists filled, about 0.6 * 0.7, or 42%,
            // of the tiles get one.
            bool special = !specials.empty() && rnd::uniform() <= 0.4;
            std::string img = special
                                  ? specials[rnd::between(0, static_cast<int>(specials.size()) - 1)]
                                        .get<std::string>()
                                  : base;
            auto tile = engine::newImageRect(row.get(), img, 512, 512);
            tile->x = tx;
            tile->y = ty;
            if (!special && !decos.empty() && rnd::uniform() <= 0.7)
                addDecoration(*row, decos, tx, ty, tile->width(), tile->height());
        }
    }
    return row;
}

engine::GroupPtr buildColumnRow(GameObject& obj, TileState& s) {
    double th = num(obj.data, "tile_img_h", 512);
    // The image last used stands in when the data names none, and is remembered again for the next
    // build.
    std::string img = utils::str(obj.data, "tile_img", s.img_backup);
    s.img_backup = img;
    auto row = engine::newGroup();
    for (int r = 2; r >= -2; --r) {
        auto tile = engine::newImage(row.get(), img);
        tile->x = 0;
        tile->y = r * th;
    }
    return row;
}

template <typename Builder>
void buildRows(GameObject& obj, Builder build) {
    auto& s = obj.state<TileState>();
    double th = num(obj.data, "tile_img_h", 512);
    s.row1 = build(obj, s);
    s.row2 = build(obj, s);
    // With tiles 512 high, row1 starts at 0 and row2 at -2560, so the two groups meet without a
    // gap.
    s.row2->y = -kRowTiles * th;
    obj.group->insert(s.row1);
    obj.group->insert(s.row2);
    s.row_height = kRowTiles * th;
    s.count = 0;
}

// The rows leap-frog so that they keep covering the screen as the camera moves.
void leapFrog(GameObject& obj, TileState& s) {
    if (!obj.game || !s.row1 || !s.row2) return;
    double top = obj.game->world_y * obj.scroll_factor;
    // The camera has risen past the upper group, so the lower one goes above it. With row_height
    // 2560, groups at 0 and -2560 and top at -2600, the lower group moves to -5120.
    if (top < s.row2->y) {
        s.row1->y = s.row2->y - s.row_height;
        // The swap keeps row2 the upper group, which both comparisons and the next move rely on.
        std::swap(s.row1, s.row2);
    } else if (top > s.row1->y) {
        // The same move downward: with groups at 0 and -2560 and top at 10, the upper group goes
        // to 2560. One call moves one group by one step.
        s.row2->y = s.row1->y + s.row_height;
        std::swap(s.row1, s.row2);
    }
}

void forgetRows(GameObject& obj) {
    // Drops only the references held in the state; the groups are not taken out of obj.group here.
    auto& s = obj.state<TileState>();
    s.row1.reset();
    s.row2.reset();
}

void scrollInit(GameObject& obj) {
    // Each background reseeds the game's one generator from the clock, so that its tiles (and
    // whatever draws numbers after them) differ from play to play; the run's seed moves the
    // clock, so that a run on the virtual clock repeats for one seed. A level built over several
    // frames seeds from the frame its build began, as a level built in one frame does.
    rnd::seedFromClock(obj.game ? obj.game->levelClock() : runtimeOf(obj).now());
    buildRows(obj, [](GameObject& o, TileState&) { return buildScrollRow(o); });
}

void scrollUpdate(GameObject& obj, double) {
    auto& s = obj.state<TileState>();
    // The count starts at 0, so the groups are checked on every 101st update rather than each
    // frame.
    if (++s.count > 100) {
        s.count = 0;
        leapFrog(obj, s);
    }
}

void scrollCleanUp(GameObject& obj) {
    forgetRows(obj);
    obj.state<TileState>().row_height = 0;
    obj.game = nullptr;
}

void columnInit(GameObject& obj) {
    buildRows(obj, buildColumnRow);
}

void columnUpdate(GameObject& obj, double) {
    auto& s = obj.state<TileState>();
    if (++s.count > 100) leapFrog(obj, s);
}

// --- simple_move ---

void moveInit(GameObject& obj) {
    // Writes the missing velocities into the data as 0, so an axis that is not given stands still.
    if (!utils::has(obj.data, "move_vel_x")) obj.data["move_vel_x"] = 0;
    if (!utils::has(obj.data, "move_vel_y")) obj.data["move_vel_y"] = 0;
    obj.state<MoveState>().sim_mov_disabled = false;
}

void moveUpdate(GameObject& obj, double dt) {
    if (obj.state<MoveState>().sim_mov_disabled) return;
    // The velocity is in units per second and dt in ms: 120 over 16 ms moves 1.92. It is read anew
    // each time, so a change to the data takes effect at the next update.
    obj.setX(obj.x() + num(obj.data, "move_vel_x", 0) * dt / 1000);
    obj.setY(obj.y() + num(obj.data, "move_vel_y", 0) * dt / 1000);
}

void moveEnable(GameObject& obj) {
    obj.state<MoveState>().sim_mov_disabled = false;
}
void moveDisable(GameObject& obj) {
    obj.state<MoveState>().sim_mov_disabled = true;
}

}  // namespace

const Behavior camera_follow{.init = cameraInit, .update = cameraUpdate};
const Behavior tile_scroll{.init = scrollInit, .update = scrollUpdate, .cleanUp = scrollCleanUp};
const Behavior tile_object{.init = columnInit, .update = columnUpdate, .cleanUp = forgetRows};
// Cleaning up shares moveEnable, so a disabled state does not outlast the behaviour.
const Behavior simple_move{.init = moveInit,
                           .update = moveUpdate,
                           .cleanUp = moveEnable,
                           .enable = moveEnable,
                           .disable = moveDisable,
                           .isControl = true};

void registerEntries(BehaviorTable& table) {
    table.add("basic", "camera_follow", &camera_follow);
    table.add("basic", "tile_scroll", &tile_scroll);
    table.add("basic", "tile_object", &tile_object);
    table.add("basic", "simple_move", &simple_move);
}

}  // namespace game::basic
