#pragma once
// A frame-stamped script of touches, keys and application events (--input FILE). One event a
// line; blank lines and lines starting with '#' are skipped:
//   FRAME touch began|moved|ended|cancelled ID X Y
//   FRAME key NAME down|up
//   FRAME system applicationSuspend|applicationResume|...
// The event is delivered at the start of frame FRAME (frames count from 1).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Input;

class ScriptedInput {
  public:
    // Reads the file; a line that cannot be read is skipped with one console line. False when
    // the file cannot be opened.
    bool load(const std::string& path);
    bool parse(const std::vector<std::string>& lines);
    // Queues the events of that frame.
    void queueFor(uint64_t frame, Input& input) const;
    size_t size() const;

  private:
    struct Event {
        std::string type, a, b;
        int64_t id = 0;
        double x = 0, y = 0;
    };
    std::multimap<uint64_t, Event> events_;
};

}  // namespace engine
