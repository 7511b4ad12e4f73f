/*
 * Accepts TCP connections and, up to a cap, runs each as a session that reads a request, has the
 * handler answer it on the thread pool, writes the reply, then reads again or closes. A session's
 * steps are chained by completion handlers on its own strand, so its fields need no lock; the
 * handler call leaves the strand and its reply is posted back. Server and sessions share the
 * connection count, the stopping flag and a map of weak pointers through which a stop finds them.
 * Requests over a limit bypass the handler: they are refused, drained and closed.
 */
#include "tools/zirk-board/http_server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <exception>
#include <optional>
#include <strings.h>

#include "tools/zirk-board/percent_decoding.h"

namespace zirk::board {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

namespace {

// After a reply to a request whose rest was not read (413, 431, 408, 503), the rest is
// read and dropped for this long, so that the client reads the reply rather than a reset.
constexpr auto LingerTime = std::chrono::seconds(2);
// 1 MiB: 128 full reads into drain_ just reach it, and the next byte closes the connection.
constexpr size_t LingerBytes = size_t{1} << 20;
// Connections past this many are closed at once, unanswered: the 503s cost too.
constexpr size_t ConnectionsHardCap = 4;  // times HttpLimits::Connections

// async_write only points at these bytes, so they must outlast the call.
constexpr std::string_view ContinueLine = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

// Pending handlers own the session through their shared pointers; when the last ends without
// starting another step, it is destroyed. A new asynchronous step must capture self too.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(HttpServer& server, tcp::socket socket, bool busy)
        : server_(server), socket_(std::move(socket)), timer_(socket_.get_executor()), busy_(busy) {
        // Uncounted in the destructor, so a session counts for as long as a handler keeps it
        // alive, even once its socket is closed.
        ++server_.connections_;
    }
    ~HttpSession() {
        --server_.connections_;
        // The weak pointer has expired by now, so the entry is found by the raw pointer. Leave
        // locks sessionsMutex_, so the last reference must not be dropped under that lock.
        server_.Leave(this);
    }

    void Start() { ReadRequest(); }

    // From Stop: a connection waiting for its next request is closed now.
    void CloseIfIdle() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            // Bytes already received mean a request is on its way; it is left to finish or time
            // out.
            if (self->idle_ && !(self->parser_ && self->parser_->got_some()) && self->buffer_.size() == 0) self->Close();
        });
    }

private:
    void ReadRequest() {
        // Catches a stop that came while the previous reply was being written, after keepAlive was
        // decided.
        if (server_.stopping_ && !first_) return Close();
        // A Beast parser serves one message. buffer_ is kept, as it may already hold the start of
        // the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits_.HeaderBytes));
        parser_->body_limit(server_.limits_.BodyBytes);
        timedOut_ = false;
        idle_ = true;
        // One deadline covers headers and body: by default, headers that take 7 s leave 3 s for
        // the body.
        timer_.expires_after(std::chrono::seconds(server_.limits_.RequestSeconds));
        timer_.async_wait([self = shared_from_this()](error_code ec) {
            if (ec) return;
            // Cancelling ends the read but leaves the socket open for a 408. The flag tells this
            // abort from the one Close causes.
            self->timedOut_ = true;
            error_code ignored;
            self->socket_.cancel(ignored);
        });
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](error_code ec, size_t) { self->OnHeader(ec); });
    }

    void OnHeader(error_code ec) {
        idle_ = false;
        if (timedOut_) {
            // A connection kept for a next request that never came is closed without a word.
            if (first_ || parser_->got_some() || buffer_.size() > 0) return Refuse(408, "the request was not received within 10 s");
            return Close();
        }
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted) {
            return Close();
        }
        if (ec == http::error::header_limit) return Refuse(431, "the request's headers are over 16 KiB");
        // A Content-Length over the limit is refused by the parser as soon as it reads it.
        if (ec == http::error::body_limit) return Refuse(413, "the body is over 524288 bytes");
        if (ec) return Refuse(400, "not an HTTP request: " + ec.message());
        // Refused only once the headers are in, so the 503 answers a request. busy_ was settled at
        // accept and holds even if others have left since.
        if (busy_) return Refuse(503, "more than 256 connections at once: try again");
        const auto length = parser_->content_length();
        if (length && *length > server_.limits_.BodyBytes) return Refuse(413, "the body is over 524288 bytes");
        const auto& request = parser_->get();
        const auto expect = request[http::field::expect];
        // Such a client holds its body back until told to go on. With no body to come the parser
        // is already done and the line is not sent.
        if (!expect.empty() && strncasecmp(expect.data(), "100-continue", expect.size()) == 0 && !parser_->is_done()) {
            asio::async_write(socket_, asio::buffer(ContinueLine.data(), ContinueLine.size()),
                              [self = shared_from_this()](error_code written, size_t) {
                                  if (written) return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](error_code ec, size_t) { self->OnBody(ec); });
    }

    void OnBody(error_code ec) {
        // Tested before ec, because the timer's cancel arrives here as an aborted read.
        if (timedOut_) return Refuse(408, "the request was not received within 10 s");
        if (ec == http::error::body_limit) return Refuse(413, "the body is over 524288 bytes");
        if (ec) return Close();
        // The deadline is for receiving; the handler's time does not count.
        timer_.cancel();
        Dispatch();
    }

    void Dispatch() {
        auto& message = parser_->get();
        Request request;
        request.Method = std::string(message.method_string());
        const std::string_view target = message.target();
        const size_t question = target.find('?');
        // "/a?b=1" gives the path "/a", decoded, and the query "b=1", left as sent. Without a '?'
        // the whole target is the path.
        request.Path = PercentDecoded(target.substr(0, question), PlusIs::Plus);
        if (question != std::string_view::npos) request.Query = std::string(target.substr(question + 1));
        request.Authorization = std::string(message[http::field::authorization]);
        request.Body = std::move(message.body());
        const bool keepAlive = message.keep_alive();
        head_ = request.Method == "HEAD";
        first_ = false;
        // The pool's work keeps the server running until its reply is written.
        auto work = asio::make_work_guard(server_.io_);
        // No read, write or timer is pending while the handler runs, so this self is what keeps
        // the session alive.
        server_.pool_.Post([self = shared_from_this(), request = std::move(request), keepAlive, work]() mutable {
            Reply reply;
            try {
                reply = self->server_.handler_(request);
            } catch (const std::exception& error) {
                reply = ErrorReply(500, std::string("the server failed: ") + error.what());
            }
            asio::post(self->socket_.get_executor(), [self, reply = std::move(reply), keepAlive, work]() mutable {
                // stopping_ is read after the handler, so a stop during its work makes this the
                // connection's last reply.
                self->Write(std::move(reply), keepAlive && !self->server_.stopping_, false);
                // Released only after Write has begun its own operation, or the io_context could
                // run out of work in between.
                work.reset();
            });
        });
    }

    // Part of the request may still be unread and would be taken for the next one, so the
    // connection is never kept. head_ is cleared lest an earlier HEAD drop this body.
    void Refuse(unsigned status, const std::string& problem) {
        timer_.cancel();
        first_ = false;
        head_ = false;
        Reply reply = ErrorReply(status, problem);
        if (status == 503) reply.Headers.emplace_back("Retry-After", std::to_string(server_.limits_.BusyRetrySeconds));
        Write(std::move(reply), false, true);
    }

    void Write(Reply reply, bool keepAlive, bool linger) {
        // 11 is Beast's form of HTTP/1.1. The completion handler holds the response, which must
        // live until the write ends.
        auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(reply.Status), 11);
        response->set(http::field::server, "zirk-board");
        // How the page knows its server is a board without asking anything more: its own
        // page's Server-Timing (the navigation's, which a page script reads), and
        // X-Zirk-Board where that is not shown (a page not in a secure context). A proxy in
        // front keeps both where it may replace Server.
        response->set("X-Zirk-Board", "1");
        response->set("Server-Timing", "zirk-board");
        response->set(http::field::content_type, reply.ContentType);
        if (reply.ContentType == "application/json") response->set(http::field::cache_control, "no-store");
        // set replaces, so a reply's header wins over one of the same name above, while the length
        // and keep-alive set below have the last word.
        for (const auto& [name, value] : reply.Headers) response->set(name, value);
        response->keep_alive(keepAlive);
        const size_t length = reply.Body.size();
        // A HEAD reply gives the body's length but not the body.
        if (!head_) response->body() = std::move(reply.Body);
        response->content_length(length);
        http::async_write(socket_, *response, [self = shared_from_this(), response, keepAlive, linger](error_code ec, size_t) {
            if (ec) return self->Close();
            if (linger) return self->Linger();
            if (!keepAlive) return self->Close();
            self->ReadRequest();
        });
    }

    void Linger() {
        error_code ignored;
        // Only the sending side is shut: the client sees the reply end while its remaining bytes
        // are still read.
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        timer_.expires_after(LingerTime);
        timer_.async_wait([self = shared_from_this()](error_code ec) {
            if (!ec) self->Close();
        });
        Drain();
    }

    void Drain() {
        socket_.async_read_some(asio::buffer(drain_), [self = shared_from_this()](error_code ec, size_t got) {
            self->drained_ += got;
            if (ec || self->drained_ > LingerBytes) return self->Close();
            self->Drain();
        });
    }

    // Can run twice, as when the linger timer closes the socket and the aborted read then calls it
    // again; the errors of the second run are ignored.
    void Close() {
        error_code ignored;
        timer_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    HttpServer& server_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const bool busy_;
    bool first_ = true;
    bool idle_ = false;
    bool timedOut_ = false;
    bool head_ = false;
    char drain_[8192];
    size_t drained_ = 0;
};

HttpServer::HttpServer(asio::io_context& io, const tcp::endpoint& endpoint, Handler handler, ThreadPool& pool, HttpLimits limits)
    : io_(io), acceptor_(io), handler_(std::move(handler)), pool_(pool), limits_(limits) {
    acceptor_.open(endpoint.protocol());
    // Lets a restarted server bind while connections of its last run are still in TIME_WAIT.
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
}

void HttpServer::Start() { Accept(); }

void HttpServer::Accept() {
    // The strand becomes the socket's executor, and so the timer's: a session's handlers never
    // overlap, however many threads run io_.
    acceptor_.async_accept(asio::make_strand(io_), [this](error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (!ec) {
            const size_t open = connections_.load();
            // By default, with 256 open the next session is marked busy, and with 1024 open it is
            // closed here.
            if (open >= limits_.Connections * ConnectionsHardCap) {
                error_code ignored;
                socket.close(ignored);
            } else {
                socket.set_option(tcp::no_delay(true), ec);
                auto session = std::make_shared<HttpSession>(*this, std::move(socket), open >= limits_.Connections);
                Enrol(session.get(), session);
                session->Start();
            }
        }
        Accept();
    });
}

// The map holds weak pointers so that it does not keep finished sessions alive.
void HttpServer::Enrol(HttpSession* session, const std::shared_ptr<HttpSession>& shared) {
    std::lock_guard lock(sessionsMutex_);
    sessions_[session] = shared;
}

void HttpServer::Leave(HttpSession* session) {
    std::lock_guard lock(sessionsMutex_);
    sessions_.erase(session);
}

void HttpServer::Stop() {
    asio::post(io_, [this] {
        stopping_ = true;
        error_code ignored;
        acceptor_.close(ignored);
        // Declared outside the lock: if one of these is the last reference, its release runs
        // Leave, which takes the same mutex.
        std::vector<std::shared_ptr<HttpSession>> open;
        {
            std::lock_guard lock(sessionsMutex_);
            for (auto& [session, weak] : sessions_) {
                if (auto shared = weak.lock()) open.push_back(std::move(shared));
            }
        }
        for (const auto& session : open) session->CloseIfIdle();
    });
}

}  // namespace zirk::board
