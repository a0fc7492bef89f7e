#pragma once
// Tables of labelled widgets: rows of a label and a number stepper (the second kind, that
// accelerates while held), or of a label and a text box. Every row reports under the table's key
// with its own key as the sub-key. A "vertical" table puts each widget under its label and the
// rows one under another; otherwise each widget stands right of its label and the rows in a row.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui_lib/num_stepper.h"
#include "ui_lib/text_box.h"
#include "ui_lib/widget.h"

namespace ui_lib {

// One value for every row, or values by row key.
template <typename T>
using TableDefault = std::variant<std::monostate, T, std::map<std::string, T>>;

struct TableRowCommon {
    std::optional<std::string> label;  // else the row's key
    double size = 14;
    std::optional<std::string> key;
    std::optional<std::string> input_type;
};

struct StepperRow : TableRowCommon {
    double range_min = 0, range_max = 1, increment = 0.1;
    ValueCallback callback;
    std::function<void(Widget&)> onEnd;
};

struct TextBoxRow : TableRowCommon {
    double width = 60, height = 40;
    TextEditCallback onEdit;
    TextSubmitCallback onSubmit;
};

template <typename Row, typename T>
struct TableOptions {
    std::vector<Row> rows;
    std::optional<std::string> key;
    std::any object;
    TableDefault<T> default_;
    std::optional<std::string> setup;  // "vertical", "horizontal" or none
};
using TableNumSteppersOptions = TableOptions<StepperRow, double>;
using TableTextBoxesOptions = TableOptions<TextBoxRow, std::string>;

class Table : public Widget {
  public:
    // The rows' widgets, in order; each stands in its row's group with its label.
    std::vector<std::shared_ptr<Widget>> objs;
    std::vector<std::shared_ptr<engine::Group>> rows;
    // Cleans up every row's widget, then the table.
    void cleanUp() override;

  protected:
    void addRow(const TableRowCommon& row, const std::shared_ptr<Widget>& widget, bool vertical);
    void arrange(const std::optional<std::string>& setup);
    template <typename Row, typename T, typename Options, typename Make>
    void build(const TableOptions<Row, T>& o, Make make);
};

class TableNumSteppers : public Table {
  public:
    void init(const TableNumSteppersOptions& o);
};

class TableTextBoxes : public Table {
  public:
    void init(const TableTextBoxesOptions& o);
};

std::shared_ptr<TableNumSteppers> newTableNumSteppers(const TableNumSteppersOptions& o);
std::shared_ptr<TableTextBoxes> newTableTextBoxes(const TableTextBoxesOptions& o);

}  // namespace ui_lib
