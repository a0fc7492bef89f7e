#pragma once
// HTTP downloads and uploads on a worker thread. Every request reports to its listener on the
// frame thread (through mainThread()): optionally "began" and "progress" events, then exactly
// one "ended" event, unless it was cancelled. A status of 400 or more is an error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files.h"

namespace engine::http {

enum class Phase { Began, Progress, Ended };
const char* phaseName(Phase p);

struct Event {
    int requestId = 0;
    Phase phase = Phase::Ended;
    bool isError = false;
    int status = 0;  // the HTTP status, 0 when no response came
    std::string url;
    // A download's file path once it is complete; an upload's response body.
    std::string response;
    std::string errorMessage;
    int64_t bytesTransferred = 0;
    int64_t bytesEstimated = 0;  // 0 when the server did not say
};
using Listener = std::function<void(const Event&)>;

struct DownloadOptions {
    // The destination: name inside the base folder (it may not leave the folder).
    std::string filename;
    files::Base base = files::Base::Documents;
    int64_t maxBytes = 8 << 20;
    int timeoutMs = 30000;
    bool progress = false;  // also report "began" and "progress"
};

struct UploadOptions {
    // Appended to the address after "?"; characters outside the URL set are percent-encoded.
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType = "application/octet-stream";
    int64_t maxFileBytes = 16 << 20;
    int64_t maxResponseBytes = 1 << 20;
    int timeoutMs = 30000;
    bool progress = false;
};

// query with every byte outside the URL's safe set written as %XX.
std::string encodeQuery(const std::string& query);

// Only http and https addresses are taken (isWebAddress), redirects included.
class Client {
  public:
    Client();
    ~Client();  // cancels what is still running and waits for the worker
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // GET url into the destination file: written under a temporary name in the same folder and
    // renamed over the destination only when the whole body has arrived with a good status, so
    // an existing file is never left half-written or replaced by an error page.
    int download(const std::string& url, const DownloadOptions& options, Listener listener);
    // POST the file's bytes to url?query with the given headers and content type.
    int upload(const std::string& url, const std::filesystem::path& file,
               const UploadOptions& options, Listener listener);
    // No further events for the request; a partial download is deleted.
    void cancel(int requestId);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process's client.
Client& client();

}  // namespace engine::http
