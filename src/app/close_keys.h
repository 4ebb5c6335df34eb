#pragma once

#include <QKeySequence>
#include <QList>

namespace tessary {

// Ctrl+F4 (the MDI convention) and Ctrl+W both close the active map window, whichever of them
// the platform binds to closing (the X11 binding has Ctrl+W only). They go onto the map
// window's own close item, beside the keys it has: a second item with the same key would leave
// the key ambiguous, and then neither would answer.
inline QList<QKeySequence> WithMapCloseKeys(QList<QKeySequence> keys) {
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    return keys;
}

} // namespace tessary
