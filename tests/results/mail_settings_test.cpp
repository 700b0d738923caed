// The mail settings file: the settings text and its split, the cipher, the file and the window's
// Save and Load through the dialogs.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <gtest/gtest.h>

#include "core/settings_files.h"
#include "mail_test_support.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"
#include "results/mail_cipher.h"
#include "results/mail_settings_file.h"
#include "results/mail_settings_text.h"

namespace quorvel {
namespace {

using mail_test::DataRootFixture;
using mail_test::PanelTexts;
using mail_test::Texts;

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates, so the file holds exactly the given bytes. The ASSERT only leaves this helper, not
// the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The settings reused across tests. The password holds '/' and a blank, so quoting is needed, and
// StartTls is written as index 3 (see below).
MailServerSettings Sample() {
    MailServerSettings s;
    s.mailTo = "to@example.org";
    s.mailFrom = "from@example.org";
    s.server = "127.0.0.1";
    s.user = "tester";
    s.port = "2525";
    s.password = "pa/ss wrd";
    s.security = kMailSecurityStartTls;
    return s;
}

// ---- The settings text --------------------------------------------------------------------------

TEST(MailSettingsText, SevenQuotedFieldsWithTheSecurityIndex) {
    // Every field is wrapped in '|' and the fields are joined by '/', so the '/' inside "pa/ss
    // wrd" stays inside its quotes. The seventh field is the security index.
    EXPECT_EQ(MailSettingsText(Sample()),
              "|to@example.org|/|from@example.org|/|127.0.0.1|/|tester|/|2525|/|pa/ss wrd|/|3|");
}

struct SplitCase {
    const char* name;
    QString text;
    QStringList fields;
};

// Worked example: in "|a||b|/|c|" the doubled '|' inside quotes gives one '|', so the first field
// is "a|b". Outside quotes a blank ends a field, and blanks before a field are skipped.
const SplitCase kSplitCases[] = {
    {"Quoted", "|a|/|b c|", {"a", "b c"}},
    {"DelimiterInsideQuotes", "|pa/ss|/|x|", {"pa/ss", "x"}},
    {"DoubledQuoteIsOneQuote", "|a||b|/|c|", {"a|b", "c"}},
    {"EmptyFields", "||/||", {"", ""}},
    {"UnquotedBlankEndsAField", "a b/c", {"a", "b", "c"}},
    {"BlanksBetweenFieldsSkipped", " |a| / |b|", {"a", "b"}},
    {"DelimiterAtTheEndAddsAnEmptyField", "|a|/", {"a", ""}},
    {"UnclosedQuoteRunsToTheEnd", "|a/b", {"a/b"}},
    {"TextAfterClosingQuoteIsAFieldOfItsOwn", "|a|b/|c|", {"a", "b", "c"}},
    {"EmptyText", "", {}},
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The delimiter is '/' and the quote is '|', the same pair the settings text uses.
TEST_P(SplitTest, Fields) {
    EXPECT_EQ(SplitDelimitedText(GetParam().text, '/', '|'), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(MailSettingsText, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each field mixes the delimiter, the quote and blanks, yet all seven come back equal. No box is
// empty, so no warning is written to the panel.
TEST(MailSettingsText, EveryFieldRoundTripsWithDelimitersAndQuotes) {
    // A plain TEST has no fixture, so the shared panel is cleared here by hand before it is
    // checked.
    MainMessagePanel().ClearMessages();
    MailServerSettings s;
    s.mailTo = "a/b|c@example.org";
    s.mailFrom = "|from|";
    s.server = "host / name";
    s.user = "us||er";
    s.port = " 587 ";
    s.password = "p|/|a ss/||";
    s.security = kMailSecuritySslTls;
    MailServerSettings back;
    ApplyMailSettingsText(MailSettingsText(s), back, MainMessagePanel());
    EXPECT_EQ(back, s);
    EXPECT_TRUE(PanelTexts().isEmpty());
}

// securityBefore shows whether the apply keeps or replaces the security choice.
struct ApplyCase {
    const char* name;
    QString text;
    int securityBefore;
    int security;
    QStringList boxes;  // to, from, server, user, port, password
    std::vector<int> messages;
};

// From these cases, 1 gives None and 2 gives SslTls. Exactly seven fields with an index outside
// the known ones (9), six fields, or eight fields all give Auto. With fewer than six fields, every
// box is emptied even where a value was given, the security is left as it was, and all seven
// warnings follow.
const ApplyCase kApplyCases[] = {
    {"SixFieldsGiveAuto",
     "|t|/|f|/|s|/|u|/|p|/|w|",
     kMailSecurityStartTls,
     kMailSecurityAuto,
     {"t", "f", "s", "u", "p", "w"},
     {}},
    {"SeventhFieldChoosesSecurity",
     "|t|/|f|/|s|/|u|/|p|/|w|/|2|",
     kMailSecurityAuto,
     kMailSecuritySslTls,
     {"t", "f", "s", "u", "p", "w"},
     {}},
    {"SeventhFieldNineGivesAuto",
     "|t|/|f|/|s|/|u|/|p|/|w|/|9|",
     kMailSecurityNone,
     kMailSecurityAuto,
     {"t", "f", "s", "u", "p", "w"},
     {}},
    {"EightFieldsGiveAuto",
     "|t|/|f|/|s|/|u|/|p|/|w|/|1|/|x|",
     kMailSecurityNone,
     kMailSecurityAuto,
     {"t", "f", "s", "u", "p", "w"},
     {}},
    {"FewerThanSixFieldsThenEveryWarning",
     "|t|/|f|",
     kMailSecurityStartTls,
     kMailSecurityStartTls,
     {"", "", "", "", "", ""},
     {199, 200, 201, 202, 203, 204, 205}},
    {"EmptyBoxesWarnedInOrder",
     "||/|f|/|s|/||/|p|/||/|1|",
     kMailSecurityAuto,
     kMailSecurityNone,
     {"", "f", "s", "", "p", ""},
     {200, 203, 205}},
};

class ApplyTest : public ::testing::TestWithParam<ApplyCase> {};

// The panel is global, so each case clears it before and after. Every warning must also be black,
// not red.
TEST_P(ApplyTest, BoxesSecurityAndMessages) {
    const ApplyCase& c = GetParam();
    MainMessagePanel().ClearMessages();
    MailServerSettings s;
    s.security = c.securityBefore;
    ApplyMailSettingsText(c.text, s, MainMessagePanel());
    EXPECT_EQ((QStringList{s.mailTo, s.mailFrom, s.server, s.user, s.port, s.password}), c.boxes);
    EXPECT_EQ(s.security, c.security);
    QStringList expected;
    for (int n : c.messages) expected << MessageText(n);
    EXPECT_EQ(PanelTexts(), expected);
    for (const MessageLine& line : MainMessagePanel().Lines()) EXPECT_EQ(line.colour, kMessageBlack);
    MainMessagePanel().ClearMessages();
}

INSTANTIATE_TEST_SUITE_P(MailSettingsText, ApplyTest, ::testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The cipher ---------------------------------------------------------------------------------

const QByteArray kSalt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// Base64 back to the stored bytes: salt, then cipher text, then the check value.
QByteArray Decoded(const QString& value) {
    return QByteArray::fromBase64(value.toLatin1());
}

// Each character is stored as 2 bytes and Blowfish works on 8-byte blocks. "abc" gives 6 bytes,
// only a tail, while "abcde" gives 10 bytes, one block plus a 2-byte tail. The cipher text adds no
// padding, so the stored size is salt + 2 × length + check.
TEST(MailCipher, RoundTripsEveryTailLength) {
    // 2n bytes: no tail, tails of 2, 4 and 6 bytes, several blocks; and characters beyond Latin-1.
    const QString texts[] = {"a",
                             "ab",
                             "abc",
                             "abcd",
                             "abcde",
                             "|to|/|from|/|h|/|u|/|25|/|pw|/|0|",
                             QString::fromUtf8("邮件 пароль ü")};
    for (const QString& text : texts) {
        const QString stored = EncipherMailSettings(text, "passphrase", kSalt);
        const QByteArray bytes = Decoded(stored);
        // Worked example: "abcd" is 8 bytes, so the stored size is kMailSaltSize + 8 +
        // kMailCheckSize.
        EXPECT_EQ(bytes.size(), kMailSaltSize + 2 * text.size() + kMailCheckSize) << text.toStdString();
        EXPECT_EQ(bytes.left(kMailSaltSize), kSalt);
        EXPECT_EQ(DecipherMailSettings(stored, "passphrase"), text);
    }
}

// No line breaks, and decoding then encoding again gives the same text, so the stored value is in
// canonical base64 form.
TEST(MailCipher, StoredValueIsPlainBase64) {
    const QString stored = EncipherMailSettings("|a|/|b|", "passphrase", kSalt);
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_EQ(QString::fromLatin1(Decoded(stored).toBase64()), stored);
}

// Without a given salt a new one is drawn each time. The same text then stores differently, yet
// both values decipher.
TEST(MailCipher, FreshSaltEachTime) {
    const QString a = EncipherMailSettings("same text", "passphrase");
    const QString b = EncipherMailSettings("same text", "passphrase");
    EXPECT_NE(Decoded(a).left(kMailSaltSize), Decoded(b).left(kMailSaltSize));
    EXPECT_EQ(DecipherMailSettings(a, "passphrase"), "same text");
    EXPECT_EQ(DecipherMailSettings(b, "passphrase"), "same text");
}

// A wrong or empty passphrase gives empty text, not garbled text.
TEST(MailCipher, WhatDoesNotDecipherGivesEmptyText) {
    const QString text = "|to|/|from|/|host|/|user|/|587|/|secret|/|0|";
    const QString stored = EncipherMailSettings(text, "passphrase", kSalt);
    EXPECT_TRUE(DecipherMailSettings(stored, "another passphrase").isEmpty());
    EXPECT_TRUE(DecipherMailSettings(stored, "").isEmpty());
    // One flipped bit in the salt, the last cipher block or the check value. (The check value is
    // the encrypted last feedback register: a change further up the cipher text garbles the text
    // instead, docs/mail.md.)
    const QByteArray bytes = Decoded(stored);
    for (qsizetype at : {qsizetype(3), bytes.size() - kMailCheckSize - 5, bytes.size() - kMailCheckSize - 1,
                         bytes.size() - 1}) {
        QByteArray changed = bytes;
        // Flips only the lowest bit at each position. The first position lies in the salt, the
        // next two in the last cipher block, and the last in the check value.
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_TRUE(DecipherMailSettings(QString::fromLatin1(changed.toBase64()), "passphrase").isEmpty())
            << at;
    }
    // Values cut short, whether to 23 bytes or by one byte, are refused as well.
    EXPECT_TRUE(DecipherMailSettings(QString::fromLatin1(bytes.left(23).toBase64()), "passphrase").isEmpty());
    EXPECT_TRUE(
        DecipherMailSettings(QString::fromLatin1(bytes.left(bytes.size() - 1).toBase64()), "passphrase")
            .isEmpty());
    // Text that is not base64, and empty text, also give empty text.
    EXPECT_TRUE(DecipherMailSettings("not*base64!", "passphrase").isEmpty());
    EXPECT_TRUE(DecipherMailSettings("", "passphrase").isEmpty());
}

// The same passphrase and salt always give the same key. One changed character or one changed salt
// byte (here the last one) gives another key.
TEST(MailCipher, KeyDependsOnPassphraseAndSalt) {
    const QByteArray key = MailSettingsKey("passphrase", kSalt);
    EXPECT_EQ(key.size(), kMailKeySize);
    EXPECT_EQ(MailSettingsKey("passphrase", kSalt), key);
    EXPECT_NE(MailSettingsKey("passphrasf", kSalt), key);
    QByteArray otherSalt = kSalt;
    otherSalt[15] = 0x10;
    EXPECT_NE(MailSettingsKey("passphrase", otherSalt), key);
}

// The whole blocks are plain Blowfish CBC with the encrypted all-ones block as IV: checked against
// libcrypto's own CBC (its legacy provider), which shares no code with ours.
TEST(MailCipher, WholeBlocksAreBlowfishCbc) {
    // Blowfish is found only in the legacy provider. The default provider is loaded alongside it,
    // for the reason given at the end of the test.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* cbc = EVP_CIPHER_fetch(nullptr, "BF-CBC", nullptr);
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr);
    if (!legacy || !cbc || !ecb) GTEST_SKIP() << "no Blowfish in libcrypto's providers";
    // Encrypts with the given cipher, key and optional IV. Padding is off, so the output is
    // exactly as long as the whole-block input.
    const auto run = [](EVP_CIPHER* cipher, const QByteArray& key, const QByteArray& iv,
                        const QByteArray& in) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        // 16 bytes of headroom over the input, more than the final call can add.
        QByteArray out(in.size() + 16, '\0');
        int n = 0, m = 0;
        const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
        EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr);
        // Blowfish keys vary in length, so the length is set between the two init calls; otherwise
        // the context keeps its default key length.
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size()));
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, k,
                           iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData()));
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(in.constData()),
                          static_cast<int>(in.size()));
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
        EVP_CIPHER_CTX_free(ctx);
        return out.left(n + m);
    };
    const QString text = "|to@example.org|/|from@example.org|/|x|";  // 78 bytes: 9 blocks and a tail
    const QByteArray key = MailSettingsKey("passphrase", kSalt);
    // The IV is the all-ones block encrypted with the same key in ECB mode.
    const QByteArray iv = run(ecb, key, {}, QByteArray(8, '\xFF'));
    QByteArray plain;
    // Low byte then high byte of each UTF-16 unit; 'a' becomes 0x61 0x00.
    for (QChar c : text)
        plain.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    const QByteArray stored = Decoded(EncipherMailSettings(text, "passphrase", kSalt));
    // Worked example: 78 / 8 × 8 = 72, so nine whole blocks are compared and the 6-byte tail is
    // left out.
    const qsizetype whole = plain.size() / 8 * 8;
    // Compared as hex, so a mismatch prints readable bytes.
    EXPECT_EQ(QString::fromLatin1(stored.mid(kMailSaltSize, whole).toHex()),
              QString::fromLatin1(run(cbc, key, iv, plain.left(whole)).toHex()));
    EVP_CIPHER_free(cbc);
    EVP_CIPHER_free(ecb);
    OSSL_PROVIDER_unload(legacy);
    // The default provider stays until the process ends: once a provider was loaded by hand
    // libcrypto no longer loads it by itself, so unloading it now would leave the later tests
    // (shuffled) without random bytes. Unloaded at exit, so the leak check sees nothing left.
    static OSSL_PROVIDER* kept = nullptr;
    // Only the first run keeps its default provider for exit. Repeated runs unload their extra
    // reference at once.
    if (base && !kept) {
        kept = base;
        std::atexit([] { OSSL_PROVIDER_unload(kept); });
    } else if (base) {
        OSSL_PROVIDER_unload(base);
    }
}

// ---- The file -----------------------------------------------------------------------------------

class MailSettingsFileTest : public DataRootFixture {};

// The committed fixture reads back as Sample() with its passphrase, and without any warning.
TEST_F(MailSettingsFileTest, SampleFixtureReads) {
    MailServerSettings s;
    ReadMailSettingsFile(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/mail/sample.eml"),
                         "fixture-passphrase", s);
    EXPECT_EQ(s, Sample());
    EXPECT_TRUE(PanelTexts().isEmpty());
}

// A decipherer written from docs/mail.md alone (Python with libcrypto) reads the fixture and a file
// written now; with another passphrase its check fails.
TEST_F(MailSettingsFileTest, LayoutIsTheDocumentedOne) {
    // A non-Latin password and passphrase show that the external decipherer handles the full
    // character range.
    const QString fresh = Root() + "fresh.eml";
    MailServerSettings s = Sample();
    s.password = QString::fromUtf8("pässwörd|/中");
    ASSERT_TRUE(WriteMailSettingsFile(fresh, s, QString::fromUtf8("pass phrase ü")));
    const auto decipher = [](const QString& file, const QString& passphrase) {
        QProcess python;
        python.start("/usr/bin/python3",
                     {QStringLiteral(QV_SOURCE_DIR "/tests/results/eml_decipher.py"), file, passphrase});
        EXPECT_TRUE(python.waitForFinished(60000));
        // Exit code and deciphered text. A wrong passphrase is expected to give exit code 1 and no
        // text.
        return std::pair{python.exitCode(), QString::fromUtf8(python.readAllStandardOutput())};
    };
    EXPECT_EQ(decipher(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/mail/sample.eml"), "fixture-passphrase"),
              std::pair(0, MailSettingsText(Sample())));
    EXPECT_EQ(decipher(fresh, QString::fromUtf8("pass phrase ü")), std::pair(0, MailSettingsText(s)));
    EXPECT_EQ(decipher(fresh, "another").first, 1);
}

// Exactly two CRLFs: the section line and the single Set line. The password's "pa/ss" does not
// appear in the bytes.
TEST_F(MailSettingsFileTest, WrittenFileHoldsOneKeyAndReadsBack) {
    const QString path = Root() + "mail.eml";
    ASSERT_TRUE(WriteMailSettingsFile(path, Sample(), "pass"));
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("[Mail]\r\nSet=")) << bytes.constData();
    EXPECT_EQ(bytes.count("\r\n"), 2);
    MailServerSettings s;
    ReadMailSettingsFile(path, "pass", s);
    EXPECT_EQ(s, Sample());
    EXPECT_FALSE(bytes.contains("pa/ss")) << "the password is not in the clear";
}

TEST_F(MailSettingsFileTest, ExistingFileIsReplacedWhole) {
    const QString path = Root() + "mail.eml";
    // A comment, another section and an extra key, all of which the write drops.
    WriteBytes(path, "; old\r\n[Other]\r\nKey=1\r\n[Mail]\r\nSet=old\r\nExtra=2\r\n");
    ASSERT_TRUE(WriteMailSettingsFile(path, Sample(), "pass"));
    const IniFile ini(path);
    // Only [Mail] with its single Set key is left.
    EXPECT_EQ(ini.ReadSections(), QStringList{"Mail"});
    EXPECT_EQ(ini.ReadSection("Mail"), QStringList{"Set"});
}

TEST_F(MailSettingsFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    // A name so long that the temporary file beside it cannot be made.
    const QString path = Root() + QString(250, 'm') + ".eml";
    WriteBytes(path, "[Mail]\r\nSet=old\r\n");
    EXPECT_FALSE(WriteMailSettingsFile(path, Sample(), "pass"));
    // The old content is untouched, and a single red line names message 372 and the path with
    // native separators.
    EXPECT_EQ(ReadBytes(path), "[Mail]\r\nSet=old\r\n");
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_TRUE(PanelTexts()[0].startsWith(MessageText(372) + " " + QDir::toNativeSeparators(path)));
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);
}

// Three ways to fail: a wrong passphrase, a file without the Set key, and a missing file. Each
// empties the six text boxes, keeps the security choice and writes 206 once.
TEST_F(MailSettingsFileTest, UndecipherableFileLeavesTheBoxesEmpty) {
    const QString path = Root() + "mail.eml";
    ASSERT_TRUE(WriteMailSettingsFile(path, Sample(), "pass"));
    WriteBytes(Root() + "nokey.eml", "[Mail]\r\nOther=1\r\n");
    for (const auto& [file, passphrase] : {std::pair{path, QString("wrong")},
                                           {Root() + "nokey.eml", QString("pass")},
                                           {Root() + "missing.eml", QString("pass")}}) {
        MainMessagePanel().ClearMessages();
        MailServerSettings s = Sample();
        s.security = kMailSecuritySslTls;
        ReadMailSettingsFile(file, passphrase, s);
        MailServerSettings empty;
        empty.security = kMailSecuritySslTls;  // the choice is left as it was
        EXPECT_EQ(s, empty) << file.toStdString();
        EXPECT_EQ(PanelTexts(), Texts({206}));
    }
}

// ---- Save and Load ------------------------------------------------------------------------------

class MailSettingsDialogTest : public DataRootFixture {
  protected:
    // dialogs_ is declared first, so scope_ is built after it and destroyed before it.
    ScriptedDialogs dialogs_;
    ScopedAppDialogs scope_{dialogs_};
};

// The first save creates the installation passphrase and writes it to the user settings file. The
// file dialog opens in the data root, offers "test" and asks before overwriting.
TEST_F(MailSettingsDialogTest, FirstSaveMakesAndStoresThePassphrase) {
    ASSERT_TRUE(core_.settings.MailSettingsPassphrase.isEmpty());
    dialogs_.QueueFileName(Root() + "first.eml");
    ASSERT_TRUE(SaveMailSettings(core_, Sample()));

    const DialogRecord& r = dialogs_.Records().at(0);
    EXPECT_EQ(r.type, DialogRecord::Type::SaveFile);
    EXPECT_EQ(r.file.title, MessageText(285));
    EXPECT_EQ(r.file.folder, Root());
    EXPECT_EQ(r.file.filter, "eml|*.eml");
    EXPECT_EQ(r.file.filterIndex, 1);
    EXPECT_EQ(r.file.defaultExtension, "eml");
    EXPECT_EQ(r.file.fileName, "test");
    EXPECT_TRUE(r.file.overwritePrompt);

    const QString passphrase = core_.settings.MailSettingsPassphrase;
    // The passphrase is base64 of 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(passphrase.toLatin1()).size(), 32);
    Settings stored;
    ReadUserSettings(stored, core_.paths.UserSettingsPath);
    EXPECT_EQ(stored.MailSettingsPassphrase, passphrase);

    // The next save keeps it; both files read with it.
    dialogs_.QueueFileName(Root() + "second.eml");
    ASSERT_TRUE(SaveMailSettings(core_, Sample()));
    EXPECT_EQ(core_.settings.MailSettingsPassphrase, passphrase);
    for (const char* name : {"first.eml", "second.eml"}) {
        MailServerSettings s;
        ReadMailSettingsFile(Root() + name, passphrase, s);
        EXPECT_EQ(s, Sample()) << name;
    }
    // Neither the passphrase nor the password reach the panel.
    for (const QString& line : PanelTexts()) {
        EXPECT_FALSE(line.contains(passphrase));
        EXPECT_FALSE(line.contains("pa/ss wrd"));
    }
}

// A cancelled dialog leaves no passphrase, no user settings file and no .eml file.
TEST_F(MailSettingsDialogTest, CancelledSaveWritesNothing) {
    dialogs_.QueueFileName(std::nullopt);
    EXPECT_FALSE(SaveMailSettings(core_, Sample()));
    EXPECT_TRUE(core_.settings.MailSettingsPassphrase.isEmpty());
    EXPECT_FALSE(QFile::exists(core_.paths.UserSettingsPath));
    EXPECT_TRUE(QDir(Root()).entryList({"*.eml"}).isEmpty());
}

// The loaded name is returned without its folder.
TEST_F(MailSettingsDialogTest, LoadReadsTheChosenFile) {
    core_.settings.MailSettingsPassphrase = "installation";
    ASSERT_TRUE(WriteMailSettingsFile(Root() + "site.eml", Sample(), "installation"));

    dialogs_.QueueFileName(Root() + "site.eml");
    MailServerSettings s;
    EXPECT_EQ(LoadMailSettings(core_, s), std::optional<QString>("site.eml"));
    EXPECT_EQ(s, Sample());
    const DialogRecord& r = dialogs_.Records().at(0);
    EXPECT_EQ(r.type, DialogRecord::Type::OpenFile);
    EXPECT_EQ(r.file.title, MessageText(286));
    EXPECT_EQ(r.file.folder, Root());
    EXPECT_EQ(r.file.filter, "eml|*.eml");
    EXPECT_EQ(r.file.defaultExtension, "eml");
    EXPECT_EQ(r.file.fileName, "test");
    EXPECT_TRUE(PanelTexts().isEmpty());
}

// A cancel or a missing file leaves the settings as they were and writes nothing to the panel,
// unlike ReadMailSettingsFile on a missing file, which empties them and writes 206.
TEST_F(MailSettingsDialogTest, LoadCancelledOrMissingChangesNothing) {
    MailServerSettings s = Sample();
    dialogs_.QueueFileName(std::nullopt);
    EXPECT_EQ(LoadMailSettings(core_, s), std::nullopt);
    dialogs_.QueueFileName(Root() + "absent.eml");
    EXPECT_EQ(LoadMailSettings(core_, s), std::nullopt);
    EXPECT_EQ(s, Sample());
    EXPECT_TRUE(PanelTexts().isEmpty());
}

// A file written with another passphrase is still named as loaded, but its boxes come back empty
// along with 206.
TEST_F(MailSettingsDialogTest, FileOfAnotherInstallationGives206) {
    ASSERT_TRUE(WriteMailSettingsFile(Root() + "foreign.eml", Sample(), "elsewhere"));
    core_.settings.MailSettingsPassphrase = "here";
    dialogs_.QueueFileName(Root() + "foreign.eml");
    MailServerSettings s = Sample();
    EXPECT_EQ(LoadMailSettings(core_, s), std::optional<QString>("foreign.eml"));
    EXPECT_TRUE(s.mailTo.isEmpty() && s.password.isEmpty());
    EXPECT_EQ(PanelTexts(), Texts({206}));
}

}  // namespace
}  // namespace quorvel
