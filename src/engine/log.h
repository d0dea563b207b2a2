#pragma once
// Diagnostic log. The game writes the lines its rules name; tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line (to stderr unless a capture is active). Does nothing while disabled.
    static void write(std::string_view line);
    static void setEnabled(bool on);
    static bool enabled();
    // Redirects lines to `sink` until the returned capture is destroyed (tests).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& lines() const { return lines_; }
        int count(std::string_view needle) const;
        void clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<std::string> lines_;
        Capture* previous_ = nullptr;
    };
};

}  // namespace eng
