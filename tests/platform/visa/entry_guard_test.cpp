// The C boundary of our VISA library: an exception inside any entry point becomes a VISA error
// status for the caller and leaves the library usable.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/visa/entry_guard.h"
#include "platform/visa/status_texts.h"
#include "platform/visa/visa_api.h"

namespace quorvel::visa {
namespace {

// Name the seam was last called with; the loop clears it before each entry so a name left over
// from an earlier entry cannot pass the check.
std::string lastEntry;

// Records the entry point's name before throwing, so the test can prove that the seam ran inside
// that very entry point.
void ThrowRuntimeError(const char* entryPoint) {
    lastEntry = entryPoint;
    throw std::runtime_error("fails inside the library");
}

// Ignores the name; it shows that std::bad_alloc is turned into its own status, not the generic
// one.
void ThrowBadAlloc(const char*) {
    throw std::bad_alloc();
}

// Captureless lambdas convert to this function pointer; each gets the fixture's resource manager,
// and entries that need no live session ignore it.
struct EntryCall {
    const char* name;
    ViStatus (*call)(ViSession rm);
};

// Every exported entry point, called with arguments it would otherwise accept or check.
const EntryCall kEntries[] = {
    {"viOpenDefaultRM",
     [](ViSession) {
         ViSession rm = 0;
         return viOpenDefaultRM(&rm);
     }},
    {"viOpen",
     [](ViSession rm) {
         ViSession vi = 0;
         return viOpen(rm, "ASRL1::INSTR", 0, 0, &vi);
     }},
    {"viFindRsrc",
     [](ViSession rm) {
         ViFindList list = 0;
         ViUInt32 count = 0;
         char name[VI_FIND_BUFLEN];
         return viFindRsrc(rm, "USB?*", &list, &count, name);
     }},
    {"viFindNext",
     [](ViSession) {
         char name[VI_FIND_BUFLEN];
         // 12345 is a handle the fixture never opened, yet the test expects VI_ERROR_SYSTEM_ERROR
         // rather than an invalid-object status, so the seam must run before the handle is
         // checked.
         return viFindNext(12345, name);
     }},
    {"viClose", [](ViSession) { return viClose(12345); }},
    {"viRead",
     [](ViSession) {
         ViByte buffer[16];
         ViUInt32 count = 0;
         return viRead(12345, buffer, sizeof buffer, &count);
     }},
    {"viWrite",
     [](ViSession) {
         ViUInt32 count = 0;
         // 6 is the length of "*IDN?\n": five characters and the line feed.
         return viWrite(12345, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
     }},
    {"viFlush", [](ViSession) { return viFlush(12345, VI_READ_BUF); }},
    {"viClear", [](ViSession) { return viClear(12345); }},
    {"viGetAttribute",
     [](ViSession rm) {
         ViUInt32 timeout = 0;
         return viGetAttribute(rm, VI_ATTR_TMO_VALUE, &timeout);
     }},
    {"viSetAttribute", [](ViSession rm) { return viSetAttribute(rm, VI_ATTR_TMO_VALUE, 1000); }},
    {"viStatusDesc",
     [](ViSession) {
         char text[VI_FIND_BUFLEN];
         return viStatusDesc(0, VI_ERROR_TMO, text);
     }},
};

// Each test starts with a real resource manager, opened while no seam is set.
class VisaEntryGuard : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS); }
    void TearDown() override {
        // The seam is cleared before viClose, because with a throwing seam left in place the close
        // itself would fail and leak the resource manager.
        SetEntrySeamForTests(nullptr);
        viClose(rm_);
    }
    ViSession rm_ = 0;
};

TEST_F(VisaEntryGuard, AnExceptionInsideEveryEntryPointBecomesAStatus) {
    SetEntrySeamForTests(ThrowRuntimeError);
    for (const EntryCall& entry : kEntries) {
        lastEntry.clear();
        const ViStatus status = entry.call(rm_);
        // Printing the status name makes a wrong status readable in the failure output.
        EXPECT_EQ(status, VI_ERROR_SYSTEM_ERROR) << entry.name << ": " << VisaStatusName(status);
        EXPECT_EQ(lastEntry, entry.name);
    }
}

// Both an entry that opens a new object and one that uses an open one report VI_ERROR_ALLOC.
TEST_F(VisaEntryGuard, AFailedAllocationIsVisaAllocError) {
    SetEntrySeamForTests(ThrowBadAlloc);
    // A separate handle, so the fixture's rm_ stays open for TearDown.
    ViSession rm = 0;
    EXPECT_EQ(viOpenDefaultRM(&rm), VI_ERROR_ALLOC);
    ViUInt32 timeout = 0;
    EXPECT_EQ(viGetAttribute(rm_, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_ALLOC);
}

// The set and get of 1500 prove that the resource manager's timeout still works after an exception
// passed through its entry point.
TEST_F(VisaEntryGuard, TheLibraryWorksOnAfterwards) {
    SetEntrySeamForTests(ThrowRuntimeError);
    ViUInt32 timeout = 0;
    EXPECT_EQ(viGetAttribute(rm_, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_SYSTEM_ERROR);
    SetEntrySeamForTests(nullptr);
    EXPECT_EQ(viSetAttribute(rm_, VI_ATTR_TMO_VALUE, 1500), VI_SUCCESS);
    EXPECT_EQ(viGetAttribute(rm_, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
    EXPECT_EQ(timeout, 1500u);
}

// Unknown codes get the fallback name and text; DescribeVisaStatus then returns
// VI_WARN_UNKNOWN_STATUS, and with a null buffer it returns VI_ERROR_USER_BUF.
TEST(VisaStatusTexts, NamesAndDescriptionsFromOneTable) {
    EXPECT_STREQ(VisaStatusName(VI_ERROR_TMO), "VI_ERROR_TMO");
    EXPECT_STREQ(VisaStatusName(VI_SUCCESS_MAX_CNT), "VI_SUCCESS_MAX_CNT");
    EXPECT_STREQ(VisaStatusName(0x12345), "unknown status");
    char text[VI_FIND_BUFLEN];
    EXPECT_EQ(DescribeVisaStatus(VI_ERROR_CONN_LOST, text), VI_SUCCESS);
    EXPECT_STREQ(text, "The connection for the given session has been lost.");
    EXPECT_EQ(DescribeVisaStatus(0x12345, text), VI_WARN_UNKNOWN_STATUS);
    EXPECT_STREQ(text, "Unknown status code.");
    EXPECT_EQ(DescribeVisaStatus(VI_ERROR_TMO, nullptr), VI_ERROR_USER_BUF);
}

}  // namespace
}  // namespace quorvel::visa
