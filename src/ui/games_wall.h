#pragma once
// The games wall: a pop-in panel over the title that lists the maker's other games, one row
// each with name, publisher and icon, and opens a game's page in the device's store when its
// row is tapped. While it is open a guard over the screen keeps the title's buttons from
// reacting.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/table_view.h"
#include "ui/games_list.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

class GamesWall : public engine::Group {
  public:
    explicit GamesWall(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // Builds the panel closed into parent (content coordinates), the guard just below it.
    // onClosed runs when a closing move ends.
    void init(engine::Group* parent, const std::vector<GamesListEntry>& entries,
              std::function<void()> onClosed);
    void open();
    void close();
    bool isOpen() const { return open_; }
    void cleanUp();

    // The entry drawn in table row `row` (from 1); null for no such row.
    const GamesListEntry* entryOfRow(int row) const;

    std::shared_ptr<engine::TableView> list;
    engine::DisplayPtr body, header, bottom;
    std::shared_ptr<MenuButton> close_btn;
    std::shared_ptr<engine::RectObject> guard;

    // Rows whose bottom edge is at this content y or above lie under the header.
    static constexpr double kHeaderEdge = 240;

  private:
    void renderRow(engine::TableView& table, engine::TableRow& row);
    void touchRow(const engine::RowTouchEvent& e);
    // Downloads the entry's icon for the row just drawn and draws it 500 ms later.
    void fetchIcon(engine::TableRow& row, const GamesListEntry& entry);

    std::vector<GamesListEntry> entries_;
    std::vector<size_t> rowEntries_;  // row i (from 1) shows entries_[rowEntries_[i - 1]]
    std::function<void()> onClosed_;
    bool open_ = false, cleanedUp_ = false;
};

std::shared_ptr<GamesWall> newGamesWall(game::Services& services, engine::Group* parent,
                                        const std::vector<GamesListEntry>& entries,
                                        std::function<void()> onClosed);

}  // namespace ui
