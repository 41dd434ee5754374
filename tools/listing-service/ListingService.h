#pragma once

#include "platform/core/Result.h"
#include "tools/listing-service/FaultSwitches.h"
#include "tools/listing-service/ListingDatabase.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace listing {

class EndpointTable;
class MediaLibrary;

struct ServiceSettings {
    std::filesystem::path database {};
    SeedPolicy seed = SeedPolicy::KeepExisting;
    int port = 0; // 0 picks a free loopback port
    std::string versionId = "6.3.0";
    std::vector<std::pair<std::string, Fault>> faults {}; // endpoint (or "*") and fault, set at start
};

// One request as the control endpoint lists it.
struct LoggedRequest {
    std::string method;
    std::string endpoint;
    std::map<std::string, std::string> query;
    std::size_t bodyBytes = 0;
};

// The sample listing service on 127.0.0.1: the endpoints under /Service.svc/, the pictures
// under /media/, the version file under /version/ (also /versionControl/) and the switches
// under /control/.
// Serves on its own threads from start until stop or its end.
class ListingService {
public:
    static constexpr std::string_view servicePath = "/Service.svc/";
    static constexpr std::string_view versionPath = "/version/";
    static constexpr std::string_view versionAliasPath = "/versionControl/"; // the old service's folder
    static constexpr std::string_view controlPath = "/control/";
    static constexpr std::size_t largestBody = 64u << 20;
    static constexpr std::size_t loggedRequests = 500;

    static rt::Result<std::unique_ptr<ListingService>> start(ServiceSettings);
    ~ListingService();
    ListingService(ListingService const&) = delete;
    ListingService& operator=(ListingService const&) = delete;

    int port() const { return m_port; }
    std::string baseUrl() const; // http://127.0.0.1:PORT
    std::string serviceUrl() const; // the value for the app's setting domain
    std::string versionFolderUrl() const; // the value for version_controll_url

    ListingDatabase& database() { return *m_database; }
    std::vector<std::string> endpointNames() const;
    FaultSwitches& faults() { return m_faults; }
    std::vector<LoggedRequest> requests() const;
    void stop();

private:
    ListingService(ServiceSettings, std::unique_ptr<ListingDatabase>);
    void route(httplib::Request const&, httplib::Response&);
    void serveEndpoint(std::string const& name, httplib::Request const&, httplib::Response&);
    void serveMedia(httplib::Request const&, httplib::Response&);
    void serveVersion(std::string_view name, httplib::Response&);
    void serveControl(std::string_view action, httplib::Request const&, httplib::Response&);
    void addMedia();
    std::string mediaBase(httplib::Request const&) const;
    void log(LoggedRequest);

    ServiceSettings m_settings;
    std::unique_ptr<ListingDatabase> m_database;
    std::unique_ptr<MediaLibrary> m_media;
    std::unique_ptr<EndpointTable> m_endpoints;
    FaultSwitches m_faults;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_log;
    std::string m_versionId;
};

}
