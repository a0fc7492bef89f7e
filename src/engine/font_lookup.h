#pragma once
// Finding installed font files through fontconfig.
#include <string>

namespace engine {

// The file of the installed font that best matches a fontconfig pattern: a family name
// ("DejaVu Sans"), optionally with properties ("DejaVu Sans:bold"). fontconfig falls back to a
// near face when the family is missing; empty (with a console line) only when no font is
// installed at all. Looked up once per pattern.
std::string fontFileFor(const std::string& pattern);

}  // namespace engine
