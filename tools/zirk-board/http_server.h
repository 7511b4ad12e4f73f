#pragma once
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "tools/zirk-board/board_service.h"
#include "tools/zirk-board/thread_pool.h"

namespace zirk::board {

// What a connection may send and how long it may take: the contract's limits.
struct HttpLimits {
    size_t Connections = 256;     // more at once are answered 503
    size_t HeaderBytes = 16384;   // a request's line and headers; more: 431
    size_t BodyBytes = 524288;    // more: 413, before the body is read
    int RequestSeconds = 10;      // a request not received whole by then: 408
    int BusyRetrySeconds = 2;     // the Retry-After of a 503
};

class HttpSession;

// HTTP/1.1 over Boost.Beast: reads each request whole within the limits, hands it to the
// handler on the pool's threads and writes the reply, keeping the connection for the next
// request unless it is closing.
class HttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    // Takes the address; throws boost::system::system_error when it cannot.
    HttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, Handler handler, ThreadPool& pool,
               HttpLimits limits = {});

    boost::asio::ip::tcp::endpoint Local() const { return acceptor_.local_endpoint(); }
    void Start();
    // Takes no new connection; the idle ones are closed, the ones in flight finish.
    void Stop();

private:
    friend class HttpSession;
    void Accept();
    void Enrol(HttpSession* session, const std::shared_ptr<HttpSession>& shared);
    void Leave(HttpSession* session);

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    Handler handler_;
    ThreadPool& pool_;
    const HttpLimits limits_;
    std::atomic<size_t> connections_{0};
    std::atomic<bool> stopping_{false};
    std::mutex sessionsMutex_;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
};

}  // namespace zirk::board
