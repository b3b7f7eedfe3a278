/*
 * Runs HTTP transfers on one libcurl multi handle, or holds them back for recorded answers. Start
 * numbers a request and either parks it in `waiting` (offline) or gives it an easy handle kept in
 * `transfers`; Poll then moves the network transfers on, their body bytes arriving through OnBody.
 * Finished, aborted and answered transfers leave their map in End or EndWaiting and meet in Ended,
 * which finishes the request, logs a failure and tells the observer. An entry leaves its map
 * before its request is finished, so ending it twice does nothing.
 */
#include "engine/net/WebRequests.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

// Lives on the heap and keeps its address until End, because libcurl holds raw pointers to it and
// to `errorText`; `request` keeps the posted body alive meanwhile. `headers` is owned and freed by
// hand, in End or in Start when the transfer cannot begin.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    uint64_t serial = 0;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond: 0.0125 s gives 12.5 + 0.5 = 13. Zero and negative values give
// 0.
long Milliseconds(double seconds) {
    return seconds > 0.0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L;
}

// The status counts only when the transfer itself completed: CURLE_OK with 404 is a protocol
// error, with 302 a success.
WebResult ResultOf(CURLcode code, long status) {
    switch (code) {
        case CURLE_OK:
            return status >= 400 ? WebResult::ProtocolError : WebResult::Success;
        // libcurl reports CURLE_WRITE_ERROR after OnBody returns 0 for bytes it offered, so a body
        // refused by Receive lands here.
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_BAD_CONTENT_ENCODING:
            return WebResult::DataProcessingError;
        default:
            return WebResult::ConnectionError;
    }
}

std::string ErrorOf(CURLcode code, long status, const char* detail) {
    if (code == CURLE_OK) return status >= 400 ? "HTTP/1.1 " + std::to_string(status) : "";
    // Prefers the transfer's own detail, from libcurl or the "aborted" written by Abort; the
    // generic text fills in when the buffer is empty.
    return *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
}

std::string DownloadedBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the request brought: its body, or the file a successful download left.
std::string AnswerBodyOf(const WebRequest& request) {
    if (request.downloadPath().empty()) return request.text();
    // After a failure the path may still hold an earlier download, so it is not read.
    return request.result() == WebResult::Success ? DownloadedBytes(request.downloadPath()) : "";
}

}  // namespace

struct WebRequests::Impl {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    uint64_t nextSerial = 0;
    bool offline = false;
    std::map<uint64_t, std::shared_ptr<WebRequest>> waiting;  // offline transfers by serial
    std::function<void(const WebAnswer&)> observer;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        return transfer->request->Receive(data, size * count) ? size * count : 0;
    }

    CURL* Configure(Transfer& transfer) {
        WebRequest& request = *transfer.request;
        CURL* easy = curl_easy_init();
        if (!easy) return nullptr;
        curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
        if (request.maxBodyBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        if (request.method() == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes. libcurl does not copy
            // POSTFIELDS, so the string must stay unchanged until the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.requestBody().size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.requestBody().c_str());
        }
        for (const WebRequest::Header& header : request.headers())
            transfer.headers =
                curl_slist_append(transfer.headers, (header.name + ": " + header.value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        return easy;
    }

    // The order matters: the status is read while the easy handle still exists, the handle leaves
    // the multi handle before its cleanup, and the header list is freed once libcurl has stopped
    // using it.
    void End(CURL* easy, CURLcode code) {
        auto found = transfers.find(easy);
        if (found == transfers.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers.erase(found);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        Ended(*transfer->request, transfer->serial, ResultOf(code, status), status,
              ErrorOf(code, status, transfer->errorText));
    }

    void Ended(WebRequest& request, uint64_t serial, WebResult result, long status,
               std::string error) {
        request.Finish(result, status, std::move(error));
        if (request.result() != WebResult::Success)
            Log::Warning("WebRequest: {} {} failed ({}): {} [headers: {}]", request.method(),
                         request.url(), WebResultName(request.result()), request.error(),
                         request.DescribeHeaders());
        if (observer)
            observer({serial, request.method(), request.url(), request.result(),
                      request.responseCode(), request.error(), AnswerBodyOf(request)});
    }

    void EndWaiting(uint64_t serial, WebResult result, long status, std::string error) {
        auto found = waiting.find(serial);
        if (found == waiting.end()) return;
        std::shared_ptr<WebRequest> request = std::move(found->second);
        waiting.erase(found);
        Ended(*request, serial, result, status, std::move(error));
    }
};

WebRequests::WebRequests() : m_impl(std::make_unique<Impl>()) {
    InitCurlOnce();
    m_impl->multi = curl_multi_init();
}

WebRequests::~WebRequests() {
    // Each End erases its entry, so begin() is taken afresh every time. A set observer is still
    // told here, so what it refers to must outlive the service.
    while (!m_impl->transfers.empty())
        m_impl->End(m_impl->transfers.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    while (!m_impl->waiting.empty())
        m_impl->EndWaiting(m_impl->waiting.begin()->first, WebResult::ConnectionError, 0,
                           "aborted");
    curl_multi_cleanup(m_impl->multi);
}

void WebRequests::Start(std::shared_ptr<WebRequest> request) {
    // Counted before the offline test, so a replay gives the same serials as the recording when
    // requests are sent in the same order.
    uint64_t serial = m_impl->nextSerial++;
    if (m_impl->offline) {
        m_impl->waiting.emplace(serial, std::move(request));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->serial = serial;
    CURL* easy = m_impl->Configure(*transfer);
    if (!easy || curl_multi_add_handle(m_impl->multi, easy) != CURLM_OK) {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        transfer->request->Finish(WebResult::ConnectionError, 0, "cannot start the transfer");
        return;
    }
    m_impl->transfers.emplace(easy, std::move(transfer));
}

void WebRequests::Abort(WebRequest& request) {
    for (auto& [serial, waiting] : m_impl->waiting) {
        if (waiting.get() != &request) continue;
        // EndWaiting erases the entry this loop stands on, so the loop must not go on; the same
        // holds for End below.
        m_impl->EndWaiting(serial, WebResult::ConnectionError, 0, "aborted");
        return;
    }
    for (auto& [easy, transfer] : m_impl->transfers) {
        if (transfer->request.get() != &request) continue;
        std::snprintf(transfer->errorText, CURL_ERROR_SIZE, "aborted");
        m_impl->End(easy, CURLE_ABORTED_BY_CALLBACK);
        return;
    }
}

void WebRequests::Poll(double waitSeconds) {
    if (m_impl->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(m_impl->multi, &running);
    if (running > 0 && waitSeconds > 0.0) {
        // Returns early on network activity; the second perform handles what arrived, so a
        // transfer can end in this same call. The cast truncates: 0.0125 s becomes 12 ms.
        curl_multi_poll(m_impl->multi, nullptr, 0, static_cast<int>(waitSeconds * 1000.0), nullptr);
        curl_multi_perform(m_impl->multi, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_impl->multi, &queued)) {
        // The result is passed by value because End removes the handle, after which libcurl's
        // message is no longer valid.
        if (message->msg == CURLMSG_DONE) m_impl->End(message->easy_handle, message->data.result);
    }
}

size_t WebRequests::active() const {
    return m_impl->transfers.size() + m_impl->waiting.size();
}

void WebRequests::SetObserver(std::function<void(const WebAnswer&)> observer) {
    m_impl->observer = std::move(observer);
}

void WebRequests::SetOffline(bool offline) {
    m_impl->offline = offline;
}

std::string WebRequests::Answer(const WebAnswer& answer) {
    auto found = m_impl->waiting.find(answer.serial);
    if (found == m_impl->waiting.end())
        return fmt::format("no request {} ({} {}) waits for its answer", answer.serial,
                           answer.method, answer.url);
    WebRequest& request = *found->second;
    // A mismatch leaves the transfer waiting, so a matching answer can still end it.
    if (request.method() != answer.method || request.url() != answer.url)
        return fmt::format("request {} is {} {}, not {} {}", answer.serial, request.method(),
                           request.url(), answer.method, answer.url);
    // The body goes in first, since EndWaiting finishes the request and hands its body to the
    // observer.
    request.Receive(answer.body.data(), answer.body.size());
    m_impl->EndWaiting(answer.serial, answer.result, answer.status, answer.error);
    return "";
}

}  // namespace engine
