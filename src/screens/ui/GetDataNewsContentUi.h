#pragma once

#include "src/screens/support/InformationPage.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace app {

class GetDataNewsContent;

// The news page: the chosen item's date, picture and body (its inline pictures written to
// temporary files the page names and deletes when it leaves) under its headline.
class GetDataNewsContentUi : public InformationPage {
public:
    static constexpr char const* picturePrefix = "newsPicture";

    GetDataNewsContentUi();
    ~GetDataNewsContentUi() override;

    void setUp(PageData const& page) override;

    std::shared_ptr<GetDataNewsContent> const& newsContent() const { return m_newsContent; }
    std::vector<std::filesystem::path> const& pictureFiles() const { return m_pictureFiles; }

protected:
    void build() override;
    RestZorvServiceCaller* caller() const override;
    void leave() override;

private:
    std::string savePicture(std::vector<std::uint8_t> const& bytes);
    void deletePictures(std::vector<std::filesystem::path> const& files);

    std::shared_ptr<GetDataNewsContent> m_newsContent;
    std::vector<std::filesystem::path> m_pictureFiles;
};

}
