#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequests;

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
std::string_view WebResultName(WebResult result);

// One HTTP transfer, driven by the runtime's WebRequests service from the frame loop, so it never
// blocks a frame. Configure it, Send() it, then poll isDone() or co_await the shared pointer
// from a routine. Answers of status 400 and above are protocol errors; a body over the cap, an
// unwritable download file or an undecodable encoding are data-processing errors; everything
// else that fails (refused, unresolved, timed out, bad certificate) is a connection error.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // A form body (application/x-www-form-urlencoded), each name and value escaped.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const Fields& form);
    // A body sent as it is (binary allowed), with its content type.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType);

    // `secret` headers (and "signature", always) are never written to a log.
    void SetRequestHeader(std::string name, std::string value, bool secret = false);
    // The body goes to `path` instead of memory: written under a temporary name next to it and
    // renamed when complete, so a partial file never stands under the final name.
    void SetDownloadFile(std::string path) { m_downloadPath = std::move(path); }
    // [seconds, real time] 0: no limit.
    double connectTimeout = 10.0;
    double timeout = 30.0;
    // [bytes] of the answer's body; a longer one fails the transfer.
    int64_t maxBodyBytes = 16 * 1024 * 1024;

    // Hands the request to the current runtime's web service; a request is sent once.
    std::shared_ptr<WebRequest> Send();
    // Cancels a transfer under way; it ends as a connection error "aborted".
    void Abort();

    bool isDone() const { return m_result != WebResult::InProgress; }
    WebResult result() const { return m_result; }
    // HTTP status, 0 when no answer arrived.
    long responseCode() const { return m_responseCode; }
    // Empty on success.
    const std::string& error() const { return m_error; }
    // The body, unless it went to a file.
    const std::string& text() const { return m_body; }

    const std::string& method() const { return m_method; }
    const std::string& url() const { return m_url; }
    const std::string& requestBody() const { return m_requestBody; }
    const std::string& downloadPath() const { return m_downloadPath; }
    struct Header {
        std::string name, value;
        bool secret = false;
    };
    const std::vector<Header>& headers() const { return m_headers; }
    // "name: value" per header, secret values replaced by "***".
    std::string DescribeHeaders() const;

    // Percent-encoding of one query or form value.
    static std::string EscapeURL(std::string_view value);

private:
    friend class WebRequests;
    WebRequest(std::string method, std::string url)
        : m_method(std::move(method)), m_url(std::move(url)) {}

    // Called by the service when the transfer ends.
    void Finish(WebResult result, long responseCode, std::string error);
    // Body bytes from the transfer; false stops it (over the cap or not writable).
    bool Receive(const char* data, size_t size);

    std::string m_method;
    std::string m_url;
    std::string m_requestBody;
    std::vector<Header> m_headers;
    std::string m_downloadPath;
    std::string m_partPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_partFile{nullptr, &std::fclose};
    bool m_sent = false;
    bool m_overCap = false;
    bool m_writeFailed = false;
    int64_t m_received = 0;
    WebResult m_result = WebResult::InProgress;
    long m_responseCode = 0;
    std::string m_error;
    std::string m_body;
};

}  // namespace engine
