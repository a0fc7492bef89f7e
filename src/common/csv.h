#pragma once
// Rows of the developer tools' CSV files. A field that holds a comma, a double quote or a line
// break (an image's web address, a level id) is quoted, its quotes doubled; others stay bare.
#include <string>
#include <vector>

namespace csv {

std::string field(const std::string& text);
std::string row(const std::vector<std::string>& fields);

}  // namespace csv
