#pragma once
// The table view: a scrolling list of rows on the display list. Rows are drawn by their owner
// when they come into view (and again when they come back after scrolling far away); a finger
// drags the list, a quick release flings it on with a slowing speed, and a list pulled past its
// ends springs back. A row hears a touch as press, release (a tap: the finger went up on the row
// without dragging) or cancel (the finger started a drag or the touch was cancelled).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

class TableView;

struct TableRow {
    int index = 0;  // from 1, as the list's order goes
    double height = 0;
    Color color{255, 255, 255}, overColor{255, 255, 255}, lineColor{220, 220, 220};
    // The row's drawing: (0, 0) is its top-left corner, the table's width across. Null while the
    // row is not drawn.
    GroupPtr view;
    // Whatever the owner keeps on the row (cleared when the row is drawn again).
    std::any data;
    double top = 0;  // in the list's own coordinates
};

struct RowTouchEvent {
    enum class Phase { Press, Release, Cancel };
    Phase phase = Phase::Press;
    TableView* table = nullptr;
    TableRow* row = nullptr;
    TouchEvent touch;
};

struct TableRowOptions {
    double height = 60;
    Color color{255, 255, 255}, overColor{255, 255, 255}, lineColor{220, 220, 220};
};

struct TableViewOptions {
    // The list's top-left corner in its parent and its size.
    double left = 0, top = 0, width = 320, height = 480;
    // A mask image stretched over the list (nothing drawn outside it); none: rows may show past
    // the list's edges.
    std::optional<std::string> mask;
    // Draws row.view's content; may delete that row, which then is never drawn.
    std::function<void(TableView&, TableRow&)> onRowRender;
    std::function<void(const RowTouchEvent&)> onRowTouch;
    // Share of the fling speed kept per 1/60 s.
    double friction = 0.94;
};

class TableView : public Group {
  public:
    // Rows are added at the end.
    void init(const TableViewOptions& options);
    void insertRow(const TableRowOptions& options);
    // Deletes row `index` (from 1); the rows after it move up. Safe while rows are drawn.
    void deleteRow(int index);
    int numRows() const { return static_cast<int>(rows_.size()); }
    // Null when there is no such row.
    TableRow* row(int index);
    // How far the list is scrolled: 0 at the top, negative when the rows have moved up.
    double scrollY() const { return scroll_; }
    void scrollToY(double y);
    // The row's rectangle in content coordinates (empty when there is no such row).
    Bounds rowContentBounds(int index) const;
    bool flinging() const { return velocity_ != 0; }
    // Stops listening and removes the list and its rows.
    void cleanUp();

    // Fingers moving less than this from where they went down tap rather than drag.
    static constexpr double kDragThreshold = 10;

  private:
    bool touch(const TouchEvent& e);
    void frame(uint64_t now);
    void layout();
    void refresh();
    void drawRow(TableRow& r);
    void undrawRow(TableRow& r);
    void highlight(TableRow* r, bool on);
    TableRow* rowAt(double contentY);
    double contentHeight() const;
    double minScroll() const;
    void notify(RowTouchEvent::Phase phase, TableRow* r, const TouchEvent& e);

    TableViewOptions opts_;
    GroupPtr clip_, content_;
    std::shared_ptr<RectObject> hit_;
    std::vector<std::unique_ptr<TableRow>> rows_;
    // Rows deleted while rows were being drawn, freed when the drawing pass ends.
    std::vector<std::unique_ptr<TableRow>> graveyard_;
    bool drawing_ = false;
    double scroll_ = 0, velocity_ = 0;  // velocity in points per ms
    uint64_t lastFrame_ = 0, lastMove_ = 0;
    ListenerId frameListener_ = 0;
    // The touch held on the list.
    std::optional<int64_t> touchId_;
    double lastY_ = 0, startY_ = 0;
    bool dragging_ = false;
    TableRow* pressed_ = nullptr;
    uint64_t generation_ = 0;  // bumped by every insertion and deletion
    bool cleanedUp_ = false;
};

std::shared_ptr<TableView> newTableView(Group* parent, const TableViewOptions& options);

}  // namespace engine
