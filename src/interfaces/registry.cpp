/*
 * Carries out a batch in order through the class's own virtual calls and stops at the first
 * failure; changes made before it stay in place.
 */
#include "interfaces/registry.h"

namespace tessary {

Status Registry::Apply(const std::vector<RegChange>& changes) {
    for (const RegChange& change : changes) {
        if (change.kind == RegChange::Kind::CreateKey) {
            const RegHandle key =
                CreateKey(change.root, change.keyPath, kKeyCreateSubKey | kKeySetValue);
            if (key == 0) {
                return Status::Fail("the registry key \"" + change.keyPath +
                                    "\" could not be created");
            }
            CloseKey(key);
            continue;
        }
        const RegHandle key = OpenKey(change.root, change.keyPath, kKeySetValue);
        // A key that does not open is passed over without failing the batch, so a new key's
        // CreateKey step must come before its values.
        if (key == 0) {
            continue;
        }
        const bool stored = SetValue(key, change.name, change.type, change.data);
        // Closed before the result is looked at, so a failed store releases the handle too.
        CloseKey(key);
        if (!stored) {
            return Status::Fail("the registry value \"" + change.name + "\" could not be stored");
        }
    }
    return Status::Ok();
}

} // namespace tessary
