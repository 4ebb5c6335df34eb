#pragma once

#include <QString>

#include <string>

namespace tessary {

// Paths and messages are byte strings in the system's own 8-bit encoding; these carry them
// across to Qt and back, byte for byte.
inline QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLocal(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace tessary
