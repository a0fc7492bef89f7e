/*
 * Scrolls a column of rows under one finger and draws only those near the visible part. The touch
 * handler and the frame handler both change scroll_ and velocity_; after that, layout turns the
 * scroll and the row heights into positions, and refresh draws or drops rows by those positions,
 * so layout must come first. Adding or deleting rows takes the same path and raises generation_,
 * which tells a drawing pass in progress that its list has changed. The list must be owned by a
 * shared pointer before init, whose listeners hold it weakly.
 */
#include "engine/table_view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace engine {

namespace {

// One frame at 60 a second, about 16.67 ms. Friction is given per such frame and is scaled to the
// time that really passed.
constexpr double kFrameMs = 1000.0 / 60;
// Below this speed (points per ms) a fling has stopped.
constexpr double kRestSpeed = 0.02;
// A finger held still this long before it lifts gives no fling.
constexpr uint64_t kHoldMs = 100;

void setFocus(DisplayObject* obj, int64_t id) {
    if (auto* rt = Runtime::current()) rt->input().setFocus(obj, id);
}

}  // namespace

// init cannot be the constructor's work: it calls shared_from_this, which needs the shared pointer
// made here.
std::shared_ptr<TableView> newTableView(Group* parent, const TableViewOptions& options) {
    auto t = std::make_shared<TableView>();
    if (parent) parent->insert(t);
    t->init(options);
    return t;
}

void TableView::init(const TableViewOptions& options) {
    opts_ = options;
    x = opts_.left;
    y = opts_.top;
    clip_ = newGroup(this);
    // The clip's origin is the middle of the list, and content_ is moved back by half the size, so
    // x 0 in content_ is the list's left edge: for a width of 320, 160 - 160 = 0.
    clip_->x = opts_.width / 2;
    clip_->y = opts_.height / 2;
    if (opts_.mask) {
        auto m = newMask(*opts_.mask);
        clip_->mask = m;
        // An empty mask would mean dividing by zero, so its scale is left alone. A mask 64 wide
        // over a list 320 wide gets a scale of 5.
        if (m->width > 0 && m->height > 0) {
            clip_->maskScaleX = opts_.width / m->width;
            clip_->maskScaleY = opts_.height / m->height;
        }
    }
    content_ = newGroup(clip_.get());
    content_->x = -opts_.width / 2;
    // The list takes the touches on its whole area, in front of what its rows draw.
    hit_ = newRect(this, 0, 0, opts_.width, opts_.height);
    hit_->setFillColor({0, 0, 0, 0});
    // The listeners are kept by the list's own child and by the runtime; a strong pointer in them
    // would keep the list alive for as long as they are registered.
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    hit_->addTouchListener([weak](const TouchEvent& e) {
        auto self = weak.lock();
        return self && self->touch(e);
    });
    if (auto* rt = Runtime::current()) {
        lastFrame_ = rt->now();
        frameListener_ = rt->addEnterFrame([weak](const FrameEvent& e) {
            if (auto self = weak.lock()) self->frame(e.time);
        });
    }
    // Gives back the frame listener and the held touch when the list is removed. Both ids are
    // cleared, so running this twice does nothing more.
    onRemove([this] {
        if (frameListener_)
            if (auto* rt = Runtime::current()) rt->removeEnterFrame(frameListener_);
        frameListener_ = 0;
        if (touchId_) setFocus(nullptr, *touchId_);
        touchId_.reset();
    });
    layout();
}

void TableView::insertRow(const TableRowOptions& options) {
    auto r = std::make_unique<TableRow>();
    // Counted before the row is added, so the first row gets 1.
    r->index = numRows() + 1;
    r->height = options.height;
    r->color = options.color;
    r->overColor = options.overColor;
    r->lineColor = options.lineColor;
    rows_.push_back(std::move(r));
    ++generation_;
    layout();
    refresh();
}

// An index out of range is ignored. pressed_ must be cleared if it points at this row, or the end
// of the touch would use a freed row.
void TableView::deleteRow(int index) {
    if (index < 1 || index > numRows()) return;
    auto& slot = rows_[index - 1];
    if (pressed_ == slot.get()) pressed_ = nullptr;
    undrawRow(*slot);
    // Kept until the current drawing pass ends: the row may be the one being drawn.
    graveyard_.push_back(std::move(slot));
    rows_.erase(rows_.begin() + (index - 1));
    // Keeps index equal to position plus one: after deleting row 2 of 4, the old rows 3 and 4
    // become 2 and 3.
    for (int i = index - 1; i < numRows(); ++i) rows_[i]->index = i + 1;
    ++generation_;
    layout();
    // Outside a drawing pass the row is freed at once, and scrollToY brings the scroll back into
    // range, stops a fling and draws the rows that moved into view. During a pass refresh does the
    // freeing and the clamping at its end.
    if (!drawing_) {
        graveyard_.clear();
        scrollToY(scroll_);
    }
}

TableRow* TableView::row(int index) {
    if (index < 1 || index > numRows()) return nullptr;
    return rows_[index - 1].get();
}

// The clamp needs its lower bound to be no greater than 0, which minScroll ensures.
void TableView::scrollToY(double y) {
    scroll_ = std::clamp(y, minScroll(), 0.0);
    velocity_ = 0;
    layout();
    refresh();
}

Bounds TableView::rowContentBounds(int index) const {
    Bounds b;
    if (index < 1 || index > numRows() || !content_) return b;
    const TableRow& r = *rows_[index - 1];
    // Worked out from top and height, not from the view, so it also answers for rows that are not
    // drawn.
    Point a = content_->localToContent(0, r.top);
    Point c = content_->localToContent(opts_.width, r.top + r.height);
    b.include(a.x, a.y);
    b.include(c.x, c.y);
    return b;
}

void TableView::cleanUp() {
    if (cleanedUp_) return;
    // Set before removeSelf, so a call that comes back here during the removal returns at once.
    cleanedUp_ = true;
    removeSelf();
    rows_.clear();
    graveyard_.clear();
    pressed_ = nullptr;
}

double TableView::contentHeight() const {
    double h = 0;
    for (const auto& r : rows_) h += r->height;
    return h;
}

double TableView::minScroll() const {
    // Ten rows of 60 in a height of 480 give 480 - 600 = -120. Five rows give 180, cut to 0: a
    // list shorter than its area has nowhere to scroll.
    return std::min(0.0, opts_.height - contentHeight());
}

// Stacks the rows from 0 downwards and shifts the views already drawn, so a deletion above them
// needs no new drawing.
void TableView::layout() {
    double top = 0;
    for (auto& r : rows_) {
        r->top = top;
        if (r->view) r->view->y = top;
        top += r->height;
    }
    if (content_) content_->y = -opts_.height / 2 + scroll_;
}

// drawing_ turns away nested calls, which come when onRowRender inserts, deletes or scrolls; the
// outer pass picks up the change.
void TableView::refresh() {
    if (!content_ || drawing_) return;
    drawing_ = true;
    // Rows within one list height of the visible part are drawn; rows further than two list
    // heights away give up their drawing.
    double visTop = -scroll_, visBottom = -scroll_ + opts_.height;
    for (size_t i = 0; i < rows_.size(); ++i) {
        TableRow& r = *rows_[i];
        double rTop = r.top, rBottom = r.top + r.height;
        // With height 480 and scroll -600 the visible part is 600 to 1080. Rows touching 120 to
        // 1560 are drawn, and rows wholly outside -360 to 2040 are dropped. The gap between the
        // two limits keeps small movements from drawing and dropping the same row over and over.
        bool near = rBottom > visTop - opts_.height && rTop < visBottom + opts_.height;
        bool far = rBottom < visTop - 2 * opts_.height || rTop > visBottom + 2 * opts_.height;
        if (far && r.view) undrawRow(r);
        if (!near || r.view) continue;
        // If the count differs after drawing, i becomes the largest size_t and the loop's ++i
        // wraps it to 0. Rows that already have a view are passed over, so the restart only draws
        // what is still needed. r may be in the graveyard by then and is not used again.
        uint64_t before = generation_;
        drawRow(r);
        // The owner deleted or added rows: start over on the new list.
        if (generation_ != before) i = static_cast<size_t>(-1);
    }
    drawing_ = false;
    graveyard_.clear();
    double clamped = std::clamp(scroll_, minScroll(), 0.0);
    // A held finger or a running fling may leave the scroll out of range, so neither is cut short
    // here.
    if (!touchId_ && velocity_ == 0 && clamped != scroll_) {
        // Deleted rows left the list scrolled past its end.
        scroll_ = clamped;
        layout();
        refresh();
    }
}

void TableView::drawRow(TableRow& r) {
    r.data.reset();
    // The view is set before onRowRender runs, so deleteRow can take it down from inside the
    // callback and a restarted pass does not draw the row twice.
    r.view = newGroup(content_.get());
    r.view->y = r.top;
    // Must stay the first child: highlight recolours child 0.
    auto bg = newRect(r.view.get(), 0, 0, opts_.width, r.height);
    bg->setFillColor(r.color);
    bg->name = "rowBackground";
    auto line = newRect(r.view.get(), 0, r.height - 1, opts_.width, 1);
    line->setFillColor(r.lineColor);
    if (opts_.onRowRender) opts_.onRowRender(*this, r);
}

void TableView::undrawRow(TableRow& r) {
    if (!r.view) return;
    r.view->removeSelf();
    // An empty view is what makes refresh draw the row again later.
    r.view.reset();
}

void TableView::highlight(TableRow* r, bool on) {
    if (!r || !r->view || r->view->numChildren() == 0) return;
    r->view->child(0)->setFillColor(on ? r->overColor : r->color);
}

// Only the height matters. The lower edge belongs to the next row: with two rows of 60, y = 60
// finds the second. Below the last row the result is null, which highlight and notify accept.
TableRow* TableView::rowAt(double contentY) {
    auto local = content_->contentToLocal(0, contentY);
    if (!local) return nullptr;
    for (auto& r : rows_)
        if (local->y >= r->top && local->y < r->top + r->height) return r.get();
    return nullptr;
}

void TableView::notify(RowTouchEvent::Phase phase, TableRow* r, const TouchEvent& e) {
    if (!r || !opts_.onRowTouch) return;
    RowTouchEvent ev{phase, this, r, e};
    // Called through a copy, so the running function outlives any change to opts_ made during the
    // call.
    auto fn = opts_.onRowTouch;
    fn(ev);
}

bool TableView::touch(const TouchEvent& e) {
    // The callbacks may remove the list; it lives until the touch is handled.
    auto keep = shared_from_this();
    if (e.phase == TouchPhase::Began) {
        if (touchId_) return true;  // one finger drives the list
        touchId_ = e.id;
        startY_ = lastY_ = e.y;
        lastMove_ = e.time;
        velocity_ = 0;
        dragging_ = false;
        // Focus is taken before the callback, so the finger's later moves come here even when it
        // leaves the list.
        setFocus(hit_.get(), e.id);
        pressed_ = rowAt(e.y);
        highlight(pressed_, true);
        notify(RowTouchEvent::Phase::Press, pressed_, e);
        return true;
    }
    if (!touchId_ || e.id != *touchId_) return true;
    switch (e.phase) {
        case TouchPhase::Moved: {
            // Exactly 10 points is still a tap. lastY_ follows the finger before the drag starts,
            // so moves to 4, 8 and 13 points scroll only by the last 5, without a jump.
            if (!dragging_ && std::abs(e.y - startY_) > kDragThreshold) {
                dragging_ = true;
                TableRow* was = pressed_;
                pressed_ = nullptr;
                highlight(was, false);
                notify(RowTouchEvent::Phase::Cancel, was, e);
            }
            if (dragging_) {
                double dy = e.y - lastY_;
                // Past either end the list follows the finger at half speed.
                if (scroll_ > 0 || scroll_ < minScroll()) dy /= 2;
                scroll_ += dy;
                // The times are unsigned, so a step backwards is taken as 0, and velocity_ then
                // keeps its value instead of being divided by zero.
                uint64_t dt = e.time > lastMove_ ? e.time - lastMove_ : 0;
                // Averages the new speed with the old to smooth out single jerks: 8 points in 16
                // ms from rest gives 0.25.
                if (dt > 0) velocity_ = 0.5 * velocity_ + 0.5 * (dy / double(dt));
                lastMove_ = e.time;
                layout();
                refresh();
            }
            lastY_ = e.y;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            setFocus(nullptr, e.id);
            // The touch state is cleared and the highlight undone before notify, as the callback
            // may delete the row. After a drag pressed_ is already null, so no second cancel is
            // sent.
            touchId_.reset();
            TableRow* was = pressed_;
            pressed_ = nullptr;
            highlight(was, false);
            if (e.phase == TouchPhase::Cancelled) {
                velocity_ = 0;
                notify(RowTouchEvent::Phase::Cancel, was, e);
            } else if (!dragging_) {
                velocity_ = 0;
                notify(RowTouchEvent::Phase::Release, was, e);
            } else if (e.time > lastMove_ + kHoldMs) {
                velocity_ = 0;
            }
            dragging_ = false;
            break;
        }
        default:
            break;
    }
    return true;
}

void TableView::frame(uint64_t now) {
    // A step counts for at most 50 ms, so a stall does not throw the list far. lastFrame_ moves on
    // even while a finger holds the list, so the time held is not counted after release.
    double dt = now > lastFrame_ ? std::min<double>(double(now - lastFrame_), 50) : 0;
    lastFrame_ = now;
    if (touchId_ || dt == 0) return;
    double lo = minScroll();
    bool moved = false;
    if (scroll_ > 0 || scroll_ < lo) {
        // Pulled or flung past an end: spring back.
        velocity_ = 0;
        double target = scroll_ > 0 ? 0 : lo;
        scroll_ += (target - scroll_) * std::min(1.0, 0.25 * dt / kFrameMs);
        if (std::abs(target - scroll_) < 0.5) scroll_ = target;
        moved = true;
    } else if (velocity_ != 0) {
        // At 1 point per ms and friction 0.94, a step of 16.67 ms moves 16.67 points and leaves
        // 0.94. The power makes two half steps slow the fling as much as one whole step. It would
        // never reach 0 by itself, hence the rest speed.
        scroll_ += velocity_ * dt;
        velocity_ *= std::pow(opts_.friction, dt / kFrameMs);
        if (std::abs(velocity_) < kRestSpeed) velocity_ = 0;
        moved = true;
    }
    if (!moved) return;
    layout();
    refresh();
}

}  // namespace engine
