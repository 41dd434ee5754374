#include "tests/support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace rt::test {

namespace {

    // Turns an OpenSSL free function into a stateless deleter type, so the pointer needs no
    // deleter argument; a null pointer is not passed to it.
    template <typename T, void (*Free)(T*)>
    using Owned = std::unique_ptr<T, decltype([](T* pointer) { Free(pointer); })>;

    void addExtension(X509* certificate, int nid, char const* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate stands as both issuer and subject, since it signs itself.
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
            X509V3_EXT_conf_nid(nullptr, &context, nid, value));
        if (!extension || !X509_add_ext(certificate, extension.get(), -1))
            throw std::runtime_error("test certificate: could not add an extension");
    }

    void closeFile(FILE* file) { std::fclose(file); }

    void writePem(std::filesystem::path const& path, auto write)
    {
        Owned<FILE, closeFile> file(std::fopen(path.c_str(), "w"));
        if (!file || !write(file.get()))
            throw std::runtime_error("test certificate: could not write " + path.string());
    }

}

TestCertificate::TestCertificate()
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Owned<X509, X509_free> certificate(X509_new());
    if (!key || !certificate)
        throw std::runtime_error("test certificate: could not make a key");
    // X.509 counts versions from zero: 2 means v3, the version that carries extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago until a day ahead, so a small clock difference does no harm.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1");
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    // The signature covers the fields above, so it has to come after the last of them.
    if (!X509_sign(certificate.get(), key.get(), EVP_sha256()))
        throw std::runtime_error("test certificate: could not sign");
    writePem(keyFile(), [&key](FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    writePem(certificateFile(),
        [&certificate](FILE* file) { return PEM_write_X509(file, certificate.get()) == 1; });
}

}
