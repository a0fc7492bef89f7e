#pragma once
// Content modules: JSON files under the resource folder, named by module path with dots or
// slashes ("data.tower1.levels.01_01" is data/tower1/levels/01_01.json). Each file is read once
// and shared read-only until it is let go.
#include <nlohmann/json.hpp>

#include <string>

namespace content {

// The module's record; null (with one console line) when the file is missing or undecodable.
const nlohmann::json& load(const std::string& module);
// Reads the module's file now and decodes it on a worker thread, so that a frame that loads a
// level need not: the next load takes the record from the worker (waiting for it if need be).
void loadAhead(const std::string& module);
// The file a module name stands for, relative to the resource folder.
std::string fileFor(const std::string& module);
// Lets one module's record go (a level that is over); a later load reads the file again.
void forget(const std::string& module);
// Whether the module's record is in memory now (or on its way there from loadAhead).
bool held(const std::string& module);
// Forgets every loaded module (tests that change the resource folder).
void clear();

}  // namespace content
