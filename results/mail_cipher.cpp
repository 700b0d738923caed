// Blowfish and Whirlpool are only reachable through libcrypto's low-level calls, deprecated in
// OpenSSL 3; they are kept in this one file.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "results/mail_cipher.h"

#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/whrlpool.h>

#include <array>
#include <cstring>

namespace quorvel {

namespace {

// Blowfish works on 8-byte blocks; Run splits its input into whole blocks of this size and a
// shorter tail.
constexpr int kBlock = 8;
using Block = std::array<unsigned char, kBlock>;

// Writes each UTF-16 code unit low byte first, so the byte count is always twice the QString size.
// DecipherMailSettings relies on that even length.
QByteArray Utf16Le(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The inverse of Utf16Le, pairing bytes low byte first. An odd last byte is dropped, but
// DecipherMailSettings never passes an odd length here.
QString FromUtf16Le(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return text;
}

// Big-endian 32-bit counter or length prefix, the layout of the key derivation's hash input.
void AppendBe32(QByteArray& out, quint32 v) {
    out.append(static_cast<char>(v >> 24));
    out.append(static_cast<char>(v >> 16));
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v));
}

// Blowfish in the chained mode of the settings files: CBC over the whole blocks, the last
// shorter block byte by byte in 8-bit CFB from the feedback register; the check value is the
// encryption of the register after the last byte.
class BlowfishChain {
  public:
    // The feedback register starts as the encryption of eight 0xFF bytes under the key, so Encode
    // and Decode begin from the same state for the same key.
    explicit BlowfishChain(const QByteArray& key) {
        BF_set_key(&key_, static_cast<int>(key.size()),
                   reinterpret_cast<const unsigned char*>(key.constData()));
        Block ones;
        ones.fill(0xFF);
        Encrypt(ones, r_);
    }
    ~BlowfishChain() {
        OPENSSL_cleanse(&key_, sizeof key_);
        OPENSSL_cleanse(r_.data(), r_.size());
    }
    BlowfishChain(const BlowfishChain&) = delete;
    BlowfishChain& operator=(const BlowfishChain&) = delete;

    QByteArray Encode(const QByteArray& plain) { return Run(plain, true); }
    QByteArray Decode(const QByteArray& cipher) { return Run(cipher, false); }

    // Call only after Encode or Decode. The check value encrypts the register the whole text left
    // behind, so a changed cipher byte or a different key changes it.
    QByteArray CalcMac() {
        Block mac;
        Encrypt(r_, mac);
        return QByteArray(reinterpret_cast<const char*>(mac.data()), kBlock);
    }

  private:
    void Encrypt(const Block& in, Block& out) { BF_ecb_encrypt(in.data(), out.data(), &key_, BF_ENCRYPT); }
    void Decrypt(const Block& in, Block& out) { BF_ecb_encrypt(in.data(), out.data(), &key_, BF_DECRYPT); }

    // r_ carries over from block to block, so encoding and decoding must see the same bytes in the
    // same order. Example: a 20-byte input gives two CBC blocks (16 bytes) and 4 CFB-8 tail bytes,
    // and the output stays 20 bytes.
    QByteArray Run(const QByteArray& in, bool encode) {
        QByteArray out(in.size(), '\0');
        const auto* src = reinterpret_cast<const unsigned char*>(in.constData());
        auto* dst = reinterpret_cast<unsigned char*>(out.data());
        const qsizetype whole = in.size() / kBlock * kBlock;
        for (qsizetype i = 0; i < whole; i += kBlock) {
            Block block, result;
            std::memcpy(block.data(), src + i, kBlock);
            if (encode) {
                // CBC encode: XOR with the register (the previous cipher block), encrypt, and keep
                // the cipher block as the new register.
                for (int k = 0; k < kBlock; ++k) block[k] ^= r_[k];
                Encrypt(block, result);
                r_ = result;
            } else {
                Decrypt(block, result);
                for (int k = 0; k < kBlock; ++k) result[k] ^= r_[k];
                // When decoding, the register takes the cipher block that was read, not the plain
                // result, so it matches the encoder's register.
                r_ = block;
            }
            std::memcpy(dst + i, result.data(), kBlock);
        }
        // Each tail byte is XORed with the first byte of the encrypted register. The register then
        // shifts left one byte and takes the cipher byte, which is the output when encoding and
        // the input when decoding, so both sides feed back the same byte.
        for (qsizetype i = whole; i < in.size(); ++i) {
            Block o;
            Encrypt(r_, o);
            const unsigned char c = encode ? static_cast<unsigned char>(src[i] ^ o[0]) : src[i];
            dst[i] = static_cast<unsigned char>(src[i] ^ o[0]);
            std::memmove(r_.data(), r_.data() + 1, kBlock - 1);
            r_[kBlock - 1] = c;
        }
        return out;
    }

    BF_KEY key_{};
    Block r_{};
};

}  // namespace

// Each of the 56 key bytes is the XOR of all Whirlpool digest bytes over a length-prefixed input.
// That input is the counter i, the key bytes made so far, a constant 1, the salt and the
// passphrase's UTF-16LE bytes. Byte i therefore depends on every earlier byte.
QByteArray MailSettingsKey(const QString& passphrase, const QByteArray& salt) {
    const QByteArray secret = Utf16Le(passphrase);
    QByteArray key;
    for (int i = 0; i < kMailKeySize; ++i) {
        QByteArray data;
        AppendBe32(data, static_cast<quint32>(i));
        data += key;
        AppendBe32(data, 1);
        AppendBe32(data, static_cast<quint32>(salt.size()));
        data += salt;
        AppendBe32(data, static_cast<quint32>(secret.size()));
        data += secret;
        std::array<unsigned char, WHIRLPOOL_DIGEST_LENGTH> digest{};
        WHIRLPOOL(data.constData(), static_cast<size_t>(data.size()), digest.data());
        unsigned char folded = 0;
        for (unsigned char b : digest) folded ^= b;
        key.append(static_cast<char>(folded));
        // The hash input holds the passphrase bytes, so it is wiped before the next round.
        OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size()));
    }
    return key;
}

QByteArray MailRandomBytes(int n) {
    QByteArray bytes(n, '\0');
    // A failure gives an empty array, which callers detect by comparing its size.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1) return {};
    return bytes;
}

QString EncipherMailSettings(const QString& text, const QString& passphrase) {
    const QByteArray salt = MailRandomBytes(kMailSaltSize);
    if (salt.size() != kMailSaltSize) return {};
    return EncipherMailSettings(text, passphrase, salt);
}

QString EncipherMailSettings(const QString& text, const QString& passphrase, const QByteArray& salt) {
    QByteArray key = MailSettingsKey(passphrase, salt);
    BlowfishChain chain(key);
    // The key is already scheduled inside the chain, so the byte copy is wiped at once.
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    // Stored layout: the salt, then cipher text as long as the UTF-16LE text, then the 8-byte
    // check value, all in Base64. Example: "ab" gives 4 cipher bytes, 16+4+8 = 28 bytes, and 40
    // Base64 characters.
    QByteArray stored = salt;
    stored += chain.Encode(Utf16Le(text));
    stored += chain.CalcMac();
    return QString::fromLatin1(stored.toBase64());
}

QString DecipherMailSettings(const QString& value, const QString& passphrase) {
    const auto decoded =
        QByteArray::fromBase64Encoding(value.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray& bytes = *decoded;
    // Example: 28 decoded bytes leave 28-16-8 = 4 cipher bytes. Fewer than 24 bytes give a
    // negative size and are refused.
    const qsizetype cipherSize = bytes.size() - kMailSaltSize - kMailCheckSize;
    // The text is UTF-16: an odd length cannot be ours.
    if (cipherSize < 0 || cipherSize % 2 != 0) return {};
    QByteArray key = MailSettingsKey(passphrase, bytes.left(kMailSaltSize));
    BlowfishChain chain(key);
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    // Decoding runs even with a wrong passphrase; only the check value decides whether the text is
    // returned.
    QByteArray plain = chain.Decode(bytes.mid(kMailSaltSize, cipherSize));
    const QByteArray mac = chain.CalcMac();
    const QByteArray stored = bytes.right(kMailCheckSize);
    // CRYPTO_memcmp takes the same time wherever the bytes first differ. On a mismatch the result
    // is empty, the same as for every other refusal.
    const bool matches = CRYPTO_memcmp(mac.constData(), stored.constData(), kMailCheckSize) == 0;
    const QString text = matches ? FromUtf16Le(plain) : QString();
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    return text;
}

}  // namespace quorvel
