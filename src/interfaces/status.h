#pragma once

#include <string>
#include <utility>

namespace tessary {

// The outcome of an operation that can fail. A failure carries one sentence-ready reason
// (usually the system's error text), which callers turn into a message naming the file.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Fail(std::string reason) {
        Status s;
        s.failed_ = true;
        s.reason_ = reason.empty() ? "Unknown error" : std::move(reason);
        return s;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& reason() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

} // namespace tessary
