#pragma once

#include "platform/system_services.h"

#include <new>

namespace tessary::test {

// The real file system, with reading or creating made to throw std::bad_alloc as they would
// when a huge file meets a full memory.
class OutOfMemoryFileSystem : public SystemFileSystem {
public:
    bool failReads = false;
    bool failCreates = false;

    Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
        if (failReads) {
            throw std::bad_alloc();
        }
        return SystemFileSystem::OpenForReading(path, file);
    }
    Status CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) override {
        if (failCreates) {
            throw std::bad_alloc();
        }
        return SystemFileSystem::CreateNew(path, file);
    }
};

} // namespace tessary::test
