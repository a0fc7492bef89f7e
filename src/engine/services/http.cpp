/*
 * Runs HTTP transfers on one worker thread with libcurl's multi interface. download and upload
 * check their arguments on the calling thread and build a Job; submit puts an accepted one in a
 * locked queue, refuse reports a bad one. The worker's loop takes the queue, starts the jobs, lets
 * curl drive the callbacks, then calls finish and drop. The mutex guards the queue, the cancel
 * list and the flags, while the running map belongs to the worker. Listeners run only from
 * closures posted to the main thread.
 */
#include "engine/services/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/services/reserved_names.h"
#include "engine/services/web_address.h"

namespace engine::http {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Began:
            return "began";
        case Phase::Progress:
            return "progress";
        case Phase::Ended:
            return "ended";
    }
    // Reached only by a value that is none of the enumerators.
    return "ended";
}

std::string encodeQuery(const std::string& query) {
    return percentEncode(query, "=&+%,;:@/!$'()*");
}

namespace {

// Letters, digits and the marks HTTP allows in a token. A colon or space is refused, since it
// would end the name early.
bool isHeaderName(const std::string& s) {
    static const std::string extra = "!#$%&'*+-.^_`|~";
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (!std::isalnum(c) && extra.find(static_cast<char>(c)) == std::string::npos) return false;
    }
    return true;
}

// A line break would end this header and begin another, and a zero byte would cut the C string
// handed to curl.
bool isHeaderValue(const std::string& s) {
    for (unsigned char c : s) {
        if (c == '\r' || c == '\n' || c == 0) return false;
    }
    return true;
}

// One request and all it holds: curl handle, header list, files and buffers. It stays on the heap
// behind a unique_ptr because curl keeps its address as callback data; moving the pointer between
// queue and map leaves that address valid.
struct Job {
    int id = 0;
    bool isDownload = true;
    std::string url;
    Listener listener;
    // Shared with the flags map and with posted events, so it can be set and read without touching
    // the Job, which may already be gone.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    bool progress = false;
    int timeoutMs = 30000;

    // Download: the destination and the temporary file beside it.
    fs::path dest, temp;
    int fd = -1;
    // Limit on the body received; for an upload, that is the response.
    int64_t maxBytes = 0;
    // Upload: the file sent and the response kept.
    std::FILE* in = nullptr;
    int64_t uploadSize = 0;
    std::string body;
    curl_slist* headers = nullptr;

    CURL* easy = nullptr;
    int64_t received = 0;
    // These two record why onBody stopped the transfer, as curl itself reports only a write error.
    bool overLimit = false;
    bool writeFailed = false;
    bool began = false;
    Clock::time_point lastProgress{};
    char errbuf[CURL_ERROR_SIZE] = {};

    // Covers every way a request can end. The easy handle goes first because curl still refers to
    // the header list, the file and errbuf. A temp path that is still set means the download did
    // not complete, so the file is deleted.
    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (in) std::fclose(in);
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) {
            std::error_code ec;
            fs::remove(temp, ec);
        }
    }

    // The closure copies the listener and the flag instead of keeping the Job, which is often
    // destroyed before the main thread gets to it. The flag is read at delivery, so a cancel also
    // silences events already waiting in the queue.
    void post(Event e) const {
        e.requestId = id;
        e.url = url;
        mainThread().post([listener = listener, flag = cancelled, e = std::move(e)] {
            if (!*flag && listener) listener(e);
        });
    }

    void fail(const std::string& message, int status = 0) const {
        Event e;
        e.isError = true;
        e.status = status;
        e.errorMessage = message;
        e.bytesTransferred = received;
        post(std::move(e));
    }

    // 0 when there is no handle or no response arrived.
    long status() const {
        long code = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }
};

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* job = static_cast<Job*>(user);
    // curl passes header lines one at a time and the status line starts with "HTTP/". A redirect
    // brings several status lines; began lets only the first one through.
    if (!job->began && job->progress && size * n >= 5 && std::string_view(data, 5) == "HTTP/") {
        job->began = true;
        Event e;
        e.phase = Phase::Began;
        job->post(std::move(e));
    }
    return size * n;
}

size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t len = size * n;
    job->received += static_cast<int64_t>(len);
    // Counts the bytes that really arrive, so the limit holds even when the server announces no
    // length. Returning less than was offered makes curl abort the transfer.
    if (job->received > job->maxBytes) {
        job->overLimit = true;
        return 0;
    }
    if (!job->isDownload) {
        job->body.append(data, len);
        return len;
    }
    for (size_t done = 0; done < len;) {
        // write may take only part of the data: if 1000 of 4096 bytes go out, the next turn starts
        // at offset 1000. An interrupted call is simply repeated.
        ssize_t w = ::write(job->fd, data + done, len - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            job->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    return len;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
               curl_off_t ulNow) {
    auto* job = static_cast<Job*>(user);
    auto now = Clock::now();
    // At most one progress event in 100 ms, and none before "began". Returning 0 tells curl to go
    // on; another value could abort the transfer.
    if (!job->began || now - job->lastProgress < std::chrono::milliseconds(100)) return 0;
    job->lastProgress = now;
    Event e;
    e.phase = Phase::Progress;
    e.bytesTransferred = job->isDownload ? dlNow : ulNow;
    e.bytesEstimated = job->isDownload ? dlTotal : ulTotal;
    job->post(std::move(e));
    return 0;
}

// Finishes a transfer that curl has ended: decides the outcome and reports it.
void finish(Job& job, CURLcode code) {
    int status = static_cast<int>(job.status());
    std::string error;
    if (code != CURLE_OK) {
        // The job's own flags are looked at before curl's text, which would describe a stop by
        // onBody only as a failed write.
        if (job.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            error = "response larger than " + std::to_string(job.maxBytes) + " bytes";
        } else if (job.writeFailed) {
            error = "cannot write " + job.dest.filename().string();
        } else {
            error = job.errbuf[0] ? job.errbuf : curl_easy_strerror(code);
        }
    } else if (status >= 400) {
        error = "HTTP status " + std::to_string(status);
    } else if (job.isDownload) {
        // The data is flushed and the file closed before the rename, so the destination name never
        // points to a file whose writing failed. close stands first in its expression so that it
        // runs even after a failed fsync, and fd becomes -1 so the destructor does not close it
        // again.
        bool ok = ::fsync(job.fd) == 0;
        ok = ::close(job.fd) == 0 && ok;
        job.fd = -1;
        std::error_code ec;
        if (ok) fs::rename(job.temp, job.dest, ec);
        if (!ok || ec) {
            error = "cannot save " + job.dest.filename().string();
        } else {
            // The temporary name no longer exists; clearing it leaves the destructor nothing to
            // remove.
            job.temp.clear();
        }
    }
    if (!error.empty()) {
        job.fail(error, status);
        return;
    }
    Event e;
    e.status = status;
    e.response = job.isDownload ? job.dest.string() : job.body;
    e.bytesTransferred = job.received;
    e.bytesEstimated = job.received;
    job.post(std::move(e));
}

}  // namespace

struct Client::Impl {
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<int> cancels;
    // Lets cancel reach the flag of a job that the worker owns. An entry is added in submit and
    // erased in drop.
    std::map<int, std::shared_ptr<std::atomic<bool>>> flags;
    std::atomic<int> nextId{1};
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread worker;

    // Worker thread only.
    std::map<CURL*, std::unique_ptr<Job>> running;

    // Runs on the worker. Ownership passes to the running map only once curl has accepted the
    // handle; on the earlier returns the job reports an error and is destroyed here.
    void start(std::unique_ptr<Job> job) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            job->fail("cannot start the request");
            return;
        }
        job->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
        // Keeps curl from using signals for timeouts, which do not suit a program with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Applies the same limit to redirects, so a server cannot send the request on to another
        // kind of address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job->timeoutMs));
        // Connecting gets at most 10 seconds of the total: a timeout of 30000 gives 10000, one of
        // 4000 stays 4000.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min(job->timeoutMs, 10000)));
        // Requests to this machine go direct even when the environment names a proxy.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        if (!appName().empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, appName().c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errbuf);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
        if (job->progress) {
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
        }
        if (job->isDownload) {
            // Lets curl give up early when the announced length is already too large; onBody
            // catches the rest.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(job->maxBytes));
        } else {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // No read function is set, so curl reads the body from this FILE with fread, up to the
            // size given next.
            curl_easy_setopt(easy, CURLOPT_READDATA, job->in);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(job->uploadSize));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            job->fail("cannot start the request");
            return;
        }
        running[easy] = std::move(job);
    }

    // The handle must leave the multi handle before erase destroys the Job and cleans it up. The
    // id is copied first, as the Job is gone when the flag is erased.
    void drop(CURL* easy) {
        curl_multi_remove_handle(multi, easy);
        int id = running[easy]->id;
        running.erase(easy);
        std::lock_guard lock(mutex);
        flags.erase(id);
    }

    void loop() {
        while (!stop) {
            std::vector<std::unique_ptr<Job>> fresh;
            std::vector<int> cancelled;
            {
                // Both lists are taken under one lock and new jobs are started before cancels are
                // handled, so a request cancelled right after it was submitted is found in
                // running.
                std::lock_guard lock(mutex);
                fresh.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& job : fresh) start(std::move(job));
            for (int id : cancelled) {
                for (auto& [easy, job] : running) {
                    if (job->id == id) {
                        // drop erases the entry this loop stands on, so the loop must be left at
                        // once.
                        drop(easy);
                        break;
                    }
                }
            }
            int still = 0;
            curl_multi_perform(multi, &still);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = running.find(msg->easy_handle);
                if (it == running.end()) continue;
                // finish needs the handle for the status, so it comes before drop. After drop, msg
                // is no longer valid either.
                finish(*it->second, msg->data.result);
                drop(msg->easy_handle);
            }
            // Sleeps until there is network activity, a wakeup or 500 ms have passed. A wakeup
            // sent before the poll begins is not lost: it makes the poll return at once.
            curl_multi_poll(multi, nullptr, 0, 500, nullptr);
        }
        while (!running.empty()) drop(running.begin()->first);
    }

    // The flag is stored under the same lock that makes the job visible to the worker, so drop
    // cannot run before the entry exists. The id is read first because the job is moved away.
    int submit(std::unique_ptr<Job> job) {
        int id = job->id;
        std::lock_guard lock(mutex);
        flags[id] = job->cancelled;
        incoming.push_back(std::move(job));
        curl_multi_wakeup(multi);
        return id;
    }

    // A request refused before it starts still ends with one error event.
    int refuse(std::unique_ptr<Job> job, const std::string& why) {
        console("http: request refused: " + why);
        // Posted like other events, so the listener does not run inside download or upload, and
        // the caller has the id before the error arrives.
        job->fail(why);
        return job->id;
    }
};

namespace {

// Why a request to the address's host is never made (a reserved name), or nothing.
std::optional<std::string> refusedHost(const std::string& url) {
    auto host = hostOf(url);
    if (!host) return "no host in the address";
    if (isReservedName(*host)) return "the reserved name " + *host + " is never looked up";
    return std::nullopt;
}

}  // namespace

Client::Client() : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    // curl's global setup must happen once, before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    mainThread();  // constructed first, so it outlives the worker's last post
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([this] { impl_->loop(); });
}

Client::~Client() {
    // Set before the wakeup, or the worker could look at the old value and sleep again. After the
    // join no other thread uses the queue, so it is cleared without the lock; jobs that never
    // started delete their temporary files. Unfinished requests get no "ended" event.
    impl_->stop = true;
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    impl_->incoming.clear();
    curl_multi_cleanup(impl_->multi);
}

int Client::download(const std::string& url, const DownloadOptions& options, Listener listener) {
    auto job = std::make_unique<Job>();
    job->id = impl_->nextId++;
    job->url = url;
    job->listener = std::move(listener);
    job->progress = options.progress;
    // curl takes a timeout of 0 as no timeout at all, so the least is 1 ms.
    job->timeoutMs = std::max(1, options.timeoutMs);
    job->maxBytes = std::max<int64_t>(0, options.maxBytes);
    if (!isWebAddress(url)) return impl_->refuse(std::move(job), "not an http or https address");
    if (auto why = refusedHost(url)) return impl_->refuse(std::move(job), *why);
    auto dest = files::pathFor(options.filename, options.base);
    if (!dest || options.filename.empty()) {
        return impl_->refuse(std::move(job), "bad file name " + options.filename);
    }
    job->dest = *dest;
    // For "map.png" and request 7 this is ".map.png.part7". Being in the same folder, it can be
    // renamed over the destination in one step, and the number keeps two downloads of the same
    // file apart.
    job->temp =
        dest->parent_path() / ("." + dest->filename().string() + ".part" + std::to_string(job->id));
    job->fd = ::open(job->temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (job->fd < 0) {
        // Nothing was opened, so the destructor must not delete whatever has that name.
        job->temp.clear();
        return impl_->refuse(std::move(job), "cannot write in the folder of " + options.filename);
    }
    return impl_->submit(std::move(job));
}

int Client::upload(const std::string& url, const fs::path& file, const UploadOptions& options,
                   Listener listener) {
    auto job = std::make_unique<Job>();
    job->id = impl_->nextId++;
    job->isDownload = false;
    job->url = url;
    job->listener = std::move(listener);
    job->progress = options.progress;
    job->timeoutMs = std::max(1, options.timeoutMs);
    job->maxBytes = std::max<int64_t>(0, options.maxResponseBytes);
    // A '#' is refused because a query added behind it would belong to the fragment, which is not
    // sent to the server.
    if (!isWebAddress(url) || url.find('#') != std::string::npos) {
        return impl_->refuse(std::move(job), "not an http or https address");
    }
    if (auto why = refusedHost(url)) return impl_->refuse(std::move(job), *why);
    if (!options.query.empty()) {
        // An address that already has a query is extended: "?a=1" with "b=2" becomes "?a=1&b=2".
        job->url += (url.find('?') == std::string::npos ? "?" : "&") + encodeQuery(options.query);
    }
    for (const auto& [name, value] : options.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value)) {
            return impl_->refuse(std::move(job), "bad header " + name);
        }
        job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
    }
    if (!isHeaderValue(options.contentType)) {
        return impl_->refuse(std::move(job), "bad content type");
    }
    job->headers =
        curl_slist_append(job->headers, ("Content-Type: " + options.contentType).c_str());
    // Send the body at once instead of waiting for "100 Continue".
    job->headers = curl_slist_append(job->headers, "Expect:");
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) return impl_->refuse(std::move(job), "cannot read " + file.filename().string());
    if (static_cast<int64_t>(size) > options.maxFileBytes) {
        return impl_->refuse(std::move(job), file.filename().string() + " is too large to send");
    }
    job->uploadSize = static_cast<int64_t>(size);
    job->in = std::fopen(file.c_str(), "rb");
    if (!job->in) return impl_->refuse(std::move(job), "cannot read " + file.filename().string());
    return impl_->submit(std::move(job));
}

void Client::cancel(int requestId) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->flags.find(requestId);
    // An unknown, refused or finished id has no flag, so the call does nothing.
    if (it == impl_->flags.end()) return;
    *it->second = true;
    // The flag stops the events at once; this entry makes the worker end the transfer and delete
    // its partial file.
    impl_->cancels.push_back(requestId);
    curl_multi_wakeup(impl_->multi);
}

Client& client() {
    static Client c;
    return c;
}

}  // namespace engine::http
