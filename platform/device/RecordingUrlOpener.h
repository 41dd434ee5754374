#pragma once

#include "platform/device/UrlOpener.h"

namespace rt {

// Records the URLs that passed the allow-list instead of opening them; tests and headless
// runs use it.
class RecordingUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> const& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

protected:
    Result<void> launch(std::string const& url) override;

private:
    std::vector<std::string> m_opened;
};

}
