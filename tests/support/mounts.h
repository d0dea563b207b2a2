#pragma once
// Folders that cannot be written, for tests of what the game does with them. Root writes into a
// folder without write permission, so these are real mounts: a read-only bind mount of a folder
// onto itself, and a tiny tmpfs that fills up. They are made in a mount namespace private to
// the calling thread (and the programs it starts), so nothing is left on the machine even when
// the test dies. Where mounts are not allowed, available() is false and the reason says why.
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace testsupport {

// Once per thread: a mount namespace of its own, whose mounts do not propagate back.
inline const std::string& privateMountsProblem() {
    static thread_local const std::string problem = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mount --make-rprivate: ") + std::strerror(errno);
        return "";
    }();
    return problem;
}

class Mount {
  public:
    bool available() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    ~Mount() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

  protected:
    explicit Mount(std::string dir) : dir_(std::move(dir)), problem_(privateMountsProblem()) {}
    bool check(int rc, const char* what) {
        if (rc != 0 && problem_.empty()) problem_ = std::string(what) + ": " + std::strerror(errno);
        return rc == 0;
    }
    std::string dir_;
    std::string problem_;
    bool mounted_ = false;
};

// `dir` as it is now, made read-only until this goes.
class ReadOnlyFolder : public Mount {
  public:
    explicit ReadOnlyFolder(const std::string& dir) : Mount(dir) {
        if (!available()) return;
        mounted_ = check(::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr), "bind");
        if (mounted_)
            check(
                ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                "remount read-only");
    }
};

// An empty tmpfs of `bytes` on `dir` (which must exist) until this goes; fill() takes the rest.
class TinyDisk : public Mount {
  public:
    TinyDisk(const std::string& dir, size_t bytes) : Mount(dir) {
        if (!available()) return;
        const std::string opts = "size=" + std::to_string(bytes);
        mounted_ = check(::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()), "tmpfs");
    }
    // Writes a filler file until the disk is full.
    void fill() const {
        std::ofstream f(dir_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), block.size())) f.flush();
    }
};

}  // namespace testsupport
