#pragma once
// Recognises the shell call that asks for the system picture viewer, which each system's shell
// answers in its own way.
#include <QByteArray>

#include <optional>

namespace qm {

// The picture path of a picture viewer call ("" when it names none), or nothing when the call to
// file with parameters is not one.
std::optional<QByteArray> viewerCallPicture(const QByteArray& file, const QByteArray& parameters);

} // namespace qm
