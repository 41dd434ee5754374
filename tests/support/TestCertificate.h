#pragma once

#include "tests/support/TemporaryFolder.h"

#include <filesystem>

namespace rt::test {

// A self-signed certificate for 127.0.0.1 with its private key, made at run time (nothing
// secret lives in the repository). Tests trust it by giving its file as the CA bundle.
class TestCertificate {
public:
    TestCertificate();

    std::filesystem::path certificateFile() const { return m_folder / "certificate.pem"; }
    std::filesystem::path keyFile() const { return m_folder / "key.pem"; }

private:
    TemporaryFolder m_folder;
};

}
