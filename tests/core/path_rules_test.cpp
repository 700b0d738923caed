/*
 * Checks the path helpers: separator conversion and drive-letter detection, case-insensitive
 * lookup against folders created in a temporary directory, and whether a path stays under a root
 * once ".." parts are resolved.
 */
#include "core/path_rules.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace quorvel {
namespace {

TEST(PathRulesTest, WindowsPathHelpers) {
    EXPECT_EQ(ToForwardSlashes("C:\\Quorvel\\out"), "C:/Quorvel/out");
    EXPECT_TRUE(IsWindowsDrivePath("c:\\x"));
    EXPECT_TRUE(IsWindowsDrivePath("D:/x"));
    EXPECT_FALSE(IsWindowsDrivePath("/home/x"));
    // A drive letter with nothing after it does not count; a separator must follow the colon.
    EXPECT_FALSE(IsWindowsDrivePath("C:"));
    EXPECT_EQ(WithTrailingSlash("/data"), "/data/");
    EXPECT_EQ(WithTrailingSlash("/data/"), "/data/");
    // An empty path stays empty rather than becoming "/".
    EXPECT_EQ(WithTrailingSlash(""), "");
}

TEST(PathRulesTest, MissingNamesAreFoundRegardlessOfCase) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    ASSERT_TRUE(QDir().mkpath(root + "SRC/Comp"));
    // Each part of the path is matched against the names on disk without regard to case, and the
    // result carries the disk's spelling.
    EXPECT_EQ(ResolvePathCaseInsensitive(root + "src/comp/"), root + "SRC/Comp/");
    // The found part keeps the disk's spelling, the missing rest its own.
    EXPECT_EQ(ResolvePathCaseInsensitive(root + "src/others/a.lim"), root + "SRC/others/a.lim");
    // Only absolute paths are looked up on disk.
    EXPECT_EQ(ResolvePathCaseInsensitive("src/comp"), "src/comp");  // relative: unchanged
}

TEST(PathRulesTest, UnderTheRoot) {
    const struct {
        const char* path;
        bool under;
    } cases[] = {
        {"/data/root", true},
        {"/data/root/", true},
        {"/data/root/src/a.lim", true},
        {"src\\comp\\others\\a.lim", true},  // relative, Windows separators
        {"/data/root/../root/src", true},
        {"/data/rootless/a.lim", false},  // a sibling that shares the prefix
        {"/data/root/../x", false},
        {"../x", false},
        {"src/../../x", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPathUnderRoot(c.path, "/data/root"), c.under) << c.path;
        // Every case is run with the root given both with and without a trailing slash, so the
        // answer must not depend on it.
        EXPECT_EQ(IsPathUnderRoot(c.path, "/data/root/"), c.under) << c.path;
    }
    // An empty root contains nothing, not even an absolute path.
    EXPECT_FALSE(IsPathUnderRoot("/data/root/x", ""));
}

}  // namespace
}  // namespace quorvel
