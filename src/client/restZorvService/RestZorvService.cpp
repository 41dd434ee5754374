/*
 * Keeps the web service's base URL, the warning flag and the opened text store in state reached
 * through the current AppContext, and decides whether that URL may carry a password. setUp has to
 * run before domain and isSafeForSecrets, which throw otherwise; the text store does not need it.
 * The bus is a function-local static and so does not belong to that state.
 */
#include "src/client/restZorvService/RestZorvService.h"

#include "src/host/AppContext.h"

#include "platform/core/Trace.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <optional>
#include <stdexcept>

namespace app {

namespace {

    struct State {
        std::optional<std::string> domain;
        bool hasWarnedOfPlainHttp = false;
        std::shared_ptr<rt::LocalStore> fullCash;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    rt::LocalStore& fullCashStore()
    {
        auto& s = state();
        // The store is opened on first use and then kept in the state for later calls.
        if (!s.fullCash)
            s.fullCash = AppContext::current().stores().open(RestZorvService::fullCashStoreName);
        return *s.fullCash;
    }

    bool startsWith(std::string_view text, std::string_view prefix)
    {
        return text.substr(0, prefix.size()) == prefix;
    }

    // With u@localhost:80/a after the scheme, this cuts /a, then u@, then :80 and leaves
    // localhost. A URL without a scheme gives an empty host, which isLoopback answers with false.
    std::string_view hostOf(std::string_view url)
    {
        auto const scheme = url.find("://");
        if (scheme == std::string_view::npos)
            return {};
        std::string_view rest = url.substr(scheme + 3);
        // The path and query go first, so that an '@' inside them is not taken for the end of the
        // user part.
        rest = rest.substr(0, rest.find_first_of("/?#"));
        if (auto const at = rest.rfind('@'); at != std::string_view::npos)
            rest = rest.substr(at + 1);
        // A bracketed IPv6 host contains colons, so it ends at ']' and not at the first ':'.
        // Without a ']' the length npos + 1 wraps to 0 and the host is empty.
        if (startsWith(rest, "["))
            return rest.substr(0, rest.find(']') + 1);
        return rest.substr(0, rest.find(':'));
    }

    // 127.0.0.0/8 written as four decimal parts.
    bool isLoopbackAddress(std::string_view host)
    {
        if (!startsWith(host, "127."))
            return false;
        int dots = 0;
        for (char c : host) {
            if (c == '.')
                ++dots;
            else if (c < '0' || c > '9')
                return false;
        }
        return dots == 3;
    }

}

void RestZorvService::setUp(std::string_view url)
{
    std::string domain(url);
    // Callers append the endpoint name directly, so the slash must be there.
    if (domain.empty() || domain.back() != '/')
        domain += '/';
    auto& s = state();
    s.domain = domain;
    rt::trace("RestZorvService domain:", domain);
    if (startsWith(domain, "http://") && !isLoopback(domain) && !s.hasWarnedOfPlainHttp) {
        s.hasWarnedOfPlainHttp = true;
        rt::trace("Warning: the web service is reached over plain http; passwords are not sent to it");
    }
}

std::string const& RestZorvService::domain()
{
    auto const& s = state();
    if (!s.domain)
        throw std::logic_error("You Should setUp RestService first!\nUse RestService.setUp() function.");
    return *s.domain;
}

RestZorvEventDispatcher& RestZorvService::eventDispatcher()
{
    static auto const s_bus = std::make_shared<RestZorvEventDispatcher>();
    return *s_bus;
}

bool RestZorvService::isSafeForSecrets()
{
    std::string const& url = domain();
    return startsWith(url, "https://") || (startsWith(url, "http://") && isLoopback(url));
}

bool RestZorvService::isLoopback(std::string_view url)
{
    std::string_view const host = hostOf(url);
    return host == "localhost" || host == "[::1]" || isLoopbackAddress(host);
}

std::string RestZorvService::fullCash(std::string_view id)
{
    rt::Value const& value = fullCashStore().get(id);
    // A stored value that is not text reads as the empty text too.
    return value.isText() ? value.asText() : std::string();
}

void RestZorvService::setFullCash(std::string_view id, std::string_view text)
{
    if (auto written = fullCashStore().write(id, rt::Value(std::string(text))); !written)
        rt::trace("restZorvFullCash could not be written:", written.error().message);
}

}
