#pragma once
// An image from a web address: an HTTP GET through the HTTP service into a file (the temporary
// folder unless told otherwise), then an image of that file on the stage. The listener hears
// once, on the frame thread, with the image or the error.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/files.h"

namespace engine {

struct RemoteImageEvent {
    bool isError = false;
    std::string url;
    int status = 0;  // the HTTP status, 0 when no response came
    std::string errorMessage;
    std::shared_ptr<ImageObject> target;  // the image; null on an error
};
using RemoteImageListener = std::function<void(const RemoteImageEvent&)>;

// What the download may take.
struct RemoteImageParams {
    int timeoutMs = 30000;
    int64_t maxBytes = 8 << 20;
};

// One call as it was made, for the hooks below.
struct RemoteImageCall {
    std::string url, method;
    RemoteImageParams params;
    std::string filename;
    files::Base base = files::Base::Temporary;
    std::optional<Point> at;
};

// Fetches url with method ("GET", the only one taken) into filename inside base and makes an
// image of it on the stage, its centre at `at` when given. Returns the HTTP request's id, or 0
// when the call is refused (the listener then hears the error at once).
int loadRemoteImage(const std::string& url, const std::string& method, RemoteImageListener listener,
                    const std::string& filename, files::Base base = files::Base::Temporary,
                    std::optional<Point> at = {});
int loadRemoteImage(const std::string& url, const std::string& method, RemoteImageListener listener,
                    const RemoteImageParams& params, const std::string& filename,
                    files::Base base = files::Base::Temporary, std::optional<Point> at = {});

// Hooks told of every call before it goes on unchanged (the texture-memory monitor notes which
// file holds which address).
using RemoteImageHook = std::function<void(const RemoteImageCall&)>;
uint64_t addRemoteImageHook(RemoteImageHook hook);
void removeRemoteImageHook(uint64_t id);

}  // namespace engine
