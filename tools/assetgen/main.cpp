// Usage: assetgen <source dir> <resource dir> [--contact-sheets <dir>] [--labels]
//   --contact-sheets  also write one review sheet per kind of picture into <dir>
//   --labels          write each picture's file name over it (debugging only)
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "assetgen.h"
#include "cache.h"
#include "contact.h"

namespace assetgen {

bool copyRealAsset(const Context& ctx, const std::string& relPath) {
    fs::path real = ctx.source / relPath;
    std::error_code ec;
    if (!fs::is_regular_file(real, ec)) return false;
    fs::path dst = prepareOutput(ctx, relPath);
    fs::copy_file(real, dst, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", relPath.c_str(),
                     ec.message().c_str());
    return true;
}

fs::path prepareOutput(const Context& ctx, const std::string& relPath) {
    fs::path dst = ctx.out / relPath;
    std::error_code ec;
    fs::create_directories(dst.parent_path(), ec);
    return dst;
}

}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    Context ctx;
    fs::path sheetDir;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--labels")
            ctx.labels = true;
        else if (a == "--contact-sheets" && i + 1 < argc)
            sheetDir = argv[++i];
        else
            places.push_back(a);
    }
    if (places.size() != 2) {
        std::fprintf(stderr,
                     "usage: assetgen <source dir> <resource dir> [--contact-sheets <dir>] "
                     "[--labels]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    ctx.source = places[0];
    ctx.out = places[1];
    ctx.sheets = !sheetDir.empty();
    std::ifstream in(ctx.source / "art/manifest.json");
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (!in || manifest.is_discarded() || !manifest.is_object()) {
        std::fprintf(stderr, "assetgen: cannot read %s\n",
                     (ctx.source / "art/manifest.json").c_str());
        return 1;
    }

    // Each asset is made again only when its entry, its descriptors or the generator changed
    // since the last run, or when one of its files is missing.
    Cache cache(ctx.out / ".assetgen_cache", generatorFingerprint());
    struct Job {
        AssetFiles files;
        bool stale;
        std::function<bool(const Context&)> make;
    };
    std::vector<Job> jobs;
    auto queue = [&](const char* section, bool (*make)(const Context&, const nlohmann::json&)) {
        for (const auto& e : manifest.value(section, nlohmann::json::array())) {
            AssetFiles files = assetFiles(ctx, section, e);
            bool stale = cache.stale(files, ctx.out);
            jobs.push_back({files, stale, [e, make](const Context& c) { return make(c, e); }});
        }
    };
    queue("images", makeImage);
    queue("atlases", makeAtlas);
    queue("fonts", makeFont);
    queue("systemFonts", makeFont);
    queue("sounds", makeSound);

    // A kind's contact sheet is drawn again when one of its pictures is, or when it is missing.
    std::set<std::string> sheetKinds;
    for (const auto& j : jobs)
        if (ctx.sheets && !j.files.sheetKind.empty() &&
            (j.stale || !fs::exists(sheetDir / (j.files.sheetKind + ".png"))))
            sheetKinds.insert(j.files.sheetKind);

    std::atomic<size_t> next{0};
    std::atomic<int> failed{0}, made{0};
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < jobs.size();) {
                Job& j = jobs[i];
                Context local = ctx;
                local.sheets = sheetKinds.count(j.files.sheetKind) > 0;
                if (j.stale) {
                    ++made;
                    if (!j.make(local)) ++failed, j.stale = false;  // tried again next run
                } else if (local.sheets) {
                    keepThumbnailOf(j.files.sheetKind, j.files.id, ctx.out / j.files.id);
                }
            }
        });
    for (auto& w : workers) w.join();
    for (const auto& j : jobs)
        if (j.stale) cache.made(j.files);
    if (!cache.save()) ++failed;

    if (ctx.sheets && !writeContactSheets(sheetDir)) ++failed;  // only the kinds kept
    // Let go of the fonts cairo found through fontconfig, so that leak checks see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %d of %zu assets made in %.1f s, %d failed\n", made.load(), jobs.size(),
                secs, failed.load());
    return failed ? 1 : 0;
}
