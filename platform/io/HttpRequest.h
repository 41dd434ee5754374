#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class HttpMethod { Get, Post };

// Redirects stay on http and https and never lead from https to http; another host only
// where the request allows it.
enum class RedirectPolicy { SameHost, AnyHost };

// GET sends the variables URL-encoded in the query. POST sends the body with its content
// type; a POST without a body sends the variables as a form instead.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url {};
    std::vector<std::pair<std::string, std::string>> variables {};
    std::string body {};
    std::string contentType {};
    RedirectPolicy redirects = RedirectPolicy::SameHost;
};

struct HttpProgress {
    std::uint64_t loaded = 0;
    std::optional<std::uint64_t> total {}; // unknown when the server sends no length
};

struct HttpResponse {
    int status = 0;
    Bytes body {};
    std::string text() const { return { body.begin(), body.end() }; }
};

// TooLarge: the body passed the client's cap; Redirect: a redirect the request does not allow.
enum class HttpErrorKind { Connection, Status, TimedOut, Tls, Malformed, TooLarge, Redirect };

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Connection;
    int status = 0; // the HTTP status when kind is Status
    std::string message {};
    Bytes body {}; // what the server sent with an error status
};

}
