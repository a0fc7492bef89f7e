/*
 * Builds tables in which each row is a group holding a label and a widget. build goes through the
 * rows: it fills the options common to both kinds, lets the table's lambda add the rest and make
 * the widget, and passes it to addRow, which places the row after the previous one. arrange shifts
 * the finished rows together at the end. rows and objs run in parallel, one entry in each per row.
 */
#include "ui_lib/tables.h"

namespace ui_lib {

namespace {

constexpr double kGap = 5, kRowGap = 10;

template <typename T>
std::optional<T> rowDefault(const TableDefault<T>& d, const std::optional<std::string>& key) {
    // A single value serves every row. A map serves only rows whose key it contains; a row without
    // a key, or with one not in the map, gets no default.
    if (auto* v = std::get_if<T>(&d)) return *v;
    if (auto* m = std::get_if<std::map<std::string, T>>(&d)) {
        if (key)
            if (auto it = m->find(*key); it != m->end()) return it->second;
    }
    return std::nullopt;
}

// What the table hands each row's widget.
ReportKeys rowKeys(const std::optional<std::string>& tableKey, const TableRowCommon& row) {
    return {tableKey, row.key, row.input_type};
}

}  // namespace

void Table::addRow(const TableRowCommon& row, const std::shared_ptr<Widget>& widget,
                   bool vertical) {
    auto g = engine::newGroup(this);
    auto label = systemText(g.get(), row.label.value_or(row.key.value_or("")), row.size);
    g->insert(widget);
    if (vertical) {
        widget->x = 0;
        // Half of each height plus kGap separates the centres: a label 20 high and a widget 40
        // high give y = 35, leaving 5 between their edges.
        widget->y = label->height() / 2 + widget->height() / 2 + kGap;
    } else {
        widget->y = 0;
        widget->x = label->width() / 2 + widget->width() / 2 + kGap;
    }
    // The first row stays at 0 and each later one starts from the last row's position and size.
    // Rows 65 high stand at y = 0, 75 and 150.
    if (!rows.empty()) {
        const auto& prev = *rows.back();
        if (vertical)
            g->y = prev.y + prev.height() + kRowGap;
        else
            g->x = prev.x + prev.width() + kRowGap;
    }
    rows.push_back(g);
    objs.push_back(widget);
}

void Table::arrange(const std::optional<std::string>& setup) {
    // Measured once before the loop, so that all rows shift by the same amount: a vertical table
    // 200 high moves each row up by 100. Without a setup the rows stay where addRow put them.
    const double w = width(), h = height();
    for (auto& r : rows) {
        if (setup == "horizontal") r->x -= w / 2;
        if (setup == "vertical") r->y -= h / 2;
    }
}

void Table::cleanUp() {
    // Each row's own cleanUp: a text box's hidden field and its listener go with it.
    for (auto& w : objs) w->cleanUp();
    objs.clear();
    rows.clear();
    removeSelf();
}

// Each row's widget gets the row's options with the table's key, owner and default.
template <typename Row, typename T, typename Options, typename Make>
void Table::build(const TableOptions<Row, T>& o, Make make) {
    // Any setup other than "vertical" lays the rows out side by side.
    const bool vertical = o.setup == "vertical";
    for (const auto& row : o.rows) {
        Options wo;
        wo.size = row.size;
        wo.keys = rowKeys(o.key, row);
        wo.object = o.object;
        wo.default_ = rowDefault(o.default_, row.key);
        addRow(row, make(row, wo), vertical);
    }
    // Must follow the last addRow, which places rows from unshifted positions, and needs the
    // table's full size.
    arrange(o.setup);
}

std::shared_ptr<TableNumSteppers> newTableNumSteppers(const TableNumSteppersOptions& o) {
    auto t = std::make_shared<TableNumSteppers>();
    t->init(o);
    return t;
}

void TableNumSteppers::init(const TableNumSteppersOptions& o) {
    // The lambda receives options that already hold size, keys, object and default, and adds what
    // only a stepper row has. build is a template defined in this source file, so a new kind of
    // table has to use it from here.
    build<StepperRow, double, NumStepperOptions>(o,
                                                 [](const StepperRow& row, NumStepperOptions& so) {
                                                     so.range_min = row.range_min;
                                                     so.range_max = row.range_max;
                                                     so.increment = row.increment;
                                                     so.callback = row.callback;
                                                     so.onEnd = row.onEnd;
                                                     return newNumStepper2(so);
                                                 });
}

std::shared_ptr<TableTextBoxes> newTableTextBoxes(const TableTextBoxesOptions& o) {
    auto t = std::make_shared<TableTextBoxes>();
    t->init(o);
    return t;
}

void TableTextBoxes::init(const TableTextBoxesOptions& o) {
    // Box options that a row doesn't carry, such as colours and stroke, keep the defaults of
    // StaticTextOptions.
    build<TextBoxRow, std::string, TextBoxOptions>(o,
                                                   [](const TextBoxRow& row, TextBoxOptions& bo) {
                                                       bo.width = row.width;
                                                       bo.height = row.height;
                                                       bo.onEdit = row.onEdit;
                                                       bo.onSubmit = row.onSubmit;
                                                       return newTextBox(bo);
                                                   });
}

}  // namespace ui_lib
