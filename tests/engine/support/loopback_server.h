/*
 * The constructor opens the listening socket and starts a thread that reads one request per
 * connection, passes it to the handler, records it and then writes the reply. Tests get addresses
 * from url() and look at the traffic through requests(), whose list is shared with that thread
 * under a mutex. The port is chosen by the system, so servers can run side by side.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for network tests. It answers one connection at a time
// from a handler, records what it was sent, and stops when destroyed or after 30 s at most.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The path and query are split at the first "?" and left undecoded. If a header is repeated, the
// last value stays.
struct SeenRequest {
    std::string method, path, query;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;
    // Length announces the true size, UntilClose announces none and lets the closing connection
    // mark the end, and CutOff announces more than is sent, so the client sees a body that breaks
    // off.
    enum class Framing { Length, UntilClose, CutOff } framing = Framing::Length;
    int delayMs = 0;  // before the reply is written
};

class LoopbackServer {
  public:
    using Handler = std::function<Reply(const SeenRequest&)>;

    // The handler runs on the server's thread, so data it shares with the test needs its own
    // synchronisation.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port; getsockname below reads back which one it gave.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        // Join before closing, so that the thread never polls a descriptor that is closed or
        // already reused.
        thread_.join();
        ::close(listen_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Returns a copy, since the thread may append at any time. Requests are recorded before their
    // reply is written, so a client that has its reply will find its request here.
    std::vector<SeenRequest> requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    bool stopping() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    void run() {
        while (!stopping()) {
            pollfd p{listen_, POLLIN, 0};
            // The 50 ms limit lets the loop notice a stop request while no client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            int conn = ::accept(listen_, nullptr, nullptr);
            if (conn < 0) continue;
            // Each receive waits two seconds at most, so a silent client cannot hold the thread
            // for good.
            timeval tv{2, 0};
            ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            serve(conn);
            ::close(conn);
        }
    }

    void serve(int conn) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(conn, buf, sizeof buf, 0);
            // A connection that ends or times out before the blank line gets no reply and is not
            // recorded.
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
        }
        SeenRequest req;
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // "/a?b=1", giving path "/a" and query "b=1".
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        req.method = first.substr(0, sp1);
        std::string target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t q = target.find('?');
        req.path = target.substr(0, q);
        if (q != std::string::npos) req.query = target.substr(q + 1);
        // A request without headers has no line end in head, hence the check for npos.
        for (size_t pos = lineEnd + 2; lineEnd != std::string::npos && pos < head.size();) {
            size_t end = head.find("\r\n", pos);
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            req.headers[name] = value;
            if (end == std::string::npos) break;
            pos = end + 2;
        }
        size_t want =
            req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // The receive that completed the headers may already have brought part of the body.
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < want) {
            ssize_t n = ::recv(conn, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.body.append(buf, static_cast<size_t>(n));
        }
        // Called without the lock held, so a handler may itself call requests(); the current
        // request is not in that list yet.
        Reply reply = handler_(req);
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(req);
        }
        // Sleeping in 10 ms slices lets destruction cut a long delay short; a delay of 25 takes
        // three slices.
        for (int waited = 0; waited < reply.delayMs && !stopping(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string out =
            "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        if (reply.framing == Reply::Framing::Length) {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        } else if (reply.framing == Reply::Framing::CutOff) {
            // A 5-byte body is announced as 150 bytes, and an empty one as 100.
            out += "Content-Length: " + std::to_string(reply.body.size() * 10 + 100) + "\r\n";
        }
        out += "\r\n" + reply.body;
        for (size_t sent = 0; sent < out.size();) {
            // MSG_NOSIGNAL turns a client that has hung up into an error return instead of a
            // SIGPIPE that would end the test process. A send may take just part of the data,
            // hence the loop.
            ssize_t n = ::send(conn, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(conn, SHUT_RDWR);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    std::thread thread_;
};

}  // namespace testing_support
