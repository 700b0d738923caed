// The built libqvvisa.so as a program binds it: by name, at run time.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/visa/visa_api.h"
#include "qv_version.h"
#include "test_peers.h"

namespace quorvel::visa {
namespace {

// Loads the built library from QV_BIN_DIR as a program would; RTLD_NOW resolves every symbol at
// load, so an unresolved one fails SetUp instead of a later call.
class VisaLibraryAbi : public ::testing::Test {
  protected:
    void SetUp() override {
        handle_ = ::dlopen(QV_BIN_DIR "/libqvvisa.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
    }
    void TearDown() override {
        // SetUp may have failed the assertion and left handle_ null, and dlclose must not get
        // null.
        if (handle_) ::dlclose(handle_);
    }
    // dlsym yields a void pointer or nullptr; the caller must name the real function type, since
    // nothing checks it.
    template <typename Fn>
    Fn Bind(const char* name) {
        return reinterpret_cast<Fn>(::dlsym(handle_, name));
    }

    void* handle_ = nullptr;
};

TEST_F(VisaLibraryAbi, ExportsTheEntryPointsAndNothingOfItsInside) {
    for (const char* name :
         {"viOpenDefaultRM", "viOpen", "viFindRsrc", "viFindNext", "viWrite", "viRead", "viClose", "viFlush",
          "viClear", "viGetAttribute", "viSetAttribute", "viStatusDesc", "qvVisaVersion"})
        EXPECT_NE(::dlsym(handle_, name), nullptr) << name;
    // Internal C++ functions are looked up by their mangled names and must be absent, so only the
    // C entry points form the interface.
    EXPECT_EQ(::dlsym(handle_,
                      "_ZN7quorvel4visa20MatchFindExpressionERKNSt7__cxx1112basic_stringIcSt11char_"
                      "traitsIcESaIcEEES8_"),
              nullptr);
    // Neither the shared codec nor the test seam of the entry guard leaves the library.
    EXPECT_EQ(::dlsym(handle_, "_ZN7quorvel4visa20SetEntrySeamForTestsEPFvPKcE"), nullptr);
    EXPECT_EQ(::dlsym(handle_, "_ZN7quorvel4visa18DescribeVisaStatusEiPc"), nullptr);
    auto version = Bind<const char* (*)()>("qvVisaVersion");
    ASSERT_NE(version, nullptr);
    // Exactly three dots, so the version has four dot-separated parts.
    EXPECT_EQ(std::count(version(), version() + std::strlen(version()), '.'), 3);
    // The program's one version.
    EXPECT_STREQ(version(), QV_FILE_VERSION);
}

TEST_F(VisaLibraryAbi, ClosingTheResourceManagerClosesItsSessions) {
    // The server sends one line, then waits for a line back, which keeps the connection open while
    // the test reads.
    test::LoopbackServer server([](int fd) {
        test::SendAll(fd, "SA\n");
        test::ReadLine(fd);
    });
    auto openRm = Bind<ViOpenDefaultRMFn>("viOpenDefaultRM");
    auto open = Bind<ViOpenFn>("viOpen");
    auto read = Bind<ViReadFn>("viRead");
    auto close = Bind<ViCloseFn>("viClose");
    ViSession rm = 0, vi = 0;
    ASSERT_EQ(openRm(&rm), VI_SUCCESS);
    std::string name = "TCPIP0::127.0.0.1::" + std::to_string(server.Port()) + "::SOCKET";
    ASSERT_EQ(open(rm, name.c_str(), 0, 0, &vi), VI_SUCCESS);
    // One byte more than the 2048 the read may fill.
    char buffer[2049];
    ViUInt32 n = 0;
    ASSERT_EQ(read(vi, reinterpret_cast<ViPBuf>(buffer), 2048, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buffer, n), "SA\n");
    // Closing the resource manager also invalidates the session opened through it, so afterwards
    // the read and both closes return VI_ERROR_INV_OBJECT.
    EXPECT_EQ(close(rm), VI_SUCCESS);
    EXPECT_EQ(read(vi, reinterpret_cast<ViPBuf>(buffer), 2048, &n), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(close(vi), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(close(rm), VI_ERROR_INV_OBJECT);
}

TEST_F(VisaLibraryAbi, BadHandlesAndNamesGiveErrorsNotCrashes) {
    auto openRm = Bind<ViOpenDefaultRMFn>("viOpenDefaultRM");
    auto open = Bind<ViOpenFn>("viOpen");
    auto read = Bind<ViReadFn>("viRead");
    auto write = Bind<ViWriteFn>("viWrite");
    auto setAttribute = Bind<ViSetAttributeFn>("viSetAttribute");
    auto getAttribute = Bind<ViGetAttributeFn>("viGetAttribute");
    auto close = Bind<ViCloseFn>("viClose");
    char buffer[16];
    // n starts at 7, so the check below proves that a failed read resets the count to 0.
    ViUInt32 n = 7;
    EXPECT_EQ(read(0, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(write(12345, reinterpret_cast<ViConstBuf>("x"), 1, &n), VI_ERROR_INV_OBJECT);

    // vi starts at 77, so the check below proves that a failed open zeroes the output handle.
    ViSession rm = 0, vi = 77;
    ASSERT_EQ(openRm(&rm), VI_SUCCESS);
    // The suffix SOCKETX is not a known resource class.
    EXPECT_EQ(open(rm, "TCPIP0::host::5025::SOCKETX", 0, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    EXPECT_EQ(vi, 0u);
    EXPECT_EQ(open(rm, "GPIB0::7::INSTR", 0, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    // rm + 1000 is no resource manager, so the handle is refused before the name is tried.
    EXPECT_EQ(open(rm + 1000, "ASRL1::INSTR", 0, 0, &vi), VI_ERROR_INV_OBJECT);
    // The .invalid domain never resolves, so the lookup failure becomes VI_ERROR_RSRC_NFOUND.
    EXPECT_EQ(open(rm, "TCPIP0::no-such-host.invalid::5025::SOCKET", 0, 0, &vi), VI_ERROR_RSRC_NFOUND);

    // The resource manager keeps a time-out; other attributes it has not.
    EXPECT_EQ(setAttribute(rm, VI_ATTR_TMO_VALUE, 1000), VI_SUCCESS);
    ViUInt32 tmo = 0;
    EXPECT_EQ(getAttribute(rm, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS);
    EXPECT_EQ(tmo, 1000u);
    // A serial attribute on the resource manager is not supported, though the timeout is.
    EXPECT_EQ(setAttribute(rm, VI_ATTR_ASRL_BAUD, 9600), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(close(rm), VI_SUCCESS);
}

TEST_F(VisaLibraryAbi, StatusDescriptionsNameTheStatus) {
    // Bound with a spelled-out signature; the text must equal the one the shared status table
    // gives.
    auto describe = Bind<ViStatus (*)(ViObject, ViStatus, ViChar*)>("viStatusDesc");
    char text[VI_FIND_BUFLEN];
    EXPECT_EQ(describe(0, VI_ERROR_TMO, text), VI_SUCCESS);
    EXPECT_STREQ(text, "Timeout expired before operation completed.");
    EXPECT_EQ(describe(0, 0x12345, text), VI_WARN_UNKNOWN_STATUS);
}

}  // namespace
}  // namespace quorvel::visa
