/*
 * Answers HTTP requests for projects, reviews, files, health and analytics. The constructor wires
 * the routes through Configure; Bind must then succeed before Serve, which runs the accept loop
 * until Stop. A routed request passes BeforeRouting, then its handler, and ends in Log; the start
 * time and the collector's encoding travel between these steps in thread-local variables. Project
 * and review requests share Authorise, and storage errors in guarded handlers become 503. The
 * worker threads share one Impl, so whatever its handlers change must stand concurrent use.
 */
#include "backend/http/BackendServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "backend/http/AnalyticsCollector.h"
#include "backend/http/AnswerCache.h"
#include "backend/http/ProjectQuery.h"
#include "backend/http/RequestLog.h"
#include "backend/http/SecretsMatch.h"
#include "backend/http/StaticFiles.h"
#include "backend/storage/Storage.h"
#include "core/ErrorResponse.h"
#include "core/MessageResponse.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend {

namespace {

constexpr size_t kMaxReviewBytes = 2000;
constexpr size_t kMaxUserIdLength = 64;
constexpr size_t kKeepAliveRequests = 1000;
// Used in both directions: VideoAddress puts it before a file name and GetFile cuts it off, so it
// must agree with the /files/ route in Configure.
constexpr const char* kFilesMount = "/files/";
constexpr const char* kJson = "application/json";

bool IsUserId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxUserIdLength &&
           std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// Text the answers and the admin listing can carry: valid UTF-8 without NUL.
bool IsStorableText(const std::string& text) {
    // NUL is valid UTF-8, and dump would escape it instead of throwing, so it needs its own test.
    if (text.find('\0') != std::string::npos) return false;
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::optional<int32_t> ParseRating(const httplib::Request& req) {
    if (req.get_param_value_count("rating") != 1) return std::nullopt;
    std::string text = req.get_param_value("rating");
    int32_t rating = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rating);
    // The whole text must be used up: "4.5" stops at the point and is refused. Empty text and
    // numbers too large for int32_t come back as an error.
    if (error != std::errc() || end != text.data() + text.size() || rating < 0 || rating > 5)
        return std::nullopt;
    return rating;
}

// True when an If-None-Match list names `etag` (weak or strong) or is "*".
bool NoneMatchHits(const std::string& header, const std::string& etag) {
    size_t start = 0;
    while (start < header.size()) {
        // For W/"a", "b" and the etag "b", the first round cuts at the comma, strips W/ and
        // compares "a"; the second starts after the comma, finds no other and takes the rest. min
        // turns that npos into the header's end.
        size_t end = std::min(header.find(',', start), header.size());
        std::string tag = header.substr(start, end - start);
        tag.erase(0, tag.find_first_not_of(" \t"));
        tag.erase(tag.find_last_not_of(" \t") + 1);
        if (tag.starts_with("W/")) tag.erase(0, 2);
        if (tag == "*" || tag == etag) return true;
        start = end + 1;
    }
    return false;
}

// The body of refusals the HTTP library makes itself.
const char* StatusText(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "request body too large";
        case 414:
            return "request address too long";
        case 416:
            return "range not satisfiable";
        default:
            return "request refused";
    }
}

// When the current request started, for its log line; set before routing, per worker thread.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;
// A collector request's Content-Encoding, taken out before the library reads the body: the
// library would unpack it without a cap, and the signature is over the bytes as sent.
thread_local std::string collectorEncoding;

constexpr const char* kCollectorPrefix = "/v2/";

}  // namespace

struct BackendServer::Impl {
    Storage& storage;
    engine::TypeRegistry& types;
    // Must stand before log and files, which read it in the constructor: members are initialised
    // in the order declared here. The constructor writes this->options for them because the
    // parameter of the same name has been moved from by then.
    ServerOptions options;
    httplib::Server server;
    RequestLog log;
    StaticFiles files;
    AnswerCache answers;
    AnalyticsCollector collector;
    int port = -1;

    Impl(Storage& storage, engine::TypeRegistry& types, ServerOptions options)
        : storage(storage),
          types(types),
          options(std::move(options)),
          log(this->options.log),
          files(this->options.files),
          collector(storage) {}

    void Error(httplib::Response& res, int status, const std::string& detail) const {
        res.status = status;
        res.set_content(types.WriteRecord(quillon::shared::ErrorResponse{detail}).dump(), kJson);
    }

    struct Authorised {
        ProjectQuery query;
        int64_t revision = 0;
    };

    // The query of a project request with a matching signature; nullopt once `res` holds the
    // refusal (400 bad query, 404 unknown project, 401 wrong or missing signature).
    std::optional<Authorised> Authorise(const httplib::Request& req, httplib::Response& res) {
        std::string fault;
        std::optional<ProjectQuery> query = ProjectQuery::Parse(req.params, fault);
        if (!query) {
            Error(res, 400, fault);
            return std::nullopt;
        }
        std::optional<ProjectKey> key = storage.FindProject(query->projectId);
        if (!key) {
            Error(res, 404, fmt::format("no project {}", query->projectId));
            return std::nullopt;
        }
        // get_header_value reads one value, so the count is tested first to refuse a repeated
        // header.
        if (req.get_header_value_count("signature") != 1 ||
            !SecretsMatch(req.get_header_value("signature"), key->signature)) {
            Error(res, 401, "the signature does not match the project's");
            return std::nullopt;
        }
        return Authorised{std::move(*query), key->revision};
    }

    // Full http and https addresses pass unchanged. Other names go under the files mount in
    // escaped form: "a b.mp4" ends in /files/a%20b.mp4. The mount starts with a slash, so
    // publicUrl is expected without one at its end.
    std::string VideoAddress(const std::string& video) const {
        if (video.starts_with("http://") || video.starts_with("https://")) return video;
        std::string base = options.publicUrl.empty()
                               ? fmt::format("http://{}:{}", options.host, port)
                               : options.publicUrl;
        return base + kFilesMount + httplib::detail::encode_query_param(video);
    }

    void GetProject(const httplib::Request& req, httplib::Response& res) {
        std::optional<Authorised> authorised = Authorise(req, res);
        if (!authorised) return;
        const ProjectQuery& query = authorised->query;
        // The revision was read before the record is loaded. If the project changes in between,
        // the new content is stored under the old revision, and the next request, which sees
        // another revision, misses and writes it again. This holds only as long as a change to the
        // project also changes its revision.
        AnswerCache::Body body =
            answers.Find(query.projectId, query.platform, authorised->revision);
        if (!body) {
            std::optional<quillon::shared::Project> project =
                storage.LoadProject(query.projectId, query.platform);
            if (!project)
                return Error(
                    res, 404,
                    fmt::format("project {} is not on {}", query.projectId, query.platform));
            for (quillon::shared::CampaignData& campaign : *project->CampaignsData)
                campaign.VideoURL = VideoAddress(campaign.VideoURL);
            // Written after the video addresses are filled in, so the cached text holds them too.
            // Shared ownership keeps this body alive for the answer below even if another thread
            // replaces the cache entry.
            body = std::make_shared<const std::string>(types.WriteRecord(*project).dump());
            answers.Store(query.projectId, query.platform, authorised->revision, body);
        }
        res.set_content(*body, kJson);
    }

    void AddReview(const httplib::Request& req, httplib::Response& res) {
        // Comes first because the library adds the body's form fields to req.params only for this
        // type, and Authorise and ParseRating read them there. The prefix test lets a charset
        // parameter follow.
        if (!req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            return Error(res, 415, "the review is sent as a form (x-www-form-urlencoded)");
        std::optional<Authorised> authorised = Authorise(req, res);
        if (!authorised) return;
        const ProjectQuery& query = authorised->query;
        std::string userId = req.get_header_value("userid");
        if (req.get_header_value_count("userid") != 1 || !IsUserId(userId))
            return Error(res, 400, "header userid must be 1 to 64 letters, digits, - or _");
        std::optional<int32_t> rating = ParseRating(req);
        if (!rating) return Error(res, 400, "rating must be a whole number from 0 to 5");
        // A missing review is accepted and stored as empty text; only a repeated one is refused.
        if (req.get_param_value_count("review") > 1)
            return Error(res, 400, "review is given more than once");
        std::string text = req.get_param_value("review");
        if (text.size() > kMaxReviewBytes)
            return Error(res, 400, fmt::format("review is longer than {} bytes", kMaxReviewBytes));
        if (!IsStorableText(text)) return Error(res, 400, "review must be UTF-8 text");
        storage.AddReview({.projectId = query.projectId,
                           .platform = query.platform,
                           .version = query.version,
                           .userId = userId,
                           .rating = *rating,
                           .text = text});
        res.set_content(
            types.WriteRecord(quillon::shared::MessageResponse{"review stored", ""}).dump(), kJson);
    }

    void GetFile(const httplib::Request& req, httplib::Response& res) {
        // The library would cut every answer to the ranges again, trusting the bounds a client
        // sends; the request belongs to the server (it is not a const object), so the ranges
        // are taken out of it and applied here.
        httplib::Ranges ranges = std::exchange(const_cast<httplib::Request&>(req).ranges, {});
        // target is the address as sent, still escaped, while routes match the decoded path. An
        // address that spells the mount with escapes, such as /%66iles/a, therefore reaches this
        // method but fails the prefix test. Without a question mark find gives npos and substr
        // keeps the whole text.
        std::string_view target(req.target);
        target = target.substr(0, target.find('?'));
        if (!target.starts_with(kFilesMount)) return Error(res, 400, "file name refused");
        StaticFiles::File file;
        switch (files.Resolve(target.substr(std::string_view(kFilesMount).size()), file)) {
            case StaticFiles::Outcome::Refused:
                return Error(res, 400, "file name refused");
            case StaticFiles::Outcome::Missing:
                return Error(res, 404, "no such file");
            case StaticFiles::Outcome::Found:
                break;
        }
        res.set_header("ETag", file.etag);
        res.set_header("Accept-Ranges", "bytes");
        if (NoneMatchHits(req.get_header_value("If-None-Match"), file.etag)) {
            res.status = 304;
            return;
        }
        // Several ranges get the whole file, which a server may always answer with.
        StaticFiles::Slice slice{0, file.size};
        if (ranges.size() == 1) {
            // The library marks a missing bound with -1, so "bytes=500-" arrives as 500 and -1,
            // and "bytes=-500" as -1 and 500.
            auto [first, last] = ranges.front();
            std::optional<StaticFiles::Slice> asked =
                StaticFiles::RangeSlice(int64_t(first), int64_t(last), file.size);
            if (!asked) {
                res.set_header("Content-Range", fmt::format("bytes */{}", file.size));
                return Error(res, 416, "range not satisfiable");
            }
            slice = *asked;
            res.status = 206;
            // The last position in this header is inclusive: offset 200 and length 100 in a file
            // of 1000 bytes give "bytes 200-299/1000".
            res.set_header("Content-Range",
                           fmt::format("bytes {}-{}/{}", slice.offset,
                                       slice.offset + slice.length - 1, file.size));
        }
        Send(res, file, slice);
    }

    static void Send(httplib::Response& res, const StaticFiles::File& file,
                     StaticFiles::Slice slice) {
        // The provider runs after Send has returned, so the stream must live on in the lambda; the
        // shared pointer also lets the lambda be copied, which a stream held by value would
        // prevent.
        auto stream = std::make_shared<std::ifstream>(file.path, std::ios::binary);
        res.set_content_provider(
            slice.length, file.contentType,
            [stream, start = slice.offset](size_t offset, size_t length, httplib::DataSink& sink) {
                std::array<char, 64 * 1024> buffer;
                // offset counts from the start of the slice, so start is added. A call sends at
                // most 64 KiB and the library asks again for the rest: a slice of 200000 bytes
                // takes four calls, the last with 3392 bytes.
                stream->seekg(std::streamoff(start + offset));
                stream->read(buffer.data(), std::streamsize(std::min(length, buffer.size())));
                std::streamsize read = stream->gcount();
                // Returning false breaks off the transfer, for instance when the file has become
                // shorter than the slice; the status line has already gone out by then.
                return read > 0 && sink.write(buffer.data(), size_t(read));
            });
    }

    void Health(httplib::Response& res) {
        nlohmann::ordered_json body = {{"status", "ok"},
                                       {"schemaVersion", storage.SchemaVersion()}};
        res.set_content(body.dump(), kJson);
    }

    // Storage faults become 503 with the reason in the log, not in the answer.
    template <typename Handler>
    httplib::Server::Handler Guarded(Handler handler) {
        // Only StorageError is caught here; other exceptions go on to the exception handler set in
        // Configure, which answers 500.
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                handler(req, res);
            } catch (const StorageError& error) {
                log.Fault(fmt::format("{} {}: {}", req.method, req.path, error.what()));
                Error(res, 503, "storage unavailable");
            }
        };
    }

    void CollectAnalytics(const httplib::Request& req, httplib::Response& res) {
        AnalyticsCollector::Request request{.gameKey = req.matches[1],
                                            .endpoint = req.matches[2],
                                            .body = req.body,
                                            .encoding = collectorEncoding};
        // Passes on every Authorization header, since the collector refuses a request with more
        // than one; get_header_value would hide the extras.
        auto [first, last] = req.headers.equal_range("Authorization");
        for (auto it = first; it != last; ++it) request.authorization.push_back(it->second);
        AnalyticsCollector::Answer answer = collector.Handle(request);
        if (answer.status != 200) return Error(res, answer.status, answer.detail);
        res.set_content(answer.body, kJson);
    }

    httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& req,
                                                   httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        // The variable outlives the request, so a value left by an earlier one on this thread has
        // to go.
        collectorEncoding.clear();
        if (req.path.starts_with(kCollectorPrefix)) {
            // The request is the server's own object (see GetFile).
            auto& headers = const_cast<httplib::Request&>(req).headers;
            collectorEncoding = req.get_header_value("Content-Encoding");
            headers.erase("Content-Encoding");
        }
        size_t bytes = 0;
        // A header counts 4 bytes beyond its name and value: a 4-byte name with a 7-byte value
        // counts 15. Both limits below are inclusive. The Content-Encoding of a collector request
        // is already removed and does not count.
        for (const auto& [name, value] : req.headers) bytes += name.size() + value.size() + 4;
        if (bytes <= options.maxHeaderBytes && req.headers.size() <= options.maxHeaderCount)
            return httplib::Server::HandlerResponse::Unhandled;
        Error(res, 431, "request headers too large");
        return httplib::Server::HandlerResponse::Handled;
    }

    void Log(const httplib::Request& req, const httplib::Response& res) {
        double milliseconds = 0;
        // A request the library refuses before BeforeRouting has no start time and is logged with
        // 0 ms. The reset below keeps such a request from inheriting the time of an earlier one on
        // this thread.
        if (requestStart)
            milliseconds = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - *requestStart)
                               .count();
        requestStart.reset();
        log.Request(req.method, req.path, res.status, milliseconds);
    }

    void Configure() {
        // A setting of 0 or less still gives one worker; without max, the cast would turn a
        // negative number into a huge one.
        size_t threads = size_t(std::max(1, options.threads));
        // The library takes the queue's ownership from a raw pointer.
        server.new_task_queue = [threads] {
            return std::make_unique<httplib::ThreadPool>(threads).release();
        };
        server.set_payload_max_length(options.maxBodyBytes);
        server.set_keep_alive_max_count(kKeepAliveRequests);
        server.set_tcp_nodelay(true);
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return BeforeRouting(req, res);
        });
        server.set_logger(
            [this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
        // Refusals of the library itself (no route, body too large, bad request) get the same
        // JSON body as ours.
        server.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
            // The library also calls this for error statuses set by the handlers here, so a body
            // that is already there, with its more exact detail, is kept.
            if (res.body.empty() && res.status != 304)
                Error(res, res.status, StatusText(res.status));
        });
        server.set_exception_handler(
            [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
                log.Fault(fmt::format("{} {}: unexpected exception", req.method, req.path));
                Error(res, 500, "internal error");
            });
        server.Get("/health", Guarded([this](const httplib::Request&, httplib::Response& res) {
                       Health(res);
                   }));
        server.Get("/tsl/project",
                   Guarded([this](const httplib::Request& req, httplib::Response& res) {
                       GetProject(req, res);
                   }));
        server.Post("/review/add",
                    Guarded([this](const httplib::Request& req, httplib::Response& res) {
                        AddReview(req, res);
                    }));
        // The key is whatever stands between the slashes; the collector checks its characters, so
        // a malformed one gets 400 rather than 404. The two groups become matches[1] and
        // matches[2] in CollectAnalytics.
        server.Post(R"(/v2/([^/]+)/(init|events))",
                    Guarded([this](const httplib::Request& req, httplib::Response& res) {
                        CollectAnalytics(req, res);
                    }));
        // Not wrapped in Guarded, as GetFile does not touch storage.
        server.Get("/files/.*", [this](const httplib::Request& req, httplib::Response& res) {
            GetFile(req, res);
        });
    }
};

BackendServer::BackendServer(Storage& storage, engine::TypeRegistry& types, ServerOptions options)
    : m_impl(std::make_unique<Impl>(storage, types, std::move(options))) {
    // Runs once Impl stands at its final address, since the handlers keep a pointer to it.
    m_impl->Configure();
}

BackendServer::~BackendServer() {
    Stop();
}

int BackendServer::Bind(std::string& error) {
    Impl& impl = *m_impl;
    // Port 0 lets the system choose, and bind_to_any_port returns the choice, or a negative value
    // on failure. A fixed port is copied into impl.port only after success. Either way the port is
    // known before Serve starts, as VideoAddress may need it.
    bool bound = impl.options.port == 0
                     ? (impl.port = impl.server.bind_to_any_port(impl.options.host)) > 0
                     : impl.server.bind_to_port(impl.options.host, impl.options.port);
    if (!bound) {
        error = fmt::format("cannot listen on {}:{}", impl.options.host, impl.options.port);
        return -1;
    }
    if (impl.options.port != 0) impl.port = impl.options.port;
    return impl.port;
}

bool BackendServer::Serve() {
    return m_impl->server.listen_after_bind();
}

bool BackendServer::IsServing() const {
    return m_impl->server.is_running();
}

void BackendServer::Stop() {
    // Does nothing while the loop is not running, so a call made before Serve does not keep it
    // from starting.
    if (m_impl->server.is_running()) m_impl->server.stop();
}

}  // namespace backend
