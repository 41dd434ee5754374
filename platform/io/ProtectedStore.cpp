/*
 * Keeps a set of values in one encrypted file, under a random key stored in a second file of the
 * same folder. open prepares the folder, reads or makes the key, then loads the data; an unusable
 * key makes it fail, while data that cannot be opened gives an empty store. Each set or remove
 * encrypts all the values again and writes the whole file. The data file is the nonce followed by
 * the ciphertext and its tag, and save and load must agree on that layout.
 */
#include "platform/io/ProtectedStore.h"

#include "platform/core/Trace.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/StoreFormat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

    // Both names are fixed on disk. Under another key name, the next open would find no key and
    // make a new one, which cannot decrypt the existing data file.
    constexpr char const* keyFileName = "protected.key";
    constexpr char const* dataFileName = "protected.store";
    // Bound into every ciphertext, so a file from another purpose does not decrypt as this one.
    constexpr std::string_view associatedData = "zorv protected store 1";

    // The first free "<file>.<what>-N": every file kept aside keeps its own name.
    fs::path asideName(fs::path const& file, std::string const& what)
    {
        for (int attempt = 1;; ++attempt) {
            fs::path aside = file;
            aside += "." + what + "-" + std::to_string(attempt);
            std::error_code ignored;
            // symlink_status looks at the link itself, so a link that leads nowhere also counts as
            // a taken name.
            if (!fs::exists(fs::symlink_status(aside, ignored)))
                return aside;
        }
    }

    using Key = std::array<std::uint8_t, ProtectedStore::keySize>;

    // Reads the key through a descriptor that never follows a link: a link, a file that is
    // not a regular one or a file of the wrong size is unusable and kept aside, never replaced.
    Result<Key, FileError> loadOrMakeKey(fs::path const& file)
    {
        Key key {};
        int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // Only a missing file leads to a new key. Any other failure to open goes on to the checks
        // below, since a new key would make the existing data unreadable.
        if (descriptor < 0 && errno == ENOENT) {
            randombytes_buf(key.data(), key.size());
            auto written = AtomicFile::write(file, key, AtomicFile::secret);
            if (!written.isOk())
                return fail(written.error());
            return key;
        }
        std::string problem;
        struct stat status { };
        // An empty problem after this chain means that the descriptor is open, status is filled
        // and the size is right. The steps below rely on that before they use either.
        if (descriptor < 0)
            problem = errno == ELOOP ? "is a symbolic link"
                                     : std::string("cannot be opened: ") + std::strerror(errno);
        else if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            problem = "is not a regular file";
        else if (static_cast<std::size_t>(status.st_size) != key.size())
            problem
                = "has " + std::to_string(status.st_size) + " bytes instead of " + std::to_string(key.size());
        // The mask picks the group and other bits: 0644 leaves 044 and is tightened to 0600, while
        // 0600 leaves 0. The change goes through the descriptor, so it reaches the very file that
        // was checked.
        if (problem.empty() && (status.st_mode & 077) != 0) {
            ::fchmod(descriptor, 0600);
            trace("The protected store's key file was readable by others; it is now owner-only");
        }
        // A short read counts as a failure, since a partly filled key would go unnoticed until
        // decryption.
        if (problem.empty() && ::read(descriptor, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
            problem = "could not be read";
        if (descriptor >= 0)
            ::close(descriptor);
        if (problem.empty())
            return key;
        // The read may have filled part of the key before it failed.
        sodium_memzero(key.data(), key.size());
        fs::path aside = asideName(file, "unusable");
        std::error_code moved;
        // This open still fails. Once the file is moved, the next open finds no key, makes a new
        // one, and load then puts the old data file aside as unreadable.
        fs::rename(file, aside, moved);
        std::string message = "The protected store's key file " + problem + "; the key is unusable";
        message += moved ? " and the file could not be moved aside"
                         : " and the file is kept as " + aside.string();
        trace(message);
        return fail(FileError { FileErrorKind::Failed, message });
    }

}

Result<std::unique_ptr<ProtectedStore>, FileError> ProtectedStore::open(fs::path const& folder)
{
    // Comes before any other libsodium call, as key and nonce creation depend on it. A repeated
    // start returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        return fail(FileError { FileErrorKind::Failed, "The cryptography library could not start" });
    std::error_code code;
    fs::create_directories(folder, code);
    if (code)
        return fail(FileError {
            FileErrorKind::Failed, "Could not make the folder " + folder.string() + ": " + code.message() });
    AtomicFile::removeLeftovers(folder);
    auto key = loadOrMakeKey(folder / keyFileName);
    if (!key.isOk())
        return fail(key.error());
    std::unique_ptr<ProtectedStore> store(new ProtectedStore(folder, key.value()));
    // The store has its own copy by now, so this one is wiped.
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
    // The nonce takes 24 bytes and the tag 16, so 100 bytes of plain text make a file of 140.
    // Anything under 40 cannot be valid, and the test also keeps the subtraction below from
    // wrapping.
    bool isOpened = bytes.size() >= nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (isOpened) {
        plain.resize(bytes.size() - nonceSize);
        // Fails when the nonce, ciphertext, tag, associated data or key does not match what was
        // sealed. plain has 16 bytes more than the text needs, so only plainSize tells where the
        // text ends.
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
    // Reached when the file is too short, does not decrypt or does not decode. The rename takes it
    // out of the way of the next save, which writes to the same path.
    fs::path aside = asideName(dataFile(), "unreadable");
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
    // Each save needs a fresh nonce, because using one twice under the same key would break the
    // encryption. At 24 bytes, random ones are long enough not to repeat in practice. It is not
    // secret and goes in front, where load looks for it.
    randombytes_buf(sealed.data(), nonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + nonceSize, &sealedSize,
        reinterpret_cast<std::uint8_t const*>(plain.data()), plain.size(),
        reinterpret_cast<std::uint8_t const*>(associatedData.data()), associatedData.size(), nullptr,
        sealed.data(), m_key.data());
    // The encoded text holds every value in the clear, so it is wiped once sealed.
    sodium_memzero(plain.data(), plain.size());
    sealed.resize(nonceSize + static_cast<std::size_t>(sealedSize));
    return AtomicFile::write(dataFile(), sealed, AtomicFile::secret);
}

Result<void, FileError> ProtectedStore::set(std::string_view key, Value value)
{
    // Memory changes first: when save fails, the new value stays readable here while the file
    // keeps the old state, and the next successful save writes it.
    m_values.set(key, std::move(value));
    return save();
}

Result<void, FileError> ProtectedStore::remove(std::string_view key)
{
    // The file is written again even when the key was not there.
    m_values.remove(key);
    return save();
}

}
