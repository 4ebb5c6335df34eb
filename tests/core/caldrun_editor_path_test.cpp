/*
 * Checks that the editor path comes from the stored setting when there is one, and otherwise from
 * the executable's folder. MemoryRegistry replaces the system registry: a test puts values in,
 * then CaldrunEditorPath opens the key and queries the value through the Registry interface. The
 * lookup depends on that order, because a query uses the key opened last.
 */
#include "isom/caldrun_editor_path.h"

#include "scenario/path_text.h"
#include "settings/reg_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace tessary {
namespace {

// Registry key and value names ignore case, so both storing and looking up go through this.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A registry of one root holding string values, enough for the settings key.
class MemoryRegistry : public Registry {
public:
    void Put(const std::string& key, const std::string& name, const std::string& text) {
        // The terminating NUL is part of the stored data and of its size, so an empty text still
        // takes one byte.
        values_[{Lower(key), Lower(name)}] = text + '\0';
    }

    RegHandle OpenKey(RegRoot root, const std::string& subKey, std::uint32_t) override {
        if (root != RegRoot::CurrentUser) {
            return 0;
        }
        for (const auto& [where, data] : values_) {
            // A key exists here only through its values; one without values cannot be opened.
            if (where.first == Lower(subKey)) {
                // The one handle, 1, stands for whichever key was opened last, so a second open
                // redirects it.
                opened_ = where.first;
                return 1;
            }
        }
        return 0;
    }
    RegHandle CreateKey(RegRoot, const std::string&, std::uint32_t) override { return 0; }
    bool QueryValue(RegHandle key, const std::string& name, std::uint32_t& type, std::string* data,
                    std::uint32_t& size) override {
        auto found = values_.find({opened_, Lower(name)});
        if (key != 1 || found == values_.end()) {
            type = 0;
            size = 0;
            return false;
        }
        type = REG_SZ_TYPE;
        // A null data pointer asks for the size alone, which lets a caller make room before
        // reading.
        if (data == nullptr) {
            size = static_cast<std::uint32_t>(found->second.size());
            return true;
        }
        *data = found->second.substr(0, size);
        size = static_cast<std::uint32_t>(data->size());
        return true;
    }
    bool SetValue(RegHandle, const std::string&, std::uint32_t, const std::string&) override {
        return false;
    }
    void CloseKey(RegHandle) override {}

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::string opened_;
};

TEST(CaldrunEditorPath, DefaultsToCaldrunBesideTheExecutable) {
    MemoryRegistry registry;
    const std::string folder = std::string("app") + PathSeparator;
    EXPECT_EQ(CaldrunEditorPath(registry, "app"), folder + "Caldrun.exe");
    EXPECT_EQ(CaldrunEditorPath(registry, folder), folder + "Caldrun.exe");

    // A value that is present but empty counts as no setting, so the default path still applies.
    registry.Put("Software\\Brenvik\\Tessary", "Caldrun", "");
    EXPECT_EQ(CaldrunEditorPath(registry, "app"), folder + "Caldrun.exe");
}

TEST(CaldrunEditorPath, TakesTheStoredEditor) {
    MemoryRegistry registry;
    registry.Put("Software\\Brenvik\\Tessary", "Caldrun", "C:\\Program Files\\x\\Caldrun.exe");
    EXPECT_EQ(CaldrunEditorPath(registry, "app"), "C:\\Program Files\\x\\Caldrun.exe");
}

} // namespace
} // namespace tessary
