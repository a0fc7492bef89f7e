// The table view: rows drawn as they come near, taps against drags, flings that slow down and
// spring back within the list, and rows deleted while they are drawn.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/table_view.h"
#include "runtime_fixture.h"

using engine::RowTouchEvent;
using engine::TouchPhase;

class TableViewTest : public RuntimeTest {
  protected:
    // 50 rows of 100 in a list of 400 x 500 at the stage's top-left corner.
    // Every second row odd points high when odd is given.
    void make(std::function<void(engine::TableView&, engine::TableRow&)> render = {},
              double odd = 0) {
        engine::TableViewOptions o;
        o.left = 0, o.top = 0, o.width = 400, o.height = 500;
        o.onRowRender = [this, render](engine::TableView& t, engine::TableRow& r) {
            ++renders;
            if (render) render(t, r);
        };
        o.onRowTouch = [this](const RowTouchEvent& e) {
            touches.push_back({e.phase, e.row->index});
        };
        list = engine::newTableView(&rt->stage(), o);
        for (int i = 0; i < 50; ++i) list->insertRow({.height = (i % 2 && odd) ? odd : 100.0});
    }
    void touch(TouchPhase p, double y) {
        rt->input().queueTouch(p, 1, 200, y);
        rt->step();
    }
    int drawn() const {
        int n = 0;
        for (int i = 1; i <= list->numRows(); ++i) n += list->row(i)->view != nullptr;
        return n;
    }
    std::shared_ptr<engine::TableView> list;
    int renders = 0;
    std::vector<std::pair<RowTouchEvent::Phase, int>> touches;
};

TEST_F(TableViewTest, RowsAreDrawnNearTheViewAndATapIsNotADrag) {
    make();
    // The visible five and one list height beyond.
    EXPECT_EQ(drawn(), 10);
    touch(TouchPhase::Began, 250);
    touch(TouchPhase::Ended, 252);
    using P = RowTouchEvent::Phase;
    EXPECT_EQ(touches, (decltype(touches){{P::Press, 3}, {P::Release, 3}}));
    touches.clear();
    touch(TouchPhase::Began, 250);
    touch(TouchPhase::Moved, 200);
    touch(TouchPhase::Ended, 200);
    EXPECT_EQ(touches, (decltype(touches){{P::Press, 3}, {P::Cancel, 3}}));
}

TEST_F(TableViewTest, AFlingSlowsDownStopsAndNeverLeavesTheList) {
    make();
    touch(TouchPhase::Began, 450);
    for (double y : {400, 300, 150, 0}) touch(TouchPhase::Moved, y);
    double atRelease = list->scrollY();
    touch(TouchPhase::Ended, 0);
    EXPECT_TRUE(list->flinging());
    frames(5);
    EXPECT_LT(list->scrollY(), atRelease);
    for (int i = 0; i < 600 && list->flinging(); ++i) rt->step();
    EXPECT_FALSE(list->flinging());
    frames(120);  // any spring back
    EXPECT_LE(list->scrollY(), 0);
    EXPECT_GE(list->scrollY(), 500 - 50 * 100);
    // Rows far from the view gave up their drawing; those now near it are drawn.
    EXPECT_FALSE(list->row(1)->view);
    EXPECT_GT(renders, 10);

    // Pulled down past the top, it springs back to it.
    list->scrollToY(0);
    touch(TouchPhase::Began, 100);
    touch(TouchPhase::Moved, 140);
    touch(TouchPhase::Moved, 400);
    EXPECT_GT(list->scrollY(), 0);
    touch(TouchPhase::Ended, 400);
    frames(60);
    EXPECT_EQ(list->scrollY(), 0);
}

TEST_F(TableViewTest, RowsDeletedWhileDrawnAreNeverDrawn) {
    // The short rows delete themselves when they are drawn, as the games wall's rows of a game
    // the device's store lacks do.
    make(
        [](engine::TableView& t, engine::TableRow& r) {
            if (r.height == 60) t.deleteRow(r.index);
        },
        60);
    EXPECT_LT(list->numRows(), 50);
    int tall = 0;
    for (int i = 1; i <= list->numRows(); ++i) {
        EXPECT_EQ(list->row(i)->index, i);
        if (list->row(i)->view) {
            EXPECT_EQ(list->row(i)->height, 100);
        }
        tall += list->row(i)->height == 100;
    }
    EXPECT_EQ(tall, 25);
    EXPECT_EQ(drawn(), 10);
    // Scrolled to the end, the short rows left there go too.
    list->scrollToY(-1e9);
    for (int i = 1; i <= list->numRows(); ++i)
        if (list->row(i)->view) {
            EXPECT_EQ(list->row(i)->height, 100);
        }
    list->cleanUp();
    frames(2);
}
