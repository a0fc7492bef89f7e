/*
 * Both loadRemoteImage overloads pack their arguments into one RemoteImageCall and pass it to
 * start, which shows it to the registered hooks, checks the method and begins the download. The
 * download's callback later builds the image from the saved file and passes it, or the error, to
 * the listener. The hook list is shared by all calls.
 */
#include "engine/remote_image.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/http.h"

namespace engine {

namespace {

std::vector<std::pair<uint64_t, RemoteImageHook>> g_hooks;
uint64_t g_nextHook = 1;

int start(const RemoteImageCall& call, RemoteImageListener listener) {
    auto hooks = g_hooks;  // a hook may add or remove hooks
    for (auto& [id, hook] : hooks) hook(call);
    // Runs the listener before start returns, so the caller hears of a refusal before it has the
    // 0. Hooks have already seen the call by then.
    auto refuse = [&](const std::string& why) {
        console("remote image: " + call.url + " not fetched: " + why);
        if (listener) listener({.isError = true, .url = call.url, .errorMessage = why});
        return 0;
    };
    if (call.method != "GET") return refuse("the method " + call.method + " is not GET");
    http::DownloadOptions o;
    o.filename = call.filename;
    o.base = call.base;
    o.maxBytes = call.params.maxBytes;
    o.timeoutMs = call.params.timeoutMs;
    // The callback owns copies of the call and the listener, since it can run after the caller's
    // arguments are gone.
    return http::client().download(
        call.url, o, [call, listener = std::move(listener)](const http::Event& e) {
            if (e.phase != http::Phase::Ended) return;
            RemoteImageEvent out{.isError = e.isError,
                                 .url = call.url,
                                 .status = e.status,
                                 .errorMessage = e.errorMessage};
            // Looked up on completion, not captured at the start, so no pointer to an ended
            // runtime is kept.
            Runtime* rt = Runtime::current();
            if (!e.isError) {
                out.target = newImage(rt ? &rt->stage() : nullptr, call.filename, call.base);
                if (call.at) {
                    out.target->x = call.at->x;
                    out.target->y = call.at->y;
                }
            }
            if (listener) listener(out);
        });
}

}  // namespace

int loadRemoteImage(const std::string& url, const std::string& method, RemoteImageListener listener,
                    const std::string& filename, files::Base base, std::optional<Point> at) {
    // The empty braces keep the default limits: 30000 ms and 8 << 20 = 8388608 bytes.
    return start({url, method, {}, filename, base, at}, std::move(listener));
}

int loadRemoteImage(const std::string& url, const std::string& method, RemoteImageListener listener,
                    const RemoteImageParams& params, const std::string& filename, files::Base base,
                    std::optional<Point> at) {
    return start({url, method, params, filename, base, at}, std::move(listener));
}

uint64_t addRemoteImageHook(RemoteImageHook hook) {
    g_hooks.emplace_back(g_nextHook, std::move(hook));
    // The first hook gets 1, the next 2; removal doesn't free an id for reuse.
    return g_nextHook++;
}

void removeRemoteImageHook(uint64_t id) {
    // An unknown id matches nothing and leaves the list unchanged.
    std::erase_if(g_hooks, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
