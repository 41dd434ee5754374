#include "platform/io/ProtectedStore.h"

#include "platform/core/Trace.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/StoreFormat.h"

#include <sodium.h>
#include <sys/stat.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

    constexpr char const* keyFileName = "protected.key";
    constexpr char const* dataFileName = "protected.store";
    // Bound into every ciphertext, so a file from another purpose does not decrypt as this one.
    constexpr std::string_view associatedData = "zorv protected store 1";

    Result<std::array<std::uint8_t, ProtectedStore::keySize>, FileError> loadOrMakeKey(fs::path const& file)
    {
        std::array<std::uint8_t, ProtectedStore::keySize> key {};
        if (Files::exists(file)) {
            struct stat status { };
            if (::stat(file.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
                ::chmod(file.c_str(), 0600);
                trace("The protected store's key file was readable by others; it is now owner-only");
            }
            auto bytes = Files::read(file);
            if (!bytes.isOk())
                return fail(bytes.error());
            if (bytes.value().size() == key.size()) {
                std::copy(bytes.value().begin(), bytes.value().end(), key.begin());
                sodium_memzero(bytes.value().data(), bytes.value().size());
                return key;
            }
            trace("The protected store's key file is damaged; a new key is made");
        }
        randombytes_buf(key.data(), key.size());
        auto written = AtomicFile::write(file, key, AtomicFile::secret);
        if (!written.isOk())
            return fail(written.error());
        return key;
    }

}

Result<std::unique_ptr<ProtectedStore>, FileError> ProtectedStore::open(fs::path const& folder)
{
    if (sodium_init() < 0)
        return fail(FileError { FileErrorKind::Failed, "The cryptography library could not start" });
    std::error_code code;
    fs::create_directories(folder, code);
    if (code)
        return fail(FileError {
            FileErrorKind::Failed, "Could not make the folder " + folder.string() + ": " + code.message() });
    auto key = loadOrMakeKey(folder / keyFileName);
    if (!key.isOk())
        return fail(key.error());
    std::unique_ptr<ProtectedStore> store(new ProtectedStore(folder, key.value()));
    sodium_memzero(key.value().data(), key.value().size());
    store->load();
    return store;
}

ProtectedStore::ProtectedStore(fs::path folder, std::array<std::uint8_t, keySize> key)
    : m_folder(std::move(folder))
    , m_key(key)
{
}

ProtectedStore::~ProtectedStore() { sodium_memzero(m_key.data(), m_key.size()); }

fs::path ProtectedStore::dataFile() const { return m_folder / dataFileName; }

void ProtectedStore::load()
{
    if (!Files::exists(dataFile()))
        return;
    auto sealed = Files::read(dataFile());
    if (!sealed.isOk()) {
        trace("The protected store could not be read; it opens empty");
        return;
    }
    auto const& bytes = sealed.value();
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> plain;
    unsigned long long plainSize = 0;
    bool isOpened = bytes.size() >= nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (isOpened) {
        plain.resize(bytes.size() - nonceSize);
        isOpened = crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr,
                       bytes.data() + nonceSize, bytes.size() - nonceSize,
                       reinterpret_cast<std::uint8_t const*>(associatedData.data()), associatedData.size(),
                       bytes.data(), m_key.data())
            == 0;
    }
    std::optional<ValueObject> values;
    if (isOpened)
        values = StoreFormat::decode(
            { reinterpret_cast<char const*>(plain.data()), static_cast<std::size_t>(plainSize) });
    sodium_memzero(plain.data(), plain.size());
    if (values) {
        m_values = std::move(*values);
        return;
    }
    fs::path aside = dataFile();
    aside += ".unreadable";
    std::error_code ignored;
    fs::rename(dataFile(), aside, ignored);
    trace("The protected store could not be opened with this installation's key; it opens empty and the old "
          "file is kept as",
        aside.string());
}

Result<void, FileError> ProtectedStore::save()
{
    std::string plain = StoreFormat::encode(m_values);
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> sealed(nonceSize + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    randombytes_buf(sealed.data(), nonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + nonceSize, &sealedSize,
        reinterpret_cast<std::uint8_t const*>(plain.data()), plain.size(),
        reinterpret_cast<std::uint8_t const*>(associatedData.data()), associatedData.size(), nullptr,
        sealed.data(), m_key.data());
    sodium_memzero(plain.data(), plain.size());
    sealed.resize(nonceSize + static_cast<std::size_t>(sealedSize));
    return AtomicFile::write(dataFile(), sealed, AtomicFile::secret);
}

Result<void, FileError> ProtectedStore::set(std::string_view key, Value value)
{
    m_values.set(key, std::move(value));
    return save();
}

Result<void, FileError> ProtectedStore::remove(std::string_view key)
{
    m_values.remove(key);
    return save();
}

}
