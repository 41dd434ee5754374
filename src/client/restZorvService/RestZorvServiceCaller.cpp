/*
 * Runs one request at a time against the web service and reports what came of it as events.
 * loadParam stores the request, may deliver a cached answer, and then lets send ask the network;
 * answers from both sources meet in handleAnswer, which decodes them into requestedData, saves and
 * dispatches. The endpoint and m_myParams name the cache entry, so they have to describe the
 * request that is running. The timer and HTTP callbacks capture this and are ended by resetting
 * m_timerId and m_requestLoader, as cansel does.
 */
#include "src/client/restZorvService/RestZorvServiceCaller.h"

#include "src/client/restZorvService/ErrorEnum.h"
#include "src/client/restZorvService/RestFullJSONParser.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvService.h"
#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/JsonError.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/io/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {

namespace {

    // This is <br> with its angle brackets still escaped twice. The replacement is a backslash and
    // an n, not a line break: JSON allows no raw line break inside a string, and the parser turns
    // the pair into one.
    constexpr std::string_view escapedBreak = R"(\\u003cbr\\u003e)";
    constexpr std::string_view jsonNewline = R"(\n)";

    // One pass into a new text: answers run to megabytes with thousands of finds.
    void replaceAll(std::string& text, std::string_view from, std::string_view to)
    {
        // The search text must not be empty, or done would never advance. Inserted text is not
        // searched again, so the loop also ends when the replacement contains the search text.
        auto at = text.find(from);
        if (at == std::string::npos)
            return;
        std::string out;
        out.reserve(text.size());
        std::size_t done = 0;
        for (; at != std::string::npos; at = text.find(from, done)) {
            out.append(text, done, at - done);
            out.append(to);
            done = at + from.size();
        }
        out.append(text, done, std::string::npos);
        text = std::move(out);
    }

    bool isBareTrue(std::string const& raw)
    {
        std::string lower = raw;
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower == "true";
    }

    // The text of one query variable; none for a field without a value, which is left out.
    std::optional<std::string> queryText(rt::Value const& value)
    {
        switch (value.kind()) {
        case rt::Value::Kind::Undefined:
        case rt::Value::Kind::Null:
            return std::nullopt;
        case rt::Value::Kind::Number:
            // NaN stands for a number that was not set, so it is left out like null.
            if (std::isnan(value.asNumber()))
                return std::nullopt;
            return rt::numberToText(value.asNumber());
        case rt::Value::Kind::Boolean:
            return value.asBoolean() ? "true" : "false";
        case rt::Value::Kind::Text:
            return value.asText();
        case rt::Value::Kind::List:
        case rt::Value::Kind::Object:
            return value.toJson();
        default:
            return value.toText();
        }
    }

}

RestZorvServiceCaller::RestZorvServiceCaller(
    std::string endpoint, std::shared_ptr<RequestedData> holder, CallerOptions options)
    : requestedData(std::move(holder))
    , m_myId(std::move(endpoint))
    , m_offlineDataIsOK(options.offlineDataIsOK)
    , m_instantOfflineData(options.instantOfflineData)
    , m_offlineDate(options.offlineDate.value_or(rt::Date(AppContext::current().loop().wallClock())))
{
    // The member is tested because holder has already been moved from.
    if (!requestedData)
        throw std::invalid_argument("Dont pass null value as RequestedData");
    // The URL is composed once, so a later setUp does not reach callers that already exist.
    m_pureRequest.url = RestZorvService::domain() + m_myId;
    if (!options.useGetMethod) {
        m_pureRequest.method = rt::HttpMethod::Post;
        m_pureRequest.contentType = "application/json";
    }
}

RestZorvServiceCaller::~RestZorvServiceCaller() = default;

void RestZorvServiceCaller::loadParam(std::shared_ptr<rt::Record> const& record)
{
    // 1. and 2. A new call replaces whatever this caller was doing.
    cansel();
    // The first answer of a call is a plain result; the flag is set again only when a cached copy
    // was delivered and the network is asked as well.
    m_onUpdateProccess = false;
    if (record)
        useRecord(record);
    // 3. Instant mode: a cached copy first; a fresh enough one spares the network.
    if (m_instantOfflineData) {
        if (auto cached = RestServiceSaver::load(m_myId, m_myParams)) {
            // Read before the answer is delivered, since a listener may change the parameters or
            // the offline date.
            bool const isExpired = RestServiceSaver::isExpired(m_myId, m_myParams, m_offlineDate);
            // A listener may release the last reference to this caller, after which no member may
            // be touched. A caller not owned by a shared_ptr has an expired pointer from the
            // start, and isShared keeps that from looking like destruction.
            auto const life = weak_from_this();
            bool const isShared = !life.expired();
            handleAnswer(*cached, Source::Cache);
            if ((isShared && life.expired()) || !isExpired)
                return;
            // Say the copy was saved at 10:00. With an offline date of 9:00 the call has ended
            // above; with 11:00 it gets here, and the network answer is announced as
            // SERVER_RESULT_UPDATE, but only if its raw text differs from the cached one.
            m_onUpdateProccess = true;
        }
    }
    // 4. The network.
    cansel();
    // The cansel just before drops any request or repeat timer that a listener started while the
    // cached answer was delivered.
    send();
}

void RestZorvServiceCaller::useRecord(std::shared_ptr<rt::Record> const& record)
{
    // Kept for GET as well, because it forms the cache key; a repeat without a record uses it
    // again together with m_pureRequest.
    m_myParams = RestFullJSONParser::stringify(rt::Value(std::static_pointer_cast<rt::Object>(record)));
    if (m_pureRequest.method == rt::HttpMethod::Post) {
        m_pureRequest.body = m_myParams;
        return;
    }
    // The request object is reused, so the variables of the last call would otherwise be sent
    // again.
    m_pureRequest.variables.clear();
    rt::Value const plain = Obj::createReadAbleObject(*record);
    auto const& fields = plain.asObject();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (auto text = queryText(fields.valueAt(i)))
            m_pureRequest.variables.emplace_back(fields.keyAt(i), std::move(*text));
    }
}

void RestZorvServiceCaller::send()
{
    m_requestLoader = AppContext::current().http().send(m_pureRequest,
        { .onProgress = {},
            .onComplete
            = [this](rt::HttpResponse& response) { handleAnswer(response.text(), Source::Network); },
            .onError =
                [this](rt::HttpError const& error) {
                    // The service's answer is decoded whatever its status.
                    if (error.kind == rt::HttpErrorKind::Status)
                        handleAnswer(std::string(error.body.begin(), error.body.end()), Source::Network);
                    else
                        onTransportFailure();
                } });
}

void RestZorvServiceCaller::reLoad(double delayMs)
{
    // A second reLoad replaces the waiting timer, so repeats do not pile up.
    cansel();
    m_timerId = AppContext::current().loop().setTimeout(delayMs, [this] { loadParam(); });
}

void RestZorvServiceCaller::cansel()
{
    m_timerId = {};
    m_requestLoader = {};
}

void RestZorvServiceCaller::changeOfflineDate(std::optional<rt::Date> date)
{
    m_offlineDate = date.value_or(rt::Date(AppContext::current().loop().wallClock()));
}

bool RestZorvServiceCaller::decode(std::string const& raw)
{
    if (requestedData->readsBytes()) {
        requestedData->bind(raw);
        return true;
    }
    // 1. and 2. Unwrap the JSON string literal the service sends.
    std::string text = raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : std::string();
    // The raw answer "[{\"a\":1}]" has lost its outer quotes by now and becomes [{"a":1}] here.
    replaceAll(text, "\\\"", "\"");
    replaceAll(text, escapedBreak, jsonNewline);
    replaceAll(text, "<br>", jsonNewline);
    // 3. Bind; a bare true counts as success and leaves the holder alone. The quote repair
    // changes only text that does not parse, so it runs only after a failed bind (binding
    // reads the text once instead of twice).
    if (bindText(text))
        return true;
    std::string repaired = StringFunctions::clearDoubleQuartmarksOnJSON(text);
    if (repaired != text && bindText(repaired))
        return true;
    // This needs the raw answer, because unwrapping has cut true down to ru.
    return isBareTrue(raw);
}

bool RestZorvServiceCaller::bindText(std::string const& text)
{
    try {
        requestedData->bind(text);
        return true;
    } catch (rt::JsonError const&) {
        // A failed bind leaves the holder as it was, which lets decode try the repaired text on
        // it.
        return false;
    }
}

void RestZorvServiceCaller::handleAnswer(std::string const& raw, Source source)
{
    bool const isDecodable = decode(raw);
    // Stored even when decoding failed, and before any event, so listeners can read the answer
    // through pureData.
    std::string const previous = std::exchange(m_lastPureData, raw);
    if (RestZorvService::debug_show_results)
        rt::trace(m_myId, source == Source::Cache ? "cached answer:" : "answer:", raw);
    if (!isDecodable) {
        dispatchServerError();
        return;
    }
    // Saving a cached answer again would make it look newly saved to isExpired. An answer that did
    // not decode never gets this far.
    if (m_offlineDataIsOK && source == Source::Network)
        RestServiceSaver::save(m_myId, m_myParams, raw);
    if (!m_onUpdateProccess)
        dispatchOutcome(RestZorvEvent::SERVER_RESULT);
    else if (raw != previous)
        dispatchOutcome(RestZorvEvent::SERVER_RESULT_UPDATE);
}

void RestZorvServiceCaller::onTransportFailure()
{
    if (m_offlineDataIsOK) {
        if (auto cached = RestServiceSaver::load(m_myId, m_myParams)) {
            // If the instant mode has already delivered this same copy, the raw texts are equal
            // and no further event is sent.
            handleAnswer(*cached, Source::Cache);
            return;
        }
    }
    dispatchOutcome(RestZorvEvent::CONNECTION_ERROR, ErrorEnum::ConnectionError);
}

void RestZorvServiceCaller::dispatchOutcome(std::string_view type, int errorCode)
{
    RestZorvEvent event(type, errorCode);
    // Each dispatcher gets an event object of its own. After this call no member is used, only the
    // local event and the static bus.
    dispatchEvent(*event.clone());
    RestZorvService::eventDispatcher().dispatchEvent(event);
}

void RestZorvServiceCaller::dispatchServerError()
{
    // Without a listener for SERVER_ERROR on this caller, the bus still gets that event, and then
    // CONNECTION_ERROR goes to both, so a screen that listens only for connection errors learns of
    // the failure.
    if (hasEventListener(RestZorvEvent::SERVER_ERROR)) {
        dispatchOutcome(RestZorvEvent::SERVER_ERROR);
        return;
    }
    RestZorvService::eventDispatcher().dispatchEvent(RestZorvEvent(RestZorvEvent::SERVER_ERROR));
    dispatchOutcome(RestZorvEvent::CONNECTION_ERROR, ErrorEnum::ConnectionError);
}

}
