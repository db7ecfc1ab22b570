/*
 * Holds the registry that creates late-bound objects by identifier, and the list object that takes
 * a single-argument "Add" call.
 */
#include "platform/Automation.h"

namespace qm {

void AutomationRegistry::registerClass(const QString& progId, Factory factory)
{
    // Registering the same identifier again replaces the earlier factory.
    m_classes[progId] = std::move(factory);
}

AutomationHandle AutomationRegistry::create(const QString& progId) const
{
    const auto found = m_classes.find(progId);
    if (found == m_classes.end())
        throw AutomationError(QStringLiteral("Invalid class string, ProgID: \"%1\"").arg(progId).toStdString());
    // The factory runs on every call, so each create returns whatever handle it makes.
    return found->second();
}

QVariant AutomationVector::invoke(const QString& method, const QVariantList& arguments)
{
    // Method names are compared exactly, case included.
    if (method != QLatin1String("Add"))
        throw AutomationError("Unknown name.");
    if (arguments.size() != 1)
        throw AutomationError("Invalid number of parameters.");
    m_items.append(arguments.first());
    return {};
}

} // namespace qm
