/*
 * Keeps a list of open screen names, oldest first, and a JSON object of their descriptions. A name
 * may be in the list more than once, but has one description.
 */
#include "common/open_screens.h"

#include <algorithm>

namespace open_screens {

namespace {

std::vector<std::string>& screens() {
    static std::vector<std::string> s;
    return s;
}

nlohmann::json& described() {
    static nlohmann::json d = nlohmann::json::object();
    return d;
}

}  // namespace

void opened(const std::string& name) {
    screens().push_back(name);
}

void closed(const std::string& name) {
    auto& s = screens();
    auto it = std::find(s.rbegin(), s.rend(), name);
    // A reverse iterator's base() lies one past its element, hence the next: closing "a" in a, b,
    // a erases the last one.
    if (it != s.rend()) s.erase(std::next(it).base());
    // The description stays while another entry of that name is open.
    if (!isOpen(name)) described().erase(name);
}

const std::vector<std::string>& list() {
    return screens();
}

std::string front() {
    return screens().empty() ? "" : screens().back();
}

bool isOpen(const std::string& name) {
    return std::find(screens().begin(), screens().end(), name) != screens().end();
}

void describe(const std::string& name, nlohmann::json detail) {
    if (isOpen(name)) described()[name] = std::move(detail);
}

nlohmann::json details() {
    return described();
}

void clear() {
    screens().clear();
    described() = nlohmann::json::object();
}

}  // namespace open_screens
