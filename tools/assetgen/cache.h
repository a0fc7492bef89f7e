// What was made on the last run, so that a rebuild makes only the assets whose entry,
// descriptors or generator changed: the resource folder keeps one key per asset.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {

struct AssetFiles {
    std::string id;                    // the asset's first file, naming it in the cache
    std::vector<std::string> outputs;  // every file it writes into the resource folder
    std::string sheetKind;             // its contact sheet ("" for none)
    uint64_t key = 0;                  // what it is made from
    bool always = false;               // a committed real asset: copied every run
};

// The files and key of one manifest entry of the given section.
AssetFiles assetFiles(const Context& ctx, const std::string& section, const nlohmann::json& e);
// A key for the generator itself: a new build of it makes everything again.
uint64_t generatorFingerprint();

class Cache {
  public:
    Cache(fs::path file, uint64_t fingerprint);
    bool stale(const AssetFiles& a, const fs::path& out) const;
    void made(const AssetFiles& a);
    // Written whole through a temporary file; false after a console line.
    bool save() const;

  private:
    fs::path file_;
    uint64_t fingerprint_;
    std::map<std::string, uint64_t> keys_;
};

}  // namespace assetgen
