/*
 * Has libcurl take an address apart, cuts out the last path segment and decodes it, giving up with
 * nullopt at the first step that fails. Strings allocated by libcurl are copied and then freed
 * with curl_free.
 */
#include "engine/net/AddressFileName.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

std::optional<std::string> AddressFileName(std::string_view address) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    std::string text(address);
    // Without CURLU_DEFAULT_SCHEME a relative or scheme-less text is refused.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* path = nullptr;
    if (curl_url_get(url.get(), CURLUPART_PATH, &path, 0) != CURLUE_OK) return std::nullopt;
    std::string raw(path);
    curl_free(path);
    // In "/a/b.mp4" the last slash is at 2, so the segment starts at 3. A path ending in a slash
    // gives an empty name, not nullopt.
    std::string segment = raw.substr(raw.find_last_of('/') + 1);
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, segment.c_str(), int(segment.size()), &length);
    if (!decoded) return std::nullopt;
    // The explicit length keeps any zero byte decoded from "%00".
    std::string name(decoded, size_t(length));
    curl_free(decoded);
    return name;
}

}  // namespace engine
