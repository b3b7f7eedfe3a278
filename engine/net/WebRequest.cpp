/*
 * Carries one HTTP request from its creation to its result. A factory sets method, body and
 * headers; Send opens a part file if the answer goes to disk and passes the request to the
 * runtime's web().Start. Receive takes the body in chunks and, when it refuses one, only sets a
 * flag, which Finish later turns into the error. A download gets its final name in Finish, after
 * the part file has closed without error.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/net/WebRequests.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// Compares in lower case because HTTP header names ignore case.
bool IsAlwaysSecret(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "signature" || lower == "authorization";
}

// A fresh name next to `path`, opened exclusively so no other writer shares it.
std::FILE* OpenPartFile(const std::string& path, std::string& partPath) {
    static std::atomic<int> counter = 0;
    // The process id separates processes and the counter separates requests within one, as in
    // "a.bin.part-120-0". The name is set before opening, so the caller can report it on failure.
    partPath = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    return fd < 0 ? nullptr : ::fdopen(fd, "wb");
}

}  // namespace

std::string_view WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress:
            return "in progress";
        case WebResult::Success:
            return "success";
        case WebResult::ConnectionError:
            return "connection error";
        case WebResult::ProtocolError:
            return "protocol error";
        case WebResult::DataProcessingError:
            return "data processing error";
    }
    // Reached only by a value outside the listed enumerators.
    return "unknown";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const Fields& form) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    for (const auto& [name, value] : form) {
        // Names and values are escaped one by one, so the joining '&' and '=' stay unambiguous: a
        // = "1" and b = "x y" give "a=1&b=x%20y".
        if (!request->m_requestBody.empty()) request->m_requestBody += '&';
        request->m_requestBody += EscapeURL(name) + "=" + EscapeURL(value);
    }
    request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->m_requestBody = std::move(body);
    request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value, bool secret) {
    // Has to run before the name is moved away below. Passing false cannot lower the flag for a
    // name that is always secret.
    secret = secret || IsAlwaysSecret(name);
    m_headers.push_back({std::move(name), std::move(value), secret});
}

std::string WebRequest::DescribeHeaders() const {
    std::string described;
    for (const Header& header : m_headers) {
        if (!described.empty()) described += ", ";
        // Secret values are masked but their names stay, as in "Accept: text/plain, Authorization:
        // ***".
        described += header.name + ": " + (header.secret ? "***" : header.value);
    }
    return described;
}

std::string WebRequest::EscapeURL(std::string_view value) {
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (!escaped) return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    // Requires a shared_ptr to own the request already, which is how the factories return it.
    auto self = shared_from_this();
    // A request is sent once; further calls just return it.
    if (m_sent) return self;
    m_sent = true;
    if (!m_downloadPath.empty()) {
        // Opened before the transfer starts, so an unwritable target fails without any network
        // traffic.
        m_partFile.reset(OpenPartFile(m_downloadPath, m_partPath));
        if (!m_partFile) {
            Finish(WebResult::DataProcessingError, 0, "cannot create " + m_partPath);
            return self;
        }
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Finish(WebResult::ConnectionError, 0, "no runtime to send it");
        return self;
    }
    runtime->web().Start(self);
    return self;
}

void WebRequest::Abort() {
    // Has no effect without a current runtime or once the request is done.
    if (Runtime* runtime = Runtime::Current(); runtime && !isDone()) runtime->web().Abort(*this);
}

bool WebRequest::Receive(const char* data, size_t size) {
    // Counted before storing, so the chunk that crosses the cap is dropped whole. With a cap of
    // 100, chunks of 60 and 50 reach 110 and the second is refused; exactly 100 passes. A cap of
    // zero or less means no limit.
    m_received += static_cast<int64_t>(size);
    if (maxBodyBytes > 0 && m_received > maxBodyBytes) {
        m_overCap = true;
        return false;
    }
    if (!m_partFile) {
        m_body.append(data, size);
        return true;
    }
    if (std::fwrite(data, 1, size, m_partFile.get()) == size) return true;
    m_writeFailed = true;
    return false;
}

void WebRequest::Finish(WebResult result, long responseCode, std::string error) {
    // What Receive recorded overrides the result passed in, so the error names the actual cause.
    if (m_overCap) {
        result = WebResult::DataProcessingError;
        error = "answer body exceeds " + std::to_string(maxBodyBytes) + " bytes";
    } else if (m_writeFailed) {
        result = WebResult::DataProcessingError;
        error = "cannot write " + m_partPath;
    }
    if (m_partFile) {
        // Closing flushes buffered data, so a full disk may show up only here; that is why it
        // precedes the rename. release() keeps the smart pointer from closing the file a second
        // time.
        bool closed = std::fclose(m_partFile.release()) == 0;
        std::error_code ignored;
        // Only a success is downgraded, so an earlier error keeps its message.
        if (result == WebResult::Success && !closed) {
            result = WebResult::DataProcessingError;
            error = "cannot write " + m_partPath;
        }
        if (result == WebResult::Success) {
            std::error_code renamed;
            std::filesystem::rename(m_partPath, m_downloadPath, renamed);
            if (renamed) {
                result = WebResult::DataProcessingError;
                error = "cannot rename " + m_partPath + ": " + renamed.message();
            }
        }
        // Tests the result afresh instead of using an else, so a failed close or rename also
        // removes the part file.
        if (result != WebResult::Success) std::filesystem::remove(m_partPath, ignored);
    }
    m_result = result;
    m_responseCode = responseCode;
    m_error = result == WebResult::Success ? std::string() : std::move(error);
}

}  // namespace engine
