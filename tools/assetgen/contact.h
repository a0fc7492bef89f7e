// Contact sheets for review: one PNG per kind of picture, every picture at a glance with its
// resource path under it.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

// Keeps a small copy of a finished picture (thread-safe).
void keepThumbnail(const std::string& kind, const std::string& path, cairo_surface_t* picture);
// The same, from a picture already in the resource folder.
void keepThumbnailOf(const std::string& kind, const std::string& path,
                     const std::filesystem::path& file);
// Writes "<kind>.png" for every kind kept so far; false after a console line on failure.
bool writeContactSheets(const std::filesystem::path& dir);

}  // namespace assetgen
