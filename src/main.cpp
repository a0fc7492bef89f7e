#include <cstdio>

#include "config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/test_card.h"

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    engine::RuntimeOptions opts = engine::parseCommandLine(argc, argv);
    for (const auto& e : opts.errors) engine::console("quillmoor: " + e);
    if (opts.resources.empty()) engine::files::setResourceDir(config::defaultResourceDir());
    engine::Runtime rt(opts);
    engine::showTestCard(rt);
    return rt.run();
}
