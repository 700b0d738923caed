// A temporary folder standing in for /sys and /dev, pointed to by QV_VISA_SYSFS_ROOT and
// QV_VISA_DEV_ROOT while it lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quorvel::visa::test {

class FakeTree {
  public:
    FakeTree() {
        char pattern[] = "/tmp/qv_visa_XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(Sys());
        std::filesystem::create_directories(Dev());
        ::setenv("QV_VISA_SYSFS_ROOT", Sys().c_str(), 1);
        ::setenv("QV_VISA_DEV_ROOT", Dev().c_str(), 1);
    }
    ~FakeTree() {
        ::unsetenv("QV_VISA_SYSFS_ROOT");
        ::unsetenv("QV_VISA_DEV_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path Sys() const { return root_ / "sys"; }
    std::filesystem::path Dev() const { return root_ / "dev"; }

    // Writes a file (and its folders) beneath the sysfs root.
    void WriteSys(const std::string& relative, const std::string& content) const {
        std::filesystem::path p = Sys() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << content;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace quorvel::visa::test
