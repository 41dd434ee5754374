#pragma once

#include "platform/core/Date.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"
#include "platform/core/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class URLSaverDelivery { BytesAndURL, OfflineURLOnly };

// Delivers a remote file through a local copy: the first load downloads it into the folder
// "offlines" and remembers where it went ("URLSaverSharedObject", with the time of saving in
// "URLSaverSharedObjectForDate"); later loads of the same URL get the copy at once, also
// offline. Outcomes arrive as URLSaverEvents on a later turn of the loop.
class URLSaver : public rt::EventDispatcher {
public:
    static constexpr std::string_view mapStoreName = "URLSaverSharedObject";
    static constexpr std::string_view timeStoreName = "URLSaverSharedObjectForDate";
    static constexpr double retryDelayMs = 10'000;
    static constexpr std::size_t maxNameLength = 100;

    explicit URLSaver(URLSaverDelivery delivery = URLSaverDelivery::BytesAndURL);
    ~URLSaver() override;

    // True when a local copy is being delivered; false for the empty URL, for a local path
    // that may not be read, and when a first download has started.
    bool load(std::string const& url, std::optional<rt::Date> acceptableDate = std::nullopt,
        std::optional<std::string> extension = std::nullopt,
        std::optional<std::string> fileName = std::nullopt);
    // Stops everything this object has running; no event follows.
    void cansel();

    static bool deletFileIfExists(std::string const& url);
    static void activateDateControll(rt::Date const& date);
    static void deleteDatasOlderThan(rt::Date const& date);

    // The folders the copies are kept in (app storage, and the documents folder for PDF files).
    static std::vector<std::filesystem::path> cacheFolders();
    // The local file name the cache's naming rule gives a URL (before it is made unique).
    static std::string localFileName(std::string_view url, std::optional<std::string> const& extension,
        std::optional<std::string> const& fileName);

    std::string const& onlineURL() const { return m_onlineURL; }
    std::string const& offlineURL() const { return m_offlineURL; }
    std::optional<std::string> const& fileExtention() const { return m_fileExtention; }
    std::optional<std::string> const& fileNameOnStorage() const { return m_fileNameOnStorage; }

private:
    void download(bool isUpdate);
    void onDownloaded(rt::Bytes bytes);
    void onTransportFailure();
    void deliver(std::string const& localURL);
    void finishDelivery(std::filesystem::path const& file, bool isLocalPath);
    std::optional<std::filesystem::path> readableLocalPath(std::string const& address) const;
    std::filesystem::path uniqueFile(std::string const& name) const;
    void stopFileWork();

    URLSaverDelivery m_delivery;
    std::string m_onlineURL;
    std::string m_offlineURL;
    std::optional<std::string> m_fileExtention;
    std::optional<std::string> m_fileNameOnStorage;
    std::optional<rt::Date> m_acceptableDate;
    std::shared_ptr<rt::Bytes const> m_bytes;
    bool m_isUpdateDownload = false;

    rt::Subscription m_download;
    rt::Subscription m_retry;
    rt::Subscription m_fileWork;
};

}
