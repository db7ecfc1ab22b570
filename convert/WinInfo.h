#pragma once
// What kind of Windows installation the program runs on: a server flag, the product and suite
// words and the service-pack text, from the extended version record or else from the registry.
#include "platform/SystemInfo.h"

#include <QString>

namespace qm {

// Every output is reset first. Throws RegistryError when a registry value read as text is none; the
// outputs then hold what was set before.
void GetWindowsEdition(SystemInfo& system, bool& IsServer, QString& ProductText, QString& SuiteText,
                       QString& ServicePackText);

} // namespace qm
